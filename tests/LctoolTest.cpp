// lctool's commands run in-process on sources and resources in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AllocationFailure.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/LctoolRun.h"
#include "tools/checks/LanguageStatus.h"
#include "tools/checks/SourcesCheck.h"
#include "tools/query/QueryReport.h"
#include "tools/sources/PoMaster.h"
#include "tools/sources/StringsSource.h"

namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

// LCLIB_SOURCE_DIR has to be a string literal, because other rows join it to "/resources/..." by
// literal concatenation. The three constants are built in the order they stand here, and both
// later ones are derived from SourceDir, so SourceDir must stay first.
const fs::path SourceDir = LCLIB_SOURCE_DIR;
const fs::path FixtureDir = SourceDir / "tests/fixtures/lctool";
const fs::path ShippedDir = SourceDir / "resources";

// Lets a test spell out binary data as a sum of fields. `first` is taken by value and appended to,
// so a chain such as a + b + c keeps extending one result and leaves its operands unchanged. It
// lives in this namespace because std::vector has no operator+ and argument-dependent lookup would
// search only std for one.
TBytes operator+(TBytes first, const TBytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// `width` is a count of bytes: LittleEndian(0x0404, 4) gives 04 04 00 00, the form in which the
// locale data below starts.
TBytes LittleEndian(std::uint64_t value, int width) { return TByteWriter().ValueWrite(value, width).Bytes(); }

// The length in front of the characters takes 8 bytes and counts bytes, not characters. "確定"
// therefore becomes the number 4 followed by 4 bytes, 12 bytes in all. The offsets expected in the
// dump rows depend on this.
TBytes LengthPrefixed(const std::u16string& text) { return TByteWriter().StringWrite(text).Bytes(); }

// Builds the bytes that a test expects from pack, or feeds to dump. The identifier is 64 bits wide
// here although lctool accepts only 32-bit ones, so that a row can set the high bits and see them
// reported.
TBytes StringRecord(std::uint64_t identifier, const std::u16string& textPoint, const std::u16string& text) {
  return TByteWriter().RecordWrite(identifier, textPoint, text).Bytes();
}

using ::FileWrite;

// Passes the bytes on through a std::string, which may hold zero bytes. The inner call finds the
// global FileWrite only because of the using declaration above it; without that, this overload
// would hide the global one and the call would not compile.
void FileWrite(const fs::path& path, const TBytes& bytes) { FileWrite(path, std::string(bytes.begin(), bytes.end())); }

// The three inputs that check and pack take. Tests fill it by position, and since the three
// members have the same type, a swapped order would compile and hand the wrong file to an option.
struct TSourceSet {
  fs::path Program;
  fs::path Locale;
  fs::path Strings;
};

// The round trip compares these files byte for byte. Two of them, LocaleAxisSingleIndex.bin and
// version.rc, are not dumped there, so they are compared only after being built again from the
// dumped sources.
const char* const ResourceNames[] = {"LocaleAxisSingle.bin", "LocaleAxisSingleIndex.bin", "LocaleInfo.bin",
                                     "ProgramInfo.bin", "version.rc"};

// Gives each test a folder of its own and wraps the command lines that most tests share. Commands
// run inside the test process, so a test sees the exit status, standard output and standard error
// as plain values in a TRun.
class LctoolTest : public testing::Test {
 protected:
  // The clock stamp in the name separates the folders of tests that run one after another. That
  // matters because several tests assert that an output folder does not exist, which a leftover
  // from an earlier test would break.
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("lctool-test-" + std::to_string(stamp));
    fs::create_directories(Work);
  }
  // The error_code overload reports failure instead of throwing, so a folder that cannot be
  // removed does not turn a passed test into a failed one.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }

  // `arguments` starts with the command itself, or with a global option such as "--quiet"; the
  // program name is not part of it.
  static TRun Run(const std::vector<std::string>& arguments) { return LctoolRunCapture(arguments); }

  // Leaves out the command so that a caller can put "check" or "pack" in front, and "--code" with
  // its value where a test needs it.
  static std::vector<std::string> SourceArguments(const TSourceSet& sources) {
    return {"--program", sources.Program.string(), "--locale", sources.Locale.string(),
            "--strings", sources.Strings.string()};
  }

  // Returns the run without judging it, since some tests expect pack to refuse. A caller that goes
  // on to read files from `output` has to assert status 0 first.
  static TRun Pack(const TSourceSet& sources, const fs::path& output) {
    std::vector<std::string> arguments = {"pack"};
    for (const std::string& argument : SourceArguments(sources)) arguments.push_back(argument);
    arguments.push_back("--output");
    arguments.push_back(output.string());
    return Run(arguments);
  }

  // `kind` is "strings", "locale" or "program" and tells dump how to read the bytes; the resource
  // tests hand it a file named resource.bin for each of them.
  static TRun Dump(const std::string& kind, const fs::path& file) {
    return Run({"dump", "--kind", kind, file.string()});
  }

  // These point at the fixture files themselves, so a test must not write to them. FixtureWith
  // gives a changed copy instead.
  TSourceSet Fixture() const {
    return {FixtureDir / "program.toml", FixtureDir / "locale.toml", FixtureDir / "strings.tsv"};
  }

  // A source set with one file replaced by `text`.
  TSourceSet FixtureWith(char which, const std::string& text) const {
    // 's' selects the strings and 'l' the locale; any other letter falls through to the program
    // file. The new file keeps the fixture's file name but lies in Work, so the fixture stays as
    // it is. A second call with the same letter in one test overwrites the file of the first call.
    TSourceSet sources = Fixture();
    fs::path& replaced = which == 's' ? sources.Strings : which == 'l' ? sources.Locale : sources.Program;
    replaced = Work / replaced.filename();
    FileWrite(replaced, text);
    return sources;
  }

  // Set by SetUp and removed with its contents by TearDown; whatever a test writes belongs below
  // it.
  fs::path Work;
};

// Checks the record layout against numbers worked out by hand. The size field counts what follows
// it: 8 bytes of identifier, 8 + 34 of text point and 8 + 4 of text make 62, and the size field's
// own 8 bytes bring the file to 70.
TEST_F(LctoolTest, PackWritesTheExampleRecordExactly) {
  // Identifier 331, a text point of 17 code units and a text of 2: record size 62, 70 bytes.
  const TSourceSet sources = FixtureWith('s', "331\tAbout - OK button\t確定\n");
  ASSERT_EQ(Pack(sources, Work / "out").Status, 0);
  EXPECT_EQ(FileBytes(Work / "out/LocaleAxisSingle.bin"), StringRecord(331, u"About - OK button", u"\u78BA\u5B9A"));
}

// The input order is 3, 1, 2 and the expected order 2, 1, 3. Sorting by identifier, or by the text
// points without upper-casing, would both give 1, 2, 3, so neither mistake can pass.
TEST_F(LctoolTest, PackOrdersRecordsByUpperCasedKey) {
  // Sorted by their keys, not by text as given: "a" > "B" as written, "A" < "B" upper-cased.
  const TSourceSet sources = FixtureWith('s', "3\tc point\tthree\n1\tB point\tone\n2\ta point\ttwo\n");
  ASSERT_EQ(Pack(sources, Work / "out").Status, 0);
  EXPECT_EQ(FileBytes(Work / "out/LocaleAxisSingle.bin"), StringRecord(2, u"a point", u"two") +
                                                              StringRecord(1, u"B point", u"one") +
                                                              StringRecord(3, u"c point", u"three"));
}

TEST_F(LctoolTest, DecodesEscapesAndAcceptsByteOrderMarkCarriageReturnsCommentsAndBlankLines) {
  const TSourceSet sources = FixtureWith('s', "\xEF\xBB\xBF# comment\r\n\r\n4\tDialog - Tab\ta\\tb\\nc\\rd\\\\e\r\n");
  ASSERT_EQ(Pack(sources, Work / "out").Status, 0);
  EXPECT_EQ(FileBytes(Work / "out/LocaleAxisSingle.bin"), StringRecord(4, u"Dialog - Tab", u"a\tb\nc\rd\\e"));
}

// Dump has to write sources that pack accepts and that lose nothing. Comparing the two packed
// outputs, not the sources, leaves comments and layout of the source files free to differ.
TEST_F(LctoolTest, RoundTripOfPackDumpPackGivesTheSameBytes) {
  // The second set uses a strings file from the fixtures with the shipped program and locale
  // files, so this test needs no PO file and runs where none can be read.
  const std::vector<std::pair<const char*, TSourceSet>> sets = {
      {"fixture sources", Fixture()},
      {"shipped lc0404 sources",
       {ShippedDir / "program.toml", ShippedDir / "0404/locale.toml", FixtureDir / "0404-strings-before-po.tsv"}},
  };
  for (const auto& [name, sources] : sets) {
    SCOPED_TRACE(name);
    const fs::path first = Work / "first";
    const fs::path second = Work / "second";
    ASSERT_EQ(Pack(sources, first).Status, 0);
    // Pairs the kind that dump is told with the file pack wrote for it. The kind also names the
    // dumped source, for example program.dumped, which is how the second pack finds its three
    // inputs.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"program", "ProgramInfo.bin"}, {"locale", "LocaleInfo.bin"}, {"strings", "LocaleAxisSingle.bin"}};
    for (const auto& [kind, file] : kinds) {
      const TRun dump = Dump(kind, first / file);
      ASSERT_EQ(dump.Status, 0) << dump.Err;
      // Dump writes its findings to standard error, so an empty one means that pack's own output
      // holds nothing dump objects to.
      EXPECT_EQ(dump.Err, "");
      FileWrite(Work / (kind + ".dumped"), dump.Out);
    }
    // The inputs end in ".dumped", which works because the option, not the file extension, says
    // what a file is.
    ASSERT_EQ(Pack({Work / "program.dumped", Work / "locale.dumped", Work / "strings.dumped"}, second).Status, 0);
    for (const char* file : ResourceNames) EXPECT_EQ(FileBytes(first / file), FileBytes(second / file)) << file;
    // Both sets use the same two folder names. Clearing them keeps a file that the first set wrote
    // from standing in for one that the second set failed to write.
    fs::remove_all(first);
    fs::remove_all(second);
  }
}

