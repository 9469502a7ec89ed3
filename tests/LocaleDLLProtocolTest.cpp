// The shipped locale library as a host sees it: loaded through the loader, called through its exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "include/lclib.h"
#include "tests/support/LocaleDLLHost.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Copies with memcpy because the bytes come from raw memory that need not be aligned for char16_t.
// The length is rounded down to whole code units, so 5 bytes give 2 units and the last byte is
// left out.
std::u16string BytesToText(const std::uint8_t* bytes, std::size_t byteCount) {
  std::u16string text(byteCount / 2, u'\0');
  std::memcpy(text.data(), bytes, text.size() * 2);
  return text;
}

// ---- Lifecycle ----------------------------------------------------------------------------------

enum class TCall { Version, Initialize, UnInitialize, StringQuery, Reload };

// One row is a history played on a single library from top to bottom, so a step's result depends
// on the steps before it. Version must give the protocol number 2, the other steps 1 when they
// succeed and 0 when they are refused.
struct TLifecycleCase {
  const char* reason;
  std::vector<std::pair<TCall, std::int32_t>> calls;  // each call with the result it must give
  bool leaves = false;                                // unloads an initialised library, which keeps its memory
};

// GoogleTest finds this by argument-dependent lookup and prints the reason for a parameter in
// place of a dump of its bytes.
void PrintTo(const TLifecycleCase& row, std::ostream* out) { *out << row.reason; }

// lc0404 answers string queries from its index; lcstore0404, the same data without it, from the
// store, which the first string query after each initialisation fills.
struct TLifecycleLibrary {
  // Becomes the front of the test name, so it may hold only letters, digits and underscores.
  const char* Name;
  const char* Path;
};
const TLifecycleLibrary LifecycleLibraries[] = {{"Index", LCLIB_LIBRARY_PATH}, {"Store", LCLIB_STORE_LIBRARY_PATH}};

// The parameter is a pair made by Combine, so the same call sequences run against both libraries
// and must give the same results, although the strings come from different places.
class LifecycleTest : public LocaleDLLHostTest,
                      public testing::WithParamInterface<std::tuple<TLifecycleLibrary, TLifecycleCase>> {
 protected:
  // GetParam is static and GoogleTest sets the parameter before it constructs the fixture, so the
  // path can already be read while the base class is being built.
  LifecycleTest() : LocaleDLLHostTest(std::get<0>(GetParam()).Path) {}

  // Turns every kind of step into one number, so that the test can compare it with the row's
  // expected result. The two steps that end in a condition give 1 for true and 0 for false.
  std::int32_t Call(TCall call) {
    switch (call) {
      case TCall::Version:
        return Functions.ProtocolVersionGet();
      case TCall::Initialize:
        return Functions.Initialize();
      case TCall::UnInitialize:
        return Functions.UnInitialize();
      case TCall::StringQuery: {
        // A zeroed record has capacity 0 and no buffer, so a successful query only reports the
        // size. The text of identifier 331 is two UTF-16 units, hence 4 bytes; checking that too
        // keeps a bare return of 1 from passing for an answer.
        TLocaleDataRecord record{};
        record.ID = 331;
        std::uint32_t errorCode = 0;
        return Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1 &&
               record.TextSize == 4;
      }
      case TCall::Reload:
        // The library unloaded in whatever state it is, then loaded again.
        LibraryUnload(Library);
        // The function addresses found in the previous load are stale after the unloading, so
        // Functions must be filled again before the next step. The null check comes first so that
        // a failed load gives 0 without a lookup on a null handle.
        Library = LibraryLoad(Path);
        return Library != nullptr && LocaleDLLFunctionsFind(Library, Functions).empty();
    }
    // Not reached for the present values of TCall. No row expects -1, so a value added to the enum
    // without a branch here fails its test.
    return -1;
  }
};

// What an initialised library holds when it is unloaded stays with the process, by design: the
// leak checker is told so for the calls of one case.
class TLeaksExpected {
 public:
  // The leak checker ignores what the current thread allocates between the disable and the enable.
  // In a build without AddressSanitizer both are compiled out and the object does nothing.
  explicit TLeaksExpected(bool expected) : Expected(expected) {
#if defined(__SANITIZE_ADDRESS__)
    if (Expected) __lsan_disable();
#endif
  }
  ~TLeaksExpected() {
#if defined(__SANITIZE_ADDRESS__)
    if (Expected) __lsan_enable();
#endif
  }

