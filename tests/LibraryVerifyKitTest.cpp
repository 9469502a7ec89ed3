// The host kit's library check through the C++ wrapper. With LIBRARY: prints what LibraryVerifyKitTest.c
// prints. With --damaged LIBRARY: the damaged copies of LibraryVerifyKitTest.c, each refused with its
// code and text, then its random copies; every answer printed as it prints them. Usage: LibraryVerifyKitTest-cpp
// LIBRARY | LibraryVerifyKitTest-cpp --damaged LIBRARY
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "lclib_verify.hpp"

namespace {

// Filled once by DamagedCheck and left unchanged after that: the cuts, the field rows and the
// random copies each damage a copy, so one case cannot leak into the next.
std::vector<unsigned char> library;
std::string damagedFile;  // beside the program, named after it
int failures = 0;

// Reads a little-endian number of up to four bytes, from the highest byte down: the bytes 34 12 at
// width 2 give 0x1234. A place past the end throws from at(), and nothing here catches it, so the
// run ends.
std::uint32_t ValueAt(std::size_t at, int width) {
  std::uint32_t value = 0;
  while (width-- > 0) value = (value << 8) | library.at(at + static_cast<std::size_t>(width));
  return value;
}

// Where the fields lie in the built library.
struct TLayout {
  std::size_t Optional = 0, SectionTable = 0, SectionCount = 0, Rsrc = 0, RsrcHeader = 0, RcdataEntry = 0, Rcdata = 0;
  std::size_t ResourceCount = 0;
} layout;

// Walks the headers of a 32-bit PE file in the order in which one place gives the next: PE header,
// section table, resource section, RCDATA entry, its directory. Nothing is checked on the way,
// since the library handed in is expected to be whole.
void LayoutFind() {
  const std::size_t pe = ValueAt(60, 4);
  layout.Optional = pe + 24;
  layout.SectionCount = ValueAt(pe + 6, 2);
  layout.SectionTable = layout.Optional + ValueAt(pe + 20, 2);
  // The data directories start 96 bytes into a PE32 optional header and take 8 bytes each, so 16
  // more is the third one, the resources'.
  const std::uint32_t rva = ValueAt(layout.Optional + 96 + 16, 4);
  for (std::size_t index = 0; index < layout.SectionCount; ++index) {
    const std::size_t header = layout.SectionTable + 40 * index;
    const std::uint32_t start = ValueAt(header + 12, 4);
    // Addresses and raw offsets differ, so the directory's address is turned into a file offset
    // through the section that holds it: address 0x5000, in a section at 0x5000 with raw data at
    // 0x3000, gives 0x3000.
    if (rva >= start && rva < start + ValueAt(header + 16, 4)) {
      layout.RsrcHeader = header;
      layout.Rsrc = ValueAt(header + 20, 4) + rva - start;
    }
  }
  // Named entries come first and numbered ones after them, so the two counts together are the
  // loop's range. A named entry has its high bit set and cannot be taken for type 10, RCDATA.
  for (std::size_t index = 0; index < ValueAt(layout.Rsrc + 12, 2) + ValueAt(layout.Rsrc + 14, 2); ++index)
    if (ValueAt(layout.Rsrc + 16 + 8 * index, 4) == 10) layout.RcdataEntry = layout.Rsrc + 16 + 8 * index;
  // The high bit only marks the target as a directory; the other 31 bits count from the start of
  // the resource directory, not of the file.
  layout.Rcdata = layout.Rsrc + (ValueAt(layout.RcdataEntry + 4, 4) & 0x7FFFFFFFu);
  layout.ResourceCount = ValueAt(layout.Rcdata + 12, 2) + ValueAt(layout.Rcdata + 14, 2);
}

std::size_t NameEntry(std::size_t resource) { return layout.Rcdata + 16 + 8 * resource; }
std::size_t NameString(std::size_t resource) { return layout.Rsrc + (ValueAt(NameEntry(resource), 4) & 0x7FFFFFFFu); }
std::size_t LanguageEntry(std::size_t resource) {
  return layout.Rsrc + (ValueAt(NameEntry(resource) + 4, 4) & 0x7FFFFFFFu) + 16;
}
std::size_t DataEntry(std::size_t resource) { return layout.Rsrc + ValueAt(LanguageEntry(resource) + 4, 4); }
std::size_t DataAt(std::size_t resource) {
  return ValueAt(DataEntry(resource), 4) - ValueAt(layout.RsrcHeader + 12, 4) + ValueAt(layout.RsrcHeader + 20, 4);
}

std::string NameRead(std::size_t resource) {
  std::string name;
  // The string is a 2-byte count and then 2-byte units. Only the low byte of each is kept, which
  // is the whole character for ASCII names.
  for (std::size_t unit = 0; unit < ValueAt(NameString(resource), 2); ++unit)
    name += static_cast<char>(library.at(NameString(resource) + 2 + 2 * unit));
  return name;
}

std::size_t DigestAt() {
  for (std::size_t resource = 0; resource < layout.ResourceCount; ++resource)
    if (NameRead(resource) == "RESOURCEDIGEST") return DataAt(resource);
  std::fprintf(stderr, "FAIL: the library has no RESOURCEDIGEST\n");
  std::exit(1);
}

// Writes the library's first `size` bytes, with the `width` bytes at `at` set to `value`.
void DamagedWrite(std::size_t size, std::size_t at = 0, int width = 0, std::uint32_t value = 0) {
  std::vector<unsigned char> copy(library.begin(), library.begin() + static_cast<std::ptrdiff_t>(size));
  // Lowest byte first, the order in which ValueAt reads. A width of 0 changes nothing, which the
  // cuts and the control row rely on.
  for (int unit = 0; unit < width; ++unit) copy.at(at + static_cast<std::size_t>(unit)) = (value >> (8 * unit)) & 0xFF;
  std::ofstream file(damagedFile, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
  // Closed before the test, so that a write that fails only when the buffer is flushed is seen
  // too.
  file.close();
  if (!file) {
    std::fprintf(stderr, "FAIL: cannot write %s\n", damagedFile.c_str());
    std::exit(1);
  }
}

// Checks whatever DamagedWrite left in damagedFile, so the two are called in pairs. The answer is
// printed before it is judged, and a mismatch is only counted, so the run goes on to the next
// case.
void Expect(const std::string& what, int result, const std::string& text, bool exact) {
  const lclib::VerifyReport report = lclib::LibraryVerify(damagedFile);
  std::printf("%s: %d %s\n", what.c_str(), report.Result, report.Text.c_str());
  for (const TLclibVerifyResource& resource : report.Resources) std::printf("  %s %d\n", resource.Name, resource.State);
  if (report.Result != result || (exact ? report.Text != text : report.Text.compare(0, text.size(), text) != 0)) {
    std::fprintf(stderr, "FAIL: %s: %d \"%s\", expected %d \"%s\"%s\n", what.c_str(), report.Result,
                 report.Text.c_str(), result, text.c_str(), exact ? "" : "...");
    ++failures;
  }
}

// Every 512th length and every bound of the headers and sections, and a byte or 300 short of the whole.
void CutsCheck() {
  const std::size_t sectionTableEnd = layout.SectionTable + 40 * layout.SectionCount;
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 0; cut < library.size(); cut += 512) cuts.push_back(cut);
  // Lengths on both sides of a bound: 63 bytes end inside the 64-byte DOS header and 64 just after
  // it, and likewise at the optional header's start and the section table's end.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{63}, std::size_t{64}, layout.Optional - 1, layout.Optional,
                                sectionTableEnd - 1, sectionTableEnd})
    cuts.push_back(cut);
  for (std::size_t index = 0; index < layout.SectionCount; ++index) {
    const std::size_t rawStart = ValueAt(layout.SectionTable + 40 * index + 20, 4);
    const std::size_t rawSize = ValueAt(layout.SectionTable + 40 * index + 16, 4);
    // A section without raw data has no first or last byte, and its last-byte bound would come out
    // below its start.
    if (rawSize == 0) continue;
    cuts.insert(cuts.end(), {rawStart, rawStart + 1, rawStart + rawSize - 1});
  }
  cuts.push_back(library.size() - 300);  // a download that stopped just short
  cuts.push_back(library.size() - 1);    // loads nowhere, though every resource is whole
  for (const std::size_t cut : cuts) {
    DamagedWrite(cut);
    const std::string what = "cut at " + std::to_string(cut) + " bytes";
    // The answer depends on how much is left. Under two bytes there is no MZ to see. From the end
    // of the section table on, the headers are whole and give the full length, so the text is
    // known to the last number.
    if (cut < 2)
      Expect(what, LclibVerifyNotRead, "not a Windows DLL: it does not start with MZ", true);
    else if (cut >= sectionTableEnd)
      Expect(what, LclibVerifyFileDamaged,
             "the file is cut short: " + std::to_string(cut) + " bytes of " + std::to_string(library.size()), true);
    else  // the bound is the header's that the cut falls in
      Expect(what, LclibVerifyFileDamaged, "the file is cut short: ", false);
  }
}

