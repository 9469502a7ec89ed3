// The resource digest that lctool pack embeds, and lctool verify over built libraries: whole, with
// bytes changed where a resource lies, and files that are no library.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stream/MemoryStream.h"
#include "tests/support/LctoolRun.h"
#include "tools/binary/LibraryResources.h"
#include "tools/binary/LibraryVerify.h"
#include "tools/binary/ResourceDigest.h"

namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

const fs::path Packed0404 = LCLIB_PACKED0404_DIR;
const fs::path Library0404 = LCLIB_LIBRARY_PATH;

TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

// What the digest in most fixture tests is made of. PROGRAMINFO has no bytes, so a listed size of
// 0 is covered too.
const std::vector<TResourceData> Resources = {
    {"LOCALEAXISSINGLE", Text("strings")},
    {"LOCALEINFO", Text("locale")},
    {"PROGRAMINFO", {}},
};

// Takes the list by value, so the shared Resources stays as it is, and appends the digest as one
// more resource.
std::vector<TResourceData> WithDigest(std::vector<TResourceData> resources, const TBytes& digest) {
  resources.push_back({ResourceDigestName, digest});
  return resources;
}

// --- The digest and the comparison, on small fixtures.

struct TVerifyRow {
  const char* Reason;
  std::vector<TResourceData> Resources;  // what the file holds, besides the digest of `Resources`
  // In the digest's order, with resources that it does not list after those.
  std::vector<std::pair<std::string, TResourceVerifyState>> Expected;
};

class LibraryVerifyTest : public testing::TestWithParam<TVerifyRow> {};

// The digest is made from the shared Resources while the row chooses what the file holds, so a
// difference is the row's doing. The whole list of states is compared, which makes a changed order
// or an extra finding a failure too.
TEST_P(LibraryVerifyTest, NamesEachResourceThatDiffers) {
  const TVerifyRow& row = GetParam();
  const TLibraryVerifyResult result = LibraryVerify(WithDigest(row.Resources, ResourceDigestWrite(Resources)));
  ASSERT_EQ(result.DigestError, "");
  std::vector<std::pair<std::string, TResourceVerifyState>> states;
  for (const TResourceVerifyFinding& found : result.Resources) {
    states.emplace_back(found.Name, found.State);
    // A finding has a text exactly when something is wrong with it.
    EXPECT_EQ(found.Text.empty(), found.State == TResourceVerifyState::Matches) << found.Name;
  }
  EXPECT_EQ(states, row.Expected);
  EXPECT_EQ(result.Matches(), std::all_of(row.Expected.begin(), row.Expected.end(), [](const auto& expected) {
              return expected.second == TResourceVerifyState::Matches;
            }));
}

using enum TResourceVerifyState;
// The size decides before the content: "string" for "strings" is SizeDiffers, while "strinGs"
// keeps its 7 bytes and is told apart by SHA-256. Findings carry the digest's spelling, so
// "localeinfo" in the file is reported as LOCALEINFO. Two LOCALEINFO entries give Repeated
// although the first has the right bytes.
INSTANTIATE_TEST_SUITE_P(
    Rows, LibraryVerifyTest,
    testing::Values(
        TVerifyRow{"the packed resources, an empty one among them",
                   Resources,
                   {{"LOCALEAXISSINGLE", Matches}, {"LOCALEINFO", Matches}, {"PROGRAMINFO", Matches}}},
        TVerifyRow{"Windows finds names in any letter case",
                   {{"LocaleAxisSingle", Text("strings")}, {"localeinfo", Text("locale")}, {"PROGRAMINFO", {}}},
                   {{"LOCALEAXISSINGLE", Matches}, {"LOCALEINFO", Matches}, {"PROGRAMINFO", Matches}}},
        TVerifyRow{"one byte changed, the size kept",
                   {{"LOCALEAXISSINGLE", Text("strinGs")}, {"LOCALEINFO", Text("locale")}, {"PROGRAMINFO", {}}},
                   {{"LOCALEAXISSINGLE", ContentDiffers}, {"LOCALEINFO", Matches}, {"PROGRAMINFO", Matches}}},
        TVerifyRow{"cut short, and grown from empty",
                   {{"LOCALEAXISSINGLE", Text("string")}, {"LOCALEINFO", Text("locale")}, {"PROGRAMINFO", {0}}},
                   {{"LOCALEAXISSINGLE", SizeDiffers}, {"LOCALEINFO", Matches}, {"PROGRAMINFO", SizeDiffers}}},
        TVerifyRow{
            "a resource removed, one added",
            {{"LOCALEAXISSINGLE", Text("strings")}, {"PROGRAMINFO", {}}, {"EXTRA", Text("x")}},
            {{"LOCALEAXISSINGLE", Matches}, {"LOCALEINFO", Missing}, {"PROGRAMINFO", Matches}, {"EXTRA", NotCovered}}},
        TVerifyRow{"a resource in two languages, of which a reader may take the other",
                   {{"LOCALEAXISSINGLE", Text("strings")},
                    {"LOCALEINFO", Text("locale")},
                    {"LOCALEINFO", Text("forged")},
                    {"PROGRAMINFO", {}}},
                   {{"LOCALEAXISSINGLE", Matches}, {"LOCALEINFO", Repeated}, {"PROGRAMINFO", Matches}}}));

// The two texts have the same length, so the answer has to come from the SHA-256 values. The one
// computed from the file is named first and the one listed in the digest second.
TEST(LibraryVerifyTest, ContentDiffersNamesBothDigests) {
  const TLibraryVerifyResult result = LibraryVerify(
      WithDigest({{"LOCALEINFO", Text("Locale")}}, ResourceDigestWrite({{"LOCALEINFO", Text("locale")}})));
  ASSERT_EQ(result.Resources.size(), 1u);
  TSha256Digest found;
  TSha256Digest listed;
  ASSERT_TRUE(Sha256DigestTry(Text("Locale"), found));
  ASSERT_TRUE(Sha256DigestTry(Text("locale"), listed));
  EXPECT_EQ(result.Resources[0].Text,
            "its bytes differ: SHA-256 " + Sha256Hex(found) + "; the digest says " + Sha256Hex(listed));
}