 private:
  // Kept so that the destructor enables only what the constructor disabled: LeakSanitizer's calls
  // must pair up, and an enable without its disable ends the process.
  bool Expected;
};

// Uses EXPECT, not ASSERT, so the steps after a wrong one still run; since they share the
// library's state, the first failing step in the output is the one to look at.
TEST_P(LifecycleTest, CallsGiveTheirResults) {
  const TLifecycleCase& row = std::get<1>(GetParam());
  // Must be declared before the loop: the memory to be ignored is allocated by the Initialize and
  // StringQuery steps themselves.
  const TLeaksExpected leaks(row.leaves);
  for (std::size_t step = 0; step < row.calls.size(); ++step)
    EXPECT_EQ(Call(row.calls[step].first), row.calls[step].second) << row.reason << ", step " << step;
}

// The index runs over the whole combination with the case varying fastest, so eight cases give
// Index_0 to Index_7 and then Store_8 to Store_15. It also keeps the names unique, which
// GoogleTest requires. Inserting a case renumbers the ones after it.
std::string LifecycleName(const testing::TestParamInfo<LifecycleTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).Name) + "_" + std::to_string(info.index);
}

using enum TCall;

// Lays the cycles out as one flat list, so 300 cycles become 900 steps. The query in the middle
// matters for the store library, which loads its strings anew in every cycle; without it the
// cycles would not exercise that load.
std::vector<std::pair<TCall, std::int32_t>> InitialiseCycles(int count) {
  std::vector<std::pair<TCall, std::int32_t>> calls;
  for (int cycle = 0; cycle < count; ++cycle)
    calls.insert(calls.end(), {{Initialize, 1}, {StringQuery, 1}, {UnInitialize, 1}});
  return calls;
}

// clang-format off
const TLifecycleCase LifecycleCases[] = {
    {"version before, during and after initialisation",
     {{Version, 2}, {Initialize, 1}, {Version, 2}, {UnInitialize, 1}, {Version, 2}}},
    {"uninitialise right after loading", {{UnInitialize, 0}}},
    {"second initialise is refused and keeps the loaded store",
     {{Initialize, 1}, {StringQuery, 1}, {Initialize, 0}, {StringQuery, 1}}},
    {"initialise again after uninitialise, strings read again",
     {{Initialize, 1}, {StringQuery, 1}, {UnInitialize, 1}, {Initialize, 1}, {StringQuery, 1}}},
    {"queries and a second uninitialise after uninitialise fail",
     {{Initialize, 1}, {UnInitialize, 1}, {StringQuery, 0}, {UnInitialize, 0}}},
    {"a query before initialisation fails", {{StringQuery, 0}, {Initialize, 1}, {StringQuery, 1}}},
    {"unloaded after uninitialise, loaded again",
     {{Initialize, 1}, {StringQuery, 1}, {UnInitialize, 1}, {Reload, 1}, {UnInitialize, 0}, {Initialize, 1},
      {StringQuery, 1}}},
    {"many initialise cycles keep working", InitialiseCycles(300)},
};

// Unloading a library that is still initialised is safe: nothing of it runs at the unloading, and
// the next load starts not initialised, as a fresh one does.
const TLifecycleCase UnloadingCases[] = {
    {"unloaded while initialised, loaded again",
     {{Initialize, 1}, {StringQuery, 1}, {Reload, 1}, {Version, 2}, {StringQuery, 0}, {UnInitialize, 0},
      {Initialize, 1}, {StringQuery, 1}, {UnInitialize, 1}},
     true},
};
// clang-format on

// Under memcheck too: no leak, no invalid access. The unloading of an initialised library, which
// leaves what it holds to the process by design, is apart.
INSTANTIATE_TEST_SUITE_P(Sequences, LifecycleTest,
                         testing::Combine(testing::ValuesIn(LifecycleLibraries), testing::ValuesIn(LifecycleCases)),
                         LifecycleName);
// A suite of its own gives these tests the prefix Unloading, by which a test filter can leave them
// out of a memcheck run. With one case they are named Index_0 and Store_1.
INSTANTIATE_TEST_SUITE_P(Unloading, LifecycleTest,
                         testing::Combine(testing::ValuesIn(LifecycleLibraries), testing::ValuesIn(UnloadingCases)),
                         LifecycleName);