// Follows the version and names of the sources into the text of version.rc. The parts are searched
// one by one, so their order in the file is not checked.
TEST_F(LctoolTest, VersionInformationComesFromTheSources) {
  ASSERT_EQ(Pack(Fixture(), Work / "out").Status, 0);
  const std::string rc = FileText(Work / "out/version.rc");
  // The locale appears in three spellings: 1031 is 0x0407 in decimal, and "040704B0" joins 0407
  // with 04B0, which is 1200, the code page number of UTF-16. A quotation mark inside a value is
  // doubled, as resource scripts require.
  for (const char* expected :
       {"FILEVERSION 3,10,2,1\n", "PRODUCTVERSION 3,10,2,1\n", "BLOCK \"040704B0\"",
        "\"Comments\", \"Locale, code 1031\"", "\"CompanyName\", \"Fixture \"\"Works\"\"\"",
        "\"FileDescription\", \"Testbench locale library: German\"", "\"FileVersion\", \"3.10.2.1\"",
        "\"OriginalFilename\", \"lc0407.dll\"", "\"ProductName\", \"Testbench\"", "\"Translation\", 0x0407, 1200"})
    EXPECT_NE(rc.find(expected), std::string::npos) << expected;
  // Without a code page statement the resource compiler would misread UTF-8.
  EXPECT_EQ(rc.find("code_page"), std::string::npos);
  // The Ö in NameOnEnglish brings a non-ASCII letter into version.rc, and then the code page
  // statement is expected, while the plain fixture above must do without it.
  const TSourceSet local = FixtureWith(
      'l',
      "ID = 0x0407\nTranslatedBy = 0\nNameOnEnglish = \"Deutsch (Öst.)\"\nNameOnLocal = \"\"\nMicrosoftName = \"\"\n");
  ASSERT_EQ(Pack(local, Work / "local").Status, 0);
  EXPECT_EQ(FileText(Work / "local/version.rc").find("#pragma code_page(65001)\n"),
            FileText(Work / "local/version.rc").find('\n') + 1);
}

// A row names one file to replace and what lctool must say about it. The message follows the file
// name directly, so it starts with ":2:" when the fault has a line, or with ": " when it has none,
// as for a missing key.
struct TBadSource {
  const char* reason;
  char file;  // 's' strings, 'l' locale, 'p' program
  std::string text;
  std::string message;  // the whole line after the file name
};

// Joins the temporary folder and helpers of LctoolTest with the row from GetParam, so each row
// runs as a test of its own with a fresh folder.
class LctoolBadSourceTest : public LctoolTest, public testing::WithParamInterface<TBadSource> {};

// Runs the same bad sources through both commands and demands the same words. Standard error is
// compared as a whole, so a row must hold exactly one fault: a second one would add a line and
// fail the test.
TEST_P(LctoolBadSourceTest, CheckAndPackRefuseWithTheMessage) {
  const TBadSource& row = GetParam();
  const TSourceSet sources = FixtureWith(row.file, row.text);
  // Repeats the choice that FixtureWith makes from the letter; the two have to stay in step, or
  // the expected message names the wrong file.
  const fs::path& bad = row.file == 's' ? sources.Strings : row.file == 'l' ? sources.Locale : sources.Program;
  const std::string expected = bad.string() + row.message + "\n";

  std::vector<std::string> check = {"check"};
  for (const std::string& argument : SourceArguments(sources)) check.push_back(argument);
  const TRun checked = Run(check);
  EXPECT_EQ(checked.Status, 1);
  EXPECT_EQ(checked.Err, expected);

  const TRun packed = Pack(sources, Work / "out");
  EXPECT_EQ(packed.Status, 1);
  EXPECT_EQ(packed.Err, expected);
  // Not even the folder may appear, so pack has to finish checking before it creates anything.
  EXPECT_FALSE(fs::exists(Work / "out"));
}

// "a.a.a…": a TOML key of `count` parts.
std::string DottedParts(std::size_t count) {
  // The first part is already in place, so the loop adds count - 1 more: 3 gives "a.a.a". A count
  // of 0 would give "a" as well.
  std::string key = "a";
  for (std::size_t part = 1; part < count; ++part) key += ".a";
  return key;
}

// The messages end in a hint on what was expected. Hints that several rows share are kept here, so
// a change of wording in lctool is made once.
const char* const IdentifierExpected = "; expected a decimal number from 1 to 4294967295";
const char* const TextPointExpected = "; expected ASCII letters, digits, spaces, \"!\", \"-\" and \".\"";
const char* const EscapeExpected = "; expected \\t, \\n, \\r or \\\\ (a backslash itself written as \\\\)";
const char* const ColumnsExpected = "; expected three columns separated by tabs: identifier, text point, text";
const std::string LocaleGood = "TranslatedBy = 0\nNameOnEnglish = \"A\"\nNameOnLocal = \"B\"\nMicrosoftName = \"C\"\n";
// Everything that follows the four top-level lines of a program file. The odd spellings are the
// keys that lctool reads and names in its messages, so they must not be corrected here. Rows cut
// this text at a key or a table header with find and substr and put a faulty line in the gap, so
// those names also have to stay findable.
const std::string ProgramTail =
    "[ProgramVersion]\nMain = 1\nMainLengtn = 1\nSecond = 2\nSecondLength = 1\nThird = 0\nThirdlength = 4\nFourth = "
    "0\nFourthlength = 4\n"
    "[Release]\nProgramStatus = \"\"\nIngerearingRelease = false\nProgramDate = \"\"\n"
    "[Names]\nManufactorName = \"\"\nProgramName = \"\"\nProgramCodeName = \"\"\nUseCodeName = false\nProgramType = "
    "\"\"\nUseProgramType = false\n";
const std::string ProgramCodes =
    "ProgramInfoVersion = 2\nQuorvaneProductCode = \"ABCDEFGHIJK1\"\nQuorvaneProgramCode = "
    "\"ABCDEFGHIJK2\"\nQuorvaneBinaryCode = \"ABCDEFGHIJK3\"\n";

