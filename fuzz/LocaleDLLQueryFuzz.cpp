// Fuzzes the six exports over the shipped data and its index: the input is a sequence of calls
// (queries, uninitialise, initialise), each query with a mode, a record and buffers of the sizes
// the input chooses. The library stays initialised and its strings loaded from one input to the
// next, as in a host that runs for long, so that an input spends its time on calls rather than on
// reading the string data again. Every record, buffer and argument lives on the heap at exactly its
// stated size, so that a byte touched outside them is caught, and each call is checked against what
// a host may rely on: nothing written on failure, only the marked fields of a record written on
// success, no buffer byte after the copied text, and every string answer the shipped entry's text.
//
// An input may also damage the string data or its index, cut them or change their bytes: the
// library then reads heap copies of exactly their size, and must neither crash nor read beside
// them. With the string data whole, every string it finds is still the shipped entry's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "host/LocaleDLLFunctions.h"
#include "include/lclib.h"
#include "platform/EmbeddedResource.h"
#include "platform/Platform.h"
#include "stream/ResourceStream.h"
#include "string_store/LocaleStringDataFormat.h"

namespace {

constexpr std::uint8_t Pattern = 0xAA;

// The shipped entries as the fuzz target embeds them: by identifier, and by upper-cased text point
// where no other entry shares it (a lookup may answer either of those that do).
struct TShippedStrings {
  std::map<std::uint32_t, std::u16string> ByID;
  std::map<std::u16string, std::u16string> ByKey;
  std::map<std::u16string, int> KeyCount;
  std::vector<std::u16string> TextPoints;
};

std::u16string KeyOf(std::u16string text) {
  CodeUnitsUpperCase(text.data(), text.size());
  return text;
}

const TShippedStrings& Shipped() {
  static const TShippedStrings shipped = [] {
    TShippedStrings strings;
    TResourceStream stream(u"LocaleAxisSingle");
    (void)LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
      if (record.Entry.ID != 0) strings.ByID.emplace(record.Entry.ID, record.Entry.Text);
      const std::u16string key = KeyOf(record.Entry.TextPoint);
      if (++strings.KeyCount[key] == 1)
        strings.ByKey[key] = record.Entry.Text;
      else
        strings.ByKey.erase(key);
      strings.TextPoints.push_back(record.Entry.TextPoint);
      return true;
    });
    return strings;
  }();
  return shipped;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "violated: %s\n", what);
  std::abort();
}

struct TByteRange {
  std::size_t Begin;
  std::size_t End;
};

// A size field followed by the address of its buffer.
struct TPairLayout {
  std::size_t SizeOffset;
  std::size_t BufferOffset;
};

enum class TQuery { DLLInfo, Info, Data };

struct TQueryLayout {
  std::uint32_t SizeMin;
  std::vector<TByteRange> Written;
  std::vector<TPairLayout> Pairs;
};

// What the query may write for a mode it accepts; null for a mode it refuses.
const TQueryLayout* QueryLayoutFind(TQuery query, std::uint32_t mode) {
  static const TQueryLayout dllInfo{
      LocaleDLLInfoRecordSizeMin,
      {{0, 12}, {16, 28}, {32, 44}, {48, 68}, {72, 76}, {80, 90}, {96, 100}, {104, 108}, {112, 116}, {120, 124}},
      {{64, 68}, {96, 100}, {104, 108}, {112, 116}, {120, 124}}};
  static const TQueryLayout names{
      LocaleInfoNamesRecordSizeMin, {{0, 8}, {12, 16}, {20, 24}}, {{4, 8}, {12, 16}, {20, 24}}};
  static const TQueryLayout translatedBy{LocaleInfoTranslatedByRecordSizeMin, {{0, 4}}, {}};
  static const TQueryLayout data{LocaleDataRecordSizeMin, {{12, 16}}, {{12, 16}}};
  switch (query) {
    case TQuery::DLLInfo:
      return mode == 0 ? &dllInfo : nullptr;
    case TQuery::Info:
      return mode == 0 ? &names : mode == 1 ? &translatedBy : nullptr;
    case TQuery::Data:
      return mode == 0 ? &data : nullptr;
  }
  return nullptr;
}