// Initialize is deliberately not called. The exports are called directly with four null pointers,
// so the check for initialisation must come before any argument is read; a read through one of
// them would crash the test.
TEST_F(LocaleDLLHostTest, QueriesBeforeInitialisationReadNoArgument) {
  for (TLocaleDLLQueryFunction function : {Functions.DLLInfoGet, Functions.InfoGet, Functions.DataGet})
    EXPECT_EQ(function(nullptr, nullptr, nullptr, nullptr), 0);
}

// ---- The frame's refusals -----------------------------------------------------------------------

struct TFrameCase {
  // Names the row in failure messages and, through PrintTo, in GoogleTest's own output.
  const char* reason;
  int exportIndex;  // 0 LocaleDLLInfoGet, 1 LocaleInfoGet, 2 LocaleDataGet
  std::uint32_t mode;
  // Passes address 0 for the record. The memory of recordSize bytes is still prepared, and is
  // compared afterwards like that of the other refused rows.
  bool nullRecord;
  // Both the bytes really allocated and the size stated to the library, so reading past a record
  // that is one byte short runs into the inaccessible page.
  std::uint32_t recordSize;
  std::int32_t expected;
};

void PrintTo(const TFrameCase& row, std::ostream* out) { *out << row.reason; }

// Leaves initialisation to the test body, which needs it so that a refusal comes from the
// arguments and not from the library's state.
class FrameTest : public LocaleDLLHostTest, public testing::WithParamInterface<TFrameCase> {};

TEST_P(FrameTest, RefusesOrAcceptsAndWritesNothingWhenRefusing) {
  const TFrameCase& row = GetParam();
  ASSERT_EQ(Functions.Initialize(), 1);
  const TLocaleDLLQueryFunction functions[] = {Functions.DLLInfoGet, Functions.InfoGet, Functions.DataGet};
  // The record holds zero sizes and null buffers where a successful call would read them, and the
  // pattern elsewhere; the record ends at an inaccessible page.
  TGuardedBytes record(row.recordSize, Pattern);
  ASSERT_NE(record.Data(), nullptr);
  // 20 is the end of the fifth 4-byte field, the last one set here. The 31-byte row passes this
  // test too, so its record is valid in everything but its size, and the refusal can only come
  // from the size.
  if (row.exportIndex == 2 && row.recordSize >= 20) {
    // Identifier 331, no text point, no text buffer: a call that passes the frame reads nothing else.
    record.FieldSet(offsetof(TLocaleDataRecord, ID), 331);
    for (std::size_t offset = 4; offset < 20; offset += 4) record.FieldSet(offset, 0);
  }
  // A successful query sets the error code to 0, so starting from all ones shows whether a refused
  // one wrote to it.
  std::uint32_t errorCode = 0xFFFFFFFF;
  const std::uint32_t address = row.nullRecord ? 0 : record.Address();
  // Taken after the fields are set, so that the comparison covers them as well as the pattern
  // bytes.
  const std::vector<std::uint8_t> prepared(record.Data(), record.Data() + row.recordSize);
  EXPECT_EQ(Query(functions[row.exportIndex], row.mode, address, row.recordSize, errorCode), row.expected)
      << row.reason;
  if (row.expected == 0) {
    EXPECT_EQ(std::vector<std::uint8_t>(record.Data(), record.Data() + row.recordSize), prepared) << row.reason;
    EXPECT_EQ(errorCode, 0xFFFFFFFFu) << row.reason;
  }
}

// The minimum sizes are 128 bytes for the program information, 32 for the locale names, 16 for the
// translator and 32 for a string; LocaleInfoGet picks its minimum by the mode. The first two are
// shown to be accepted at exactly that size by the tests that fill those records further down.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTest,
                         testing::Values(TFrameCase{"program info: mode 1", 0, 1, false, 128, 0},
                                         TFrameCase{"program info: largest mode", 0, 0xFFFFFFFF, false, 128, 0},
                                         TFrameCase{"program info: null record", 0, 0, true, 128, 0},
                                         TFrameCase{"program info: one byte short", 0, 0, false, 127, 0},
                                         TFrameCase{"locale names: mode 2", 1, 2, false, 32, 0},
                                         TFrameCase{"locale names: largest mode", 1, 0xFFFFFFFF, false, 32, 0},
                                         TFrameCase{"locale names: null record", 1, 0, true, 32, 0},
                                         TFrameCase{"locale names: one byte short", 1, 0, false, 31, 0},
                                         TFrameCase{"translator: null record", 1, 1, true, 16, 0},
                                         TFrameCase{"translator: one byte short", 1, 1, false, 15, 0},
                                         TFrameCase{"translator: exactly the minimum", 1, 1, false, 16, 1},
                                         TFrameCase{"string: mode 1", 2, 1, false, 32, 0},
                                         TFrameCase{"string: largest mode", 2, 0xFFFFFFFF, false, 32, 0},
                                         TFrameCase{"string: null record", 2, 0, true, 32, 0},
                                         TFrameCase{"string: one byte short", 2, 0, false, 31, 0},
                                         TFrameCase{"string: exactly the minimum", 2, 0, false, 32, 1}));