// Where a field's offset counts from.
enum TBase {
  AtFile,
  AtOptional,
  AtRsrcHeader,
  AtRsrc,
  AtRcdataEntry,
  AtRcdata,
  AtNameEntry,
  AtNameString,
  AtLanguageEntry,
  AtDataEntry,
  AtDigest
};

// Far past the end of a library, yet with the high bit clear, so that a row can add the directory
// bit to it. In decimal it is 2147483632, the number in some expected texts.
constexpr std::uint32_t Beyond = 0x7FFFFFF0u;
// Never written as it is: FieldCheck computes the number to write, which depends on where the
// structure lies.
constexpr std::uint32_t RsrcLeft = 0xFFFFFFFFu;  // the bytes that the field's structure has left in .rsrc
constexpr std::uint32_t RsrcPast = 0xFFFFFFFEu;  // one more

struct TFieldCase {
  const char* What;
  const char* Resource;  // the resource whose entry the field is in: "*" each, or its name; null for none
  TBase Base;
  long Offset;
  int Width;
  std::uint32_t Value;
  int Result;
  const char* Text;  // with {name}, {size} and {value}; a start only when Exact is false
  bool Exact;
};

// A data directory's fields are at 96 + 8 * index in the optional header, the address first and
// the size 4 bytes later. The digest rows rest on its layout: a 12-byte header with the count at
// 8, then entries whose size follows a 32-byte name. The control row has width 0, so an unchanged
// copy takes the same path as the damaged ones.
const TFieldCase fieldCases[] = {
    {"nothing changed: the control", nullptr, AtFile, 0, 0, 0, LclibVerifyMatches, "", true},
    {"the PE header's offset", nullptr, AtFile, 60, 4, Beyond, LclibVerifyFileDamaged,
     "the file is cut short: ", false},
    {"the section count: a table past the end", nullptr, AtOptional, -18, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the file is cut short: ", false},
    {"the optional header's size: a table past the end", nullptr, AtOptional, -4, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the file is cut short: ", false},
    {"the headers' size", nullptr, AtOptional, 60, 4, Beyond, LclibVerifyFileDamaged,
     "the file is cut short: {size} bytes of 2147483632", true},
    {"the certificates' size: a signature cut off", nullptr, AtOptional, 96 + 4 * 8 + 4, 4, Beyond,
     LclibVerifyFileDamaged, "the file is cut short: {size} bytes of 2147483632", true},
    {".rsrc's raw data offset", nullptr, AtRsrcHeader, 20, 4, Beyond, LclibVerifyFileDamaged,
     "the file is cut short: ", false},
    {".rsrc's raw size", nullptr, AtRsrcHeader, 16, 4, Beyond, LclibVerifyFileDamaged,
     "the file is cut short: ", false},
    {"the resource directory's address", nullptr, AtOptional, 96 + 2 * 8, 4, Beyond, LclibVerifyFileDamaged,
     "the resource directory lies in no section's raw data", true},
    {"the resource directory's size", nullptr, AtOptional, 96 + 2 * 8 + 4, 4, Beyond, LclibVerifyFileDamaged,
     "the resource directory's {value} bytes run past the raw data of section .rsrc", true},
    {"the resource directory's size, one past .rsrc", nullptr, AtOptional, 96 + 2 * 8 + 4, 4, RsrcPast,
     LclibVerifyFileDamaged, "the resource directory's {value} bytes run past the raw data of section .rsrc", true},
    {"the resource directory's size, too small for its entries", nullptr, AtOptional, 96 + 2 * 8 + 4, 4, 24,
     LclibVerifyFileDamaged, "the resource directory is damaged: an entry points outside it", true},
    {"the root's count of numbered types", nullptr, AtRsrc, 14, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", true},
    {"RCDATA's directory offset", nullptr, AtRcdataEntry, 4, 4, 0x80000000u | Beyond, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", true},
    {"RCDATA's count of names", nullptr, AtRcdata, 12, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", true},
    {"RCDATA's count of names, past the limit that bounds the work", nullptr, AtRcdata, 12, 2, 1025,
     LclibVerifyFileDamaged, "the resource directory lists more than 1024 data resources", true},
    {"a name's offset", "*", AtNameEntry, 0, 4, 0x80000000u | Beyond, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", true},
    {"a name's length", "*", AtNameString, 0, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", true},
    {"a name's language directory offset", "*", AtNameEntry, 4, 4, 0x80000000u | Beyond, LclibVerifyFileDamaged,
     "the resource directory is damaged: {name}'s entry points outside it", true},
    {"a language's data entry offset", "*", AtLanguageEntry, 4, 4, Beyond, LclibVerifyFileDamaged,
     "the resource directory is damaged: {name}'s entry points outside it", true},
    {"a resource's address", "*", AtDataEntry, 0, 4, Beyond, LclibVerifyFileDamaged,
     "{name}: its data at address {value} lies in no section's raw data", true},
    {"a resource's size", "*", AtDataEntry, 4, 4, Beyond, LclibVerifyFileDamaged,
     "{name}: its {value} bytes run past the raw data of section .rsrc", true},
    {"a resource's size, one past .rsrc", "*", AtDataEntry, 4, 4, RsrcPast, LclibVerifyFileDamaged,
     "{name}: its {value} bytes run past the raw data of section .rsrc", true},
    {"a resource's size, to .rsrc's end exactly: read, and not the digest's", "LOCALEAXISSINGLE", AtDataEntry, 4, 4,
     RsrcLeft, LclibVerifyDiffers, "{name}: its size differs from the digest's", true},
    {"the digest's entry count", nullptr, AtDigest, 8, 4, Beyond, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: its size does not fit its entries", true},
    {"a digest entry's size", nullptr, AtDigest, 12 + 32, 4, Beyond, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: is damaged: its own SHA-256 does not match", true},
};

std::size_t BaseAt(TBase base, std::size_t resource) {
  switch (base) {
    case AtFile:
      return 0;
    case AtOptional:
      return layout.Optional;
    case AtRsrcHeader:
      return layout.RsrcHeader;
    case AtRsrc:
      return layout.Rsrc;
    case AtRcdataEntry:
      return layout.RcdataEntry;
    case AtRcdata:
      return layout.Rcdata;
    case AtNameEntry:
      return NameEntry(resource);
    case AtNameString:
      return NameString(resource);
    case AtLanguageEntry:
      return LanguageEntry(resource);
    case AtDataEntry:
      return DataEntry(resource);
    case AtDigest:
      return DigestAt();
  }
  return 0;
}

// The value is the number really written, after FieldCheck has resolved it: "{name}: its {value}
// bytes" becomes "LOCALEINFO: its 2147483632 bytes". A replacement must not contain its own mark,
// or the inner loop would find it again without end.
std::string TextFill(std::string text, const std::string& name, std::uint32_t value) {
  for (const auto& [mark, by] : {std::pair<std::string, std::string>{"{name}", name},
                                 {"{size}", std::to_string(library.size())},
                                 {"{value}", std::to_string(value)}})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), by);
  return text;
}

void FieldCheck(const TFieldCase& row, std::size_t resource, const std::string& name) {
  const std::size_t rsrcEnd = ValueAt(layout.RsrcHeader + 20, 4) + ValueAt(layout.RsrcHeader + 16, 4);
  std::uint32_t value = row.Value;
  if (value == RsrcLeft || value == RsrcPast) {
    const std::size_t start = row.Base == AtDataEntry ? DataAt(resource) : layout.Rsrc;
    // With the data at 0x5000 and .rsrc ending at 0x8000, RsrcLeft gives 0x3000, which still fits,
    // and RsrcPast 0x3001, the first size that does not.
    value = static_cast<std::uint32_t>(rsrcEnd - start + (value == RsrcPast ? 1 : 0));
  }
  DamagedWrite(library.size(), static_cast<std::size_t>(static_cast<long>(BaseAt(row.Base, resource)) + row.Offset),
               row.Width, value);
  Expect(row.What + (name.empty() ? "" : " of " + name), row.Result, TextFill(row.Text, name, value), row.Exact);
}

// The numbers of LibraryVerifyKitTest.c's RandomNext, in the same order.
std::uint32_t randomState = 1;
// A linear congruential generator modulo 2^31. The low 8 bits are dropped, as they repeat in short
// cycles. From state 1 the next state is 1103527590 and the number returned 4310654. Each call
// moves the shared state, so one draw more or less changes the copies that follow.
std::uint32_t RandomNext() {
  randomState = static_cast<std::uint32_t>((std::uint64_t{randomState} * 1103515245u + 12345u) & 0x7FFFFFFFu);
  return randomState >> 8;
}

// The random copies of LibraryVerifyKitTest.c, through the wrapper's check over bytes.
void RandomCheck() {
  const std::size_t headersEnd = layout.SectionTable + 40 * layout.SectionCount;
  for (int copy = 0; copy < 5000; ++copy) {
    std::vector<unsigned char> damaged = library;
    if (RandomNext() % 4 == 0) damaged.resize(RandomNext() % library.size());
    for (int change = 0; change < 3; ++change) {
      // Half of the changes go to the headers and half to the first 2048 bytes of the resource
      // directory, where the numbers that steer the reader lie.
      const std::size_t at = RandomNext() % 2 != 0 ? RandomNext() % headersEnd : layout.Rsrc + RandomNext() % 2048;
      const unsigned char value = static_cast<unsigned char>(RandomNext() % 3 == 0 ? 0xFF : RandomNext());
      // A change past a cut is dropped only after its numbers were drawn, so the count of draws
      // does not depend on the cut.
      if (at < damaged.size()) damaged[at] = value;
    }
    // No answer is expected here and failures is not touched; the printed lines are what can be
    // compared with the C program's.
    const lclib::VerifyReport report = lclib::LibraryBytesVerify(damaged.data(), damaged.size());
    std::printf("random copy %d: %d %zu %s\n", copy, report.Result, report.Resources.size(), report.Text.c_str());
  }
}

int DamagedCheck(const char* fileName) {
  std::ifstream file(fileName, std::ios::binary);
  library.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) library.clear();
  // The floor also keeps the length 300 short of the whole in CutsCheck from going below zero.
  if (library.size() < 4096) {
    std::fprintf(stderr, "FAIL: cannot read %s\n", fileName);
    return 1;
  }
  // Must come first, as the cuts, the rows and the random copies take their places from layout.
  LayoutFind();
  CutsCheck();
  for (const TFieldCase& row : fieldCases) {
    if (row.Resource == nullptr) {
      FieldCheck(row, 0, "");
      continue;
    }
    for (std::size_t resource = 0; resource < layout.ResourceCount; ++resource)
      if (const std::string name = NameRead(resource); std::string(row.Resource) == "*" || name == row.Resource)
        FieldCheck(row, resource, name);
  }
  RandomCheck();
  std::remove(damagedFile.c_str());
  return failures != 0 ? 1 : 0;
}

}  // namespace

// Exits with 0 when the library matches or no damaged case failed, with 2 for a wrong command
// line, and otherwise with 1.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--damaged") {
    damagedFile = std::string(argv[0]) + ".damaged.dll";
    return DamagedCheck(argv[2]);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: LibraryVerifyKitTest-cpp LIBRARY | LibraryVerifyKitTest-cpp --damaged LIBRARY\n");
    return 2;
  }
  const lclib::VerifyReport report = lclib::LibraryVerify(argv[1]);
  std::printf("%d\n", report.Result);
  for (const TLclibVerifyResource& resource : report.Resources) std::printf("%s %d\n", resource.Name, resource.State);
  std::printf("%s\n", report.Text.c_str());
  return report.Matches() ? 0 : 1;
}