// Limits are tried one step outside: 4294967296 is 2^32, 0x10000 is 65536, and 256 does not fit a
// byte. Positions count bytes from 1. In the invalid UTF-8 row "1", a tab, "A" and a tab take four
// bytes, so the broken character is byte 5; the quotation mark left open follows the 16 characters
// of "NameOnEnglish = " and stands at column 17. In the last row Main = 65536 passes as a number
// and is refused for the version information, hence a message without a line.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolBadSourceTest,
    testing::Values(
        TBadSource{"text points equal once upper-cased", 's', "1\tAbout - OK\ta\n2\tABOUT - ok\tb\n",
                   ":2: text point \"ABOUT - ok\" is used again, letter case ignored (first on line 1); expected each "
                   "text point once"},
        TBadSource{"identifier used twice", 's', "7\tA\ta\n7\tB\tb\n",
                   ":2: identifier 7 is used again (first on line 1); expected each identifier once"},
        TBadSource{"identifier 0 means none", 's', "0\tA\ta\n",
                   std::string(":1: identifier 0, which means \"no identifier\"") + IdentifierExpected},
        TBadSource{"identifier wider than 32 bits", 's', "4294967296\tA\ta\n",
                   std::string(":1: identifier 4294967296 is above 4294967295") + IdentifierExpected},
        TBadSource{"identifier in hex", 's', "0x10\tA\ta\n",
                   std::string(":1: identifier \"0x10\" is not a number") + IdentifierExpected},
        TBadSource{"identifier missing", 's', "\tA\ta\n", std::string(":1: empty identifier") + IdentifierExpected},
        TBadSource{"empty text point", 's', "1\t\ta\n", std::string(":1: empty text point") + TextPointExpected},
        TBadSource{"underscore in a text point", 's', "1\tMain_window\ta\n",
                   std::string(":1: text point holds \"_\" at byte 5") + TextPointExpected},
        TBadSource{"non-ASCII text point", 's', "1\tMenü\ta\n",
                   std::string(":1: text point holds U+00FC at byte 4") + TextPointExpected},
        TBadSource{"unknown escape", 's', "1\tA\tC:\\dir\n",
                   std::string(":1: unknown escape \"\\d\" in the text") + EscapeExpected},
        TBadSource{"lone backslash at the end", 's', "1\tA\tend\\\n",
                   std::string(":1: a backslash ends the text") + EscapeExpected},
        TBadSource{"invalid UTF-8", 's', "1\tA\t\xE7\xA2\n",
                   ":1: invalid UTF-8 at byte 5 of the line; expected UTF-8 text"},
        TBadSource{"no text column", 's', "1\tA\n", std::string(":1: missing the text column") + ColumnsExpected},
        TBadSource{"identifier only", 's', "1\n",
                   std::string(":1: missing the text point and text columns") + ColumnsExpected},
        TBadSource{"a literal line break inside a text", 's', "1\tA\tfirst\nsecond\n",
                   std::string(":2: missing the text point and text columns (if this line goes on the text of line 1: "
                               "a text holds no literal line break; \\n writes a line break)") +
                       ColumnsExpected},
        TBadSource{"raw tab in a text", 's', "1\tA\ta\tb\n",
                   ":1: more than three columns; expected a tab inside a text written as \\t"},
        TBadSource{"locale identifier above 0xFFFF", 'l', "ID = 0x10000\n" + LocaleGood,
                   ":1: \"ID\" is 65536; expected an integer from 0 to 65535"},
        TBadSource{"locale identifier missing", 'l', LocaleGood,
                   ": missing key \"ID\"; expected an integer from 0 to 65535"},
        TBadSource{"name of the wrong type", 'l',
                   "ID = 1\nTranslatedBy = 0\nNameOnEnglish = 5\nNameOnLocal = \"\"\nMicrosoftName = \"\"\n",
                   ":3: \"NameOnEnglish\" is an integer; expected a string"},
        TBadSource{"negative translator code", 'l',
                   "ID = 1\nTranslatedBy = -1\nNameOnEnglish = \"\"\nNameOnLocal = \"\"\nMicrosoftName = \"\"\n",
                   ":2: \"TranslatedBy\" is -1; expected an integer from 0 to 4294967295"},
        TBadSource{
            "misspelt key", 'l', "ID = 1\n" + LocaleGood + "NameOnLocale = \"x\"\n",
            ":6: unknown key \"NameOnLocale\"; expected only ID, Language, MicrosoftName, NameOnEnglish, NameOnLocal, "
            "TranslatedBy, UiFont, UiFontFamily, UiFontSize, WidthFactor"},
        TBadSource{"a UI font size beyond reason", 'l', "ID = 1\n" + LocaleGood + "UiFontSize = 200\n",
                   ":6: \"UiFontSize\" is 200; expected a number from 6 to 96"},
        TBadSource{"a width factor below 1", 'l', "ID = 1\n" + LocaleGood + "WidthFactor = 0.5\n",
                   ":6: \"WidthFactor\" is 0.5; expected a number from 1 to 100"},
        TBadSource{"a width factor that is no number", 'l', "ID = 1\n" + LocaleGood + "WidthFactor = \"2\"\n",
                   ":6: \"WidthFactor\" is a string; expected a number from 1 to 100"},
        TBadSource{"not TOML at all", 'l', "ID = \n",
                   ":1: Error while parsing key-value pair: expected value, saw '\\n'; expected a valid TOML document"},
        TBadSource{"a table header of 100,000 dotted parts, which would overflow the parser's stack", 'l',
                   "ID = 1\n" + LocaleGood + "[" + DottedParts(100000) + "]\n",
                   ":6: the table header nests more than 64 levels deep; expected at most 64 levels of tables, dotted "
                   "keys, arrays and inline tables"},
        TBadSource{"a string left open", 'l', "ID = 1\nTranslatedBy = 0\nNameOnEnglish = \"German\n",
                   ":3: unclosed string: the \" at column 17 is not closed; expected a closing \" on the same line"},
        TBadSource{"code in lower case", 'p',
                   "ProgramInfoVersion = 2\nQuorvaneProductCode = \"abcdefghijk1\"\nQuorvaneProgramCode = "
                   "\"ABCDEFGHIJK2\"\nQuorvaneBinaryCode = \"ABCDEFGHIJK3\"\n" +
                       ProgramTail,
                   ":2: \"QuorvaneProductCode\" is \"abcdefghijk1\"; expected 12 upper-case ASCII letters and digits"},
        TBadSource{"code of 11 characters", 'p',
                   "ProgramInfoVersion = 2\nQuorvaneProductCode = \"ABCDEFGHIJK\"\nQuorvaneProgramCode = "
                   "\"ABCDEFGHIJK2\"\nQuorvaneBinaryCode = \"ABCDEFGHIJK3\"\n" +
                       ProgramTail,
                   ":2: \"QuorvaneProductCode\" is \"ABCDEFGHIJK\"; expected 12 upper-case ASCII letters and digits"},
        TBadSource{"digit width above 255", 'p',
                   ProgramCodes +
                       "[ProgramVersion]\nMain = 1\nMainLengtn = 256\nSecond = 2\nSecondLength = 1\nThird = "
                       "0\nThirdlength = 4\nFourth = 0\nFourthlength = 4\n" +
                       ProgramTail.substr(ProgramTail.find("[Release]")),
                   ":7: \"ProgramVersion.MainLengtn\" is 256; expected an integer from 0 to 255"},
        TBadSource{"flag written as a number", 'p',
                   ProgramCodes + ProgramTail.substr(0, ProgramTail.find("IngerearingRelease")) +
                       "IngerearingRelease = 1\n" + ProgramTail.substr(ProgramTail.find("ProgramDate")),
                   ":16: \"Release.IngerearingRelease\" is an integer; expected true or false"},
        TBadSource{"table missing", 'p', ProgramCodes + ProgramTail.substr(0, ProgramTail.find("[Names]")),
                   ": missing key \"Names\"; expected a table [Names]"},
        TBadSource{
            "version part that Windows cannot show", 'p',
            ProgramCodes + "[ProgramVersion]\nMain = 65536\n" + ProgramTail.substr(ProgramTail.find("MainLengtn")),
            ": a version part is above 65535, which the Windows version information cannot hold; expected version "
            "parts from 0 to 65535"}));

TEST_F(LctoolTest, EveryFaultOfEveryFileIsReported) {
  TSourceSet sources = FixtureWith('s', "0\tA\ta\n1\tB_\tb\n1\tC\tc\\x\n");
  // FixtureWith replaces one file per call, so the second faulty file is set by hand.
  sources.Locale = Work / "locale.toml";
  FileWrite(sources.Locale, "ID = 70000\n" + LocaleGood);
  std::vector<std::string> check = {"check"};
  for (const std::string& argument : SourceArguments(sources)) check.push_back(argument);
  const TRun run = Run(check);
  EXPECT_EQ(run.Status, 1);
  const std::string strings = sources.Strings.string();
  // Searches for the start of each message instead of comparing the whole output, which leaves the
  // order of the findings open.
  for (const std::string& expected : {sources.Locale.string() + ":1: \"ID\" is 70000", strings + ":1: identifier 0",
                                      strings + ":2: text point holds \"_\"", strings + ":3: unknown escape",
                                      strings + ":3: identifier 1 is used again"})
    EXPECT_NE(run.Err.find(expected), std::string::npos) << expected << "\n" << run.Err;
}

// Packs twice into the same folder, the second time with a refused identifier 0. A pack that
// emptied or overwrote its output before checking the sources would lose the good files of the
// first run.
TEST_F(LctoolTest, FailedPackLeavesEarlierOutputAlone) {
  ASSERT_EQ(Pack(Fixture(), Work / "out").Status, 0);
  const TBytes before = FileBytes(Work / "out/LocaleAxisSingle.bin");
  EXPECT_EQ(Pack(FixtureWith('s', "0\tA\ta\n"), Work / "out").Status, 1);
  EXPECT_EQ(FileBytes(Work / "out/LocaleAxisSingle.bin"), before);
  // Six entries are one more than ResourceNames lists. The count catches a refused run that
  // removes a file or leaves an additional one behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Work / "out"), fs::directory_iterator()), 6);
}

// Guards against a translation filed under the wrong code. The three runs show the three exit
// statuses: 1 for sources that do not fit the code, 0 for a match, and 2 for a code that is itself
// malformed, here one of three digits.
TEST_F(LctoolTest, TheLibraryCodeMustNameTheLocaleOfItsFolder) {
  const TSourceSet sources = Fixture();  // ID 0x0407
  std::vector<std::string> check = {"check", "--code", "0404"};
  for (const std::string& argument : SourceArguments(sources)) check.push_back(argument);
  const TRun refused = Run(check);
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Err, sources.Locale.string() +
                             ": the locale identifier differs from the library's code 0404; expected ID = 0x0404\n");
  // Index 2 is the value after "--code"; the source arguments were appended behind it, so it keeps
  // its place.
  check[2] = "0407";
  EXPECT_EQ(Run(check).Status, 0);
  check[2] = "407";
  EXPECT_EQ(Run(check).Status, 2);
}

// A file far larger than any resource is refused before a byte of it is read; a sparse file makes
// 3 GiB cheap.
TEST_F(LctoolTest, DumpRefusesAFileLargerThanAnyResource) {
  // Creates the file empty and then extends it, so no data is written. 3 << 30 is 3221225472, the
  // size in the message, against a limit of 268435456, which is 256 MiB. The shift is done in
  // uintmax_t because the result does not fit a 32-bit int.
  FileWrite(Work / "huge.bin", "");
  fs::resize_file(Work / "huge.bin", std::uintmax_t{3} << 30);
  for (const char* kind : {"strings", "locale", "program"}) {
    const TRun run = Dump(kind, Work / "huge.bin");
    EXPECT_EQ(run.Status, 1) << kind;
    EXPECT_EQ(run.Err,
              (Work / "huge.bin").string() + ": is 3221225472 bytes; expected a resource of at most 268435456 bytes\n")
        << kind;
  }
}

// What no command foresees, such as memory running out, ends in a message and status 1.
TEST_F(LctoolTest, AnUnforeseenErrorEndsInAMessageNotInTerminate) {
  // Arguments and streams are built before the failure is armed, so that the allocation that fails
  // is one made inside LctoolRun and not one of the test's own.
  const std::vector<std::string> arguments = {"check",
                                              "--program",
                                              (FixtureDir / "program.toml").string(),
                                              "--locale",
                                              (FixtureDir / "locale.toml").string(),
                                              "--strings",
                                              (FixtureDir / "strings.tsv").string()};
  std::ostringstream out;
  std::ostringstream err;
  // The failure is asked for once: after it, lctool still has to write its message, and that may
  // need memory too.
  AllocationFailureArm(0, TAllocationFailure::Once);
  const int status = LctoolRun(arguments, out, err);
  // Disarmed before the assertions, because err.str() and googletest allocate as well.
  AllocationFailureDisarm();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "lctool: std::bad_alloc\n");
}