// ---- LocaleDLLInfoGet ---------------------------------------------------------------------------

class ProgramInfoQueryTest : public LocaleDLLHostTest {
 protected:
  // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests of this fixture can
  // rely on an initialised library.
  void SetUp() override {
    LocaleDLLHostTest::SetUp();
    ASSERT_EQ(Functions.Initialize(), 1);
  }
};

TEST_F(ProgramInfoQueryTest, FixedFieldsAndSizesWithoutBuffers) {
  // 32 bytes more than the minimum: a longer record must be accepted and its tail, bytes 128 to
  // 160, left as it was.
  constexpr std::size_t size = 160;
  TGuardedBytes record(size, Pattern);
  // The five pairs of text size and buffer address. Left at the pattern, they would be taken for a
  // capacity and an address to write to. The field at 72 is not among them because the library
  // fills it.
  for (std::size_t offset : {64u, 68u, 96u, 100u, 104u, 108u, 112u, 116u, 120u, 124u}) record.FieldSet(offset, 0);
  std::uint32_t errorCode = 0xFFFFFFFF;
  ASSERT_EQ(Query(Functions.DLLInfoGet, 0, record.Address(), size, errorCode), 1);
  EXPECT_EQ(errorCode, 0u);
  const auto* bytes = reinterpret_cast<const char*>(record.Data());
  // The codes fill their 12 bytes without a terminating zero, so they are compared by length.
  EXPECT_EQ(std::string(bytes + 0, 12), "VLMT2015PRD1");
  EXPECT_EQ(std::string(bytes + 16, 12), "VLMT2015PGM1");
  EXPECT_EQ(std::string(bytes + 32, 12), "VLMT2015BIN1");
  EXPECT_EQ(record.Field(48), 1u);
  EXPECT_EQ(record.Field(52), 2u);
  EXPECT_EQ(record.Field(56), 0u);
  EXPECT_EQ(record.Field(60), 0u);
  EXPECT_EQ(record.Field(72), 0u);
  EXPECT_EQ(std::string(bytes + 80, 10), "08/28/2015");
  // Sizes are in bytes of UTF-16 without a terminator: 4 units make 8 here, and the 16 units of
  // the last text make 32.
  EXPECT_EQ(record.Field(64), 8u);    // "beta"
  EXPECT_EQ(record.Field(96), 16u);   // "Quorvane"
  EXPECT_EQ(record.Field(104), 20u);  // the program name
  EXPECT_EQ(record.Field(112), 18u);  // the code name
  EXPECT_EQ(record.Field(120), 32u);  // "Language Library"
  // The gaps after the three codes and around the date, then the tail beyond the minimum size.
  // Only the first entry names std::pair, as the type of the list is deduced from it.
  for (auto [begin, end] : {std::pair{12, 16}, {28, 32}, {44, 48}, {76, 80}, {90, 96}, {128, 160}})
    EXPECT_TRUE(record.Untouched(begin, end, Pattern)) << "bytes " << begin << " to " << end;
  // The buffer fields belong to the host: the library must not put addresses of its own there.
  for (std::size_t offset : {68u, 100u, 108u, 116u, 124u}) EXPECT_EQ(record.Field(offset), 0u) << offset;
}

