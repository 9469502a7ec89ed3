// Memory running out inside the exports: the library returns 0 and is left not initialised, with
// nothing half built. Linux only: there the library takes operator new from the process, so the
// test host can make it fail; the DLL carries its own run-time library. And the library's memory
// at exit(): still there for a call that runs after every other exit handler, which on Linux a
// host can place there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "include/lclib.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/LocaleDLLHost.h"

namespace {

// A query by text point into `text`, as a host fills the record.
template <std::size_t Units>
TLocaleDataRecord TextPointRecord(const std::u16string& textPoint, char16_t (&text)[Units]) {
  TLocaleDataRecord record{};
  record.TextPointSize = static_cast<std::uint32_t>(2 * textPoint.size());
  record.TextPointBuffer = HostAddressOf(textPoint.data());
  record.TextSize = sizeof text;
  record.TextBuffer = HostAddressOf(text);
  return record;
}

std::int32_t WithAllocationsFailingAfter(int allowed, TLocaleDLLLifecycleFunction function) {
  AllocationFailureArm(allowed, TAllocationFailure::FromThenOn);
  const std::int32_t result = function();
  AllocationFailureDisarm();
  return result;
}

TEST_F(LocaleDLLHostTest, InitialiseThatRunsOutOfMemoryLeavesTheLibraryNotInitialised) {
  int allowed = 0;
  for (; WithAllocationsFailingAfter(allowed, Functions.Initialize) == 0; ++allowed) {
    ASSERT_LT(allowed, 10000) << "initialisation never succeeds";
    EXPECT_EQ(Functions.UnInitialize(), 0) << "half initialised after " << allowed << " allocations";
    TLocaleDataRecord record{};
    record.ID = 331;
    std::uint32_t errorCode = 0;
    EXPECT_EQ(Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode), 0) << allowed;
  }
  EXPECT_GT(allowed, 0) << "initialisation allocated nothing";
  EXPECT_EQ(Functions.UnInitialize(), 1);
}

std::int32_t StringQuery331(TLocaleDLLQueryFunction function) {
  TLocaleDataRecord record{};
  record.ID = 331;
  std::uint32_t errorCode = 0;
  return LocaleDLLHostTest::Query(function, 0, HostAddressOf(&record), sizeof record, errorCode);
}

// The same data without its index: the store loads it on the first string query.
class StoreLibraryTest : public LocaleDLLHostTest {
 protected:
  StoreLibraryTest() : LocaleDLLHostTest(LCLIB_STORE_LIBRARY_PATH) {}
};

TEST_F(StoreLibraryTest, AStringDataLoadThatRunsOutOfMemoryIsNotTriedAgainUntilTheNextInitialisation) {
  ASSERT_EQ(Functions.Initialize(), 1);
  AllocationFailureArm(0, TAllocationFailure::FromThenOn);
  EXPECT_EQ(StringQuery331(Functions.DataGet), 0);
  AllocationFailureDisarm();
  EXPECT_EQ(StringQuery331(Functions.DataGet), 0);
  ASSERT_EQ(Functions.UnInitialize(), 1);
  ASSERT_EQ(Functions.Initialize(), 1);
  EXPECT_EQ(StringQuery331(Functions.DataGet), 1);
}

TEST_F(LocaleDLLHostTest, TheIndexAnswersWithoutMemory) {
  ASSERT_EQ(Functions.Initialize(), 1);
  const std::u16string textPoint = u"about - ok BUTTON";
  char16_t text[2] = {u'x', u'x'};
  AllocationFailureArm(0, TAllocationFailure::FromThenOn);
  const std::int32_t byIdentifier = StringQuery331(Functions.DataGet);
  TLocaleDataRecord record = TextPointRecord(textPoint, text);
  std::uint32_t errorCode = 0;
  const std::int32_t byTextPoint = Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode);
  AllocationFailureDisarm();
  EXPECT_EQ(byIdentifier, 1);
  EXPECT_EQ(byTextPoint, 1);
  EXPECT_EQ(text[0], u'\u78BA');
}

// By text point, since a lookup by identifier needs no memory: the key is made in memory of the
// store's, which the first lookup by text point allocates.
TEST_F(StoreLibraryTest, AStringLookupThatRunsOutOfMemoryReturns0AndWritesNothing) {
  ASSERT_EQ(Functions.Initialize(), 1);
  ASSERT_EQ(StringQuery331(Functions.DataGet), 1);  // the string data is loaded
  const std::u16string textPoint = u"about - ok button";
  char16_t text[2] = {u'x', u'x'};
  int refused = 0;
  for (int allowed = 0;; ++allowed) {
    ASSERT_LT(allowed, 1000) << "the lookup never succeeds";
    TLocaleDataRecord record = TextPointRecord(textPoint, text);
    std::uint32_t errorCode = 0;
    AllocationFailureArm(allowed, TAllocationFailure::FromThenOn);
    const std::int32_t result = Query(Functions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode);
    AllocationFailureDisarm();
    if (result == 1) {
      EXPECT_EQ(text[0], u'\u78BA');
      break;
    }
    ++refused;
    EXPECT_EQ(record.TextSize, sizeof text) << allowed;
    EXPECT_EQ(text[0], u'x') << allowed;
  }
  EXPECT_GT(refused, 0) << "no allocation of the lookup failed, so nothing above was checked";
}

// The exports of the library loaded in a death test's child, for its exit handler.
TLocaleDLLFunctions ExitFunctions;

// Runs after the handlers that the library's loading registered: both queries must still answer
// right, from objects that nothing destroyed.
void QueriesAfterExit() {
  TLocaleDataRecord record{};
  record.ID = 331;
  TLocaleInfoNamesRecord names{};
  std::uint32_t errorCode = 0;
  const bool stringRight =
      LocaleDLLQueryCall(ExitFunctions.DataGet, 0, HostAddressOf(&record), sizeof record, errorCode) == 1 &&
      record.TextSize == 4;
  const bool namesRight =
      LocaleDLLQueryCall(ExitFunctions.InfoGet, 0, HostAddressOf(&names), sizeof names, errorCode) == 1 &&
      names.ID == 1028 && names.NameOnEnglishSize == 38;
  std::_Exit(stringRight && namesRight ? 0 : 3);
}

TEST(LibraryStateTest, OutlivesExitForACallStillRunning) {
  for (const char* path : {LCLIB_LIBRARY_PATH, LCLIB_STORE_LIBRARY_PATH}) {
    EXPECT_EXIT(
        {
          // Before the loading: exit handlers run in the reverse order of their registration.
          std::atexit(QueriesAfterExit);
          TLibraryHandle library = LibraryLoad(path);
          if (library == nullptr || !LocaleDLLFunctionsFind(library, ExitFunctions).empty() ||
              ExitFunctions.Initialize() != 1 || StringQuery331(ExitFunctions.DataGet) != 1)
            std::_Exit(2);
          std::exit(0);
        },
        testing::ExitedWithCode(0), "")
        << path;
  }
}

}  // namespace