// Pairs raw resource bytes with what dump must still print and what it must complain about. Both
// are expected together: damage does not stop dump from showing what the library's reader would
// get.
struct TDamagedResource {
  const char* reason;
  const char* kind;
  TBytes bytes;
  std::string outPart;      // a part of what the library's reader makes of the data
  std::string findingPart;  // a part of the finding; empty when the data is sound
};

// Shares the helpers of LctoolTest; the test writes the row's bytes to one file name, which is
// safe since each row has its own folder.
class LctoolDumpTest : public LctoolTest, public testing::WithParamInterface<TDamagedResource> {};

// The output is checked first and for every row, so a damaged resource has to yield its readable
// part as well as status 1. A sound one must leave standard error empty.
TEST_P(LctoolDumpTest, ReadsAsTheLibraryAndSaysWhereTheDataDeparts) {
  const TDamagedResource& row = GetParam();
  FileWrite(Work / "resource.bin", row.bytes);
  const TRun run = Dump(row.kind, Work / "resource.bin");
  EXPECT_NE(run.Out.find(row.outPart), std::string::npos) << run.Out;
  if (row.findingPart.empty()) {
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
  } else {
    EXPECT_EQ(run.Status, 1);
    // Only a part is searched for, so one piece of damage may cause further findings after the one
    // named in the row.
    EXPECT_NE(run.Err.find((Work / "resource.bin").string() + ": " + row.findingPart), std::string::npos) << run.Err;
  }
}

// 70 bytes long, so data that a row appends starts at offset 70, the offset its finding names.
const TBytes OkRecord = StringRecord(331, u"About - OK button", u"\u78BA\u5B9A");
// ID takes bytes 0 to 3 and TranslatedBy 4 to 7. The first name starts at offset 8 with its
// length, 38 for 19 characters, and ends at 54. The second ends at 70 and the third at 110, so two
// bytes added at the end are reported at offset 110.
const TBytes LocaleData = LittleEndian(0x0404, 4) + LittleEndian(0, 4) + LengthPrefixed(u"Traditional Chinese") +
                          LengthPrefixed(u"\u50B3\u7D71\u4E2D\u6587") + LengthPrefixed(u"Chinese - Taiwan");
// The program data up to its first string, with the given bytes as the first code.
TBytes ProgramHead(const TBytes& productCode) {
  // 4 bytes of ProgramInfoVersion and three codes of 12 make 40. Four version parts, each a 4-byte
  // number with a 1-byte digit width, add 20, so the first string starts at offset 60.
  // `productCode` must hold 12 bytes, or everything behind it shifts.
  return LittleEndian(2, 4) + productCode + TBytes(12, 'B') + TBytes(12, 'C') + LittleEndian(1, 4) +
         LittleEndian(1, 1) + LittleEndian(2, 4) + LittleEndian(1, 1) + LittleEndian(0, 4) + LittleEndian(4, 1) +
         LittleEndian(0, 4) + LittleEndian(4, 1);
}
// Exactly 12 characters with no zero byte. The row with a zero byte shows that a zero ends the
// code early.
const TBytes SoundCode = {'V', 'L', 'M', 'T', '2', '0', '1', '5', 'P', 'R', 'D', '1'};
// From ProgramStatus to ProgramType, with two one-byte Booleans between the strings. The last
// Boolean, UseProgramType, is left out so that a row can supply its own byte. These are 164 bytes,
// so behind ProgramHead's 60 that byte lies at offset 224.
const TBytes ProgramStrings = LengthPrefixed(u"beta") + TBytes{0} + LengthPrefixed(u"08/28/2015") +
                              LengthPrefixed(u"Quorvane") + LengthPrefixed(u"Vellumtide") +
                              LengthPrefixed(u"Orchardly") + TBytes{0} + LengthPrefixed(u"Language Library");

// Offsets point at the field at fault. The identifier follows the 8-byte size, so its high bits
// are reported at offset 8: 2^32 + 5 is 4294967301 and reads as 5. An odd text point length at
// offset 16 cannot be UTF-16, so the two characters after it are read as the text. Locale data cut
// at 50 bytes leaves 34 after the length at offset 8, fewer than the 38 it asks for. In the zero
// byte row the code starts at offset 4, its zero is at 10, and the "P" at 11 is the first byte
// that should be zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolDumpTest,
    testing::Values(
        TDamagedResource{"a sound record", "strings", OkRecord, "331\tAbout - OK button\t確定\n", ""},
        TDamagedResource{"no records at all", "strings", {}, "# identifier", ""},
        TDamagedResource{"3 bytes where a record should start", "strings", OkRecord + TBytes{1, 2, 3},
                         "331\tAbout - OK button\t確定\n",
                         "offset 70: 3 bytes left where a record should start; reading stops"},
        TDamagedResource{"record size beyond the data", "strings", OkRecord + LittleEndian(100, 8) + TBytes(20, 0),
                         "331\t", "offset 70: record size 100 exceeds the 20 bytes left; reading stops"},
        TDamagedResource{"identifier with high bits", "strings", StringRecord((std::uint64_t{1} << 32) | 5, u"A", u"b"),
                         "\n5\tA\tb\n",
                         "offset 8: identifier 4294967301 has high bits set; only its low 32 bits are used"},
        TDamagedResource{
            "odd text point length: the next 8 bytes are the text's length", "strings",
            LittleEndian(28, 8) + LittleEndian(9, 8) + LittleEndian(3, 8) + LengthPrefixed(u"\u78BA\u5B9A"),
            "\n9\t\t確定\n",
            "offset 16: text point length 3 is odd; read as empty, and reading goes on after the length"},
        TDamagedResource{"record size that its fields do not fill", "strings",
                         LittleEndian(61, 8) + TBytes(OkRecord.begin() + 8, OkRecord.end()), "331\t",
                         "offset 0: record size 61 differs from the 62 bytes of its fields; the loader ignores it"},
        TDamagedResource{"a text that UTF-8 cannot carry", "strings",
                         StringRecord(4, u"A", std::u16string(1, u'\xD800')), "4\tA\t\xEF\xBF\xBD\n",
                         "offset 0: the record holds an unpaired surrogate, written as U+FFFD"},
        TDamagedResource{"the shipped locale description", "locale", LocaleData, "NameOnLocal = \"傳統中文\"\n", ""},
        TDamagedResource{"locale data cut inside the first name", "locale",
                         TBytes(LocaleData.begin(), LocaleData.begin() + 50), "NameOnEnglish = \"\"",
                         "offset 8: NameOnEnglish length 38 exceeds the 34 bytes left; read as empty"},
        TDamagedResource{"locale data cut inside TranslatedBy", "locale", TBytes{4, 4, 0, 0, 7}, "TranslatedBy = 7\n",
                         "offset 5: the data ends inside TranslatedBy (at offset 4)"},
        TDamagedResource{"bytes after the third name", "locale", LocaleData + TBytes{9, 9}, "ID = 0x0404\n",
                         "offset 110: 2 bytes after the last field are not read"},
        TDamagedResource{
            "a zero byte inside a code", "program",
            ProgramHead({'V', 'L', 'M', 'T', '2', '0', 0, 'P', 'R', 'D', '1', 'X'}) + ProgramStrings + TBytes{1},
            "QuorvaneProductCode = \"VLMT20\"\n",
            "offset 11: bytes after the first zero byte of QuorvaneProductCode (at offset 4) are not zero"},
        TDamagedResource{"a Boolean byte of 2", "program", ProgramHead(SoundCode) + ProgramStrings + TBytes{2},
                         "UseProgramType = true\n",
                         "offset 224: the Boolean byte 2 of UseProgramType reads as true; the packer writes 1"},
        TDamagedResource{"program data that ends before the first string", "program", ProgramHead(SoundCode),
                         "Fourthlength = 4\n", "offset 60: the data ends inside ProgramStatus (at offset 60)"}));

// An empty outPart is found in whatever was printed, so a row with "" makes no demand on standard
// output.
struct TCommandLine {
  const char* reason;
  std::vector<std::string> arguments;
  int status;
  std::string outPart;
};

// Reuses LctoolTest only for Run; the rows write no files.
class LctoolCommandLineTest : public LctoolTest, public testing::WithParamInterface<TCommandLine> {};

TEST_P(LctoolCommandLineTest, ExitStatusAndHelp) {
  const TCommandLine& row = GetParam();
  const TRun run = Run(row.arguments);
  EXPECT_EQ(run.Status, row.status);
  EXPECT_NE(run.Out.find(row.outPart), std::string::npos) << run.Out;
  // Status 2 stands for a command that could not be carried out as given, and it must come with an
  // explanation. The words are left open here.
  if (row.status == 2) {
    EXPECT_NE(run.Err, "");
  }
}