// The usual sequence for a host: a zeroed record yields the sizes, then buffers of just those
// sizes go into the same record for the second call.
TEST_F(ProgramInfoQueryTest, AHostReadsEveryTextInTwoCalls) {
  TLocaleDLLInfoRecord record{};
  std::uint32_t errorCode = 0;
  ASSERT_EQ(Query(Functions.DLLInfoGet, 0, HostAddressOf(&record), sizeof record, errorCode), 1);
  // Pointers to members let one loop handle the five pairs of size and buffer.
  struct TText {
    std::uint32_t TLocaleDLLInfoRecord::*size;
    std::uint32_t TLocaleDLLInfoRecord::*buffer;
    std::u16string expected;
  };
  const TText texts[] = {
      {&TLocaleDLLInfoRecord::ProgramStatusSize, &TLocaleDLLInfoRecord::ProgramStatusBuffer, u"beta"},
      {&TLocaleDLLInfoRecord::ManufactorNameSize, &TLocaleDLLInfoRecord::ManufactorNameBuffer, u"Quorvane"},
      {&TLocaleDLLInfoRecord::ProgramNameSize, &TLocaleDLLInfoRecord::ProgramNameBuffer, u"Vellumtide"},
      {&TLocaleDLLInfoRecord::ProgramCodeNameSize, &TLocaleDLLInfoRecord::ProgramCodeNameBuffer, u"Orchardly"},
      {&TLocaleDLLInfoRecord::ProgramTypeSize, &TLocaleDLLInfoRecord::ProgramTypeBuffer, u"Language Library"}};
  // The record keeps the address of each buffer while the vector grows, so the buffers are held by
  // pointer and do not move.
  std::vector<std::unique_ptr<TGuardedBytes>> buffers;
  for (const TText& text : texts) {
    buffers.push_back(std::make_unique<TGuardedBytes>(record.*text.size, Pattern));
    record.*text.buffer = buffers.back()->Address();
  }
  ASSERT_EQ(Query(Functions.DLLInfoGet, 0, HostAddressOf(&record), sizeof record, errorCode), 1);
  for (std::size_t index = 0; index < std::size(texts); ++index) {
    EXPECT_EQ(record.*texts[index].size, texts[index].expected.size() * 2);
    EXPECT_EQ(BytesToText(buffers[index]->Data(), record.*texts[index].size), texts[index].expected);
  }
}

// Each text is judged on its own. "beta" needs 8 bytes and has 7, so nothing of it is copied, not
// even a part, and its size field becomes 8. The call still returns 1 with error code 0, so a host
// notices the short buffer only by comparing the size with its capacity.
TEST_F(ProgramInfoQueryTest, ATextThatDoesNotFitLeavesTheOthers) {
  TLocaleDLLInfoRecord record{};
  std::uint8_t status[7];
  std::memset(status, Pattern, sizeof status);
  char16_t type[16] = {};
  record.ProgramStatusSize = sizeof status;
  record.ProgramStatusBuffer = HostAddressOf(status);
  record.ProgramTypeSize = sizeof type;
  record.ProgramTypeBuffer = HostAddressOf(type);
  std::uint32_t errorCode = 0xFFFFFFFF;
  ASSERT_EQ(Query(Functions.DLLInfoGet, 0, HostAddressOf(&record), sizeof record, errorCode), 1);
  EXPECT_EQ(record.ProgramStatusSize, 8u);
  for (std::uint8_t byte : status) EXPECT_EQ(byte, Pattern);
  EXPECT_EQ(record.ProgramTypeSize, 32u);
  // The 16 units fill the array with no terminator, so the length has to be given.
  EXPECT_EQ(std::u16string(type, 16), u"Language Library");
  EXPECT_EQ(errorCode, 0u);
}

// ---- LocaleInfoGet ------------------------------------------------------------------------------