// Heap bytes of exactly the given size, prefilled, with a copy to compare against afterwards.
struct TWatchedBytes {
  explicit TWatchedBytes(std::size_t size, const std::vector<std::uint8_t>& content = {})
      : Size(size), Bytes(new std::uint8_t[size]), Before(size, Pattern) {
    if (!content.empty()) std::memcpy(Before.data(), content.data(), content.size() < size ? content.size() : size);
    if (size != 0) std::memcpy(Bytes.get(), Before.data(), size);
  }
  bool Unchanged(std::size_t begin, std::size_t end) const {
    return begin >= end || std::memcmp(Bytes.get() + begin, Before.data() + begin, end - begin) == 0;
  }
  std::uint32_t Field(std::size_t offset) const {
    std::uint32_t value;
    std::memcpy(&value, Bytes.get() + offset, 4);
    return value;
  }
  std::uint32_t FieldBefore(std::size_t offset) const {
    std::uint32_t value;
    std::memcpy(&value, Before.data() + offset, 4);
    return value;
  }
  void FieldSet(std::size_t offset, std::uint32_t value) {
    std::memcpy(Bytes.get() + offset, &value, 4);
    std::memcpy(Before.data() + offset, &value, 4);
  }

  std::size_t Size;
  std::unique_ptr<std::uint8_t[]> Bytes;
  std::vector<std::uint8_t> Before;
};

// What the harness did to the string data and its index.
enum class TDamage {
  None,
  IndexOnly,  // a lookup may miss, but what it finds is the shipped entry
  Data        // nothing is known of the answers beyond the caller-buffer rules
};
TDamage Damage = TDamage::None;

struct TPairBuffer {
  TPairLayout Layout;
  std::uint32_t Capacity;
  bool Null;
  std::unique_ptr<TWatchedBytes> Buffer;
};

// A string query that passed the frame: found exactly when the shipped data has the entry, and
// then its text delivered by the size and buffer rule.
void StringAnswerCheck(std::int32_t result, const TWatchedBytes& record, const TWatchedBytes& textPoint,
                       const TPairBuffer& text) {
  const std::uint32_t id = record.FieldBefore(0);
  const std::u16string* expected = nullptr;
  bool ambiguous = false;
  if (id != 0) {
    const auto found = Shipped().ByID.find(id);
    if (found != Shipped().ByID.end()) expected = &found->second;
  } else if (record.FieldBefore(8) != 0) {
    std::u16string units(textPoint.Size / 2, u'\0');
    for (std::size_t index = 0; index < units.size(); ++index)
      units[index] = static_cast<char16_t>(textPoint.Before[2 * index] | (textPoint.Before[2 * index + 1] << 8));
    const std::u16string key = KeyOf(units);
    // An empty text point never matches.
    const auto found = key.empty() ? Shipped().ByKey.end() : Shipped().ByKey.find(key);
    if (found != Shipped().ByKey.end()) expected = &found->second;
    const auto count = Shipped().KeyCount.find(key);
    ambiguous = count != Shipped().KeyCount.end() && count->second > 1 && !key.empty();
  }
  if (ambiguous || Damage == TDamage::Data) return;
  if (Damage == TDamage::None)
    Require((result == 1) == (expected != nullptr), "a string is found exactly when the shipped data has it");
  else
    Require(result == 0 || expected != nullptr, "a damaged index finds only what the shipped data has");
  if (result == 0 || expected == nullptr) return;
  const std::uint32_t needed = static_cast<std::uint32_t>(2 * expected->size());
  const std::uint32_t size = record.Field(text.Layout.SizeOffset);
  if (needed > text.Capacity) {
    Require(size == needed, "a text that does not fit reports the size it needs");
  } else if (!text.Null) {
    Require(size == needed, "a copied text reports its size");
    for (std::size_t index = 0; index < expected->size(); ++index)
      Require((text.Buffer->Bytes[2 * index] | (text.Buffer->Bytes[2 * index + 1] << 8)) == (*expected)[index],
              "the text delivered is the entry's");
  }
}