// The published test values for "abc" and for the empty message; the second covers an input where
// the padding is all there is to hash.
TEST(ResourceDigestTest, Sha256IsTheStandardOne) {
  TSha256Digest digest;
  ASSERT_TRUE(Sha256DigestTry(Text("abc"), digest));
  EXPECT_EQ(Sha256Hex(digest), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  ASSERT_TRUE(Sha256DigestTry({}, digest));
  EXPECT_EQ(Sha256Hex(digest), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// A digest whose bytes are damaged is refused as a whole, never taken for damage of a resource.
struct TDigestDamageRow {
  const char* Reason;
  std::size_t Offset;  // where a byte is changed; past the end: the digest is cut to Offset bytes
  bool Cut;
  const char* Error;
};

class ResourceDigestDamageTest : public testing::TestWithParam<TDigestDamageRow> {};

// The resources are the right ones here, so the digest alone is at fault. A refused digest must
// leave no findings at all: comparing against damaged entries would put the blame on whole
// resources.
TEST_P(ResourceDigestDamageTest, RefusesTheDigest) {
  const TDigestDamageRow& row = GetParam();
  TBytes digest = ResourceDigestWrite(Resources);
  if (row.Cut)
    digest.resize(row.Offset);
  else
    digest[row.Offset] ^= 0x01;
  const TLibraryVerifyResult result = LibraryVerify(WithDigest(Resources, digest));
  EXPECT_NE(result.DigestError.find(row.Error), std::string::npos) << result.DigestError;
  EXPECT_TRUE(result.Resources.empty());
  EXPECT_FALSE(result.Matches());
}

// The offsets follow the format: a 12-byte header (signature at 0, version at 4, entry count at
// 8), 68 bytes for each entry (name 32, size 4, SHA-256 32), then the digest's own SHA-256 of 32
// bytes. Three entries take 12 + 3 * 68 + 32 = 248 bytes, so the last row, cut at 247, lacks one
// byte. Byte 11 is the count's highest: flipping its low bit turns 3 into 16777219 entries.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResourceDigestDamageTest,
    testing::Values(TDigestDamageRow{"the signature", 0, false, "signature LCRD"},
                    TDigestDamageRow{"the format version", 4, false, "format version 0"},
                    TDigestDamageRow{"an entry count that a digest of 4 GiB would need", 11, false, "entries take"},
                    TDigestDamageRow{"a listed size", 12 + 32, false, "its own SHA-256 does not match"},
                    TDigestDamageRow{"a listed digest", 12 + 36, false, "its own SHA-256 does not match"},
                    TDigestDamageRow{"its own digest", 12 + 3 * 68, false, "its own SHA-256 does not match"},
                    TDigestDamageRow{"cut inside the header", 10, true, "expected a header of 12"},
                    TDigestDamageRow{"cut inside its own digest", 12 + 3 * 68 + 31, true, "3 entries take 248"}));

// A name has a field of 32 bytes in an entry: 31 characters fit and 32 do not. An empty name and
// bytes outside ASCII are refused too. The refusal is an exception from the writer, so no digest
// comes into being.
TEST(ResourceDigestTest, ANameThatTheFormatCannotHoldIsRefused) {
  for (const std::string& name : {std::string(), std::string(32, 'A'), std::string("\xC3\xA9")})
    EXPECT_THROW(ResourceDigestWrite({{name, {}}}), std::invalid_argument) << name;
  EXPECT_NO_THROW(ResourceDigestWrite({{std::string(31, 'A'), {}}}));
}

// Names are compared without regard to case, so the two spellings are one resource with two
// entries. The writer accepts the pair and the reader refuses it, naming the spelling that came
// second.
TEST(LibraryVerifyTest, ADigestThatListsANameTwiceIsRefused) {
  const TBytes digest = ResourceDigestWrite({{"LOCALEINFO", Text("locale")}, {"localeinfo", Text("locale")}});
  const TLibraryVerifyResult result = LibraryVerify(WithDigest(Resources, digest));
  EXPECT_EQ(result.DigestError, "its resource RESOURCEDIGEST lists the resource localeinfo twice");
  EXPECT_TRUE(result.Resources.empty());
}

// With no digest there is nothing to compare with, and with two it is open which one counts. The
// second copy is spelled in another case and still counts as the same name.
TEST(LibraryVerifyTest, WithoutOneDigestNothingIsCompared) {
  EXPECT_NE(LibraryVerify(Resources).DigestError.find("has no resource RESOURCEDIGEST"), std::string::npos);
  const TBytes digest = ResourceDigestWrite(Resources);
  std::vector<TResourceData> twice = WithDigest(Resources, digest);
  twice.push_back({"ResourceDigest", digest});
  EXPECT_NE(LibraryVerify(twice).DigestError.find("RESOURCEDIGEST 2 times"), std::string::npos);
}

// --- A built library: this build's lc0404, whose resources the packer wrote into Packed0404.

class LibraryFileTest : public testing::Test {
 protected:
  // Each test gets a directory named by the clock, so that tests run side by side do not write
  // over each other's copy. The library is read afresh as well, and an empty or unreadable one
  // stops the test here.
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("library-verify-test-" + std::to_string(stamp));
    fs::create_directories(Work);
    Library = FileBytes(Library0404);
    ASSERT_FALSE(Library.empty()) << Library0404;
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }

  // Where the packed resource lies in the library: both builds embed its bytes as they are.
  std::size_t OffsetOf(const std::string& packedFile) const {
    // Finds the place by content and not through the resource tables, so the damage tests do not
    // depend on the reader that they test. The first occurrence counts.
    const TBytes resource = FileBytes(Packed0404 / packedFile);
    const auto found = std::search(Library.begin(), Library.end(), resource.begin(), resource.end());
    EXPECT_NE(found, Library.end()) << packedFile;
    return static_cast<std::size_t>(found - Library.begin());
  }

  fs::path Written(const TBytes& bytes) const {
    const fs::path path = Work / Library0404.filename();
    FileWrite(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  fs::path Work;
  TBytes Library;
};

// The digest itself is not counted among the four. Standard output is compared whole, so a change
// of the wording fails here.
TEST_F(LibraryFileTest, TheBuiltLibraryMatchesItsDigest) {
  const TRun run = LctoolRunCapture({"verify", Library0404.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, Library0404.string() + ": 4 data resources match their digest\n");
  EXPECT_EQ(run.Err, "");
}

struct TLibraryDamageRow {
  const char* Reason;
  const char* PackedFile;  // the resource whose bytes change
  std::size_t Offset;      // inside it
  const char* Expected;    // on standard error
};

// The fixture comes from LibraryFileTest and the row from WithParamInterface; TestWithParam would
// bring in testing::Test a second time.
class LibraryDamageTest : public LibraryFileTest, public testing::WithParamInterface<TLibraryDamageRow> {};

TEST_P(LibraryDamageTest, VerifyNamesWhatDiffers) {
  const TLibraryDamageRow& row = GetParam();
  TBytes damaged = Library;
  // One bit flipped inside a resource: the length and the headers stay as they were, so the digest
  // is what can notice it. In an ASCII letter this bit changes the case.
  damaged[OffsetOf(row.PackedFile) + row.Offset] ^= 0x20;
  const fs::path path = Written(damaged);
  const TRun run = LctoolRunCapture({"verify", path.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find(path.string() + ": " + row.Expected), std::string::npos) << run.Err;
}

// Each offset must lie inside the packed file that it is paired with. Offset 20 of the digest is
// in the first entry's name; the digest's own SHA-256 catches the change, so the digest is refused
// and no resource is blamed.
INSTANTIATE_TEST_SUITE_P(
    Rows, LibraryDamageTest,
    testing::Values(
        // What a host cannot see for itself: the library still loads and answers, with wrong texts.
        TLibraryDamageRow{"a letter of a translated text", "LocaleAxisSingle.bin", 40000,
                          "LOCALEAXISSINGLE: its bytes differ"},
        TLibraryDamageRow{"a slot of the index", "LocaleAxisSingleIndex.bin", 100,
                          "LOCALEAXISSINGLEINDEX: its bytes differ"},
        TLibraryDamageRow{"the language's name", "LocaleInfo.bin", 12, "LOCALEINFO: its bytes differ"},
        TLibraryDamageRow{"the program's code", "ProgramInfo.bin", 6, "PROGRAMINFO: its bytes differ"},
        TLibraryDamageRow{"the digest itself", "ResourceDigest.bin", 20, "its resource RESOURCEDIGEST is damaged"}));

// A cut or foreign file is refused with a reason, never read past its end.
struct TNotALibraryRow {
  const char* Reason;
  std::size_t Keep;  // bytes of the library kept; 0: the text below instead
  const char* Text;
  const char* Expected;
};

class LibraryRefusedTest : public LibraryFileTest, public testing::WithParamInterface<TNotALibraryRow> {};

TEST_P(LibraryRefusedTest, VerifySaysWhy) {
  const TNotALibraryRow& row = GetParam();
  // A Keep of 0 chooses the row's text; otherwise the first Keep bytes of the built library are
  // written.
  const TBytes bytes = row.Keep == 0 ? Text(row.Text) : TBytes(Library.begin(), Library.begin() + row.Keep);
  const fs::path path = Written(bytes);
  const TRun run = LctoolRunCapture({"verify", path.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find(path.string() + ": " + row.Expected), std::string::npos) << run.Err;
}

// "MZ" and one more byte has the signature and fails on its length, where the text file fails on
// the signature. The last row's expected text is set by the build.
INSTANTIATE_TEST_SUITE_P(
    Rows, LibraryRefusedTest,
    testing::Values(TNotALibraryRow{"a text file", 0, "strings.po\n", "is neither a Windows DLL nor an ELF"},
                    TNotALibraryRow{"three bytes", 0, "MZ\x90", "is too short for a library"},
                    // Past the headers, before the resources: the tables point outside the file.
                    TNotALibraryRow{"cut after its first kilobyte", 1024, "", LCLIB_CUT_LIBRARY_TEXT}));

TEST_F(LibraryFileTest, AResourceCutShortIsRefusedAsOutsideTheFile) {
  const std::size_t strings = OffsetOf("LocaleAxisSingle.bin");
  // Ten bytes of the resource stay, so its data begins inside the file and ends outside it. The
  // wording of the reason is left open; it only has to be there.
  TMemoryStream stream(TBytes(Library.begin(), Library.begin() + static_cast<std::ptrdiff_t>(strings) + 10));
  std::string error;
  EXPECT_FALSE(LibraryResourcesRead(stream, error));
  EXPECT_NE(error, "");
}

// Compares the reader with the packer's own files. The count is asserted first, so an extra
// resource fails too. The order is not part of the test, as each name is searched for.
TEST_F(LibraryFileTest, ReadsEveryResourceThatThePackerWrote) {
  TMemoryStream stream(Library);
  std::string error;
  const std::optional<std::vector<TResourceData>> resources = LibraryResourcesRead(stream, error);
  ASSERT_TRUE(resources) << error;
  const std::pair<const char*, const char*> expected[] = {
      {"LOCALEAXISSINGLE", "LocaleAxisSingle.bin"},
      {"LOCALEAXISSINGLEINDEX", "LocaleAxisSingleIndex.bin"},
      {"LOCALEINFO", "LocaleInfo.bin"},
      {"PROGRAMINFO", "ProgramInfo.bin"},
      {"RESOURCEDIGEST", "ResourceDigest.bin"},
  };
  ASSERT_EQ(resources->size(), std::size(expected));
  for (const auto& [name, file] : expected) {
    const auto found = std::find_if(resources->begin(), resources->end(),
                                    [&](const TResourceData& resource) { return resource.Name == name; });
    ASSERT_NE(found, resources->end()) << name;
    EXPECT_EQ(found->Bytes, FileBytes(Packed0404 / file)) << name;
  }
}

// --- Hostile resource tables, in a DLL made here: the headers and one section at address 0x1000,
// which holds the resource table that a row writes. The reader's work is counted by its stream.

constexpr std::uint32_t SectionRva = 0x1000;
// Offset 0 of a table is byte 512 of the file and address 0x1000. Expected texts that name a file
// offset are therefore SectionOffset plus the offset in the table.
constexpr std::size_t SectionOffset = 0x200;
constexpr std::uint32_t Directory = 0x80000000u;  // the high bit: the entry leads to a directory
constexpr std::uint32_t RcData = 10;

// Writes the lowest byte first and grows the buffer with zeros when the field ends past it, so
// rows can write in any order and the farthest field sets the table's length. Bytes already there
// are overwritten: a second EntryPut on the same slot replaces the first.
void ValuePut(TBytes& bytes, std::size_t offset, std::uint64_t value, int width) {
  if (bytes.size() < offset + width) bytes.resize(offset + width);
  for (int index = 0; index < width; ++index) bytes[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
}

// A resource table written at offsets that the row chooses, so that entries can point anywhere.
struct TPeTable {
  TBytes Bytes;

  // A directory header of `count` numbered entries; EntryPut writes them.
  void DirectoryPut(std::size_t offset, std::uint16_t count) {
    // Only the two counts are written, at 12 and 14; the 12 bytes before them stay zero or what
    // another table put there. Entries named by a string are counted as numbered too, since the
    // entry's own high bit shows its kind.
    ValuePut(Bytes, offset + 12, 0, 2);
    ValuePut(Bytes, offset + 14, count, 2);
  }
  // The index is not checked against the directory's count, nor is the count raised here. A target
  // with the Directory bit leads to another table, one without it to a data entry.
  void EntryPut(std::size_t directory, std::size_t index, std::uint32_t name, std::uint32_t target) {
    ValuePut(Bytes, directory + 16 + 8 * index, name, 4);
    ValuePut(Bytes, directory + 16 + 8 * index + 4, target, 4);
  }
  // A data entry of `size` bytes at `data` in the table.
  void DataEntryPut(std::size_t offset, std::size_t data, std::uint32_t size) {
    // Data is given by address and tables by offset, so SectionRva is added here and nowhere else
    // in the table: data at 96 becomes 0x1060.
    ValuePut(Bytes, offset, SectionRva + data, 4);
    ValuePut(Bytes, offset + 4, size, 4);
    // These 8 bytes complete the 16-byte entry, so a table that ends with one has its full length.
    ValuePut(Bytes, offset + 8, 0, 8);
  }
  // The usual three levels down to `languages` entries, at offsets 0, 24 and 48; the language
  // entries, from 64, lead to data entries that the row writes.
  void RcDataPut(std::uint32_t name, std::uint16_t languages) {
    // A directory of one entry takes 16 + 8 = 24 bytes, which gives the offsets 0, 24 and 48, and
    // the language entries start at 48 + 16 = 64. Several rows call this first and then overwrite
    // the one entry that they want wrong.
    DirectoryPut(0, 1);
    EntryPut(0, 0, RcData, Directory | 24);
    DirectoryPut(24, 1);
    EntryPut(24, 0, name, Directory | 48);
    DirectoryPut(48, languages);
  }
};

// The headers of a 32-bit DLL with one section of the table's bytes, then the table.
TBytes PeFileOf(const TPeTable& table) {
  // The headers need 352 bytes and are padded to 512, the section's place in the file. The padding
  // leaves room for a second section header, which some rows fill in.
  TBytes file(SectionOffset, 0);
  file[0] = 'M';
  file[1] = 'Z';
  ValuePut(file, 0x3C, 0x40, 4);
  ValuePut(file, 0x40, 0x4550, 4);  // "PE\0\0"
  ValuePut(file, 0x44, 0x14C, 2);   // i386
  ValuePut(file, 0x46, 1, 2);       // one section
  ValuePut(file, 0x54, 224, 2);     // the optional header's size
  const std::size_t optional = 0x58;
  ValuePut(file, optional, 0x10B, 2);  // PE32
  // The number of data directories. The resources' is the third, so a count below 3 means that
  // there is no resource table.
  ValuePut(file, optional + 92, 16, 4);
  ValuePut(file, optional + 96 + 16, SectionRva, 4);
  ValuePut(file, optional + 96 + 20, table.Bytes.size(), 4);
  // The section table follows the optional header at the length given above, here at 312. The
  // section's raw size is the table's own length, so what runs past the table also runs past the
  // section and the file, unless a row changes that size.
  const std::size_t section = optional + 224;
  ValuePut(file, section + 8, table.Bytes.size(), 4);
  ValuePut(file, section + 12, SectionRva, 4);
  ValuePut(file, section + 16, table.Bytes.size(), 4);
  ValuePut(file, section + 20, SectionOffset, 4);
  file.insert(file.end(), table.Bytes.begin(), table.Bytes.end());
  return file;
}

// The file of `table` with the 4 bytes at `offset` (from the file's start) set to `value`.
TBytes PeFileChanged(const TPeTable& table, std::size_t offset, std::uint32_t value, int width = 4) {
  TBytes file = PeFileOf(table);
  ValuePut(file, offset, value, width);
  return file;
}

// One RCDATA resource #1 of 8 bytes, the table that most header rows change.
TPeTable PeTableOne() {
  // The one data entry is at 72, right after the language entry, and ends at 88; its 8 data bytes
  // at 96 end the table at 104. The file is then 616 bytes long.
  TPeTable table;
  table.RcDataPut(1, 1);
  table.EntryPut(48, 0, 0x404, 64 + 8);
  table.DataEntryPut(64 + 8, 96, 8);
  table.Bytes.resize(104);
  return table;
}

constexpr std::size_t PeOptional = 0x58;
constexpr std::size_t PeSection = PeOptional + 224;

// The headers of an ELF file, then 16 bytes of section names (".shstrtab" at 1), then a table of one
// section, the names', the file's end: `namesSize` is their size in the table.
TBytes ElfFileOf(std::uint8_t bits, std::uint8_t order, std::uint32_t namesSize = 16, std::uint16_t entrySize = 40,
                 std::uint16_t namesIndex = 0) {
  // The ELF header takes 52 bytes, the names 16 and the section entry 40, so the file has 108
  // bytes and its section table starts at 68. With the default arguments a reader gets through
  // that table to its end.
  TBytes file(52, 0);
  // The literal is in two parts because E is a hexadecimal digit: in one piece it would be read as
  // part of the \x7F escape.
  std::memcpy(file.data(),
              "\x7F"
              "ELF",
              4);
  file[4] = bits;
  file[5] = order;
  // The section table's file offset; below it the size of an entry, the number of entries and the
  // index of the section that holds the names.
  ValuePut(file, 0x20, 52 + 16, 4);
  ValuePut(file, 0x2E, entrySize, 2);
  ValuePut(file, 0x30, 1, 2);
  ValuePut(file, 0x32, namesIndex, 2);
  // Offset 0 is a zero byte, thus an empty name, and ".shstrtab" starts at 1.
  const char names[16] = "\0.shstrtab";
  file.insert(file.end(), names, names + 16);
  file.resize(52 + 16 + 40);
  ValuePut(file, 52 + 16, 1, 4);
  ValuePut(file, 52 + 16 + 16, 52, 4);
  ValuePut(file, 52 + 16 + 20, namesSize, 4);
  return file;
}

std::string Times(const std::string& part, std::size_t count) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += part;
  return text;
}

// Counts what a reader takes from it, and fails every read past twice the file's bytes, so that a reader
// that walks shared tables over and over ends in a failed read instead of running for hours.
class TStreamCountingReads : public TMemoryStream {
 public:
  explicit TStreamCountingReads(TBytes bytes) : TMemoryStream(std::move(bytes)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    ++Reads;
    // The limit is tested against what is asked for, before anything is copied: with a file of 616
    // bytes, a request that would bring the total above 1232 fails even if the stream would have
    // delivered less.
    if (Delivered + count > 2 * Size()) return -1;
    const std::int64_t delivered = TMemoryStream::Read(buffer, count);
    Delivered += delivered > 0 ? delivered : 0;
    return delivered;
  }

  std::int64_t Reads = 0;
  std::int64_t Delivered = 0;
};

// The largest value of the 16-bit fields for entry counts and name lengths.
constexpr std::uint16_t Wide = 65535;

struct THostilePeRow {
  const char* Reason;
  // A function instead of the bytes, so that a file, in one row over 4 MiB, is built only when its
  // test runs. A plain function pointer takes only lambdas without captures, so each builder has
  // to hold its own numbers.
  TBytes (*File)();
  // A part of the refusal, with FILE for the file's size; empty when the file is read, as `Sizes`.
  std::string Error;
  // In the reader's order. Names may repeat, since each language of a resource is an item of its
  // own.
  std::vector<std::pair<std::string, std::size_t>> Sizes = {};
};

// GoogleTest finds this through the type's namespace and uses it when it prints the parameter, so
// a row is shown by its reason.
void PrintTo(const THostilePeRow& row, std::ostream* out) { *out << row.Reason; }

class HostilePeTest : public testing::TestWithParam<THostilePeRow> {};

// Each file goes through LibraryResourcesRead over the counting stream. A row without an error
// must give exactly its names and sizes; one with an error must give no list, and the reason must
// contain the row's text. The work is measured in both cases, so a refusal that comes only after
// endless reading fails as well.
TEST_P(HostilePeTest, RefusedWithAReasonInWorkThatTheFileBounds) {
  const THostilePeRow& row = GetParam();
  const TBytes file = row.File();
  TStreamCountingReads stream(file);
  std::string error;
  const std::optional<std::vector<TResourceData>> resources = LibraryResourcesRead(stream, error);
  if (row.Error.empty()) {
    ASSERT_TRUE(resources) << error;
    std::vector<std::pair<std::string, std::size_t>> sizes;
    for (const TResourceData& resource : *resources) sizes.emplace_back(resource.Name, resource.Bytes.size());
    EXPECT_EQ(sizes, row.Sizes);
  } else {
    EXPECT_FALSE(resources);
    std::string expected = row.Error;
    // The size is known only once the file is built, so the mark is filled in here, at its first
    // place in the text.
    if (const std::size_t at = expected.find("FILE"); at != std::string::npos)
      expected.replace(at, 4, std::to_string(file.size()));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  // Every table and every resource's data read once at most, in a read each.
  EXPECT_LE(stream.Delivered, static_cast<std::int64_t>(2 * file.size()));
  // One read for each 8 bytes of the file: at most 77 for a file of 616 bytes, and a single one
  // for the 11 bytes of "MQ, strings".
  EXPECT_LE(stream.Reads, static_cast<std::int64_t>(file.size() / 8));
}

// Many tables have the same plan: the root directory at 0, names at 24, languages at 48, then data
// entries and data. Among the refusals are structures outside the file, a directory reached twice,
// and tables or data that together exceed the file. Several limits have a row that just passes
// beside one that just fails, so moving a limit by one shows up.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostilePeTest,
    testing::Values(THostilePeRow{"the table the builder writes: two resources whose data touch, and an empty one",
                                  [] {
                                    // Data entries lie at 96, 112 and 128 and the data from 144:
                                    // the first two resources take 144 to 151 and 152 to 159. The
                                    // third is empty at 144, inside the first one's data, and
                                    // overlaps nothing as it has no bytes.
                                    TPeTable table;
                                    table.RcDataPut(7, 3);
                                    for (std::uint32_t index = 0; index < 3; ++index) {
                                      table.EntryPut(48, index, 0x404 + index, 96 + 16 * index);
                                      table.DataEntryPut(96 + 16 * index, 144 + 8 * (index % 2), index == 2 ? 0 : 8);
                                    }
                                    // Nothing else writes the data, so this one byte at 159 gives
                                    // the table its 160 bytes.
                                    ValuePut(table.Bytes, 144 + 15, 0, 1);
                                    return PeFileOf(table);
                                  },
                                  "",
                                  {{"#7", 8}, {"#7", 8}, {"#7", 0}}},
                    THostilePeRow{"a resource named by a string, its units outside ASCII written as escapes",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(Directory | 96, 1);
                                    table.EntryPut(48, 0, 0x404, 80);
                                    // Empty data at offset 0, on the root directory itself, is
                                    // accepted because it takes no bytes.
                                    table.DataEntryPut(80, 0, 0);
                                    ValuePut(table.Bytes, 96, 3, 2);
                                    ValuePut(table.Bytes, 98, 'A', 2);
                                    ValuePut(table.Bytes, 100, 0xE9, 2);
                                    ValuePut(table.Bytes, 102, 'b', 2);
                                    return PeFileOf(table);
                                  },
                                  "",
                                  {{"A\\u00E9b", 0}}},
                    THostilePeRow{"a name of 65,535 characters in 4,096 languages: 1.6 GB of names, were each kept whole",
                      [] {
                        TPeTable table;
                        // The most resources that are accepted; a row further down refuses 4097.
                        // Each language has a data entry of its own, so no table is shared: the
                        // entries start at 32832 and the name at 98368.
                        constexpr std::size_t Languages = 4096;
                        const std::size_t entries = 64 + 8 * Languages;
                        const std::size_t name = entries + 16 * Languages;
                        table.RcDataPut(Directory | name, Languages);
                        for (std::size_t index = 0; index < Languages; ++index) {
                          table.EntryPut(48, index, 0x404, entries + 16 * index);
                          table.DataEntryPut(entries + 16 * index, 0, 0);
                        }
                        ValuePut(table.Bytes, name, Wide, 2);
                        // The fill byte makes each unit 0xE9E9, which is written as a 6-character
                        // escape. 64 units are shown, then the full count.
                        table.Bytes.resize(name + 2 + 2 * std::size_t{Wide}, 0xE9);
                        return PeFileOf(table);
                      },
                      "",
                      std::vector<std::pair<std::string, std::size_t>>(
                          4096, {Times("\\uE9E9", 64) + "... (65535 characters)", std::size_t{0}})},
        THostilePeRow{"65,535 RCDATA entries leading to one directory of 65,535 names, all leading to one "
                                  "empty directory: walked 65,535 squared times, were it walked",
                                  [] {
                                    // The reader goes down the first RCDATA entry, follows name 0
                                    // to the empty directory and meets it again at name 1. The
                                    // text therefore names that directory, at 512 + 1048592 =
                                    // 1049104, and the remaining entries are not walked.
                                    TPeTable table;
                                    const std::size_t names = 16 + 8 * std::size_t{Wide};
                                    const std::size_t languages = names + 16 + 8 * std::size_t{Wide};
                                    table.DirectoryPut(0, Wide);
                                    table.DirectoryPut(names, Wide);
                                    table.DirectoryPut(languages, 0);
                                    for (std::size_t index = 0; index < Wide; ++index) {
                                      table.EntryPut(0, index, RcData, Directory | names);
                                      table.EntryPut(names, index, index, Directory | languages);
                                    }
                                    return PeFileOf(table);
                                  },
                                  "the resource directory at file offset " +
                                      std::to_string(SectionOffset + 2 * (16 + 8 * std::size_t{Wide})) +
                                      " is reached a second time"},
                    THostilePeRow{"a name's entry that leads back to the first directory",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 0);
                                    // Replaces the one name's entry with a target of 0, the root
                                    // directory, which is file offset 512 in the text.
                                    table.EntryPut(24, 0, 1, Directory | 0);
                                    return PeFileOf(table);
                                  },
                                  "the resource directory at file offset 512 is reached a second time"},
                    THostilePeRow{"4,200 language entries all leading to one data entry of 4 MiB: 17 GiB, were it read",
                                  [] {
                                    TPeTable table;
                                    // More languages than the 4096 accepted, yet the refusal comes
                                    // at the second: the first 4194304 bytes fit the file's
                                    // 4228496, and twice as many do not. The sum must be tested
                                    // during the walk and before the data is read again.
                                    constexpr std::size_t Entries = 4200;
                                    const std::size_t entry = 64 + 8 * Entries;
                                    table.RcDataPut(1, Entries);
                                    for (std::size_t index = 0; index < Entries; ++index)
                                      table.EntryPut(48, index, 0x404, entry);
                                    table.DataEntryPut(entry, entry + 16, 4 << 20);
                                    table.Bytes.resize(entry + 16 + (4 << 20));
                                    return PeFileOf(table);
                                  },
                                  "resource #1: its 4194304 bytes at file offset " +
                                      std::to_string(SectionOffset + 64 + 8 * 4200 + 16) +
                                      " bring the data resources to more than the file's FILE bytes"},
                    THostilePeRow{"two resources whose data share a byte",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 2);
                                    table.EntryPut(48, 0, 0x404, 80);
                                    table.EntryPut(48, 1, 0x409, 96);
                                    // The first resource takes 112 to 119 and the second 119 to
                                    // 126, so byte 119 is in both. Both are #1 in the text, being
                                    // two languages of one name.
                                    table.DataEntryPut(80, 112, 8);
                                    table.DataEntryPut(96, 119, 8);
                                    table.Bytes.resize(128);
                                    return PeFileOf(table);
                                  },
                                  "resource #1: its 8 bytes at file offset " + std::to_string(SectionOffset + 119) +
                                      " overlap the data of resource #1"},
                    THostilePeRow{"two names that share one name of 65,535 characters: the names alone take more than "
                                  "the file",
                                  [] {
                                    TPeTable table;
                                    table.DirectoryPut(0, 1);
                                    table.EntryPut(0, 0, RcData, Directory | 24);
                                    table.DirectoryPut(24, 2);
                                    // Both names lead to the string at 128 but to language
                                    // directories of their own; with a shared one the row would
                                    // end as a directory reached twice.
                                    table.EntryPut(24, 0, Directory | 128, Directory | 64);
                                    table.EntryPut(24, 1, Directory | 128, Directory | 96);
                                    table.DirectoryPut(64, 0);
                                    table.DirectoryPut(96, 0);
                                    ValuePut(table.Bytes, 128, Wide, 2);
                                    // The string takes 2 + 2 * 65535 = 131072 bytes. Once, it fits
                                    // the file of 131712 bytes; counted for both names, it is
                                    // 262144.
                                    table.Bytes.resize(130 + 2 * std::size_t{Wide}, 'a');
                                    return PeFileOf(table);
                                  },
                                  "its resource tables overlap: with the resource name at file offset " +
                                      std::to_string(SectionOffset + 128) +
                                      " they take more than the file's FILE bytes"},
                    THostilePeRow{"a directory whose entries run past its section",
                                  [] {
                                    TPeTable table;
                                    table.DirectoryPut(0, 1000);
                                    table.Bytes.resize(100);
                                    return PeFileOf(table);
                                  },
                                  "the entries of the resource directory at file offset 512 lie outside the file"},
                    THostilePeRow{"a data entry of nearly 4 GiB",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 1);
                                    table.EntryPut(48, 0, 0x404, 80);
                                    // The data would start at file offset 608, the file's end. In
                                    // 32 bits, 608 + 4294967280 wraps to 592, a place inside the
                                    // file, so a bound computed that way would let the size
                                    // through.
                                    table.DataEntryPut(80, 96, 0xFFFFFFF0u);
                                    return PeFileOf(table);
                                  },
                                  "resource #1: its 4294967280 bytes lie outside the file"},
                    THostilePeRow{"a language entry that leads to a directory where a data entry should be",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 1);
                                    // Expected to be refused as an offset outside the file, and
                                    // not followed as a fourth level of directories.
                                    table.EntryPut(48, 0, 0x404, Directory | 48);
                                    return PeFileOf(table);
                                  },
                                  "resource #1: its data entry lies outside the file"},
                    THostilePeRow{"a name's NUL and first unit past ASCII, written as escapes",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(Directory | 96, 1);
                                    table.EntryPut(48, 0, 0x404, 80);
                                    table.DataEntryPut(80, 0, 0);
                                    ValuePut(table.Bytes, 96, 3, 2);
                                    // A zero unit must not end the name, as its length comes from
                                    // the count. 0x7F is the last unit kept as it is, and 0x80 the
                                    // first one escaped.
                                    ValuePut(table.Bytes, 98, 0, 2);
                                    ValuePut(table.Bytes, 100, 0x7F, 2);
                                    ValuePut(table.Bytes, 102, 0x80, 2);
                                    return PeFileOf(table);
                                  },
                                  "",
                                  {{"\\u0000\x7F\\u0080", 0}}},
                    THostilePeRow{"a file that ends where its section table does",
                                  [] {
                                    TBytes file = PeFileOf(TPeTable{});
                                    // 352 bytes: the headers up to the end of the one section's
                                    // entry. The resource table is empty, so its address has no
                                    // byte behind it.
                                    file.resize(0x58 + 224 + 40);
                                    return file;
                                  },
                                  "a resource directory lies outside the file"},
                    THostilePeRow{"a resource table at an address below every section",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 0);
                                    TBytes file = PeFileOf(table);
                                    // The address becomes 0x800, while the section starts at
                                    // 0x1000. The distance between them is negative, and would be
                                    // a huge number if taken as unsigned.
                                    ValuePut(file, 0x58 + 96 + 16, SectionRva - 0x800, 4);
                                    return file;
                                  },
                                  "a resource directory lies outside the file"},
                    THostilePeRow{"RCDATA's entry leads to a directory past its section",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 0);
                                    table.EntryPut(0, 0, RcData, Directory | 4096);
                                    return PeFileOf(table);
                                  },
                                  "a resource directory lies outside the file"},
                    THostilePeRow{"a name past its section",
                                  [] {
                                    TPeTable table;
                                    // At offset 4096 not even the name's length can be read, and
                                    // the text gives no place. In the next row the length is read,
                                    // and the text names the file offset.
                                    table.RcDataPut(Directory | 4096, 0);
                                    return PeFileOf(table);
                                  },
                                  "a resource name lies outside the file"},
                    THostilePeRow{"a name whose length lies in its section and its characters past it",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(Directory | 96, 0);
                                    // 100 units need 200 bytes after the count, and the table ends
                                    // at 98.
                                    ValuePut(table.Bytes, 96, 100, 2);
                                    return PeFileOf(table);
                                  },
                                  "the resource name at file offset " + std::to_string(SectionOffset + 96) +
                                      " lies outside the file"},
                    // A section that claims more raw data than the file holds: each table is bounded by the
                    // file, not only by the section.
                    THostilePeRow{"a directory's entries past the end of a file that its section overstates",
                                  [] {
                                    TPeTable table;
                                    table.DirectoryPut(0, 1000);
                                    table.Bytes.resize(100);
                                    TBytes file = PeFileOf(table);
                                    // Raises the section's raw size to 65536, so that the
                                    // directory's 8016 bytes fit the section and only the end of
                                    // the 612-byte file stops them.
                                    ValuePut(file, 0x58 + 224 + 16, 0x10000, 4);
                                    return file;
                                  },
                                  "the entries of the resource directory at file offset 512 lie outside the file"},
                    THostilePeRow{"a name of 65,535 characters past the end of a file that its section overstates",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(Directory | 96, 0);
                                    ValuePut(table.Bytes, 96, Wide, 2);
                                    TBytes file = PeFileOf(table);
                                    // The name's 131072 bytes fit the 262144 that the section now
                                    // claims, but the file has 610.
                                    ValuePut(file, 0x58 + 224 + 16, 0x40000, 4);
                                    return file;
                                  },
                                  "the resource name at file offset " + std::to_string(SectionOffset + 96) +
                                      " lies outside the file"},
                    THostilePeRow{"2,000 names leading to empty directories a byte apart, each reached once, that "
                                  "share their bytes",
                                  [] {
                                    TPeTable table;
                                    constexpr std::size_t Names = 2000;
                                    // The directories start one byte apart, so each offset is new
                                    // and none is reached twice, yet each counts with its 16
                                    // bytes. The root and the names' directory take 24 + 16016 of
                                    // the file's 18592 bytes, so the sum passes the file's size at
                                    // the 160th empty directory.
                                    const std::size_t empty = 64 + 8 * Names;
                                    table.DirectoryPut(0, 1);
                                    table.EntryPut(0, 0, RcData, Directory | 24);
                                    table.DirectoryPut(24, Names);
                                    for (std::size_t index = 0; index < Names; ++index)
                                      table.EntryPut(24, index, index, Directory | (empty + index));
                                    table.Bytes.resize(empty + Names + 16);
                                    return PeFileOf(table);
                                  },
                                  "its resource tables overlap: with the resource directory at file offset "},
                    // The development build's ELF: a section table field that a read would follow into 4 GiB.
                    THostilePeRow{"an ELF whose section names are 4 GiB long",
                                  [] { return ElfFileOf(1, 1, 0xFFFFFFFFu); }, "its section names lie outside the file"},
                    THostilePeRow{"an ELF of no resources' section: its table, read to its end, the file's",
                                  [] { return ElfFileOf(1, 1); }, "has no section lclib_resources"},
                    THostilePeRow{"an ELF whose section entries are shorter than an entry",
                                  [] { return ElfFileOf(1, 1, 16, 39); }, "has no section table"},
                    THostilePeRow{"an ELF whose names' section is past its table, where the file goes on",
                                  [] {
                                    TBytes file = ElfFileOf(1, 1, 16, 40, 1);
                                    // Room for one more entry: reading entry 1 would stay within
                                    // the file, so the index has to be tested against the table's
                                    // count of 1.
                                    file.resize(file.size() + 40);
                                    return file;
                                  },
                                  "has no section table"},
                    THostilePeRow{"an ELF whose resources' section does not begin with the signature",
                                  [] {
                                    // The names' section is named lclib_resources itself.
                                    TBytes file = ElfFileOf(1, 1);
                                    // 15 characters and the closing zero fill the 16 bytes
                                    // exactly. The section is found by this name, and its content,
                                    // the same bytes, begins with "lcli" where LCRS is expected.
                                    std::memcpy(file.data() + 52, "lclib_resources", 16);
                                    ValuePut(file, 52 + 16, 0, 4);
                                    return file;
                                  },
                                  "its section lclib_resources does not begin with the signature LCRS"},
                    THostilePeRow{"an ELF resource whose name runs past its section",
                                  [] {
                                    // Its names hold the resources too: LCRS, one resource, its name's length, then
                                    // the section's name at 16.
                                    TBytes file = ElfFileOf(1, 1, 32);
                                    // The section grows to 32 bytes, from 52 to 83, and the
                                    // section table's new place is behind it, at 84.
                                    file.resize(52 + 32 + 40);
                                    std::copy_n(file.begin() + 52 + 16, 40, file.begin() + 52 + 32);
                                    ValuePut(file, 0x20, 52 + 32, 4);
                                    std::memcpy(file.data() + 52, "LCRS", 4);
                                    ValuePut(file, 52 + 4, 1, 4);
                                    // The name claims 100 bytes, while the section has 32 in all
                                    // and these fields take the first 16.
                                    ValuePut(file, 52 + 8, 100, 4);
                                    ValuePut(file, 52 + 12, 0, 4);
                                    std::memcpy(file.data() + 52 + 16, "lclib_resources", 16);
                                    ValuePut(file, 52 + 32, 16, 4);
                                    return file;
                                  },
                                  "resource 1 of 1 runs past its section"},
                    THostilePeRow{"M, then no Z", [] { return Text("MQ, strings"); },
                                  "is neither a Windows DLL nor an ELF shared library"},
                    THostilePeRow{"Z after another letter", [] { return Text("NZ, strings"); },
                                  "is neither a Windows DLL nor an ELF shared library"},
                    THostilePeRow{"a 64-bit ELF", [] { return ElfFileOf(2, 1); },
                                  "is not a 32-bit little-endian ELF file"},
                    THostilePeRow{"a big-endian ELF", [] { return ElfFileOf(1, 2); },
                                  "is not a 32-bit little-endian ELF file"},
                    // The headers' fields, each at its bound.
                    THostilePeRow{"the resource table's one resource", [] { return PeFileOf(PeTableOne()); }, "",
                                  {{"#1", 8}}},
                    THostilePeRow{"MZ and no PE signature",
                                  [] { return PeFileChanged(PeTableOne(), 0x40, 0x4551); }, "has no PE header"},
                    THostilePeRow{"a 64-bit image", [] { return PeFileChanged(PeTableOne(), PeOptional, 0x20B, 2); },
                                  "is not a 32-bit Windows image"},
                    THostilePeRow{"two data directories: none for resources",
                                  [] { return PeFileChanged(PeTableOne(), PeOptional + 92, 2); },
                                  "has no resource table"},
                    THostilePeRow{"three data directories: the resources' is the last",
                                  [] { return PeFileChanged(PeTableOne(), PeOptional + 92, 3); }, "",
                                  {{"#1", 8}}},
                    THostilePeRow{"an optional header a byte short of three directories",
                                  [] { return PeFileChanged(PeTableOne(), 0x54, 96 + 3 * 8 - 1, 2); },
                                  "has no resource table"},
                    THostilePeRow{"an optional header of three directories exactly",
                                  [] {
                                    TBytes file = PeFileChanged(PeTableOne(), 0x54, 96 + 3 * 8, 2);
                                    // The shorter optional header moves the section table forward
                                    // to 88 + 120 = 208, so the section's entry has to be there
                                    // too. It covers directories past the third, which a header of
                                    // this size no longer has.
                                    std::copy_n(file.begin() + PeSection, 40, file.begin() + PeOptional + 96 + 3 * 8);
                                    return file;
                                  },
                                  "",
                                  {{"#1", 8}}},
                    THostilePeRow{"no resource table's address", [] { return PeFileChanged(PeTableOne(), PeOptional + 112, 0); },
                                  "has no resources"},
                    THostilePeRow{"a second section at a higher address",
                                  [] {
                                    TBytes file = PeFileChanged(PeTableOne(), 0x46, 2, 2);
                                    // The second header lies in the zero padding after the first,
                                    // at 352. Only its address is set, here to 0x2000.
                                    ValuePut(file, PeSection + 40 + 12, SectionRva + 0x1000, 4);
                                    return file;
                                  },
                                  "",
                                  {{"#1", 8}}},
                    THostilePeRow{"a second section at the same address",
                                  [] {
                                    TBytes file = PeFileChanged(PeTableOne(), 0x46, 2, 2);
                                    // Addresses must rise from section to section; an equal one is
                                    // refused like a lower one.
                                    ValuePut(file, PeSection + 40 + 12, SectionRva, 4);
                                    return file;
                                  },
                                  "its section 2 does not follow section 1 in address order"},
                    // The entries' kinds.
                    THostilePeRow{"a type other than RCDATA, whose entry is no directory, is passed over",
                                  [] {
                                    TPeTable table = PeTableOne();
                                    table.DirectoryPut(0, 2);
                                    // The root's second entry takes bytes 24 to 31, the start of
                                    // the names' directory. That directory's counts, at 36 and 38,
                                    // are not touched, so it still reads as before.
                                    table.EntryPut(0, 1, RcData, Directory | 24);
                                    table.EntryPut(0, 0, 3, 0);
                                    return PeFileOf(table);
                                  },
                                  "",
                                  {{"#1", 8}}},
                    THostilePeRow{"RCDATA's entry without the directory bit",
                                  [] {
                                    TPeTable table = PeTableOne();
                                    table.EntryPut(0, 0, RcData, 24);
                                    return PeFileOf(table);
                                  },
                                  "the RCDATA entry is not a directory"},
                    THostilePeRow{"a name's entry without the directory bit",
                                  [] {
                                    TPeTable table = PeTableOne();
                                    table.EntryPut(24, 0, 1, 48);
                                    return PeFileOf(table);
                                  },
                                  "resource #1 has no language directory"},
                    THostilePeRow{"a name of 64 characters, shown whole",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(Directory | 96, 1);
                                    table.EntryPut(48, 0, 0x404, 80);
                                    table.DataEntryPut(80, 0, 0);
                                    // The longest name shown without a cut; the name of 65,535
                                    // units further up keeps its first 64.
                                    ValuePut(table.Bytes, 96, 64, 2);
                                    for (std::size_t index = 0; index < 64; ++index)
                                      ValuePut(table.Bytes, 98 + 2 * index, 'a', 2);
                                    return PeFileOf(table);
                                  },
                                  "",
                                  {{std::string(64, 'a'), 0}}},
                    THostilePeRow{"4,097 languages, each of its own empty data",
                                  [] {
                                    TPeTable table;
                                    // One more than the most accepted. Each language has a 16-byte
                                    // data entry of its own, so a shared table cannot be the
                                    // reason for the refusal.
                                    constexpr std::size_t Entries = 4097;
                                    const std::size_t data = 64 + 8 * Entries;
                                    table.RcDataPut(1, Entries);
                                    for (std::size_t index = 0; index < Entries; ++index) {
                                      table.EntryPut(48, index, 0x404, data + 16 * index);
                                      table.DataEntryPut(data + 16 * index, 0, 0);
                                    }
                                    return PeFileOf(table);
                                  },
                                  "has more than 4096 data resources"},
                    THostilePeRow{"3,000 languages all leading to one empty data entry",
                                  [] {
                                    TPeTable table;
                                    constexpr std::size_t Entries = 3000;
                                    // The entry is counted for each language that leads to it:
                                    // 3000 * 16 = 48000 bytes in a file of 24592. The empty data
                                    // overlaps nothing and adds nothing, and 3000 is below the
                                    // limit of 4096, so the sum of the tables is what refuses the
                                    // file.
                                    const std::size_t entry = 64 + 8 * Entries;
                                    table.RcDataPut(1, Entries);
                                    for (std::size_t index = 0; index < Entries; ++index)
                                      table.EntryPut(48, index, 0x404, entry);
                                    table.DataEntryPut(entry, 0, 0);
                                    return PeFileOf(table);
                                  },
                                  "its resource tables overlap: with the data entry of resource #1"},
                    THostilePeRow{"a resource's data past the end of a file that its section overstates",
                                  [] {
                                    TPeTable table = PeTableOne();
                                    table.DataEntryPut(64 + 8, 96, 0x8000);
                                    TBytes file = PeFileOf(table);
                                    ValuePut(file, PeSection + 16, 0x10000, 4);
                                    return file;
                                  },
                                  "resource #1: its 32768 bytes lie outside the file"},
                    THostilePeRow{"a section of the whole file, headers too, and a resource of all its bytes",
                                  [] {
                                    TPeTable table = PeTableOne();
                                    // The section is made to start at file offset 0, so address
                                    // 0x1000 is the file's first byte and the table moves to
                                    // address 0x1200. The resource takes the file's 616 bytes, its
                                    // own tables among them: data may lie over tables, and a sum
                                    // equal to the file's size passes.
                                    const std::size_t size = SectionOffset + table.Bytes.size();
                                    ValuePut(table.Bytes, 64 + 8, SectionRva, 4);
                                    ValuePut(table.Bytes, 64 + 8 + 4, size, 4);
                                    TBytes file = PeFileOf(table);
                                    ValuePut(file, PeOptional + 112, SectionRva + SectionOffset, 4);
                                    ValuePut(file, PeSection + 16, size, 4);
                                    ValuePut(file, PeSection + 20, 0, 4);
                                    return file;
                                  },
                                  "",
                                  {{"#1", SectionOffset + 104}}},
                    THostilePeRow{"40 names leading to empty directories a byte apart, whose tables take the "
                                  "file's bytes exactly",
                                  [] {
                                    TPeTable table;
                                    constexpr std::size_t Names = 40;
                                    // The counterpart of the 2,000 names further up: 24 + 336 +
                                    // 640 = 1000 bytes of tables in a file of 512 + 488 = 1000.
                                    // Being equal, the sum passes, and since no name has a
                                    // language, the list of resources is empty.
                                    const std::size_t empty = 64 + 8 * Names;
                                    table.DirectoryPut(0, 1);
                                    table.EntryPut(0, 0, RcData, Directory | 24);
                                    table.DirectoryPut(24, Names);
                                    for (std::size_t index = 0; index < Names; ++index)
                                      table.EntryPut(24, index, index, Directory | (empty + index));
                                    // 24 + (16 + 8 * 40) + 40 * 16 bytes of tables: the file's.
                                    table.Bytes.resize(24 + 16 + 8 * Names + 16 * Names - SectionOffset);
                                    return PeFileOf(table);
                                  },
                                  "",
                                  {}},
                    THostilePeRow{"a second section at a lower address than the first",
                                  [] {
                                    TPeTable table;
                                    table.RcDataPut(1, 0);
                                    TBytes file = PeFileOf(table);
                                    ValuePut(file, 0x46, 2, 2);
                                    ValuePut(file, 0x58 + 224 + 40 + 12, SectionRva - 0x100, 4);
                                    return file;
                                  },
                                  "its section 2 does not follow section 1 in address order"}));

}  // namespace