// A source file that does not exist gives status 2, like a wrong option, while faults inside a
// readable source give 1. Help gives 0 and prints to standard output. The double backslashes in
// the row on the strings format are C++ spelling for the single ones that the help shows.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolCommandLineTest,
    testing::Values(TCommandLine{"no command", {}, 2, ""}, TCommandLine{"unknown command", {"unpack"}, 2, ""},
                    TCommandLine{"a source option missing", {"check", "--program", "x"}, 2, ""},
                    TCommandLine{"a source that does not exist",
                                 {"check", "--program", "/nonexistent/p.toml", "--locale", "/nonexistent/l.toml",
                                  "--strings", "/nonexistent/s.tsv"},
                                 2,
                                 ""},
                    TCommandLine{"an unknown kind",
                                 {"dump", "--kind", "pictures", LCLIB_SOURCE_DIR "/resources/program.toml"},
                                 2,
                                 ""},
                    TCommandLine{"help of the tool", {"--help"}, 0, "pack"},
                    TCommandLine{"help of pack", {"pack", "--help"}, 0, "--output"},
                    TCommandLine{"help of check", {"check", "--help"}, 0, "--strings"},
                    TCommandLine{"help of check summarises the strings format",
                                 {"check", "--help"},
                                 0,
                                 "In a text, \\t writes a tab, \\n a line break"},
                    TCommandLine{"help of status", {"status", "--help"}, 0, "--json"},
                    TCommandLine{"help of dump", {"dump", "--help"}, 0, "--kind"}));

// `arguments` starts with the library's path and leaves out "query", which the test adds. An empty
// outParts demands nothing of standard output, but an empty errPart demands that standard error is
// empty.
struct TQueryCase {
  const char* reason;
  std::vector<std::string> arguments;
  int status;
  std::vector<std::string> outParts;
  std::string errPart;
};

// The libraries to load come in through the LCTOOL_ path macros, which have to be string literals
// since a row also joins one with its message.
class LctoolQueryTest : public LctoolTest, public testing::WithParamInterface<TQueryCase> {};

// The libraries are loaded through the operating system's loader, from the test's working folder.
TEST_P(LctoolQueryTest, SpeaksProtocolVersion2AsAHostDoes) {
  // The parts are looked up separately. A row that cares about order, such as the one with mixed
  // requests, therefore puts several lines into a single part.
  const TQueryCase& row = GetParam();
  std::vector<std::string> arguments = {"query"};
  arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
  const TRun run = Run(arguments);
  EXPECT_EQ(run.Status, row.status) << run.Err;
  for (const std::string& part : row.outParts)
    EXPECT_NE(run.Out.find(part), std::string::npos) << part << "\n" << run.Out;
  if (row.errPart.empty()) {
    EXPECT_EQ(run.Err, "");
  } else {
    EXPECT_NE(run.Err.find(row.errPart), std::string::npos) << run.Err;
  }
}

// Identifiers 429 and 661 tell two cases apart: the first exists with an empty text, the second
// does not exist. A missing string leaves the status at 0 unless --strict is given; then it
// becomes 1, with a line for each one, while the found strings are still printed. Text points
// match whatever their letter case and are echoed as they were typed. Requests that could match
// nothing, identifier 0 or an empty text point, are refused with status 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolQueryTest,
    testing::Values(
        TQueryCase{
            "identity, description and strings by identifier and by text point in mixed case",
            {LCTOOL_LC0404_PATH, "--id", "331", "--id", "429", "--id", "661", "--text-point", "about - OK Button"},
            0,
            {"Protocol version: 2\n", "  Version: 1.2.0.0\n", "  Status: beta\n", "  Engineering release: no\n",
             "  Date: 08/28/2015\n", "  Manufacturer: Quorvane\n", "  Type: Language Library\n",
             "  ID: 1028 (0x0404)\n", "  English name: Traditional Chinese\n", "  Local name: 傳統中文\n",
             "  Windows name: Chinese - Taiwan\n", "  Translator code: 2\n", "  331: 確定\n", "  429: \n",
             "  661: (no such string)\n", "  \"about - OK Button\": 確定\n"},
            ""},
        TQueryCase{
            "the same as JSON",
            {LCTOOL_LC0404_PATH, "--json", "--id", "331", "--id", "661", "--text-point",
             "WIZARD - page 4 - String on top 2"},
            0,
            {"\"protocolVersion\": 2,", "\"ProgramVersion\": {\"Main\": 1, \"Second\": 2, \"Third\": 0, \"Fourth\": 0}",
             "\"IngerearingRelease\": false", "\"NameOnLocal\": \"傳統中文\"", "\"TranslatedBy\": 2",
             "{\"ID\": 331, \"found\": true, \"Text\": \"確定\"}", "{\"ID\": 661, \"found\": false}",
             "{\"TextPoint\": \"WIZARD - page 4 - String on top 2\", \"found\": true, \"Text\": \"\"}"},
            ""},
        TQueryCase{"the English source language and the pseudo-locale made from it",
                   {LCTOOL_LC0409_PATH, "--id", "331", "--id", "58"},
                   0,
                   {"  ID: 1033 (0x0409)\n", "  331: OK\n", "  58: Save &As...\\tF12\n"},
                   ""},
        TQueryCase{"the pseudo-locale: accented, a third longer, bracketed, accelerator and shortcut kept",
                   {LCTOOL_LC0501_PATH, "--id", "331", "--id", "58", "--id", "19"},
                   0,
                   {"  ID: 1281 (0x0501)\n", "  Windows name: Pseudo Language (Pseudo)\n", "  331: [ÖĶ ·]\n",
                    "  58: [Šàṽé &Aš... ····]\\tF12\n", "  19: \n"},
                   ""},
        TQueryCase{"another protocol version",
                   {LCTOOL_VERSION3_PATH},
                   1,
                   {},
                   "speaks protocol version 3; lctool speaks version 2 only"},
        TQueryCase{"version 2 without the other exports",
                   {LCTOOL_VERSION2_PATH},
                   1,
                   {},
                   "speaks protocol version 2 but does not export LocaleDLLInitialize, LocaleDLLUnInitialize, "
                   "LocaleDLLInfoGet, LocaleInfoGet, LocaleDataGet"},
        TQueryCase{"not a library", {LCLIB_SOURCE_DIR "/resources/program.toml"}, 1, {}, LCTOOL_NOT_A_LIBRARY_TEXT},
        TQueryCase{"no such file", {"no-such-library"}, 1, {}, "no-such-library: cannot be loaded: file not found\n"},
        TQueryCase{"a library of the other platform", {LCTOOL_OTHER_PLATFORM_PATH}, 1, {}, LCTOOL_OTHER_PLATFORM_HINT},
        TQueryCase{"answers in the order asked, whatever the kind of request",
                   {LCTOOL_LC0404_PATH, "--text-point", "about - ok button", "--id", "429", "--text-point",
                    "No such text point", "--id", "331"},
                   0,
                   {"Strings:\n  \"about - ok button\": 確定\n  429: \n  \"No such text point\": (no such string)\n"
                    "  331: 確定\n"},
                   ""},
        TQueryCase{"--strict: a string asked for is missing",
                   {LCTOOL_LC0404_PATH, "--strict", "--id", "331", "--id", "661", "--text-point", "no such"},
                   1,
                   {"  331: 確定\n", "  661: (no such string)\n"},
                   LCTOOL_LC0404_PATH ": no string for --id 661\n" LCTOOL_LC0404_PATH
                                      ": no string for --text-point no such\n"},
        TQueryCase{
            "--strict: every string found", {LCTOOL_LC0404_PATH, "--strict", "--id", "331"}, 0, {"  331: 確定\n"}, ""},
        TQueryCase{"leading zeros, as strings.tsv accepts them",
                   {LCTOOL_LC0404_PATH, "--id", "00000000331"},
                   0,
                   {"  331: 確定\n"},
                   ""},
        TQueryCase{"identifier 0 asks for nothing",
                   {LCTOOL_LC0404_PATH, "--id", "0"},
                   2,
                   {},
                   "--id 0: expected a decimal number from 1 to 4294967295"},
        TQueryCase{"an empty text point never matches",
                   {LCTOOL_LC0404_PATH, "--text-point", ""},
                   2,
                   {},
                   "an empty one never matches"},
        TQueryCase{"help of query", {"--help"}, 0, {"--text-point", "--json"}, ""}));

// The JSON reports carry paths and names as the UTF-8 that they are, whatever their letters.
TEST(LctoolJsonTest, PathsAndNamesStayUtf8) {
  // The literal is split because a hexadecimal escape runs on through every hex digit after it:
  // "\x9C" directly followed by "b" would be read as one larger number. "a\xFF" and "b" further
  // down are split for the same reason.
  const std::string folder =
      "/tmp/\xC3\x9C"
      "bersetzung/\xE7\xBF\xBB\xE8\xAD\xAF";  // Übersetzung/翻譯
  // Calls the report functions directly with hand-made reports, so neither a library nor a folder
  // with such a name has to exist.
  const struct {
    const char* reason;
    std::string json;
    std::string part;
  } rows[] = {
      {"query: the library's path", QueryReportJson(folder + "/lc0404.so", TLocaleLibraryReport{}),
       "\"library\": \"" + folder + "/lc0404.so\""},
      {"status: the reference's path", StatusReportJson(TStatusReport{folder + "/0409", {}, {}}),
       "\"reference\": \"" + folder + "/0409\""},
      {"status: a language's name",
       StatusReportJson(TStatusReport{"r", {}, {TLanguageStatus{"0407", "Deutsch \xC3\xBC", {}, 0, 0}}}),
       "\"name\": \"Deutsch \xC3\xBC\""},
      {"an invalid byte shows as U+FFFD, never as a stray byte",
       StatusReportJson(TStatusReport{"a\xFF"
                                      "b",
                                      {},
                                      {}}),
       "\"reference\": \"a\xEF\xBF\xBD"
       "b\""},
  };
  for (const auto& row : rows) EXPECT_NE(row.json.find(row.part), std::string::npos) << row.reason << "\n" << row.json;
}