TLocaleDLLQueryFunction QueryFunction(TQuery query) {
  switch (query) {
    case TQuery::DLLInfo:
      return LocaleDLLInfoGet;
    case TQuery::Info:
      return LocaleInfoGet;
    case TQuery::Data:
      return LocaleDataGet;
  }
  return nullptr;
}

void QueryRun(TFuzzInput& input, TQuery query, bool initialized) {
  const std::uint8_t modeChoice = input.Take<std::uint8_t>();
  const std::uint32_t mode = modeChoice < 0xF0 ? modeChoice % 3 : input.Take<std::uint32_t>();
  const std::uint8_t flags = input.Take<std::uint8_t>();
  const std::uint32_t recordSize = input.Take<std::uint16_t>() % 320;

  // Before initialisation a query must not even read its arguments.
  if (!initialized && (flags & 1)) {
    Require(QueryFunction(query)(nullptr, nullptr, nullptr, nullptr) == 0, "a query before initialisation returns 0");
    return;
  }

  TWatchedBytes record(recordSize, input.Bytes(recordSize));
  const auto fits = [&](std::size_t offset) { return offset + 4 <= recordSize; };

  // The buffers of the size and buffer pairs that the record would carry in the first valid mode
  // of each query; the other modes see the same bytes as plain record content.
  const TQueryLayout* layout = QueryLayoutFind(query, mode);
  const TQueryLayout* bufferLayout = layout != nullptr ? layout : QueryLayoutFind(query, 0);
  std::vector<TPairBuffer> pairs;
  for (const TPairLayout& pairLayout : bufferLayout->Pairs) {
    if (!fits(pairLayout.BufferOffset)) continue;
    TPairBuffer pair{pairLayout, input.Take<std::uint16_t>() % 1024u, (input.Take<std::uint8_t>() & 1) != 0, nullptr};
    pair.Buffer = std::make_unique<TWatchedBytes>(pair.Capacity);
    record.FieldSet(pairLayout.SizeOffset, pair.Capacity);
    record.FieldSet(pairLayout.BufferOffset, pair.Null ? 0 : HostAddressOf(pair.Buffer->Bytes.get()));
    pairs.push_back(std::move(pair));
  }

  // The string query's own inputs: an identifier (mostly 0 or one the data may have) and a text
  // point whose byte size, odd ones included, is that of its buffer, or null with any size.
  std::unique_ptr<TWatchedBytes> textPoint;
  if (query == TQuery::Data) {
    const std::uint8_t idChoice = input.Take<std::uint8_t>();
    if (fits(0)) record.FieldSet(0, idChoice < 0x80 ? 0 : input.Take<std::uint16_t>() % 700u);
    // Mostly a shipped text point with some letters' case flipped, so that lookups walk the whole
    // list; otherwise bytes of the input.
    const std::uint8_t textPointChoice = input.Take<std::uint8_t>();
    std::vector<std::uint8_t> textPointBytes;
    if (textPointChoice < 0xC0 && !Shipped().TextPoints.empty()) {
      std::u16string chosen = Shipped().TextPoints[input.Take<std::uint16_t>() % Shipped().TextPoints.size()];
      const std::uint8_t flips = input.Take<std::uint8_t>();
      for (std::size_t index = 0; index < chosen.size(); ++index) {
        const char16_t unit = chosen[index];
        const bool letter = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
        if (letter && ((flips >> (index % 8)) & 1)) chosen[index] = static_cast<char16_t>(unit ^ 0x20);
      }
      for (const char16_t unit : chosen) {
        textPointBytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        textPointBytes.push_back(static_cast<std::uint8_t>(unit >> 8));
      }
      if (textPointChoice & 1) textPointBytes.push_back(input.Take<std::uint8_t>());  // an odd last byte
    } else {
      textPointBytes = input.Bytes(input.Take<std::uint8_t>());
    }
    const std::size_t textPointSize = textPointBytes.size();
    const bool textPointNull = textPointChoice >= 0xC0 && (textPointChoice & 1) != 0;
    textPoint = std::make_unique<TWatchedBytes>(textPointSize, textPointBytes);
    if (fits(4)) record.FieldSet(4, textPointSize);
    if (fits(8)) record.FieldSet(8, textPointNull ? 0 : HostAddressOf(textPoint->Bytes.get()));
  }

  auto* modeCell = new std::uint32_t(mode);
  auto* addressCell = new std::uint32_t((flags & 2) ? 0 : HostAddressOf(record.Bytes.get()));
  auto* sizeCell = new std::uint32_t(recordSize);
  auto* errorCell = new std::uint32_t(0xFFFFFFFFu);
  const std::int32_t result = QueryFunction(query)(modeCell, addressCell, sizeCell, errorCell);
  const bool recordGiven = *addressCell != 0;
  const std::uint32_t errorCode = *errorCell;
  delete modeCell;
  delete addressCell;
  delete sizeCell;
  delete errorCell;

  Require(result == 0 || result == 1, "a query returns 1 or 0");
  if (textPoint) Require(textPoint->Unchanged(0, textPoint->Size), "the text point is only read");
  const bool framePassed = initialized && layout != nullptr && recordGiven && recordSize >= layout->SizeMin;
  if (query == TQuery::Data && framePassed) StringAnswerCheck(result, record, *textPoint, pairs.front());
  if (result == 0) {
    Require(record.Unchanged(0, recordSize), "a failed query writes nothing into the record");
    for (const TPairBuffer& pair : pairs)
      Require(pair.Buffer->Unchanged(0, pair.Capacity), "a failed query writes no buffer");
    Require(errorCode == 0xFFFFFFFFu, "a failed query leaves the error code");
    return;
  }
  Require(framePassed, "only a call that passes the frame succeeds");
  if (query != TQuery::Data) Require(errorCode == 0, "a successful information query sets the error code to 0");

  std::size_t offset = 0;
  for (const TByteRange& written : layout->Written) {
    Require(record.Unchanged(offset, written.Begin), "bytes outside the written fields stay");
    offset = written.End;
  }
  Require(record.Unchanged(offset, recordSize), "bytes after the written fields stay");

  for (const TPairBuffer& pair : pairs) {
    const std::uint32_t size = record.Field(pair.Layout.SizeOffset);
    if (size > pair.Capacity) {
      Require(pair.Buffer->Unchanged(0, pair.Capacity), "a text that does not fit leaves the buffer");
    } else if (pair.Null) {
      Require(size == pair.Capacity, "a null buffer keeps the capacity in the size field");
    } else {
      Require(size % 2 == 0, "a text has an even byte length");
      Require(pair.Buffer->Unchanged(size, pair.Capacity), "bytes after the copied text stay");
    }
  }
}

