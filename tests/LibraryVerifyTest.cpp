// The resource digest that lctool pack embeds, and lctool verify over built libraries: whole, with
// bytes changed where a resource lies, and files that are no library.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

// Both paths come from macros defined outside this source. The first names the directory of packed
// resource files, the second the finished library that embeds them.
const fs::path Packed0404 = LCLIB_PACKED0404_DIR;
const fs::path Library0404 = LCLIB_LIBRARY_PATH;

TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

// The baseline that the small fixtures are digested from. Its order matters, since the expected
// findings are compared as a sequence. PROGRAMINFO is empty so that a length of zero is covered as
// well.
const std::vector<TResourceData> Resources = {
    {"LOCALEAXISSINGLE", Text("strings")},
    {"LOCALEINFO", Text("locale")},
    {"PROGRAMINFO", {}},
};

// Takes the list by value, so the shared `Resources` stays as it is. It appends without looking
// for a digest already there, which lets a later test build a list that has two.
std::vector<TResourceData> WithDigest(std::vector<TResourceData> resources, const TBytes& digest) {
  resources.push_back({ResourceDigestName, digest});
  return resources;
}

// --- The digest and the comparison, on small fixtures.

struct TVerifyRow {
  const char* Reason;
  std::vector<TResourceData> Resources;  // what the file holds, besides the digest of `Resources`
  // One finding per name, in the digest's order. A resource that the digest doesn't list comes
  // last, as EXTRA does, and a name held twice still gives a single finding.
  std::vector<std::pair<std::string, TResourceVerifyState>> Expected;
};

class LibraryVerifyTest : public testing::TestWithParam<TVerifyRow> {};

TEST_P(LibraryVerifyTest, NamesEachResourceThatDiffers) {
  const TVerifyRow& row = GetParam();
  // The digest is made from the namespace's `Resources`, not from the row's member of the same
  // name. Each finding therefore measures the row's file contents against the unchanged baseline.
  const TLibraryVerifyResult result = LibraryVerify(WithDigest(row.Resources, ResourceDigestWrite(Resources)));
  // Stops here on a digest error, because no resource is compared then and the checks below would
  // only report an empty list.
  ASSERT_EQ(result.DigestError, "");
  std::vector<std::pair<std::string, TResourceVerifyState>> states;
  for (const TResourceVerifyFinding& found : result.Resources) {
    states.emplace_back(found.Name, found.State);
    // An explanation belongs to a difference and to nothing else: a matching resource has an empty
    // Text, and the other states must fill it.
    EXPECT_EQ(found.Text.empty(), found.State == TResourceVerifyState::Matches) << found.Name;
  }
  EXPECT_EQ(states, row.Expected);
  // The overall answer is true only if each expected state is Matches. One added, missing or
  // repeated resource is enough to turn it false.
  EXPECT_EQ(result.Matches(), std::all_of(row.Expected.begin(), row.Expected.end(), [](const auto& expected) {
              return expected.second == TResourceVerifyState::Matches;
            }));
}

using enum TResourceVerifyState;
// "strinGs" has the same 7 bytes in length as "strings", so only the hash can tell them apart:
// ContentDiffers. "string" has 6, which already settles it as SizeDiffers. A single zero byte in
// place of an empty resource is a size difference too.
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

// Both spellings have 6 bytes, so the comparison gets past the size and reaches the hashes. The
// message must give the hash of the file's bytes first and the listed one second.
TEST(LibraryVerifyTest, ContentDiffersNamesBothDigests) {
  const TLibraryVerifyResult result = LibraryVerify(
      WithDigest({{"LOCALEINFO", Text("Locale")}}, ResourceDigestWrite({{"LOCALEINFO", Text("locale")}})));
  // The list also holds the digest resource, yet only LOCALEINFO is reported. The assertion also
  // guards the access to element 0 below.
  ASSERT_EQ(result.Resources.size(), 1u);
  TSha256Digest found;
  TSha256Digest listed;
  ASSERT_TRUE(Sha256DigestTry(Text("Locale"), found));
  ASSERT_TRUE(Sha256DigestTry(Text("locale"), listed));
  EXPECT_EQ(result.Resources[0].Text,
            "its bytes differ: SHA-256 " + Sha256Hex(found) + "; the digest says " + Sha256Hex(listed));
}