TEST_F(LocaleDLLHostTest, LocaleNamesAndTranslator) {
  ASSERT_EQ(Functions.Initialize(), 1);
  TGuardedBytes record(32, Pattern);
  // Clears the three pairs of size and buffer at 4 to 27. Bytes 0 to 3 keep the pattern to show
  // that the identifier is written, and bytes 28 to 31 to show that the end of the record is not.
  for (std::size_t offset = 4; offset < 28; offset += 4) record.FieldSet(offset, 0);
  std::uint32_t errorCode = 0xFFFFFFFF;
  ASSERT_EQ(Query(Functions.InfoGet, 0, record.Address(), 32, errorCode), 1);
  EXPECT_EQ(errorCode, 0u);
  EXPECT_EQ(record.Field(0), 1028u);
  EXPECT_EQ(record.Field(4), 38u);
  EXPECT_EQ(record.Field(12), 8u);
  EXPECT_EQ(record.Field(20), 32u);
  EXPECT_TRUE(record.Untouched(28, 32, Pattern));

  // Exactly sized buffers at the edge of inaccessible memory; the English one a byte short.
  TGuardedBytes english(37, Pattern), local(8, Pattern), microsoft(32, Pattern);
  // Only the English size is set. The other two still hold 8 and 32 from the first call and now
  // serve as capacities.
  record.FieldSet(4, 37);
  record.FieldSet(8, english.Address());
  record.FieldSet(16, local.Address());
  record.FieldSet(24, microsoft.Address());
  ASSERT_EQ(Query(Functions.InfoGet, 0, record.Address(), 32, errorCode), 1);
  EXPECT_EQ(record.Field(4), 38u);
  EXPECT_TRUE(english.Untouched(0, 37, Pattern));
  EXPECT_EQ(BytesToText(local.Data(), 8), u"\u50B3\u7D71\u4E2D\u6587");
  EXPECT_EQ(BytesToText(microsoft.Data(), 32), u"Chinese - Taiwan");
  EXPECT_EQ(record.Field(12), 8u);
  EXPECT_EQ(record.Field(20), 32u);

  // The refused copy left the needed 38 in the size field, so replacing the buffer is enough for
  // this call to succeed.
  TGuardedBytes englishFull(38, Pattern);
  record.FieldSet(8, englishFull.Address());
  ASSERT_EQ(Query(Functions.InfoGet, 0, record.Address(), 32, errorCode), 1);
  EXPECT_EQ(BytesToText(englishFull.Data(), 38), u"Traditional Chinese");

  // In mode 1 the record must have 16 bytes, yet only the first 4 are written.
  TGuardedBytes translator(16, Pattern);
  errorCode = 0xFFFFFFFF;
  ASSERT_EQ(Query(Functions.InfoGet, 1, translator.Address(), 16, errorCode), 1);
  EXPECT_EQ(translator.Field(0), 2u);
  EXPECT_TRUE(translator.Untouched(4, 16, Pattern));
  EXPECT_EQ(errorCode, 0u);
}

// ---- LocaleDataGet and the caller-buffer transfer -----------------------------------------------

struct TStringCase {
  const char* reason;
  std::uint32_t id;
  std::u16string textPoint;
  std::uint32_t textPointSize;  // bytes stated by the host
  // The size of the buffer really allocated and the one stated in the record, so a write beyond it
  // hits the guard page.
  std::uint32_t capacity;
  // False passes a null address while the capacity is still stated, which makes a null buffer with
  // room possible.
  bool buffer;
  std::int32_t expected;
  // The record's size field after the call. A miss leaves the capacity there, so 4 stays 4.
  std::uint32_t sizeAfter;
  std::u16string textAfter;  // the buffer's code units after the call, within the capacity
};

void PrintTo(const TStringCase& row, std::ostream* out) { *out << row.reason; }

class StringQueryTest : public LocaleDLLHostTest, public testing::WithParamInterface<TStringCase> {};

TEST_P(StringQueryTest, DeliversThroughTheCallersBuffer) {
  const TStringCase& row = GetParam();
  ASSERT_EQ(Functions.Initialize(), 1);
  // An odd stated size gets one more byte: for 35 the 17 units take 34 and a pattern byte follows,
  // so the stated size is backed by memory and the extra byte would spoil the lookup if it were
  // used.
  TGuardedBytes textPoint(row.textPoint.size() * 2 + (row.textPointSize % 2), Pattern);
  std::memcpy(textPoint.Data(), row.textPoint.data(), row.textPoint.size() * 2);
  TGuardedBytes text(row.capacity, Pattern);
  TGuardedBytes record(LocaleDataRecordSizeMin, Pattern);
  record.FieldSet(0, row.id);
  record.FieldSet(4, row.textPointSize);
  record.FieldSet(8, row.textPointSize == 0 ? 0 : textPoint.Address());
  record.FieldSet(12, row.capacity);
  record.FieldSet(16, row.buffer ? text.Address() : 0);
  std::uint32_t errorCode = 0;
  EXPECT_EQ(Query(Functions.DataGet, 0, record.Address(), LocaleDataRecordSizeMin, errorCode), row.expected)
      << row.reason;
  EXPECT_EQ(record.Field(12), row.sizeAfter) << row.reason;
  EXPECT_EQ(record.Field(0), row.id) << row.reason;
  EXPECT_EQ(record.Field(4), row.textPointSize) << row.reason;
  EXPECT_TRUE(record.Untouched(20, 32, Pattern)) << row.reason;
  // Splits the buffer into the expected text and a rest that must keep the pattern. With an empty
  // textAfter the whole buffer must be untouched, which covers the misses and the buffer that is
  // too small.
  const std::size_t written = row.textAfter.size() * 2;
  if (row.buffer) {
    EXPECT_EQ(BytesToText(text.Data(), written), row.textAfter) << row.reason;
    EXPECT_TRUE(text.Untouched(written, row.capacity, Pattern)) << row.reason;
  }
}