// strings.tsv, the XLIFF unit id and query --id read an identifier by one rule.
TEST(StringIdentifierTest, OneRuleForEveryReader) {
  // The limits sit on both sides of 2^32: 4294967295 is accepted, even behind two zeros, and
  // 4294967296 is not. Leading zeros carry no weight, so length alone decides nothing:
  // "00000000001" has eleven characters and is 1. A sign or a trailing space makes the whole text
  // no number.
  const struct {
    const char* text;
    TStringIdentifierFault fault;
    std::uint32_t value;
  } rows[] = {
      {"331", TStringIdentifierFault::None, 331},
      {"00000000001", TStringIdentifierFault::None, 1},  // longer than ten characters, but one
      {"004294967295", TStringIdentifierFault::None, 4294967295u},
      {"4294967296", TStringIdentifierFault::TooLarge, 0},
      {"99999999999999999999999", TStringIdentifierFault::TooLarge, 0},  // no wrap-around to a small value
      {"000", TStringIdentifierFault::Zero, 0},
      {"", TStringIdentifierFault::Empty, 0},
      {"+1", TStringIdentifierFault::NotANumber, 0},
      {"1 ", TStringIdentifierFault::NotANumber, 0},
  };
  for (const auto& row : rows) {
    // StringIdentifierRead tells which fault it met, while StringIdentifierParse only gives a
    // number or nothing. The row's value is compared through the second, so the 0 in the rows with
    // a fault is a filler that is not looked at.
    std::uint32_t value = 0;
    EXPECT_EQ(StringIdentifierRead(row.text, value), row.fault) << row.text;
    EXPECT_EQ(StringIdentifierParse(row.text),
              row.fault == TStringIdentifierFault::None ? std::optional<std::uint32_t>(row.value) : std::nullopt)
        << row.text;
  }
}

// A reference language and a translation of it, laid out as resources/ is.
class LctoolReferenceTest : public LctoolTest {
 protected:
  // The base SetUp has to run first because Resources lies inside Work, and the base TearDown then
  // removes it too. The folders have no reference option in most tests: 0409 beside the language
  // folder is taken as the reference and program.toml is found one level above.
  void SetUp() override {
    LctoolTest::SetUp();
    Resources = Work / "resources";
    FileWrite(Resources / "program.toml", FileText(FixtureDir / "program.toml"));
    FileWrite(Resources / "0409/locale.toml",
              "ID = 0x0409\nTranslatedBy = 0\nNameOnEnglish = \"English\"\nNameOnLocal = \"English\"\n"
              "MicrosoftName = \"English - United States\"\n");
    FileWrite(Resources / "0409/strings.tsv", ReferenceLines);
    FileWrite(Resources / "0407/locale.toml", FileText(FixtureDir / "locale.toml"));
    FileWrite(Resources / "0407/strings.tsv", TranslationLines);
  }

  // The translation with line `lineNumber` replaced by `line`.
  void TranslationLineReplace(std::size_t lineNumber, const std::string& line) {
    // Counts lines from 1, as lctool's messages do. Replacing by an empty string leaves a blank
    // line, so a string can be dropped while the lines after it keep their numbers. A number above
    // 7 replaces nothing.
    std::istringstream lines(TranslationLines);
    std::string text;
    std::string current;
    for (std::size_t number = 1; std::getline(lines, current); ++number)
      text += (number == lineNumber ? line : current) + "\n";
    FileWrite(Resources / "0407/strings.tsv", text);
  }

  // `{lang}` and `{ref}` in `text` replaced by the two strings files' paths.
  std::string PathsFill(std::string text) const {
    // The paths are joined part by part, which puts the platform's own separator between folder
    // and file, as the expected messages need. Every occurrence is replaced, since one row's
    // findings may name a file several times.
    for (const auto& [token, path] : {std::pair<std::string, fs::path>{"{lang}", Resources / "0407" / "strings.tsv"},
                                      std::pair<std::string, fs::path>{"{ref}", Resources / "0409" / "strings.tsv"}})
      for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), path.string());
    return text;
  }

  const std::string ReferenceLines =
      "# Dialog\n1\tDialog - Title\tPage %1 of %2\n2\tDialog - Save button\t&Save\\tCtrl+S\n3\tDialog - Blank\t\n"
      "4\tDialog - Note\t indented\n5\tDialog - Percent\t100%%1 done\n6\tDialog - Name\tName: %s\n";
  // Matches the reference line for line and gives no findings as it stands. That lets a row change
  // one line and expect the findings of that change alone.
  const std::string TranslationLines =
      "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n2\tDialog - Save button\t&Speichern\\tCtrl+S\n"
      "3\tDialog - Blank\t\n4\tDialog - Note\t eingerückt\n5\tDialog - Percent\t100%%1 fertig\n"
      "6\tDialog - Name\tBenutzer: %s\n";
  // Holds program.toml and one folder per language, and is set in SetUp, so it is empty until
  // then.
  fs::path Resources;
};

// One changed line and everything that check says about it. Warnings leave the status at 0; an
// error makes it 1.
struct TReferenceCase {
  const char* reason;
  std::size_t lineNumber;  // of the translation, replaced by `line`
  std::string line;
  int status;
  std::string summary;   // the start of the summary line
  std::string findings;  // all of standard error, with {lang} and {ref} for the two files
};

// Adds the row to the two-language folder, which is written anew for each row, so one row's change
// cannot reach the next.
class LctoolReferenceCaseTest : public LctoolReferenceTest, public testing::WithParamInterface<TReferenceCase> {};

TEST_P(LctoolReferenceCaseTest, CheckAgainstTheSourceTexts) {
  const TReferenceCase& row = GetParam();
  TranslationLineReplace(row.lineNumber, row.line);
  // Names only the language folder; lctool works out the program file and the reference from its
  // place.
  const TRun run = Run({"check", (Resources / "0407").string()});
  EXPECT_EQ(run.Status, row.status);
  EXPECT_EQ(run.Err, PathsFill(row.findings));
  // Standard output is compared in full, so `summary` has to carry the complete line, counts of
  // errors and warnings included.
  EXPECT_EQ(run.Out, row.summary + "\n");
}

const std::string TitleUntranslated = "{ref}:2: warning: untranslated: {lang} lacks 1 \"Dialog - Title\"\n";

// The four groups and the strings that are empty in every language add up to 6: an untouched
// translation has 5 + 1, and one lost string makes it 4 + 1 + 1. A spoiled placeholder,
// accelerator, shortcut or space still counts as translated and costs a warning. An unknown text
// point or a wrong identifier is an error, since the host would not find the string. Marks are
// counted after doubled ones are set aside, so "&&" is no accelerator and "%%1" no placeholder.
// The U+3000 in the spaces row shows that an ideographic space counts as a space.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolReferenceCaseTest,
    testing::Values(
        TReferenceCase{"a faithful translation; empty where the source is empty", 1, "# Dialog", 0,
                       "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 "
                       "errors, 0 warnings",
                       ""},
        TReferenceCase{
            "a stray space in a text point: the host never finds the string", 2, "1\tDialog - Title \tSeite %1 von %2",
            1,
            "6 strings: 4 translated, 0 fuzzy, 0 stale, 1 untranslated, 1 empty in every language; 1 error, 1 warning",
            "{lang}:2: text point \"Dialog - Title \" is not in the reference, so the host never asks for "
            "it; expected a text point of {ref}, where identifier 1 is \"Dialog - Title\"\n" +
                TitleUntranslated},
        TReferenceCase{
            "a text point and identifier that the program lacks", 2, "9\tDialog - Titel\tSeite %1 von %2", 1,
            "6 strings: 4 translated, 0 fuzzy, 0 stale, 1 untranslated, 1 empty in every language; 1 error, 1 warning",
            "{lang}:2: text point \"Dialog - Titel\" is not in the reference, so the host never asks for "
            "it; expected a text point of {ref}\n" +
                TitleUntranslated},
        TReferenceCase{
            "another identifier for the text point", 2, "7\tDialog - Title\tSeite %1 von %2", 1,
            "6 strings: 4 translated, 0 fuzzy, 0 stale, 1 untranslated, 1 empty in every language; 1 error, 1 warning",
            "{lang}:2: identifier 7 differs from the reference's for \"Dialog - Title\"; expected "
            "identifier 1 ({ref}:2)\n" +
                TitleUntranslated},
        TReferenceCase{
            "a dropped placeholder", 2, "1\tDialog - Title\tSeite %1", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:2: warning: placeholders %1 where the source has %1 %2; expected the placeholders of "
            "\"Page %1 of %2\", each as often [placeholders]\n"},
        TReferenceCase{
            "a placeholder twice", 2, "1\tDialog - Title\tSeite %1 von %1 %2", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:2: warning: placeholders %1 %1 %2 where the source has %1 %2; expected the "
            "placeholders of \"Page %1 of %2\", each as often [placeholders]\n"},
        TReferenceCase{
            "%d for %s", 7, "6\tDialog - Name\tBenutzer: %d", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:7: warning: placeholders %d where the source has %s; expected the placeholders of "
            "\"Name: %s\", each as often [placeholders]\n"},
        TReferenceCase{
            "\"%%1\" is a percent sign and a digit, \"%1\" a placeholder", 6, "5\tDialog - Percent\t100 %1 fertig", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:6: warning: placeholders %1 where the source has none; expected the placeholders of "
            "\"100%%1 done\", each as often [placeholders]\n"},
        TReferenceCase{
            "a dropped accelerator", 3, "2\tDialog - Save button\tSpeichern\\tCtrl+S", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:3: warning: no accelerator mark \"&\" where the source has one; expected one "
            "accelerator, such as \"(&S)\" [accelerators]\n"},
        TReferenceCase{
            "two accelerators", 3, "2\tDialog - Save button\t&Spei&chern\\tCtrl+S", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:3: warning: 2 accelerator marks \"&\" where the source has 1; expected at most one "
            "[accelerators]\n"},
        TReferenceCase{
            "an accelerator that the source lacks; \"&&\" is an ampersand", 7, "6\tDialog - Name\t&&Name: %s (&N)", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:7: warning: an accelerator mark \"&\" where the source has 0; expected none (\"&&\" "
            "writes an ampersand) [accelerators]\n"},
        TReferenceCase{
            "another shortcut", 3, "2\tDialog - Save button\t&Speichern\\tStrg+S", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:3: warning: shortcut \"\\tStrg+S\" where the source has shortcut \"\\tCtrl+S\"; "
            "expected the shortcut of \"&Save\\tCtrl+S\" unchanged [shortcut]\n"},
        TReferenceCase{
            "a dropped shortcut", 3, "2\tDialog - Save button\t&Speichern", 0,
            "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:3: warning: no shortcut where the source has shortcut \"\\tCtrl+S\"; expected the "
            "shortcut of \"&Save\\tCtrl+S\" unchanged [shortcut]\n"},
        TReferenceCase{"leading and trailing spaces that the source lacks", 2,
                       "1\tDialog - Title\t Seite %1 von %2\u3000", 0,
                       "6 strings: 5 translated, 0 fuzzy, 0 stale, 0 untranslated, 1 empty in every language; 0 "
                       "errors, 2 warnings",
                       "{lang}:2: warning: a leading space that the source lacks [spaces]\n"
                       "{lang}:2: warning: a trailing space that the source lacks [spaces]\n"},
        TReferenceCase{
            "an empty text where the source has one", 2, "1\tDialog - Title\t", 0,
            "6 strings: 4 translated, 0 fuzzy, 0 stale, 1 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{lang}:2: warning: an empty text where the source has one; expected the translation of \"Page "
            "%1 of %2\"\n"},
        TReferenceCase{
            "a string left out", 7, "", 0,
            "6 strings: 4 translated, 0 fuzzy, 0 stale, 1 untranslated, 1 empty in every language; 0 errors, 1 warning",
            "{ref}:7: warning: untranslated: {lang} lacks 6 \"Dialog - Name\"\n"}));