// Writing and checking a digest with one hash function would agree even if that function were
// wrong. The well-known SHA-256 values of "abc" and of empty input pin it to the standard.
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
  // Part of the expected DigestError, not the whole message.
  const char* Error;
};

class ResourceDigestDamageTest : public testing::TestWithParam<TDigestDamageRow> {};

TEST_P(ResourceDigestDamageTest, RefusesTheDigest) {
  const TDigestDamageRow& row = GetParam();
  TBytes digest = ResourceDigestWrite(Resources);
  // A cut keeps the first Offset bytes. Otherwise one bit is flipped, which leaves the length
  // alone and is sure to change the byte.
  if (row.Cut)
    digest.resize(row.Offset);
  else
    digest[row.Offset] ^= 0x01;
  const TLibraryVerifyResult result = LibraryVerify(WithDigest(Resources, digest));
  EXPECT_NE(result.DigestError.find(row.Error), std::string::npos) << result.DigestError;
  // A refused digest gives no findings at all. Matches() must be false even so, although an empty
  // list contains nothing that differs.
  EXPECT_TRUE(result.Resources.empty());
  EXPECT_FALSE(result.Matches());
}

// Three resources give 12 bytes of header, 3 * 68 of entries and 32 of the digest's own hash, 248
// in all. In an entry the size stands at 32 and the listed hash at 36. The own hash starts at 12 +
// 204 = 216, so a cut to 216 + 31 = 247 leaves it one byte short. Damage to the signature, version
// or count is reported by that field, not as a hash mismatch.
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

// Refused are an empty name, a name of 32 letters and one with bytes outside ASCII. The size
// follows 32 bytes into an entry, and 31 letters is the longest name that fits there.
TEST(ResourceDigestTest, ANameThatTheFormatCannotHoldIsRefused) {
  for (const std::string& name : {std::string(), std::string(32, 'A'), std::string("\xC3\xA9")})
    EXPECT_THROW(ResourceDigestWrite({{name, {}}}), std::invalid_argument) << name;
  EXPECT_NO_THROW(ResourceDigestWrite({{std::string(31, 'A'), {}}}));
}

TEST(LibraryVerifyTest, WithoutOneDigestNothingIsCompared) {
  EXPECT_NE(LibraryVerify(Resources).DigestError.find("has no resource RESOURCEDIGEST"), std::string::npos);
  const TBytes digest = ResourceDigestWrite(Resources);
  std::vector<TResourceData> twice = WithDigest(Resources, digest);
  // The second digest is spelled in another letter case and still counts as the same resource, so
  // neither copy is picked.
  twice.push_back({"ResourceDigest", digest});
  EXPECT_NE(LibraryVerify(twice).DigestError.find("RESOURCEDIGEST 2 times"), std::string::npos);
}

// --- A built library: this build's lc0404, whose resources the packer wrote into Packed0404.