// What the harness knows of the library's state; it carries over from one input to the next.
bool LibraryInitialized = false;

// The library's resources as the build embedded them, and the damaged copies that an input made.
constexpr const char16_t* ResourceNames[] = {u"LOCALEAXISSINGLE", u"LOCALEAXISSINGLEINDEX", u"LOCALEINFO",
                                             u"PROGRAMINFO"};
constexpr std::size_t ResourceCount = std::size(ResourceNames);
TEmbeddedResource Pristine[ResourceCount];
TEmbeddedResource Damaged[ResourceCount];
std::unique_ptr<std::uint8_t[]> DamagedBytes[2];

// A fresh initialisation, so that the next string query reads the resources now registered, and
// that query.
void LibraryReload() {
  if (LibraryInitialized) Require(LocaleDLLUnInitialize() == 1, "uninitialise gives 1 while initialised");
  Require(LocaleDLLInitialize() == 1, "initialise gives 1 after uninitialise");
  LibraryInitialized = true;
}

// Copies the string data and its index, cuts them or changes bytes of them as the input says, and
// makes the library read the copies from now on.
void ResourcesDamage(TFuzzInput& input) {
  const std::uint8_t choice = input.Take<std::uint8_t>();
  bool dataDamaged = false;
  for (std::size_t resource = 0; resource < 2; ++resource) {
    const TEmbeddedResource& original = Pristine[resource];
    std::size_t size = original.Size;
    const bool damaged = (choice >> resource) & 1;
    if (damaged && (choice & 4)) size = input.Take<std::uint32_t>() % (original.Size + 1);
    DamagedBytes[resource].reset(new std::uint8_t[size]);
    if (size != 0) std::memcpy(DamagedBytes[resource].get(), original.Bytes, size);
    if (damaged) {
      const std::size_t patches = input.Take<std::uint8_t>() % 16;
      for (std::size_t patch = 0; patch < patches && size != 0; ++patch) {
        const std::size_t offset = input.Take<std::uint32_t>() % size;
        DamagedBytes[resource][offset] = input.Take<std::uint8_t>();
      }
      dataDamaged = dataDamaged || resource == 0;
    }
    Damaged[resource] = {original.Name, DamagedBytes[resource].get(), size};
  }
  Damaged[2] = Pristine[2];
  Damaged[3] = Pristine[3];
  EmbeddedResourcesRegister(Damaged, ResourceCount);
  Damage = dataDamaged ? TDamage::Data : TDamage::IndexOnly;
  LibraryReload();
}