// Uses a warning first and an error second on the same line. The warning decides between status 0
// and 1 only through --strict, and pack reports it but writes its files. The error stops pack.
TEST_F(LctoolReferenceTest, StrictMakesWarningsFailAndPackShowsThemButBuilds) {
  TranslationLineReplace(2, "1\tDialog - Title\tSeite %1");
  const std::string folder = (Resources / "0407").string();
  EXPECT_EQ(Run({"check", folder}).Status, 0);
  EXPECT_EQ(Run({"check", folder, "--strict"}).Status, 1);
  // The three files are named singly here, so the reference has to be given as well.
  const std::vector<std::string> pack = {"pack",
                                         "--program",
                                         (Resources / "program.toml").string(),
                                         "--locale",
                                         (Resources / "0407/locale.toml").string(),
                                         "--strings",
                                         (Resources / "0407/strings.tsv").string(),
                                         "--reference",
                                         (Resources / "0409").string(),
                                         "--output",
                                         (Work / "out").string()};
  const TRun packed = Run(pack);
  EXPECT_EQ(packed.Status, 0);
  EXPECT_NE(packed.Err.find(":2: warning: placeholders %1 where"), std::string::npos) << packed.Err;
  EXPECT_TRUE(fs::exists(Work / "out/LocaleAxisSingle.bin"));

  // "Titel" makes the text point unknown to the reference, which is an error and not a warning.
  // The first run below meets the output of the successful pack; that folder is then removed and
  // pack run again, to show that a refused pack does not create it.
  TranslationLineReplace(2, "1\tDialog - Titel\tSeite %1 von %2");
  EXPECT_EQ(Run(pack).Status, 1);
  fs::remove_all(Work / "out");
  EXPECT_EQ(Run(pack).Status, 1);
  EXPECT_FALSE(fs::exists(Work / "out"));
}

// A large program: "OK" in 1,500 windows, translated three ways, and 30 titles that drop a placeholder.
class LctoolLargeReferenceTest : public LctoolReferenceTest {
 protected:
  // Runs the smaller setup for its folders and locale files, then overwrites both strings files.
  // The new ones have no comment line, so identifier n stands on line n.
  void SetUp() override {
    LctoolReferenceTest::SetUp();
    std::string reference;
    std::string translation;
    // Windows 1 to 1000 say "OK", 1001 to 1300 "Okay" and 1301 to 1500 "Gut", which is 1000, 300
    // and 200 places. Windows 1501 to 1530 have the source "Page %1" and the translation "Seite",
    // so each lacks its placeholder. The expected line numbers and counts below come from these
    // limits.
    for (int window = 1; window <= 1530; ++window) {
      const std::string identifier = std::to_string(window);
      const bool button = window <= 1500;
      reference += identifier + "\tWindow " + identifier + (button ? " - OK button\tOK\n" : " - Title\tPage %1\n");
      translation += identifier + "\tWindow " + identifier +
                     (button ? std::string(" - OK button\t") + (window <= 1000   ? "OK"
                                                                : window <= 1300 ? "Okay"
                                                                                 : "Gut")
                             : std::string(" - Title\tSeite")) +
                     "\n";
    }
    FileWrite(Resources / "0409/strings.tsv", reference);
    FileWrite(Resources / "0407/strings.tsv", translation);
  }

  // Counts lines, not occurrences: a line that holds `part` twice adds 1. That suits output with
  // one warning to a line.
  static std::size_t LinesWith(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }
};

// 31 warnings are 30 lost placeholders and a single one for the 1500 places of "OK". Without the
// grouping, one inconsistent word would bury the others under hundreds of lines.
TEST_F(LctoolLargeReferenceTest, OneTextInHundredsOfPlacesIsOneWarningAndPackPrintsAFew) {
  const std::string folder = (Resources / "0407").string();
  const TRun check = Run({"check", folder});
  EXPECT_EQ(check.Status, 0) << check.Err;
  EXPECT_NE(check.Out.find("; 0 errors, 31 warnings"), std::string::npos) << check.Out;
  // One warning for "OK", at its first odd one out, with a count and the first places of each way.
  ASSERT_EQ(LinesWith(check.Err, "[consistency]"), 1u) << check.Err;
  EXPECT_NE(check.Err.find("strings.tsv:1001: warning: \"OK\" is translated 3 ways in 1500 places: \"OK\" in 1000 "
                           "places: line 1 (1 \"Window 1 - OK button\"), line 2 (2 \"Window 2 - OK button\"), line 3 "
                           "(3 \"Window 3 - OK button\") and 997 more; \"Okay\" in 300 places: line 1001"),
            std::string::npos)
      << check.Err;
  EXPECT_NE(check.Err.find("\"Gut\" in 200 places: line 1301"), std::string::npos) << check.Err;
  EXPECT_EQ(LinesWith(check.Err, "[placeholders]"), 30u) << "check prints every warning";

  // Pack builds whatever the warnings and prints the first of them, then their count.
  const TRun pack = Run({"pack", folder, "--output", (Work / "out").string()});
  EXPECT_EQ(pack.Status, 0) << pack.Err;
  EXPECT_TRUE(fs::exists(Work / "out/LocaleAxisSingle.bin"));
  EXPECT_EQ(LinesWith(pack.Err, ": warning: "), PackWarningsShown) << pack.Err;
  // 31 warnings less these 11 leave 20 printed ones, so a change of PackWarningsShown has to be
  // matched by the number in this text.
  const std::string more = "and 11 more warnings; lctool check prints them all\n";
  // Stops the test if the output is shorter than the expected ending. The subtraction below is
  // unsigned and would wrap to a huge position, at which substr throws.
  ASSERT_GE(pack.Err.size(), more.size());
  EXPECT_EQ(pack.Err.substr(pack.Err.size() - more.size()), more) << pack.Err;
  // Errors are never left out.
  FileWrite(Resources / "0407/strings.tsv", FileText(Resources / "0407/strings.tsv") + "9999\tNo such window\tx\n");
  const TRun refused = Run({"pack", folder, "--output", (Work / "refused").string()});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find(":1531: text point \"No such window\" is not in the reference"), std::string::npos)
      << refused.Err;
  EXPECT_FALSE(fs::exists(Work / "refused"));
}

// Progress goes to standard error with a carriage return and so must stay out of output that is
// piped or saved.
TEST_F(LctoolLargeReferenceTest, ProgressShowsOnATerminalUnlessQuiet) {
  const std::string folder = (Resources / "0407").string();
  const struct {
    const char* reason;
    std::vector<std::string> arguments;
    bool terminal;
    bool shown;
  } rows[] = {
      {"a terminal: the strings checked of all", {"check", folder}, true, true},
      {"pack checks as check does", {"pack", folder, "--output", (Work / "out").string()}, true, true},
      {"--quiet, before the command", {"--quiet", "check", folder}, true, false},
      {"--quiet, after it", {"check", folder, "--quiet"}, true, false},
      {"no terminal: a pipe, a file, CI", {"check", folder}, false, false},
  };
  // The last argument stands for the terminal: a value is the delay before progress shows, and
  // nullopt means there is no terminal. The warnings in these files do not matter to the status,
  // which is 0 in all rows.
  for (const auto& row : rows) {
    std::ostringstream out;
    std::ostringstream err;
    // No delay: the progress shows at the first step that reads the clock.
    const int status =
        LctoolRun(row.arguments, out, err, row.terminal ? std::optional<std::chrono::milliseconds>(0) : std::nullopt);
    EXPECT_EQ(status, 0) << row.reason << "\n" << err.str();
    const std::string written = err.str();
    // 1530 strings are enough to pass 1024, the count this message names; a smaller set of strings
    // would leave it unprinted.
    EXPECT_EQ(written.find("\rchecking the strings 1024 of 1530") != std::string::npos, row.shown) << row.reason << "\n"
                                                                                                   << written;
    // Without progress not even a lone carriage return may be written, since one would show up in
    // a log file.
    EXPECT_EQ(written.find('\r') != std::string::npos, row.shown) << row.reason;
  }
}