class LibraryFileTest : public testing::Test {
 protected:
  // Each test works in a directory of its own, named after the clock, and on its own copy of the
  // library's bytes. A fatal failure here keeps the test body from running on an empty library.
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("library-verify-test-" + std::to_string(stamp));
    fs::create_directories(Work);
    Library = FileBytes(Library0404);
    ASSERT_FALSE(Library.empty()) << Library0404;
  }
  // The overload with an error code doesn't throw, so a directory that can't be removed doesn't
  // fail a test.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }

  // Where the packed resource lies in the library: both builds embed its bytes as they are.
  std::size_t OffsetOf(const std::string& packedFile) const {
    // Takes the first place where the packed bytes occur. The check for a miss is an EXPECT
    // because GoogleTest's fatal assertions can't be used in a function that returns a value.
    const TBytes resource = FileBytes(Packed0404 / packedFile);
    const auto found = std::search(Library.begin(), Library.end(), resource.begin(), resource.end());
    EXPECT_NE(found, Library.end()) << packedFile;
    return static_cast<std::size_t>(found - Library.begin());
  }

  // The copy keeps the library's file name but lies in the work directory, so the tests can look
  // for its full path at the start of the tool's message.
  fs::path Written(const TBytes& bytes) const {
    const fs::path path = Work / Library0404.filename();
    FileWrite(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  fs::path Work;
  // The intact bytes. Tests change or cut a copy of them.
  TBytes Library;
};

TEST_F(LibraryFileTest, TheBuiltLibraryMatchesItsDigest) {
  const TRun run = LctoolRunCapture({"verify", Library0404.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // Four, although the library holds five resources: the digest itself isn't counted as data.
  EXPECT_EQ(run.Out, Library0404.string() + ": 4 data resources match their digest\n");
  EXPECT_EQ(run.Err, "");
}

struct TLibraryDamageRow {
  const char* Reason;
  const char* PackedFile;  // the resource whose bytes change
  std::size_t Offset;      // inside it
  // Looked for directly after the path and a colon, so it must begin where the tool's reason
  // begins.
  const char* Expected;    // on standard error
};

// The files come from the fixture and the row from WithParamInterface. TestWithParam would bring
// in testing::Test a second time.
class LibraryDamageTest : public LibraryFileTest, public testing::WithParamInterface<TLibraryDamageRow> {};

TEST_P(LibraryDamageTest, VerifyNamesWhatDiffers) {
  const TLibraryDamageRow& row = GetParam();
  TBytes damaged = Library;
  // Flipping one bit keeps the file's length and the position of everything in it. The library can
  // still be read, and only the comparison with the digest can notice the change.
  damaged[OffsetOf(row.PackedFile) + row.Offset] ^= 0x20;
  const fs::path path = Written(damaged);
  const TRun run = LctoolRunCapture({"verify", path.string()});
  EXPECT_EQ(run.Status, 1);
  // With a difference found, standard output stays empty and the reason goes to standard error.
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find(path.string() + ": " + row.Expected), std::string::npos) << run.Err;
}

// Offset 20 of the digest lies behind its 12-byte header, among the entries. The damage must be
// blamed on the digest and not on the resource whose entry was hit.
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
  // The text is read as a C string, so "MZ\x90" gives exactly three bytes without the terminating
  // zero.
  const TBytes bytes = row.Keep == 0 ? Text(row.Text) : TBytes(Library.begin(), Library.begin() + row.Keep);
  const fs::path path = Written(bytes);
  const TRun run = LctoolRunCapture({"verify", path.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find(path.string() + ": " + row.Expected), std::string::npos) << run.Err;
}

// The text file is refused for its format. The three bytes open like a Windows executable, and are
// refused for their length instead.
INSTANTIATE_TEST_SUITE_P(
    Rows, LibraryRefusedTest,
    testing::Values(TNotALibraryRow{"a text file", 0, "strings.po\n", "is neither a Windows DLL nor an ELF"},
                    TNotALibraryRow{"three bytes", 0, "MZ\x90", "is too short for a library"},
                    // Past the headers, before the resources: the tables point outside the file.
                    TNotALibraryRow{"cut after its first kilobyte", 1024, "", LCLIB_CUT_LIBRARY_TEXT}));

// The file ends ten bytes into the string resource. The reader must return no list and give a
// reason, rather than hand out the part that is left.
TEST_F(LibraryFileTest, AResourceCutShortIsRefusedAsOutsideTheFile) {
  const std::size_t strings = OffsetOf("LocaleAxisSingle.bin");
  TMemoryStream stream(TBytes(Library.begin(), Library.begin() + static_cast<std::ptrdiff_t>(strings) + 10));
  std::string error;
  EXPECT_FALSE(LibraryResourcesRead(stream, error));
  EXPECT_NE(error, "");
}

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
  // The count goes with the search by name below: five resources and five distinct names found
  // leave no room for an extra or repeated one.
  ASSERT_EQ(resources->size(), std::size(expected));
  for (const auto& [name, file] : expected) {
    // Searched by name, since the order in which the reader lists the resources isn't part of what
    // is checked.
    const auto found = std::find_if(resources->begin(), resources->end(),
                                    [&](const TResourceData& resource) { return resource.Name == name; });
    ASSERT_NE(found, resources->end()) << name;
    EXPECT_EQ(found->Bytes, FileBytes(Packed0404 / file)) << name;
  }
}

}  // namespace