// 17 units, hence the 34 bytes stated in the rows. The lower-case form must find the same string,
// as the lookup ignores case.
const std::u16string AboutOk = u"About - OK button";
const std::u16string AboutOkLower = u"about - ok button";
const std::u16string Confirm = u"\u78BA\u5B9A";

// A non-zero identifier decides alone, whether it is found or not; the text point counts only when
// the identifier is 0. With a null buffer the size is reported only for capacity 0, otherwise the
// field stays, as 100 does. With a buffer it becomes the length of the text, even when the text
// does not fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringQueryTest,
    testing::Values(
        TStringCase{"capacity 0 asks for the size", 331, u"", 0, 0, false, 1, 4, u""},
        TStringCase{"exact capacity copies", 331, u"", 0, 4, true, 1, 4, Confirm},
        TStringCase{"larger capacity copies and reports the length", 331, u"", 0, 100, true, 1, 4, Confirm},
        TStringCase{"too small: size needed, buffer untouched", 331, u"", 0, 3, true, 1, 4, u""},
        TStringCase{"null buffer with room: size kept", 331, u"", 0, 100, false, 1, 100, u""},
        TStringCase{"text point in lower case", 0, AboutOkLower, 34, 4, true, 1, 4, Confirm},
        TStringCase{"odd text point size drops the last byte", 0, AboutOk, 35, 4, true, 1, 4, Confirm},
        TStringCase{"unknown identifier is never looked up by text point", 661, AboutOk, 34, 4, true, 0, 4, u""},
        TStringCase{"identifier wins over a text point", 331, u"Messages - nothing here", 46, 4, true, 1, 4, Confirm},
        TStringCase{"empty text point misses", 0, u"", 0, 4, true, 0, 4, u""},
        TStringCase{"unknown text point misses", 0, u"About - No such button", 44, 4, true, 0, 4, u""},
        TStringCase{"empty text with a buffer gives size 0", 429, u"", 0, 8, true, 1, 0, u""},
        TStringCase{"empty text without a buffer keeps the size", 429, u"", 0, 8, false, 1, 8, u""},
        TStringCase{"the empty text by its text point", 0, u"WIZARD - PAGE 4 - STRING ON TOP 2", 66, 8, true, 1, 0,
                    u""}));

// With identifier 0 the empty text point finds nothing. The second query keeps the same size
// without a buffer and succeeds, because identifier 331 makes the text point irrelevant.
TEST_F(LocaleDLLHostTest, NullTextPointBufferIsAnEmptyTextPoint) {
  ASSERT_EQ(Functions.Initialize(), 1);
  TLocaleDataRecord record{};
  record.TextPointSize = 34;  // a size, but no buffer: the host's memory must not be read
  std::uint32_t errorCode = 0;
  EXPECT_EQ(Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode), 0);
  record.ID = 331;
  EXPECT_EQ(Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode), 1);
  EXPECT_EQ(record.TextSize, 4u);
}

// Both calls pass the same record and differ only in the stated size, 31 and then 32, so the
// second can fail only if the refused one left something behind.
TEST_F(LocaleDLLHostTest, ARefusedFirstQueryDoesNotSpoilTheLoad) {
  ASSERT_EQ(Functions.Initialize(), 1);
  TLocaleDataRecord record{};
  record.ID = 331;
  std::uint32_t errorCode = 0;
  EXPECT_EQ(Query(Functions.DataGet, 0, HostAddressOf(&record), 31, errorCode), 0);
  EXPECT_EQ(Query(Functions.DataGet, 0, HostAddressOf(&record), 32, errorCode), 1);
  EXPECT_EQ(record.TextSize, 4u);
}

TEST_F(LocaleDLLHostTest, EveryIdentifierOfTheShippedDataIsServed) {
  ASSERT_EQ(Functions.Initialize(), 1);
  int found = 0;
  // Starts at 1 because identifier 0 means a lookup by text point.
  for (std::uint32_t id = 1; id <= 660; ++id) {
    TLocaleDataRecord record{};
    record.ID = id;
    std::uint32_t errorCode = 0;
    // A query returns 1 or 0, so the sum is the number of identifiers found. 550 of the 660 exist,
    // and the total changes when strings are added to or removed from the shipped data.
    found += Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode);
  }
  EXPECT_EQ(found, 550);
}