// The Windows lctool has no PO library: it refuses the shipped PO master and says why.
TEST_F(LctoolReferenceTest, TheShippedChineseChecksCleanWhereThePoMasterCanBeRead) {
  // The slash at the end is deliberate: a path that ends in one has an empty last part, and lctool
  // still has to recognise 0404 as the folder's name.
  const TRun shipped = Run({"check", (ShippedDir / "0404").string() + "/"});
  // Both outcomes are tested, so the test does not need to be skipped on a platform that cannot
  // read PO files. The early return leaves out the counts, which need the strings.
  if (!PoMasterAvailable()) {
    EXPECT_EQ(shipped.Status, 1);
    EXPECT_NE(
        shipped.Err.find("strings.po: cannot be read here; expected a PO file, which only the Linux lctool reads"),
        std::string::npos)
        << shipped.Err;
    return;
  }
  // The shipped Chinese against the shipped English: nothing to report.
  EXPECT_EQ(shipped.Status, 0) << shipped.Err;
  EXPECT_EQ(shipped.Err, "");
  EXPECT_EQ(shipped.Out,
            "550 strings: 548 translated, 0 fuzzy, 0 stale, 0 untranslated, 2 empty in every language; 0 errors, 0 "
            "warnings\n");
  // The status table has to agree with check: 548 translated and nothing open, which is 100 per
  // cent because the 2 strings that are empty in every language do not count against it.
  const TRun status = Run({"status", ShippedDir.string()});
  EXPECT_EQ(status.Status, 0) << status.Err;
  EXPECT_NE(status.Out.find("\n0404      Traditional Chinese         548      0      0             0        0         "
                            "0       0  100 %\n"),
            std::string::npos)
      << status.Out;
}

TEST_F(LctoolReferenceTest, TheFolderAloneNamesEveryFile) {
  // Without its reference beside it, a folder is checked as a file alone: a text point that the
  // program lacks goes unnoticed. The folder's name is the library code.
  FileWrite(Work / "alone/program.toml", FileText(ShippedDir / "program.toml"));
  // No 0409 folder lies beside this one, so there is no reference to compare with. The summary
  // then gives the number of strings alone, without the counts of translated and untranslated
  // ones.
  FileWrite(Work / "alone/0407/locale.toml", FileText(FixtureDir / "locale.toml"));
  FileWrite(Work / "alone/0407/strings.tsv", "1\tNo such place\tx\n");
  EXPECT_EQ(Run({"check", (Work / "alone/0407").string()}).Out, "1 string; 0 errors, 0 warnings\n");
  // The folder is named 0404 but its locale file says 0x0407. The mismatch is reported although no
  // --code was given, because the code is taken from the folder's name.
  FileWrite(Resources / "0404/strings.tsv", "");
  FileWrite(Resources / "0404/locale.toml", FileText(FixtureDir / "locale.toml"));
  const TRun mislabelled = Run({"check", (Resources / "0404").string()});
  EXPECT_EQ(mislabelled.Status, 1);
  EXPECT_NE(mislabelled.Err.find("differs from the library's code 0404"), std::string::npos) << mislabelled.Err;
  // A folder or the three files, never both or neither.
  EXPECT_EQ(Run({"check", (Resources / "0407").string(), "--program", (Resources / "program.toml").string()}).Status,
            2);
  EXPECT_EQ(Run({"check"}).Status, 2);
  EXPECT_EQ(Run({"check", (Work / "nowhere").string()}).Status, 2);
}

TEST_F(LctoolReferenceTest, StatusCountsEveryLanguageAgainstTheReference) {
  // French translates string 1, has the empty string 3, lacks 2, 4, 5 and 6, and adds a 9 that the
  // reference does not know. That gives 1 translated, 4 untranslated and 1 error. The space after
  // %2 gives the 1 warning; the missing strings have a column of their own and are not counted
  // among the warnings. 1 of the 5 strings that need a text is 20 per cent.
  FileWrite(Resources / "040C/locale.toml",
            "ID = 0x040C\nTranslatedBy = 0\nNameOnEnglish = \"French\"\nNameOnLocal = \"Français\"\n"
            "MicrosoftName = \"French - France\"\n");
  FileWrite(Resources / "040C/strings.tsv",
            "1\tDialog - Title\tPage %1 sur %2 \n3\tDialog - Blank\t\n9\tDialog - X\tx\n");
  // A folder whose name is no language code must be passed over. Its file is not valid, so reading
  // it by mistake would show in the table or the status.
  FileWrite(Resources / "notes/strings.tsv", "not a language folder\n");
  const TRun text = Run({"status", Resources.string()});
  EXPECT_EQ(text.Status, 1);  // French has an error
  EXPECT_EQ(text.Out,
            "Reference: " + (Resources / "0409").string() +
                ", 6 strings, 1 of them empty in every language\n"
                "Language  Name    Translated  Fuzzy  Stale  Untranslated  Derived  Warnings  Errors   Done\n"
                "0407      German           5      0      0             0        0         0       0  100 %\n"
                "040C      French           1      0      0             4        0         1       1   20 %\n");
  // The same figures as the French row of the table, so the two forms of the report can be held
  // against each other.
  const TRun json = Run({"status", Resources.string(), "--json"});
  EXPECT_NE(
      json.Out.find("{\"code\": \"040C\", \"name\": \"French\", \"strings\": 6, \"translated\": 1, \"fuzzy\": 0, "
                    "\"stale\": 0, \"fuzzy_or_stale\": 0, \"untranslated\": 4, \"always_empty\": 1, \"derived\": 0, "
                    "\"warnings\": 1, \"errors\": 1, \"percent\": 20}"),
      std::string::npos)
      << json.Out;
}

// Both texts are in the notation of strings.tsv, where a tab is a backslash and "t". The test puts
// them into the file unchanged.
struct TPseudoCase {
  const char* reason;
  std::string source;
  std::string pseudo;
};

// Each row makes its own small reference folder in Work and derives a pseudo-locale from it.
class LctoolPseudoTest : public LctoolTest, public testing::WithParamInterface<TPseudoCase> {};

TEST_P(LctoolPseudoTest, AccentsPadsAndBracketsButKeepsWhatTheHostReads) {
  const TPseudoCase& row = GetParam();
  // The comment line is there to show that pseudo copies comments through. A strings file is all
  // that the reference folder holds in this test.
  FileWrite(Work / "0409/strings.tsv", "# comment\n1\tA\t" + row.source + "\n");
  const TRun run = Run({"pseudo", "--reference", (Work / "0409").string(), "-o", (Work / "0501").string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(FileText(Work / "0501/strings.tsv"), "# comment\n1\tA\t" + row.pseudo + "\n");
}

// The dots fit a third of the text's length, rounded up: 2 characters give 1, the 11 of "Save
// &As..." give 4, and the 21 of the placeholder row give 7. The "A" after the ampersand keeps its
// plain form because it is the key to press, while the "s" behind it is accented. In "100%%s" the
// "s" is accented too, since "%%" is a percent sign and what follows is no placeholder. The
// shortcut stays outside the closing bracket.
INSTANTIATE_TEST_SUITE_P(Rows, LctoolPseudoTest,
                         testing::Values(TPseudoCase{"a short word still shows its padding", "OK", "[ÖĶ ·]"},
                                         TPseudoCase{"accelerator letter and shortcut stay as they are",
                                                     "Save &As...\\tF12", "[Šàṽé &Aš... ····]\\tF12"},
                                         TPseudoCase{"placeholders and a percent sign stay", "Page %1 of %2, 100%%s",
                                                     "[Þàĝé %1 öƒ %2, 100%%š ·······]"},
                                         TPseudoCase{"an ampersand itself and a line break stay", "Fish && Chips\\nNow",
                                                     "[Ƒîšĥ && Çĥîþš\\nÑöŵ ······]"},
                                         TPseudoCase{"an empty text stays empty", "", ""}));

// Ties the pseudo command to the rules of check: a pseudo-locale that lost a placeholder, an
// accelerator, a shortcut or a space would draw a warning, and --strict turns a warning into a
// failure.
TEST_F(LctoolTest, ThePseudoLocaleOfTheShippedEnglishChecksCleanAgainstIt) {
  ASSERT_EQ(Run({"pseudo", "--reference", (ShippedDir / "0409").string(), "-o", (Work / "0501").string()}).Status, 0);
  // Check on a folder looks for program.toml one level above it, so it goes into Work beside 0501.
  // The reference lies elsewhere and is therefore named on the command line.
  FileWrite(Work / "program.toml", FileText(ShippedDir / "program.toml"));
  const TRun run = Run({"check", (Work / "0501").string(), "--reference", (ShippedDir / "0409").string(), "--strict"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // output and leaves open what follows it.
  EXPECT_EQ(run.Out.rfind("550 strings: 548 translated, 0 fuzzy, 0 stale, 0 untranslated, 2 empty in every language; "
                          "0 errors, 0 warnings",
                          0),
            0u)
      << run.Out;
}

}  // namespace