void ResourcesRestore() {
  EmbeddedResourcesRegister(Pristine, ResourceCount);
  Damage = TDamage::None;
  LibraryReload();
}

}  // namespace

// The library starts initialised with its strings loaded, as a host leaves it after its first
// string query.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)Shipped();
  // The table that the build registered, kept so that damaged copies can take its place for a
  // while; the bytes themselves are the binary's.
  for (std::size_t resource = 0; resource < ResourceCount; ++resource) {
    const auto bytes = ResourceBytesFind(ResourceNames[resource]);
    Require(bytes.has_value(), "the library's four resources are embedded");
    Pristine[resource] = {ResourceNames[resource], bytes->data(), bytes->size()};
  }
  EmbeddedResourcesRegister(Pristine, ResourceCount);
  Require(LocaleDLLInitialize() == 1, "the first initialisation gives 1");
  LibraryInitialized = true;
  TLocaleDataRecord record{};
  record.ID = Shipped().ByID.empty() ? 0 : Shipped().ByID.begin()->first;
  const std::uint32_t mode = 0, address = HostAddressOf(&record), size = sizeof record;
  std::uint32_t errorCode = 0;
  Require(LocaleDataGet(&mode, &address, &size, &errorCode) == 1, "the first string query loads the strings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  for (int call = 0; call < 4096 && !input.Empty(); ++call) {
    // Lifecycle calls are rare: each uninitialisation costs the next string query a reload.
    const std::uint8_t choice = input.Take<std::uint8_t>();
    if (choice == 0) {
      Require(LocaleDLLInitialize() == (LibraryInitialized ? 0 : 1), "initialise gives 1, then 0 while initialised");
      LibraryInitialized = true;
    } else if (choice == 1) {
      Require(LocaleDLLUnInitialize() == (LibraryInitialized ? 1 : 0), "uninitialise gives 1 only while initialised");
      LibraryInitialized = false;
    } else if (choice == 2) {
      ResourcesDamage(input);
    } else if (choice == 3) {
      Require(LocaleDLLProtocolVersionGet() == 2, "the protocol version is 2");
    } else {
      QueryRun(input,
               choice % 3 == 0   ? TQuery::DLLInfo
               : choice % 3 == 1 ? TQuery::Info
                                 : TQuery::Data,
               LibraryInitialized);
    }
  }
  // The next input finds the library initialised again, over the resources as built.
  if (Damage != TDamage::None) {
    ResourcesRestore();
  } else if (!LibraryInitialized) {
    Require(LocaleDLLInitialize() == 1, "initialise gives 1 after uninitialise");
    LibraryInitialized = true;
  }
  return 0;
}