// ---- A library whose data has short fields and lacks the locale and string data ----------------
// Its program information: codes "SHORTCODE1", "PROGRAM7" and empty, version 3.4.5.6, an
// engineering release dated "1/2/2015"; it has no LOCALEINFO and no LOCALEAXISSINGLE resource.

class FixtureLibraryTest : public LocaleDLLHostTest {
 protected:
  FixtureLibraryTest() : LocaleDLLHostTest(LCLIB_FIXTURE_LIBRARY_PATH) {}
  // Initialisation must succeed even though the locale and string data are absent; their absence
  // shows only in the queries.
  void SetUp() override {
    LocaleDLLHostTest::SetUp();
    ASSERT_EQ(Functions.Initialize(), 1);
  }
};

TEST_F(FixtureLibraryTest, ShortCodesAndDateAreZeroFilledWithinTheirOwnBytes) {
  TGuardedBytes record(128, Pattern);
  for (std::size_t offset : {64u, 68u, 96u, 100u, 104u, 108u, 112u, 116u, 120u, 124u}) record.FieldSet(offset, 0);
  std::uint32_t errorCode = 0xFFFFFFFF;
  ASSERT_EQ(Query(Functions.DLLInfoGet, 0, record.Address(), 128, errorCode), 1);
  const auto* bytes = reinterpret_cast<const char*>(record.Data());
  // The explicit length keeps the zeros in the expected value, since the constructor without it
  // stops at the first one. 10 characters and 2 zeros make the 12 bytes, and as the record began
  // as pattern, the zeros must have been written.
  EXPECT_EQ(std::string(bytes + 0, 12), std::string("SHORTCODE1\0\0", 12));
  EXPECT_EQ(std::string(bytes + 16, 12), std::string("PROGRAM7\0\0\0\0", 12));
  EXPECT_EQ(std::string(bytes + 32, 12), std::string(12, '\0'));
  EXPECT_EQ(std::string(bytes + 80, 10), std::string("1/2/2015\0\0", 10));
  // The flag is all ones when set, not 1; the shipped library gives 0 here.
  EXPECT_EQ(record.Field(72), 0xFFFFFFFFu);
  EXPECT_EQ(record.Field(48), 3u);
  EXPECT_EQ(record.Field(60), 6u);
  for (auto [begin, end] : {std::pair{12, 16}, {28, 32}, {44, 48}, {76, 80}, {90, 96}})
    EXPECT_TRUE(record.Untouched(begin, end, Pattern)) << "bytes " << begin << " to " << end;
}

// An empty name follows the same transfer rules as an empty string: with a buffer its size becomes
// 0 and nothing is written, not even a terminator, and without one the size stays at 5. The
// identifier starts as all ones to show that 0 is really written.
TEST_F(FixtureLibraryTest, MissingLocaleDataGivesAnEmptyDescriptionWithTranslator2) {
  char16_t english[4] = {u'x', u'x', u'x', u'x'};
  TLocaleInfoNamesRecord names{};
  names.ID = 0xFFFFFFFF;
  names.NameOnEnglishSize = 8;
  names.NameOnEnglishBuffer = HostAddressOf(english);
  names.NameOnLocalSize = 5;  // no buffer: the size stays
  std::uint32_t errorCode = 0;
  ASSERT_EQ(Query(Functions.InfoGet, 0, HostAddressOf(&names), sizeof names, errorCode), 1);
  EXPECT_EQ(names.ID, 0u);
  EXPECT_EQ(names.NameOnEnglishSize, 0u);
  EXPECT_EQ(english[0], u'x');
  EXPECT_EQ(names.NameOnLocalSize, 5u);
  TLocaleInfoTranslatedByRecord translator{};
  ASSERT_EQ(Query(Functions.InfoGet, 1, HostAddressOf(&translator), sizeof translator, errorCode), 1);
  EXPECT_EQ(translator.TranslatedBy, 2u);
}

// Asks three times, so a first failure to load must not make a later query look successful.
TEST_F(FixtureLibraryTest, MissingStringDataFailsEveryStringQuery) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    TLocaleDataRecord record{};
    record.ID = 331;
    std::uint32_t errorCode = 0;
    EXPECT_EQ(Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode), 0) << attempt;
  }
}

}  // namespace
