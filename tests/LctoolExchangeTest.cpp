// lctool's PO masters and the po and xliff commands (the Linux tool only) on small fixtures and the
// shipped strings.
#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LctoolRun.h"
#include "tools/sources/LocaleTags.h"

namespace {

namespace fs = std::filesystem;

// The build passes the source tree's path in. The tests read the shipped resources and the
// documents from it and copy what they need into their own Work folder; they write nothing below
// it.
const fs::path SourceDir = LCLIB_SOURCE_DIR;
const fs::path ShippedDir = SourceDir / "resources";

// No Language key here, unlike the German file: the tag may be left out. The identifier matches
// the folder 0409 that SetUp writes this into.
const std::string ReferenceLocale =
    "ID = 0x0409\nTranslatedBy = 0\nNameOnEnglish = \"English\"\nNameOnLocal = \"English\"\n"
    "MicrosoftName = \"English - United States\"\n";
// The folder is 0407 and the identifier 0x0407, and the two have to agree, as a row of the read
// faults shows. Language de-DE becomes the PO header's Language: de_DE, with an underscore, and
// stays de-DE as the target-language of an XLIFF file.
const std::string GermanLocale =
    "ID = 0x0407\nTranslatedBy = 0\nLanguage = \"de-DE\"\nNameOnEnglish = \"German\"\nNameOnLocal = \"Deutsch\"\n"
    "MicrosoftName = \"German - Germany\"\n";
// One string a line: identifier, text point and text, with a tab between them; a line break or tab
// inside a text is a backslash escape, so the C++ literal doubles the backslash. The strings cover
// placeholders, an accelerator with a shortcut, an empty text, a line break with quotes and
// markup, and outer spaces. Four of the five have text, which is where the counts of 4 in later
// tests come from.
const std::string Reference =
    "# Dialog\n1\tDialog - Title\tPage %1 of %2\n2\tDialog - Save button\t&Save\\tCtrl+S\n3\tDialog - Blank\t\n"
    "4\tDialog - Lines\tOne\\nTwo \"quoted\" <b>&amp;</b>\n5\tDialog - Padded\t  padded  \n";
// The same identifiers and text points as the reference, so an update pairs them one to one. The
// texts add what a conversion could spoil: quotation marks outside ASCII, a character beyond the
// Basic Multilingual Plane (four bytes in UTF-8, two units in UTF-16) and a trailing space.
const std::string German =
    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n2\tDialog - Save button\t&Speichern\\tCtrl+S\n3\tDialog - Blank\t\n"
    "4\tDialog - Lines\tEins\\nZwei „zitiert“ <b>&amp;</b>\n5\tDialog - Padded\t  gepolstert 𠀀 \n";

// The base of the fixtures in this file. SetUp leaves a reference in 0409 and a German folder in
// 0407, both still as strings.tsv. A test that needs a PO master calls Update() first, which makes
// strings.po from the table and removes the table; from then on the master is what the commands
// read and write. Work holds import files, exports and packed output beside the resources, so
// Names of the language folder shows the folder's own files and any leftovers.
class LctoolExchangeTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("lctool-exchange-test-" + std::to_string(stamp));
    Resources = Work / "resources";
    FileWrite(Resources / "program.toml", FileText(ShippedDir / "program.toml"));
    FileWrite(Resources / "0409/locale.toml", ReferenceLocale);
    FileWrite(Resources / "0409/strings.tsv", Reference);
    FileWrite(Resources / "0407/locale.toml", GermanLocale);
    FileWrite(Resources / "0407/strings.tsv", German);
    // The scratch files that GNU gettext writes go here, where a test can see that none is left.
    fs::create_directories(Work / "tmp");
    // This changes the environment of the test process itself, so TearDown has to take it back
    // before it deletes the folder; otherwise a later test would be pointed at a directory that is
    // gone.
    setenv("TMPDIR", (Work / "tmp").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }
  // Lists hidden files as well, so that a forgotten temporary or lock file makes a comparison
  // fail. The names are sorted because a directory iterator gives them in no fixed order.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Folder() const { return (Resources / "0407").string(); }
  TRun Update() { return LctoolRunCapture({"po", "update", Folder()}); }
  // Packs the German folder, whichever form its strings are in at the time. The options go last on
  // the command line, after the output, as in --use-fuzzy.
  TRun Pack(const fs::path& output, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"pack", Folder(), "--output", output.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return LctoolRunCapture(arguments);
  }
  // The format serves twice: it is the command's first word and the extension of the file, so po
  // writes import.po and runs po import. The messages expected in the tables therefore begin with
  // import.po or import.xliff and a line number. A second call with the same format overwrites the
  // file of the first.
  TRun Import(const std::string& format, const std::string& text, const std::vector<std::string>& options = {}) {
    const fs::path file = Work / ("import." + format);
    FileWrite(file, text);
    std::vector<std::string> arguments = {format, "import", file.string(), Folder()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return LctoolRunCapture(arguments);
  }

  fs::path Work;
  fs::path Resources;
};

TEST_F(LctoolExchangeTest, TheShippedChinesePacksTheSameBytesAsAStringsPoAsItDidAsAStringsTsv) {
  FileWrite(Resources / "program.toml", FileText(ShippedDir / "program.toml"));
  FileWrite(Resources / "0409/locale.toml", FileText(ShippedDir / "0409/locale.toml"));
  FileWrite(Resources / "0409/strings.tsv", FileText(ShippedDir / "0409/strings.tsv"));
  FileWrite(Resources / "0404/locale.toml", FileText(ShippedDir / "0404/locale.toml"));
  // The table comes from the test fixtures, since the shipped folder 0404 holds a strings.po.
  // Packing this table first gives the bytes that the converted master is measured against.
  FileWrite(Resources / "0404/strings.tsv", FileText(SourceDir / "tests/fixtures/lctool/0404-strings-before-po.tsv"));
  const std::string folder = (Resources / "0404").string();
  const TRun tsv = LctoolRunCapture({"pack", folder, "--output", (Work / "tsv").string()});
  ASSERT_EQ(tsv.Status, 0) << tsv.Err;
  const TRun update = LctoolRunCapture({"po", "update", folder});
  ASSERT_EQ(update.Status, 0) << update.Err;
  // The counts show that no string was lost or marked on the way: 548 translated and nothing
  // fuzzy, untranslated or obsolete. The line also names the table that the master was made from.
  EXPECT_EQ(update.Out, folder + "/strings.po: 548 translated, 0 fuzzy, 0 untranslated, 0 obsolete (made from " +
                            folder + "/strings.tsv, now removed)\n");
  // With the table gone, the second pack below can take its strings from nowhere but the new
  // master, which is what makes the comparison of the two packed files mean something.
  EXPECT_FALSE(fs::exists(Resources / "0404/strings.tsv"));
  const TRun packed = LctoolRunCapture({"pack", folder, "--output", (Work / "po").string()});
  ASSERT_EQ(packed.Status, 0) << packed.Err;
  EXPECT_EQ(FileText(Work / "po/LocaleAxisSingle.bin"), FileText(Work / "tsv/LocaleAxisSingle.bin"));
}

TEST_F(LctoolExchangeTest, TheMasterCarriesContextSourceTranslationCommentsFlagsAndHeader) {
  ASSERT_EQ(Update().Status, 0);
  const std::string po = FileText(Resources / "0407/strings.po");
  // Each part is searched for by itself, so the parts may stand in any order in the master. The
  // title's part runs over several lines and fixes the order inside one message: extracted
  // comments, reference, flags, context, source, translation. In the reference line a space of the
  // text point is written as a plus sign, so Dialog - Title becomes Dialog+-+Title. The flag
  // qt-format goes with the placeholders %1 and %2.
  for (const char* part : {"\"Project-Id-Version: Vellumtide 1.2.0.0\\n\"", "\"Language: de_DE\\n\"",
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"", "# ID 3 \"Dialog - Blank\"\n",
                           "#. Dialog\n#. ID 1\n#: Dialog+-+Title\n#, qt-format\nmsgctxt \"Dialog - Title\"\n"
                           "msgid \"Page %1 of %2\"\nmsgstr \"Seite %1 von %2\"\n",
                           "msgid \"&Save\\tCtrl+S\"\nmsgstr \"&Speichern\\tCtrl+S\"\n"})
    EXPECT_NE(po.find(part), std::string::npos) << part << "\n" << po;
  // The string empty in every language is in the header's note only.
  EXPECT_EQ(po.find("msgctxt \"Dialog - Blank\""), std::string::npos);
}

// The flags of lctool's checks, which gettext's writer leaves out, stand again where a PO editor
// keeps them: on the message's own flag line, or on a line of their own above its previous source.
TEST_F(LctoolExchangeTest, AnUpdateKeepsTheFlagsOfTheChecks) {
  ASSERT_EQ(Update().Status, 0);
  std::string po = FileText(Resources / "0407/strings.po");
  // The two replacements cover two starting points. The title already has a flag line, because of
  // its placeholders, and the new flags join it. The Save button has none, so a whole flag line is
  // put above its context.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"#, qt-format\nmsgctxt \"Dialog - Title\"",
                                            "#, qt-format, max-length:40, ignore-width\nmsgctxt \"Dialog - Title\""},
        std::pair<std::string, std::string>{"msgctxt \"Dialog - Save button\"",
                                            "#, ignore-unchanged\nmsgctxt \"Dialog - Save button\""}}) {
    // Without this check a text that is not found would give replace the position npos, and the
    // test would end in an exception in place of a message that shows the master.
    ASSERT_NE(po.find(from), std::string::npos) << po;
    po.replace(po.find(from), from.size(), to);
  }
  FileWrite(Resources / "0407/strings.po", po);
  // A changed source makes the title fuzzy, with its previous source under the flags.
  FileWrite(
      Resources / "0409/strings.tsv",
      "# Dialog\n1\tDialog - Title\tPage %1 of %2 pages\n2\tDialog - Save button\t&Save\\tCtrl+S\n"
      "3\tDialog - Blank\t\n4\tDialog - Lines\tOne\\nTwo \"quoted\" <b>&amp;</b>\n5\tDialog - Padded\t  padded  \n");
  // This run has to do two things to the title at once: mark it fuzzy because its source gained
  // the word pages, and carry the flags over. The Save button's source is the same as before, so
  // that message must come out with its flag and without fuzzy.
  ASSERT_EQ(Update().Status, 0);
  const std::string updated = FileText(Resources / "0407/strings.po");
  // The order is part of the expectation: fuzzy first, then the format flag, then the flags of the
  // checks in the order in which they were written, and the previous source between the flag line
  // and the context.
  EXPECT_NE(updated.find("#, fuzzy, qt-format, max-length:40, ignore-width\n#| msgid \"Page %1 of %2\"\n"
                         "msgctxt \"Dialog - Title\"\n"),
            std::string::npos)
      << updated;
  EXPECT_NE(updated.find("#: Dialog+-+Save+button\n#, ignore-unchanged\nmsgctxt \"Dialog - Save button\"\n"),
            std::string::npos)
      << updated;
  // A flag that was added again on each run, or one that moved to another line, would make the
  // text differ here. The revision date in the header has to stay as well, since the whole file is
  // compared.
  ASSERT_EQ(Update().Status, 0);
  EXPECT_EQ(FileText(Resources / "0407/strings.po"), updated) << "a second update changes nothing";
}

TEST_F(LctoolExchangeTest, AChangedSourceMakesItsMessageFuzzyAndOnlyCurrentTranslationsArePacked) {
  ASSERT_EQ(Update().Status, 0);
  // Against the first reference, string 1 has a longer source, 2, 3 and 5 are as they were, 4 is
  // gone and 6 is new. The master still holds the sources of the first update, so it is out of
  // step in three ways at once.
  FileWrite(Resources / "0409/strings.tsv",
            "# Dialog\n1\tDialog - Title\tPage %1 of %2 pages\n2\tDialog - Save button\t&Save\\tCtrl+S\n"
            "3\tDialog - Blank\t\n5\tDialog - Padded\t  padded  \n6\tDialog - New\tNew\n");
  // Before the update the changed string is stale: reported and counted, never packed.
  const TRun check = LctoolRunCapture({"check", Folder()});
  // The master stores the English that each translation was made from as its msgid. Comparing that
  // with the current reference is enough to find the stale string, before any update has marked
  // it.
  EXPECT_NE(check.Err.find("strings.po:20: warning: 1 \"Dialog - Title\": stale: translated from \"Page %1 of %2\""),
            std::string::npos)
      << check.Err;
  EXPECT_NE(check.Err.find("strings.po:32: text point \"Dialog - Lines\" is not in the reference"), std::string::npos)
      << check.Err;
  const TRun update = Update();
  ASSERT_EQ(update.Status, 0) << update.Err;
  // String by string: 2 and 5 are unchanged and translated, 1 is fuzzy, 6 is untranslated and 4 is
  // obsolete. String 3 is empty in the reference and is in none of these counts.
  EXPECT_EQ(update.Out, Folder() + "/strings.po: 2 translated, 1 fuzzy, 1 untranslated, 1 obsolete\n");
  const std::string po = FileText(Resources / "0407/strings.po");
  // The old translation is kept under the new source, with the old source above it, so a
  // translator sees what changed. Nothing is thrown away: the text of the dropped string 4 stays
  // as an obsolete entry, and the new string gets an empty msgstr.
  EXPECT_NE(po.find("#, fuzzy, qt-format\n#| msgid \"Page %1 of %2\"\nmsgctxt \"Dialog - Title\"\n"
                    "msgid \"Page %1 of %2 pages\"\nmsgstr \"Seite %1 von %2\"\n"),
            std::string::npos)
      << po;
  EXPECT_NE(po.find("#~ msgctxt \"Dialog - Lines\"\n"), std::string::npos) << po;
  EXPECT_NE(po.find("msgctxt \"Dialog - New\"\nmsgid \"New\"\nmsgstr \"\"\n"), std::string::npos) << po;
  const TRun checked = LctoolRunCapture({"check", Folder()});
  EXPECT_EQ(checked.Status, 0) << checked.Err;
  // The sum is 2 + 1 + 0 + 1 + 1 = 5, the strings of the new reference. The obsolete entry is not
  // counted, and nothing is stale any more, since the update turned the stale message into a fuzzy
  // one.
  EXPECT_EQ(checked.Out,
            "5 strings: 2 translated, 1 fuzzy, 0 stale, 1 untranslated, 1 empty in every language; 0 errors, 1 "
            "warning\n");
  ASSERT_EQ(Pack(Work / "plain").Status, 0);
  ASSERT_EQ(Pack(Work / "fuzzy", {"--use-fuzzy"}).Status, 0);
  const std::string plain = FileText(Work / "plain/LocaleAxisSingle.bin");
  const std::string fuzzy = FileText(Work / "fuzzy/LocaleAxisSingle.bin");
  // The word Seite as UTF-16LE, two bytes a letter. The length 10 has to be given, because a
  // constructor that takes a plain C string would stop at the first zero byte and search for a
  // single S. The word occurs in the title's translation and in no other German string, so finding
  // it means that the fuzzy title was packed.
  const std::string title = std::string("S\0e\0i\0t\0e\0", 10);
  EXPECT_EQ(plain.find(title), std::string::npos);
  EXPECT_NE(fuzzy.find(title), std::string::npos);
}

const std::string PoHead =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de_DE\\n\"\n"
    "\"Last-Translator: Eva <eva@example.org>\\n\"\n\n";

// One import and what it has to leave behind. The summary is compared in both outcomes; only the
// stream differs. The last two members have defaults, so most rows end at masterPart, and a row
// that needs masterExtra but no options writes an empty pair of braces for the options.
struct TImportCase {
  const char* reason;
  const char* format;
  std::string text;
  int status;
  std::string summary;     // the last line, on standard output when the import succeeded
  std::string errPart;     // a part of standard error; empty for none
  std::string masterPart;  // a part of the strings.po afterwards; empty when nothing was written
  std::vector<std::string> options = {};
  std::string masterExtra = "";  // entries added to the master after the update, before the import
};

// Joins the folders of LctoolExchangeTest with a table row as parameter. SetUp and TearDown run
// for each row, so no row sees the master that another one changed.
class LctoolImportTest : public LctoolExchangeTest, public testing::WithParamInterface<TImportCase> {};

TEST_P(LctoolImportTest, MergesIntoTheMasterAndWritesNothingOnAnError) {
  const TImportCase& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  // The entries are added after the update, so no update has sorted or rewritten them when the
  // import reads the master. The copy for the comparison is taken after this step and holds them
  // too.
  if (!row.masterExtra.empty())
    FileWrite(Resources / "0407/strings.po", FileText(Resources / "0407/strings.po") + row.masterExtra);
  const std::string before = FileText(Resources / "0407/strings.po");
  const TRun run = Import(row.format, row.text, row.options);
  const std::string file = (Work / (std::string("import.") + row.format)).string();
  EXPECT_EQ(run.Status, row.status) << run.Err;
  // The wording around the counts is the same for a success and for a refusal: the file, the word
  // into, the master, a colon and the row's summary. On success it has to be the whole of standard
  // output; on an error it is searched for in standard error, where the messages about single
  // units stand as well.
  const std::string summary = file + " into " + Folder() + "/strings.po: " + row.summary + "\n";
  if (row.status == 0) {
    EXPECT_EQ(run.Out, summary);
  } else {
    EXPECT_NE(run.Err.find(summary), std::string::npos) << run.Err;
  }
  if (!row.errPart.empty()) {
    EXPECT_NE(run.Err.find(row.errPart), std::string::npos) << run.Err;
  }
  const std::string after = FileText(Resources / "0407/strings.po");
  // An empty masterPart asks for more than an absent change: the file has to be the same byte for
  // byte, the revision date included. That also holds for rows that succeed with nothing to merge,
  // such as a translation for a string that is empty in every language.
  if (row.masterPart.empty()) {
    EXPECT_EQ(after, before);
  } else {
    EXPECT_NE(after.find(row.masterPart), std::string::npos) << after;
  }
}

// A header that gives no names, as xliff2po writes one.
const std::string PoHeadBare =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de_DE\\n\"\n"
    "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n\n";

const std::string XliffHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\" "
    "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"strings.po\" source-language=\"en-US\" "
    "target-language=\"de-DE\" datatype=\"plaintext\"><body>\n";
const std::string XliffTail = "</body></file></xliff>\n";
// The unit that po2xliff makes of a PO header.
const std::string PoHeaderUnit =
    "<trans-unit id=\"1\" restype=\"x-gettext-domain-header\" approved=\"no\"><source>Language: de_DE\n</source>"
    "<target>Language: de_DE\n</target></trans-unit>\n";
// Builds the unit of string 1. The target goes in as raw XML, so a row can pass markup or
// character references and has to escape a plain ampersand itself. The extra text goes into the
// start tag and needs its own leading space, as in approved="no" after a blank.
std::string XliffTitle(const std::string& state, const std::string& target, const std::string& extra = "") {
  return "<trans-unit id=\"1\" resname=\"Dialog - Title\"" + extra + "><source>Page %1 of %2</source><target state=\"" +
         state + "\">" + target + "</target></trans-unit>\n";
}

// A unit of the fixture's reference string `id` (1, 2, 4 or 5) with its source, and a target in `state`.
std::string XliffString(int id, const std::string& state, const std::string& target) {
  // The sources are the fixture's texts as XML: the tab of the Save button is a character
  // reference, the quotes stay, and the markup of string 4 is escaped once more, so its &amp; is
  // written with a second amp;. They must agree with Reference, or an import would see a changed
  // source and mark the unit fuzzy.
  const std::map<int, std::pair<std::string, std::string>> strings = {
      {1, {"Dialog - Title", "Page %1 of %2"}},
      {2, {"Dialog - Save button", "&amp;Save&#9;Ctrl+S"}},
      {4, {"Dialog - Lines", "One\nTwo \"quoted\" &lt;b&gt;&amp;amp;&lt;/b&gt;"}},
      {5, {"Dialog - Padded", "  padded  "}}};
  // An identifier outside the map throws here, which ends the test at once. String 3 is left out
  // because its source is empty.
  const auto& [resname, source] = strings.at(id);
  return "<trans-unit id=\"" + std::to_string(id) + "\" resname=\"" + resname + "\"><source>" + source +
         "</source><target state=\"" + state + "\">" + target + "</target></trans-unit>\n";
}

// A unit with no resname and no identifier, that only its po-reference `contexts` may name.
std::string XliffLocated(const std::string& contexts, const std::string& group = "po-reference") {
  // The identifier u1 is no number and there is no resname or note, so the context group is the
  // one thing left that can name the string. Its name is a parameter, so a row can show that a
  // group of another name is not read.
  return "<trans-unit id=\"u1\"><source>Page %1 of %2</source><target>S. %1/%2</target><context-group name=\"" + group +
         "\" purpose=\"location\">" + contexts + "</context-group></trans-unit>\n";
}

// Changes the first occurrence only. The searched text has to be there: with npos as position,
// replace throws, so a row whose pattern no longer fits the fixture fails loudly and does not run
// unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// `inner` inside `depth` elements opened by `open` and closed by `close`.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  // With the depth 2, an inner x and the element g this gives <g><g>x</g></g>. A line break inside
  // the opening text puts each level on its own line, which lets a row check the line at which the
  // nesting was refused.
  std::string text;
  for (int level = 0; level < depth; ++level) text += open;
  text += inner;
  for (int level = 0; level < depth; ++level) text += close;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolImportTest,
    testing::Values(
        TImportCase{
            "PO: a translation replaces, with its translator comment and header field", "po",
            PoHead + "# checked by Eva\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n", 0,
            "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "",
            "# checked by Eva\n#. Dialog\n#. ID 1\n#: Dialog+-+Title\n#, qt-format\nmsgctxt \"Dialog - Title\"\n"
            "msgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n"},
        TImportCase{"PO: an empty message keeps the folder's translation", "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"\"\n", 0,
                    "0 written, 1 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"Seite %1 von %2\"\n"},
        TImportCase{"PO: a fuzzy message stays fuzzy", "po",
                    PoHead + "#, fuzzy\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n", 0,
                    "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy, qt-format\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n"},
        TImportCase{"PO: made from another source: kept as fuzzy with that source as #|", "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1\"\nmsgstr \"S. %1\"\n", 0,
                    "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy, qt-format\n#| msgid \"Page %1\"\nmsgctxt \"Dialog - Title\"\n"},
        TImportCase{"PO: by identifier where the file has no context (xliff2po)", "po",
                    PoHead + "#. ID 1\n#: 1\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n", 0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{"PO: by the text point of a reference where the file has no context (po2xliff, xliff2po)", "po",
                    PoHead + "#: Dialog+-+Title\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n", 0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{
            "PO: another language is refused, naming both", "po",
            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: zh_TW\\n\"\n\n"
            "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"第 %1 頁\"\n",
            1, "nothing written, 1 of 1 messages refused", ": the file's language \"zh_TW\" is not the language of ",
            ""},
        TImportCase{"PO: a context that the reference lacks is a warning, its translation kept as obsolete", "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S\"\n\n"
                             "msgctxt \"Dialog - Titel\"\nmsgid \"x\"\nmsgstr \"y\"\n",
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 1 obsolete, 0 refused",
                    "import.po:11: warning: text point \"Dialog - Titel\" is not in ",
                    "#: Dialog+-+Titel\n#~ msgctxt \"Dialog - Titel\"\n#~ msgid \"x\"\n#~ msgstr \"y\"\n"},
        TImportCase{"PO: with --strict, a context that the reference lacks refuses the whole file",
                    "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S\"\n\n"
                             "msgctxt \"Dialog - Titel\"\nmsgid \"x\"\nmsgstr \"y\"\n",
                    1,
                    "nothing written, 1 of 2 messages refused",
                    "import.po:11: text point \"Dialog - Titel\" is not in ",
                    "",
                    {"--strict"}},
        TImportCase{"PO: an untranslated message that the reference lacks leaves nothing behind", "po",
                    PoHead + "msgctxt \"Dialog - Titel\"\nmsgid \"x\"\nmsgstr \"\"\n", 0,
                    "0 written, 0 kept, 0 fuzzy, 0 untranslated, 1 obsolete, 0 refused",
                    "import.po:7: warning: text point \"Dialog - Titel\" is not in ", "msgstr \"Seite %1 von %2\"\n"},
        TImportCase{"XLIFF: a vanished string given twice is refused the second time", "xliff",
                    XliffHead +
                        "<trans-unit id=\"9\" resname=\"Dialog - Titel\"><source>x</source><target>y</target>"
                        "</trans-unit>\n<trans-unit id=\"9\" resname=\"Dialog - Titel\"><source>x</source>"
                        "<target>z</target></trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 2 messages refused",
                    "import.xliff:5: text point \"Dialog - Titel\" is not in ", ""},
        TImportCase{"PO: a message given twice", "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S\"\n\n"
                             "#. ID 1\nmsgid \"Page %1 of %2\"\nmsgstr \"T\"\n",
                    1, "nothing written, 1 of 2 messages refused",
                    "import.po:12: 1 \"Dialog - Title\" again (first on line 7); expected each string once", ""},
        TImportCase{"PO: a syntax error, in gettext's words", "po", PoHead + "msgctxt \"Dialog - Title\"\nmsgid\n", 1,
                    "nothing written", "import.po:9: syntax error", ""},
        TImportCase{"PO: plural forms", "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\n", 1,
                    "nothing written", "import.po:7: a message with plural forms; expected one msgid and one msgstr",
                    ""},
        TImportCase{"XLIFF: a translated unit replaces", "xliff",
                    XliffHead + XliffTitle("translated", "S. %1/%2") + XliffTail, 0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{"XLIFF: needs-review-translation is fuzzy", "xliff",
                    XliffHead + XliffTitle("needs-review-translation", "S. %1") + XliffTail, 0,
                    "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy, qt-format\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n"},
        TImportCase{"XLIFF: po2xliff's fuzzy (approved=no) and its renumbered id with the note", "xliff",
                    XliffHead +
                        "<trans-unit id=\"7\" approved=\"no\"><source>Page %1 of %2</source><target "
                        "state=\"needs-translation\">S. %1</target><note from=\"developer\">Dialog\nID 1</note>"
                        "</trans-unit>\n" +
                        XliffTail,
                    0, "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy, qt-format\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n"},
        TImportCase{"XLIFF: po2xliff's location is the text point where the note is gone", "xliff",
                    XliffHead + PoHeaderUnit +
                        "<trans-unit id=\"3\"><source>Page %1 of %2</source><target>S. %1/%2</target>"
                        "<context-group name=\"po-reference\" purpose=\"location\"><context "
                        "context-type=\"sourcefile\">Dialog - Title</context></context-group></trans-unit>\n" +
                        XliffTail,
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{"XLIFF: po2xliff's running number is no identifier, though a string has it", "xliff",
                    XliffHead + PoHeaderUnit +
                        "<trans-unit id=\"1\"><source>Page %1 of %2</source><target>S</target></trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 1 messages refused",
                    "import.xliff:7: trans-unit id \"1\" without a resname, a note \"ID n\" or a location (the ids of "
                    "a converted PO file are running numbers)",
                    ""},
        TImportCase{
            "XLIFF: another target-language", "xliff",
            "<xliff version=\"1.2\"><file target-language=\"fr-FR\"><body>" + XliffTitle("translated", "P") + XliffTail,
            1, "nothing written, 1 of 1 messages refused", "the file's language \"fr-FR\" is not the language of ", ""},
        TImportCase{"XLIFF: an identifier that differs from the reference's", "xliff",
                    XliffHead +
                        "<trans-unit id=\"7\" resname=\"Dialog - Title\"><source>Page %1 of %2</source>"
                        "<target>S</target></trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: identifier 7 differs from the reference's for 1 \"Dialog - Title\"", ""},
        TImportCase{"XLIFF: approved=\"no\" is fuzzy, whatever the state says", "xliff",
                    XliffHead + XliffTitle("translated", "S. %1", " approved=\"no\"") + XliffTail, 0,
                    "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy, qt-format\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n"},
        TImportCase{"XLIFF: a target in state new is a draft, kept as fuzzy", "xliff",
                    XliffHead + XliffTitle("new", "S. %1") + XliffTail, 0,
                    "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy, qt-format\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n"},
        TImportCase{"XLIFF: a target in needs-translation too; an empty one keeps the master's, and it all adds up",
                    "xliff",
                    XliffHead + XliffTitle("needs-translation", "S. %1") +
                        "<trans-unit id=\"2\" resname=\"Dialog - Save button\"><source>&amp;Save&#9;Ctrl+S</source>"
                        "<target state=\"needs-translation\"/></trans-unit>\n" +
                        XliffTail,
                    0, "0 written, 1 kept, 1 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1\"\n"},
        TImportCase{"XLIFF: a segmented unit is joined back into one text", "xliff",
                    XliffHead +
                        "<trans-unit id=\"4\" resname=\"Dialog - Lines\"><source>One\nTwo \"quoted\" "
                        "&lt;b&gt;&amp;amp;&lt;/b&gt;</source><seg-source><mrk mtype=\"seg\" mid=\"1\">One\n</mrk>"
                        "<mrk mtype=\"seg\" mid=\"2\">Two \"quoted\" &lt;b&gt;&amp;amp;&lt;/b&gt;</mrk></seg-source>"
                        "<target state=\"translated\"><mrk mtype=\"seg\" mid=\"1\">Un\n</mrk><mrk mtype=\"seg\" "
                        "mid=\"2\">Deux</mrk></target></trans-unit>\n" +
                        XliffTail,
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "",
                    "msgstr \"\"\n\"Un\\n\"\n\"Deux\"\n"},
        TImportCase{"XLIFF: <g> is unwrapped, <ph> and <x/> become the placeholders they stand for", "xliff",
                    XliffHead +
                        "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page <ph id=\"1\">%1</ph> of "
                        "<ph id=\"2\">%2</ph></source><target state=\"translated\"><g id=\"9\">Seite</g> "
                        "<x id=\"1\"/> von <ph id=\"2\">%2</ph></target></trans-unit>\n" +
                        XliffTail,
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"Seite %1 von %2\"\n"},
        TImportCase{"XLIFF: <bpt>/<ept> and <ph> for the accelerator and the shortcut", "xliff",
                    XliffHead +
                        "<trans-unit id=\"2\" resname=\"Dialog - Save button\"><source>&amp;Save&#9;Ctrl+S</source>"
                        "<target state=\"translated\"><bpt id=\"1\">&amp;</bpt>Sichern<ept id=\"1\">&#9;Ctrl+S</ept>"
                        "</target></trans-unit>\n" +
                        XliffTail,
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"&Sichern\\tCtrl+S\"\n"},
        TImportCase{"XLIFF: an inline code that the source lacks refuses its unit, named, not the file", "xliff",
                    XliffHead + XliffTitle("translated", "Seite <ph id=\"1\">%3</ph>") +
                        "<trans-unit id=\"2\" resname=\"Dialog - Save button\"><source>&amp;Save&#9;Ctrl+S</source>"
                        "<target>&amp;Sichern&#9;Ctrl+S</target></trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 2 messages refused",
                    "import.xliff:4: an inline code \"%3\" in the <target> of trans-unit \"1\" (Dialog - Title) that "
                    "is no placeholder, accelerator or shortcut of the source",
                    ""},
        TImportCase{"XLIFF: other markup refuses its unit, named", "xliff",
                    XliffHead + XliffTitle("translated", "Seite <sub>%1</sub>") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: markup <sub> in the <target> of trans-unit \"1\" (Dialog - Title)", ""},
        TImportCase{"XLIFF: a DOCTYPE with an external entity is refused whole, never expanded", "xliff",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n" +
                        XliffHead.substr(XliffHead.find('\n') + 1) + XliffTitle("translated", "&xxe;") + XliffTail,
                    1, "nothing written", "import.xliff:2: a DOCTYPE or a declaration (entities are not read)", ""},
        TImportCase{"XLIFF: billion laughs", "xliff",
                    "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n" + XliffHead +
                        XliffTitle("translated", "&b;") + XliffTail,
                    1, "nothing written", "import.xliff:1: a DOCTYPE or a declaration", ""},
        TImportCase{"XLIFF: an undeclared entity is refused, not stored as text", "xliff",
                    XliffHead + XliffTitle("translated", "Seite&nbsp;%1 von %2") + XliffTail, 1, "nothing written",
                    "import.xliff:4: a reference to the undeclared entity &nbsp;", ""},
        TImportCase{"XLIFF: a control character", "xliff",
                    XliffHead + XliffTitle("translated", "Seite&#x1; %1 von %2") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: the character U+0001 in the <target> of trans-unit \"1\" (Dialog - Title), which "
                    "a PO master cannot carry",
                    ""},
        TImportCase{"XLIFF: a noncharacter", "xliff",
                    XliffHead + XliffTitle("translated", "Seite&#xFFFE; %1 von %2") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused", "import.xliff:4: the character U+FFFE in the <target>",
                    ""},
        TImportCase{"XLIFF: a carriage return, with the unit's line", "xliff",
                    XliffHead + XliffTitle("translated", "Seite&#13;\n%1 von %2") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: the character U+000D (a carriage return) in the <target>", ""},
        TImportCase{"XLIFF: a state that XLIFF 1.2 lacks", "xliff", XliffHead + XliffTitle("done", "S") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: target state \"done\" of trans-unit \"1\" (Dialog - Title); expected a state of "
                    "XLIFF 1.2",
                    ""},
        TImportCase{"XLIFF: not well-formed", "xliff", XliffHead + "<trans-unit id=\"1\">\n<source>a</target>\n", 1,
                    "nothing written", "import.xliff:5: not well-formed XML: Start-end tags mismatch", ""},
        TImportCase{"XLIFF: a unit with two targets is refused by name, at the second", "xliff",
                    XliffHead +
                        "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page %1 of %2</source>\n"
                        "<target>S. %1/%2</target>\n<target>Seite %1 von %2</target></trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 1 messages refused",
                    "import.xliff:6: a second <target> in trans-unit \"1\" (Dialog - Title); expected one <target> a "
                    "trans-unit",
                    ""},
        TImportCase{"XLIFF: a fault of the target is named at the target's line, not the unit's", "xliff",
                    XliffHead +
                        "<trans-unit id=\"1\" resname=\"Dialog - Title\">\n<source>Page %1 of %2</source>\n"
                        "<target state=\"translated\">Seite&#x1; %1 von %2</target>\n</trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 1 messages refused",
                    "import.xliff:6: the character U+0001 in the <target>", ""},
        TImportCase{"XLIFF: an unknown state, at the target's line too", "xliff",
                    XliffHead +
                        "<trans-unit id=\"1\" resname=\"Dialog - Title\">\n<source>Page %1 of %2</source>\n"
                        "<target state=\"done\">S</target>\n</trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 1 messages refused", "import.xliff:6: target state \"done\"", ""},
        TImportCase{"XLIFF: <g> nested 256 deep is read", "xliff",
                    XliffHead + XliffTitle("translated", Nested("<g id=\"a\">", "S. %1", "</g>", 256)) + XliffTail, 0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1\"\n"},
        TImportCase{"XLIFF: <g> nested 257 deep is refused at its line", "xliff",
                    XliffHead + XliffTitle("translated", Nested("<g id=\"a\">\n", "", "</g>", 257)) + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:260: <g> nested more than 256 deep in the <target> of trans-unit \"1\" (Dialog - "
                    "Title); expected groups and inline markup nested at most 256 deep",
                    ""},
        TImportCase{"XLIFF: 40,000 nested <g>, once a stack overflow, are refused", "xliff",
                    XliffHead + XliffTitle("translated", Nested("<g>", "", "</g>", 40000)) + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused", "import.xliff:4: <g> nested more than 256 deep", ""},
        TImportCase{"XLIFF: groups nested too deep are refused at their line", "xliff",
                    XliffHead + Nested("<group>\n", XliffTitle("translated", "S"), "</group>", 300) + XliffTail, 1,
                    "nothing written", "import.xliff:260: <group> nested more than 256 deep", ""},
        TImportCase{"XLIFF: 40,000 nested <g> in the source are refused too", "xliff",
                    XliffHead + "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>" +
                        Nested("<g>", "", "</g>", 40000) + "</source><target>S</target></trans-unit>\n" + XliffTail,
                    1, "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: <g> nested more than 256 deep in the <source>", ""},
        TImportCase{"XLIFF: a code of the source in <g> nested 256 deep is what the target's <x/> stands for", "xliff",
                    XliffHead + "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page " +
                        Nested("<g id=\"a\">", "<ph id=\"1\">%1</ph>", "</g>", 256) +
                        " of %2</source><target>Seite <x id=\"1\"/> von %2</target></trans-unit>\n" + XliffTail,
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"Seite %1 von %2\"\n"},
        TImportCase{"XLIFF: version 1.1, as translate-toolkit writes it", "xliff",
                    Replaced(XliffHead, "version=\"1.2\"", "version=\"1.1\"") + XliffTitle("translated", "S. %1/%2") +
                        XliffTail,
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{"XLIFF: a root element of another name", "xliff",
                    Replaced(XliffHead, "<xliff ", "<xlf ") + XliffTitle("translated", "S") +
                        Replaced(XliffTail, "</xliff>", "</xlf>"),
                    1, "nothing written", "import.xliff:2: root element <xlf> of version \"1.2\"", ""},
        TImportCase{
            "XLIFF: the source's <bpt>, <ept> and <it> hold the codes that the target's <bx/>, <ex/> and <x/> "
            "stand for: the accelerator, the tab and the shortcut",
            "xliff",
            XliffHead +
                "<trans-unit id=\"2\" resname=\"Dialog - Save button\"><source><bpt id=\"1\">&amp;</bpt>"
                "Save<ept id=\"2\">&#9;</ept><it id=\"3\" pos=\"open\">Ctrl+S</it></source><target>"
                "<bx id=\"1\"/>Sichern<ex id=\"2\"/><x id=\"3\"/></target></trans-unit>\n" +
                XliffTail,
            0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"&Sichern\\tCtrl+S\"\n"},
        TImportCase{
            "XLIFF: the source's <x/>, <bx/> and <ex/> give their codes as equiv-text", "xliff",
            XliffHead +
                "<trans-unit id=\"2\" resname=\"Dialog - Save button\"><source><x id=\"1\" "
                "equiv-text=\"&amp;\"/>Save<bx id=\"2\" equiv-text=\"&#9;\"/><ex id=\"3\" "
                "equiv-text=\"Ctrl+S\"/></source><target><x id=\"1\"/>Sichern<x id=\"2\"/><x id=\"3\"/>"
                "</target></trans-unit>\n" +
                XliffTail,
            0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"&Sichern\\tCtrl+S\"\n"},
        TImportCase{
            "XLIFF: an <x/> of the source without equiv-text stands for nothing", "xliff",
            XliffHead +
                "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page <x id=\"1\"/> of %2</source>"
                "<target>Seite <x id=\"1\"/> von %2</target></trans-unit>\n" +
                XliffTail,
            1, "nothing written, 1 of 1 messages refused",
            "import.xliff:4: <x id=\"1\"/> stands for no code of the source in the <source> of trans-unit \"1\"", ""},
        TImportCase{
            "XLIFF: the target's equiv-text goes before the code of the source's element of its id", "xliff",
            XliffHead +
                "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page <ph id=\"1\">%1</ph> of "
                "<ph id=\"2\">%2</ph></source><target>Seite <x id=\"1\" equiv-text=\"%2\"/> von "
                "<x id=\"2\" equiv-text=\"%1\"/></target></trans-unit>\n" +
                XliffTail,
            0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"Seite %2 von %1\"\n"},
        TImportCase{
            "XLIFF: inline codes for the source's \"&&\" and \"%%\"", "xliff",
            XliffHead +
                "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page %1 of %2 &amp;&amp; 5%%</source>"
                "<target>Seite %1 von %2 <ph id=\"1\">&amp;&amp;</ph> 5<ph id=\"2\">%%</ph></target>"
                "</trans-unit>\n" +
                XliffTail,
            0, "0 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"Seite %1 von %2 && 5%%\"\n"},
        TImportCase{
            "XLIFF: an empty inline code, though the source ends in a tab with no shortcut after it", "xliff",
            XliffHead +
                "<trans-unit id=\"2\" resname=\"Dialog - Save button\"><source>&amp;Save&#9;</source>"
                "<target>&amp;Sichern&#9;<ph id=\"1\"/></target></trans-unit>\n" +
                XliffTail,
            1, "nothing written, 1 of 1 messages refused",
            "import.xliff:4: an inline code \"\" in the <target> of trans-unit \"2\" (Dialog - Save button) "
            "that is no placeholder",
            ""},
        TImportCase{"XLIFF: a lone surrogate in a target", "xliff",
                    XliffHead + XliffTitle("translated", "Seite&#xD800; %1 von %2") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: invalid UTF-8 or a lone surrogate in the <target> of trans-unit \"1\"", ""},
        TImportCase{"XLIFF: a lone surrogate in resname", "xliff",
                    XliffHead + Replaced(XliffTitle("translated", "S"), "Dialog - Title", "Dialog&#xD800;") + XliffTail,
                    1, "nothing written, 1 of 1 messages refused", "import.xliff:4: invalid UTF-8 in resname", ""},
        TImportCase{
            "XLIFF: the notes of a translator and of po2xliff's translator comment", "xliff",
            XliffHead +
                Replaced(XliffTitle("translated", "S. %1/%2"), "</trans-unit>",
                         "<note from=\"translator\">checked</note><note from=\"po-translator\">by Eva</note>"
                         "</trans-unit>") +
                XliffTail,
            0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "# checked\n# by Eva\n#. Dialog\n"},
        TImportCase{
            "XLIFF: only a note's line that starts with \"ID \" gives the identifier, and the first one", "xliff",
            XliffHead +
                "<trans-unit id=\"u7\"><source>Page %1 of %2</source><target>S. %1/%2</target>"
                "<note from=\"developer\">No 7\nID 1\nID of the old title: 9</note></trans-unit>\n" +
                XliffTail,
            0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{
            "XLIFF: a location in a context group that is no po-reference names nothing", "xliff",
            XliffHead + XliffLocated("<context context-type=\"sourcefile\">Dialog - Title</context>", "x-other") +
                XliffTail,
            1, "nothing written, 1 of 1 messages refused",
            "import.xliff:4: trans-unit id \"u1\" without a resname, a note \"ID n\" or a location", ""},
        TImportCase{
            "XLIFF: a location with a line number is a source file's, no text point", "xliff",
            XliffHead +
                XliffLocated("<context context-type=\"sourcefile\">Dialog - Title</context>"
                             "<context context-type=\"linenumber\">12</context>") +
                XliffTail,
            1, "nothing written, 1 of 1 messages refused",
            "import.xliff:4: trans-unit id \"u1\" without a resname, a note \"ID n\" or a location", ""},
        TImportCase{"XLIFF: an empty location", "xliff",
                    XliffHead + XliffLocated("<context context-type=\"sourcefile\"></context>") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: trans-unit id \"u1\" without a resname, a note \"ID n\" or a location", ""},
        TImportCase{"XLIFF: a location that is a number, as xliff2po's \"#: 1\", is no text point", "xliff",
                    XliffHead + XliffLocated("<context context-type=\"sourcefile\">1</context>") + XliffTail, 1,
                    "nothing written, 1 of 1 messages refused",
                    "import.xliff:4: trans-unit id \"u1\" without a resname, a note \"ID n\" or a location", ""},
        TImportCase{
            "XLIFF: a lone surrogate in a location", "xliff",
            XliffHead + XliffLocated("<context context-type=\"sourcefile\">Dialog&#xD800;</context>") + XliffTail, 1,
            "nothing written, 1 of 1 messages refused", "import.xliff:4: invalid UTF-8 in a location", ""},
        TImportCase{
            "XLIFF: resname goes before a location", "xliff",
            XliffHead +
                Replaced(XliffLocated("<context context-type=\"sourcefile\">Dialog - Save button</context>"),
                         "id=\"u1\"", "id=\"u1\" resname=\"Dialog - Title\"") +
                XliffTail,
            0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "",
            "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n"},
        TImportCase{"XLIFF: the language of po2xliff's header unit, where <file> has no target-language", "xliff",
                    Replaced(XliffHead, " target-language=\"de-DE\"", "") +
                        Replaced(PoHeaderUnit, "de_DE\n</target>", "zh_TW\n</target>") +
                        "<trans-unit id=\"2\"><source>Page %1 of %2</source><target>S</target><note "
                        "from=\"developer\">ID 1</note></trans-unit>\n" +
                        XliffTail,
                    1, "nothing written, 1 of 1 messages refused",
                    "the file's language \"zh_TW\" is not the language of ", ""},
        TImportCase{
            "XLIFF: a unit without <source>", "xliff",
            XliffHead + "<trans-unit id=\"1\" resname=\"Dialog - Title\"><target>S</target></trans-unit>\n" + XliffTail,
            1, "nothing written, 1 of 1 messages refused",
            "import.xliff:4: a trans-unit without <source>; expected <source> and <target>", ""},
        TImportCase{"XLIFF: states signed-off and final are finished, one of x- a draft", "xliff",
                    XliffHead + XliffString(1, "signed-off", "S. %1/%2") +
                        XliffString(2, "final", "&amp;Sichern&#9;Ctrl+S") + XliffString(5, "x-checked", "  neu  ") +
                        XliffTail,
                    0, "2 written, 0 kept, 1 fuzzy, 0 untranslated, 0 refused", "",
                    "#, fuzzy\nmsgctxt \"Dialog - Padded\"\nmsgid \"  padded  \"\nmsgstr \"  neu  \"\n"},
        TImportCase{"XLIFF: the states of adaptation and localisation, and their reviews, are drafts", "xliff",
                    XliffHead + XliffString(1, "needs-adaptation", "S. %1/%2") +
                        XliffString(2, "needs-l10n", "&amp;Sichern&#9;Ctrl+S") +
                        XliffString(4, "needs-review-adaptation", "Un") +
                        XliffString(5, "needs-review-l10n", "  neu  ") + XliffTail,
                    0, "0 written, 0 kept, 4 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"  neu  \"\n"},
        TImportCase{
            "XLIFF: a string empty in every language has nothing to translate", "xliff",
            XliffHead +
                "<trans-unit id=\"3\" resname=\"Dialog - Blank\"><source></source><target>x</target>"
                "</trans-unit>\n" +
                XliffTail,
            0, "0 written, 0 kept, 0 fuzzy, 1 untranslated, 0 refused", "", ""},
        TImportCase{
            "XLIFF: nor does the master's obsolete entry of a string now empty take a translation",
            "xliff",
            XliffHead +
                "<trans-unit id=\"3\" resname=\"Dialog - Blank\"><source></source><target>x</target>"
                "</trans-unit>\n" +
                XliffTail,
            0,
            "0 written, 0 kept, 0 fuzzy, 1 untranslated, 0 refused",
            "",
            "",
            {},
            "\n#~ msgctxt \"Dialog - Blank\"\n#~ msgid \"Blank\"\n#~ msgstr \"Leer\"\n"},
        TImportCase{"PO: an obsolete entry of the file is no translation", "po",
                    PoHeadBare + "#~ msgctxt \"Dialog - Title\"\n#~ msgid \"Page %1 of %2\"\n#~ msgstr \"Alt\"\n", 0,
                    "0 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", ""},
        TImportCase{"PO: a character that a master cannot carry in msgid, though not in msgstr", "po",
                    PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page\x01 %1 of %2\"\nmsgstr \"S. %1/%2\"\n", 1,
                    "nothing written, 1 of 1 messages refused", "import.po:7: the character U+0001 in msgid", ""},
        TImportCase{"PO: a file that names no language", "po",
                    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n",
                    0, "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{"PO: the placeholders that xliff2po fills a header with leave the master's names", "po",
                    PoHeadBare + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n", 0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "\"Last-Translator: none named\\n\""},
        TImportCase{"PO: xliff2po's context of unit ids where a source repeats: the identifier decides", "po",
                    PoHead + "#. ID 1\nmsgctxt \"7\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n", 0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused", "", "msgstr \"S. %1/%2\"\n"},
        TImportCase{"PO: a vanished string named by its identifier only is kept as obsolete without a context", "po",
                    PoHead + "#. ID 99\n#: 99\nmsgid \"x\"\nmsgstr \"y\"\n", 0,
                    "0 written, 0 kept, 0 fuzzy, 0 untranslated, 1 obsolete, 0 refused",
                    "import.po:9: warning: identifier 99 is not in ",
                    "\n\n#. ID 99\n#~ msgid \"x\"\n#~ msgstr \"y\"\n"},
        TImportCase{"PO: an untranslated message of a vanished string leaves the master's obsolete translation",
                    "po",
                    PoHead + "#. ID 99\n#: 99\nmsgid \"x\"\nmsgstr \"\"\n",
                    0,
                    "0 written, 0 kept, 0 fuzzy, 0 untranslated, 1 obsolete, 0 refused",
                    "it has no translation to keep",
                    "#~ msgstr \"old\"\n",
                    {},
                    "\n#. ID 99\n#~ msgid \"x\"\n#~ msgstr \"old\"\n"},
        TImportCase{
            "XLIFF: a second vanished string of the same English text is not kept: gettext refuses two", "xliff",
            XliffHead +
                "<trans-unit id=\"u1\"><source>x</source><target>y</target><note from=\"developer\">ID 98"
                "</note></trans-unit>\n<trans-unit id=\"u2\"><source>x</source><target>z</target><note "
                "from=\"developer\">ID 99</note></trans-unit>\n" +
                XliffTail,
            0, "0 written, 0 kept, 0 fuzzy, 0 untranslated, 2 obsolete, 0 refused",
            "import.xliff:5: warning: identifier 99 is not in ", "#~ msgstr \"y\"\n"},
        TImportCase{
            "XLIFF: the English text that a replaced obsolete entry had is free for another one",
            "xliff",
            XliffHead +
                "<trans-unit id=\"u1\"><source>x2</source><target>y2</target><note from=\"developer\">ID 98"
                "</note></trans-unit>\n<trans-unit id=\"u2\"><source>x</source><target>z</target><note "
                "from=\"developer\">ID 99</note></trans-unit>\n" +
                XliffTail,
            0,
            "0 written, 0 kept, 0 fuzzy, 0 untranslated, 2 obsolete, 0 refused",
            "import.xliff:5: warning: identifier 99 is not in ",
            "#. ID 99\n#~ msgid \"x\"\n#~ msgstr \"z\"\n",
            {},
            "\n#. ID 98\n#~ msgid \"x\"\n#~ msgstr \"y\"\n"},
        TImportCase{"XLIFF: a master's message without msgctxt, as an editor may leave one, goes obsolete",
                    "xliff",
                    XliffHead + XliffTitle("translated", "S. %1/%2") + XliffTail,
                    0,
                    "1 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused",
                    "",
                    "#~ msgid \"stray\"\n#~ msgstr \"x\"\n",
                    {},
                    "\nmsgid \"stray\"\nmsgstr \"x\"\n"}));

// The English changing while a translation is out: a string dropped from the reference since the
// export is warned about and kept as obsolete, whether the file names it by its text point or only
// by its identifier (xliff2po), and comes back, translated as imported, when the string returns.
struct TDroppedCase {
  const char* reason;
  const char* format;
  std::string text;
  std::string warning;  // a part of standard error
};

// The two rows differ in how the file names the dropped string, by text point or by identifier
// alone. The test body is shared, because the outcome has to be the same for both.
class LctoolDroppedTest : public LctoolExchangeTest, public testing::WithParamInterface<TDroppedCase> {};

TEST_P(LctoolDroppedTest, IsKeptAsObsoleteAndComesBackWithItsString) {
  const TDroppedCase& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  // String 5 is the last line of the table, so cutting at its start drops that one string and
  // leaves the others as they were.
  const std::string withoutPadded = Reference.substr(0, Reference.find("5\tDialog - Padded"));
  FileWrite(Resources / "0409/strings.tsv", withoutPadded);
  // This update turns the old translation of string 5 into an obsolete entry. The import below
  // therefore meets an entry for the same string already in the master and has to replace it.
  ASSERT_EQ(Update().Status, 0);
  const std::string before = FileText(Resources / "0407/strings.po");
  const std::string file = (Work / (std::string("import.") + row.format)).string();

  // With --strict the unknown string is an error, and an error holds back the whole file: the
  // title, which is fine by itself, is not written either. The master is compared with the copy
  // taken before, and the same file then goes in without the option.
  const TRun strict = Import(row.format, row.text, {"--strict"});
  EXPECT_EQ(strict.Status, 1);
  EXPECT_NE(strict.Err.find(file + " into " + Folder() + "/strings.po: nothing written, 1 of 2 messages refused"),
            std::string::npos)
      << strict.Err;
  EXPECT_EQ(FileText(Resources / "0407/strings.po"), before);

  const TRun run = Import(row.format, row.text);
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Of the two messages in the file, the title is written and the dropped string is counted as
  // obsolete. That is a success with a warning, so the exit status is 0.
  EXPECT_EQ(run.Out, file + " into " + Folder() +
                         "/strings.po: 1 written, 0 kept, 0 fuzzy, 0 untranslated, 1 obsolete, 0 refused\n");
  // The position is used again as the start of the next search, so the words about the kept
  // translation have to come after this warning and not after an earlier message. If the warning
  // is missing, the second search starts at npos and fails as well.
  const std::size_t warning = run.Err.find(row.warning);
  EXPECT_NE(warning, std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(": its translation is kept as an obsolete entry (#~)\n", warning), std::string::npos)
      << run.Err;
  const std::string imported = FileText(Resources / "0407/strings.po");
  EXPECT_NE(imported.find("msgstr \"S. %1/%2\"\n"), std::string::npos) << imported;
  EXPECT_NE(imported.find("#~ msgctxt \"Dialog - Padded\"\n#~ msgid \"  padded  \"\n#~ msgstr \"  neu  \"\n"),
            std::string::npos)
      << imported;
  // The entry that the update had kept for the string is replaced, not doubled.
  EXPECT_EQ(imported.find("gepolstert"), std::string::npos) << imported;

  // Putting the first reference back is the return of the string. Nobody imports anything between,
  // so the translation that comes back can only be the one that the obsolete entry kept.
  FileWrite(Resources / "0409/strings.tsv", Reference);
  const TRun back = Update();
  ASSERT_EQ(back.Status, 0) << back.Err;
  // All four strings with text are translated again and none is fuzzy: the returned source equals
  // the one stored with the obsolete entry, so there is nothing for a translator to look at.
  EXPECT_EQ(back.Out, Folder() + "/strings.po: 4 translated, 0 fuzzy, 0 untranslated, 0 obsolete\n");
  EXPECT_NE(FileText(Resources / "0407/strings.po")
                .find("msgctxt \"Dialog - Padded\"\nmsgid \"  padded  \"\nmsgstr \"  neu  \"\n"),
            std::string::npos)
      << FileText(Resources / "0407/strings.po");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolDroppedTest,
    testing::Values(
        TDroppedCase{"XLIFF by the text point", "xliff",
                     XliffHead + XliffTitle("translated", "S. %1/%2") +
                         "<trans-unit id=\"5\" resname=\"Dialog - Padded\" xml:space=\"preserve\">\n<source>  padded  "
                         "</source><target state=\"translated\">  neu  </target></trans-unit>\n" +
                         XliffTail,
                     "import.xliff:5: warning: text point \"Dialog - Padded\" is not in "},
        TDroppedCase{"PO by the identifier only, as xliff2po writes it", "po",
                     PoHead + "#. ID 1\n#: 1\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n\n#. ID 5\n#: 5\n"
                              "msgid \"  padded  \"\nmsgstr \"  neu  \"\n",
                     "import.po:14: warning: identifier 5 is not in "}));

// The header fields that msgfmt --check asks for: placeholders on a new master, the importer's
// names where its file gives them, and the time of the write as the revision date only when a
// message changed.
TEST_F(LctoolExchangeTest, TheMasterCarriesTheHeaderFieldsThatMsgfmtChecksAndDatesOnlyAChange) {
  // Returns the value of one header field, or an empty string when the field is missing. In the
  // file a field is a quoted line such as "Language-Team: none named\n", where \n is a backslash
  // and a letter. The search starts at the quote; name.size() + 3 steps over the quote, the name,
  // the colon and the space, and the same amount is taken off the length.
  const auto field = [](const std::string& po, const std::string& name) {
    const std::size_t start = po.find("\"" + name + ": ");
    return start == std::string::npos
               ? std::string()
               : po.substr(start + name.size() + 3, po.find("\\n\"", start) - start - name.size() - 3);
  };
  // Gives the exit status and standard error in one string, so that comparing it with "0 " asks
  // for both at once: msgfmt accepted the file and had nothing to say, not even a warning. The
  // output goes to /dev/null, and standard error goes through a file, as std::system hands back a
  // status only.
  const auto msgfmtCheck = [this](const fs::path& po) {
    const fs::path err = Work / "msgfmt.err";
    const int status = std::system(("msgfmt -c -o /dev/null '" + po.string() + "' 2>'" + err.string() + "'").c_str());
    return std::to_string(status) + " " + FileText(err);
  };
  ASSERT_EQ(Update().Status, 0);
  const fs::path master = Resources / "0407/strings.po";
  std::string po = FileText(master);
  EXPECT_EQ(field(po, "Last-Translator"), "none named");
  EXPECT_EQ(field(po, "Language-Team"), "none named");
  const std::string date = field(po, "PO-Revision-Date");
  // The pattern takes a date, a time to the minute and an offset of four digits, as in 2001-02-03
  // 04:05+0000. The size of this value is compared again further down.
  EXPECT_TRUE(std::regex_match(date, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9][+-][0-9]{4}")))
      << date;
  EXPECT_EQ(msgfmtCheck(master), "0 ");

  // The real date has a resolution of one minute, so an unwanted rewrite within the same minute
  // would go unseen. An old date that the tool cannot produce by itself shows it.
  po.replace(po.find(date), date.size(), "2001-02-03 04:05+0000");
  FileWrite(master, po);
  ASSERT_EQ(Update().Status, 0);
  EXPECT_EQ(FileText(master), po);  // nothing changed: not even the date
  // The translation is the one that the master has, but the file's header names a translator. So
  // the header field changes and the revision date does not: the date follows the messages, not
  // the file.
  ASSERT_EQ(
      Import("po", PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"Seite %1 von %2\"\n").Status,
      0);
  EXPECT_EQ(field(FileText(master), "PO-Revision-Date"), "2001-02-03 04:05+0000");  // the same translation
  EXPECT_EQ(field(FileText(master), "Last-Translator"), "Eva <eva@example.org>");
  // PoHead ends with an empty line, yet the two quoted lines after it still belong to the header:
  // PO ignores white space between the strings of one msgstr. The file so carries a team and a
  // revision date of its own, and this time the translation differs from the master's.
  ASSERT_EQ(
      Import("po", PoHead +
                       "\"Language-Team: German <de@li.org>\\n\"\n\"PO-Revision-Date: 1999-01-01 00:00+0000\\n\"\n\n"
                       "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1/%2\"\n")
          .Status,
      0);
  po = FileText(master);
  EXPECT_EQ(field(po, "Language-Team"), "German <de@li.org>");
  EXPECT_EQ(field(po, "PO-Revision-Date").size(), date.size());
  // The new date is neither the master's old one nor the one in the imported file. The team is
  // taken from the file, the date is not: it is the time of this write.
  EXPECT_NE(field(po, "PO-Revision-Date"), "2001-02-03 04:05+0000");
  EXPECT_NE(field(po, "PO-Revision-Date"), "1999-01-01 00:00+0000");
  EXPECT_EQ(msgfmtCheck(master), "0 ");

  // The shipped master after an update.
  for (const char* name : {"0409/strings.tsv", "0409/locale.toml", "0404/locale.toml", "0404/strings.po"})
    FileWrite(Resources / name, FileText(ShippedDir / name));
  // The shipped files replace the small reference before this run, since the shipped Chinese
  // master has to be compared with the strings that it was made for. The update must then leave
  // that master byte for byte as it is shipped.
  ASSERT_EQ(LctoolRunCapture({"po", "update", (Resources / "0404").string()}).Status, 0);
  EXPECT_EQ(msgfmtCheck(Resources / "0404/strings.po"), "0 ");
  EXPECT_EQ(FileText(Resources / "0404/strings.po"), FileText(ShippedDir / "0404/strings.po"));
}

// A PO file and an XLIFF file accept and refuse the same characters in a translation.
struct TCharacterCase {
  const char* reason;
  char32_t character;
  bool accepted;
};

// The character stands in the middle of the title's translation, in one PO file and one XLIFF file
// for each row. A table shared by both formats keeps the two readers from drifting apart.
class LctoolCharacterTest : public LctoolExchangeTest, public testing::WithParamInterface<TCharacterCase> {};

TEST_P(LctoolCharacterTest, IsTakenOrRefusedAlikeFromPoAndXliff) {
  const TCharacterCase& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  // Four digits at least, as the messages write a code point: 1 becomes 0001, 0x1FFFE becomes
  // 1FFFE. The largest value in the table has six digits, so 16 characters are ample. The same
  // text is used in the XLIFF reference and in the expected message.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(row.character));
  // Raw UTF-8 in the PO file (a carriage return as gettext's escape), a reference in the XLIFF file.
  std::string raw;
  const char32_t c = row.character;
  // Encodes the character as UTF-8 by hand, with six bits in each byte after the first. U+0085
  // gives C2 85, U+FDD0 gives EF B7 90 and U+20000 gives F0 A0 80 80. The shifts bind tighter than
  // the masks and the ors, so c >> 6 & 0x3F is the shifted value masked. A carriage return goes in
  // as an escape, not as a raw byte.
  if (c < 0x80)
    raw = c == U'\r' ? std::string("\\r") : std::string(1, static_cast<char>(c));
  else if (c < 0x800)
    raw = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
  else if (c < 0x10000)
    raw = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
           static_cast<char>(0x80 | (c & 0x3F))};
  else
    raw = {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
           static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  const TRun po =
      Import("po", PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S." + raw + " %1/%2\"\n");
  // XML lets a file name a code point by number, so the XLIFF side needs no encoding of its own.
  // Whether the master can hold the character is then decided on the decoded text, as with the PO
  // file.
  const TRun xliff =
      Import("xliff", XliffHead + XliffTitle("translated", "S.&#x" + std::string(hex) + "; %1/%2") + XliffTail);
  for (const TRun* run : {&po, &xliff}) {
    EXPECT_EQ(run->Status, row.accepted ? 0 : 1) << (run == &po ? "PO " : "XLIFF ") << run->Err;
    if (!row.accepted) {
      EXPECT_NE(
          run->Err.find((run == &po ? "import.po:7: " : "import.xliff:4: ") + std::string("the character U+") + hex),
          std::string::npos)
          << (run == &po ? "PO " : "XLIFF ") << run->Err;
    }
  }
}

// The rows sit at the edges of the rule. Of the controls only the tab passes; DEL and the C1
// control are refused while the no-break space after that block is taken. U+FFFD passes and its
// neighbours U+FFFE and U+FFFF do not. Beyond the BMP an ordinary character passes and the
// noncharacters at the end of a plane are refused.
INSTANTIATE_TEST_SUITE_P(Rows, LctoolCharacterTest,
                         testing::Values(TCharacterCase{"a tab", U'\t', true}, TCharacterCase{"a control", 0x01, false},
                                         TCharacterCase{"a carriage return, which a master cannot carry", U'\r', false},
                                         TCharacterCase{"DEL", 0x7F, false},
                                         TCharacterCase{"a C1 control (NEL)", 0x85, false},
                                         TCharacterCase{"a no-break space", 0xA0, true},
                                         TCharacterCase{"a noncharacter of the Arabic block", 0xFDD0, false},
                                         TCharacterCase{"U+FFFE", 0xFFFE, false},
                                         TCharacterCase{"U+FFFF", 0xFFFF, false},
                                         TCharacterCase{"the replacement character", 0xFFFD, true},
                                         TCharacterCase{"a private use character", 0xE000, true},
                                         TCharacterCase{"a character beyond the BMP", 0x20000, true},
                                         TCharacterCase{"a noncharacter beyond the BMP", 0x1FFFE, false},
                                         TCharacterCase{"the last noncharacter", 0x10FFFF, false}));

// `text` in `encoding`, converted by the C library's iconv.
std::string Encoded(const std::string& text, const char* encoding) {
  // The descriptor is opened as target first, source second, which is the order of iconv_open. The
  // text has to be UTF-8, and a suffix such as //TRANSLIT in the encoding asks for a near
  // character where the target has none.
  const iconv_t converter = iconv_open(encoding, "UTF-8");
  // Four bytes for each input byte, and 16 more for a byte order mark or the like, leave the
  // encodings of the table room to spare: UTF-16 needs at most two bytes for a byte of UTF-8. The
  // unused end is cut off after the conversion.
  std::string output(text.size() * 4 + 16, '\0');
  // The interface of iconv takes a pointer to non-const characters although it only reads them, so
  // the cast changes nothing in the text.
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  // iconv counts outLeft down as it writes, so the size minus what is left is the number of bytes
  // written. Without this the result would end in zero bytes and look like another file.
  output.resize(output.size() - outLeft);
  return output;
}

// A file whose bytes are not UTF-8, whatever its header says, gets one message naming the likely
// encoding and the command that converts it, not one a message.
struct TEncodingCase {
  const char* reason;
  const char* format;
  // A function and not a string, so that the rows that use the shipped Chinese read that file when
  // their test runs, not while the table is being built at program start.
  std::function<std::string()> text;  // in UTF-8
  const char* encoding;               // for iconv, //TRANSLIT where the text holds more than it
  std::string named;                  // what the message says it looks like, and the iconv name
};

// Each row is a text that is correct as UTF-8 and is turned into another encoding just before the
// import, while the header inside it goes on claiming UTF-8.
class LctoolEncodingTest : public LctoolExchangeTest, public testing::WithParamInterface<TEncodingCase> {};

TEST_P(LctoolEncodingTest, IsNamedOnceWithTheCommandThatConvertsIt) {
  const TEncodingCase& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  const std::string before = FileText(Resources / "0407/strings.po");
  const TRun run = Import(row.format, Encoded(row.text(), row.encoding));
  const std::string file = (Work / (std::string("import.") + row.format)).string();
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find(": the file is not UTF-8, whatever its header says ("), std::string::npos) << run.Err;
  // The expected text is put together from the row's part, which ends in the iconv name, and from
  // the rest of the command: to UTF-8, from the import file, into a file of the same name with
  // .utf8 added. The command does not overwrite its own input.
  EXPECT_NE(run.Err.find("): it looks like " + row.named + " -t UTF-8 " + file + " -o " + file + ".utf8"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 2) << run.Err;  // and the summary
  EXPECT_EQ(FileText(Resources / "0407/strings.po"), before);
}

const auto ShippedChinese = [] { return FileText(ShippedDir / "0404/strings.po"); };

// Big5, GBK and Shift-JIS use overlapping byte ranges, so the rows check that each is told from
// the others on real text and not just found to be foreign. UTF-16 appears with and without a byte
// order mark: without one the answer has to give the byte order as well, as UTF-16LE. The XLIFF
// rows show that the same detection stands before the XML reader.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolEncodingTest,
    testing::Values(TEncodingCase{"the shipped Chinese in Big5 under its UTF-8 header", "po", ShippedChinese,
                                  "BIG5//TRANSLIT", "Big5; convert it with: iconv -f BIG5"},
                    TEncodingCase{"the shipped Chinese in GBK", "po", ShippedChinese, "GBK//TRANSLIT",
                                  "GBK; convert it with: iconv -f GBK"},
                    TEncodingCase{"simplified Chinese in GBK", "po",
                                  [] {
                                    // Two short messages of Simplified characters: the guess has
                                    // to work on a small file too, not only on the hundreds of
                                    // messages of the shipped one.
                                    return PoHead +
                                           "msgctxt \"a\"\nmsgid \"Open file\"\nmsgstr \"打开文件\"\n\nmsgctxt \"b\"\n"
                                           "msgid \"Save as\"\nmsgstr \"另存为\"\n";
                                  },
                                  "GBK", "GBK; convert it with: iconv -f GBK"},
                    TEncodingCase{
                        "Japanese in Shift-JIS", "po",
                        [] {
                          // Kana and kanji together, in two messages. As in the other rows the
                          // header is that of PoHead and claims UTF-8, so the name in the answer
                          // can come from the bytes alone.
                          return PoHead +
                                 "msgctxt \"a\"\nmsgid \"Open file\"\nmsgstr \"ファイルを開く\"\n\nmsgctxt \"b\"\n"
                                 "msgid \"Save as\"\nmsgstr \"名前を付けて保存\"\n";
                        },
                        "SHIFT_JIS", "Shift-JIS; convert it with: iconv -f SHIFT_JIS"},
                    TEncodingCase{"the shipped Chinese in UTF-16 without a byte order mark", "po", ShippedChinese,
                                  "UTF-16LE", "UTF-16LE; convert it with: iconv -f UTF-16LE"},
                    TEncodingCase{"an XLIFF file in Big5", "xliff",
                                  [] { return XliffHead + XliffTitle("translated", "第 %1 頁，共 %2 頁") + XliffTail; },
                                  "BIG5", "Big5; convert it with: iconv -f BIG5"},
                    TEncodingCase{"an XLIFF file in UTF-16 with a byte order mark", "xliff",
                                  [] { return XliffHead + XliffTitle("translated", "S. %1/%2") + XliffTail; }, "UTF-16",
                                  "UTF-16; convert it with: iconv -f UTF-16"}));

// XML as XML defines it: a comment is skipped, wherever it stands, and so is a processing
// instruction; a CDATA section is text. None of them hides a DOCTYPE.
struct TXmlCase {
  const char* reason;
  std::string text;
  std::string msgstr;  // the title's translation afterwards; empty when the file is refused
  std::string errPart = "";
};

// The rows put comments, processing instructions and CDATA at different places of one small file,
// with the title as the single unit. So one translation, or its refusal, tells how the markup was
// read.
class LctoolXmlTest : public LctoolExchangeTest, public testing::WithParamInterface<TXmlCase> {};

TEST_P(LctoolXmlTest, ReadsCommentsInstructionsAndCdataAsXmlDoes) {
  const TXmlCase& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  const std::string before = FileText(Resources / "0407/strings.po");
  const TRun run = Import("xliff", row.text);
  // An empty msgstr stands for a refusal. Then the exit status, the message and the untouched
  // master are checked, and the part below is left out.
  if (row.msgstr.empty()) {
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(row.errPart), std::string::npos) << run.Err;
    EXPECT_EQ(FileText(Resources / "0407/strings.po"), before);
    return;
  }
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The row's msgstr carries its own quotation marks and is put in as it stands, so the whole
  // value is compared up to the line's end. Leftovers of a comment or an instruction inside the
  // target would make it differ.
  EXPECT_NE(FileText(Resources / "0407/strings.po")
                .find("msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr " + row.msgstr + "\n"),
            std::string::npos)
      << FileText(Resources / "0407/strings.po");
}

// Splits XliffHead after its first line, the XML declaration, which has to stay the first thing in
// the file. Rows can so put a comment or a DOCTYPE between the declaration and the root element.
// XliffHead stands above in the same file and is therefore initialised before these two.
const std::string XliffDeclaration = XliffHead.substr(0, XliffHead.find('\n') + 1);
const std::string XliffBody = XliffHead.substr(XliffHead.find('\n') + 1);

INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolXmlTest,
    testing::Values(
        TXmlCase{"a comment before the root, as CAT tools write one",
                 XliffDeclaration + "<!-- Saved by a CAT tool -->\n" + XliffBody +
                     XliffTitle("translated", "S. %1/%2") + XliffTail,
                 "\"S. %1/%2\""},
        TXmlCase{"a comment inside a unit",
                 XliffHead +
                     "<trans-unit id=\"1\" resname=\"Dialog - Title\"><!-- checked --><source>Page %1 of %2</source>"
                     "<!-- by Eva --><target>S. %1/%2</target></trans-unit>\n" +
                     XliffTail,
                 "\"S. %1/%2\""},
        TXmlCase{"a comment inside the target is no part of its text",
                 XliffHead + XliffTitle("translated", "S. <!-- page -->%1/%2") + XliffTail, "\"S. %1/%2\""},
        TXmlCase{"a comment that holds what would be refused outside one",
                 XliffHead + "<!-- <!DOCTYPE x> &nbsp; <b> -->\n" + XliffTitle("translated", "S. %1/%2") + XliffTail,
                 "\"S. %1/%2\""},
        TXmlCase{"a processing instruction inside the target is skipped",
                 XliffHead + XliffTitle("translated", "S. <?cat-tool mark & keep?>%1/%2") + XliffTail, "\"S. %1/%2\""},
        TXmlCase{"a CDATA section is text, its & and < too",
                 XliffHead + XliffTitle("translated", "<![CDATA[S. %1 & <%2>]]>") + XliffTail, "\"S. %1 & <%2>\""},
        TXmlCase{"a DOCTYPE after a comment is still refused",
                 XliffDeclaration + "<!-- x -->\n<!DOCTYPE xliff>\n" + XliffBody +
                     XliffTitle("translated", "S. %1/%2") + XliffTail,
                 "", "import.xliff:3: a DOCTYPE or a declaration"},
        TXmlCase{"an unclosed comment hides nothing",
                 XliffHead + "<!-- open\n" + XliffTitle("translated", "S") + XliffTail, "", "import.xliff:"}));

// A string that the update gave another string's translation as a suggestion, with the text point
// it came from as "#| msgctxt", then gets its own translation from a file: the suggestion's
// previous context goes with it, since a "#| msgctxt" without a "#| msgid" is no PO file at all.
TEST_F(LctoolExchangeTest, AnImportedTranslationReplacesASuggestionWithItsPreviousContext) {
  // Both strings have the English text OK, and the German table below translates the first only.
  // That is what makes the update offer the translation of Dialog A for Dialog B.
  FileWrite(Resources / "0409/strings.tsv", "1\tDialog A - OK button\tOK\n2\tDialog B - OK button\tOK\n");
  for (const char* format : {"po", "xliff"}) {
    // The second round has to start where the first did: the master of the first round is removed
    // and the table, which the update had removed, is written again.
    fs::remove(Resources / "0407/strings.po");
    FileWrite(Resources / "0407/strings.tsv", "1\tDialog A - OK button\tOK-A\n2\tDialog B - OK button\t\n");
    ASSERT_EQ(Update().Status, 0);
    // Makes sure of the starting point: without the suggestion and its previous context in the
    // master, the rest of the test would pass without having shown anything.
    ASSERT_NE(FileText(Resources / "0407/strings.po").find("#| msgctxt \"Dialog A - OK button\""), std::string::npos);
    const TRun run =
        std::string(format) == "po"
            ? Import("po", PoHead + "msgctxt \"Dialog B - OK button\"\nmsgid \"OK\"\nmsgstr \"OK-B\"\n")
            : Import("xliff", XliffHead +
                                  "<trans-unit id=\"2\" resname=\"Dialog B - OK button\"><source>OK</source>"
                                  "<target state=\"translated\">OK-B</target></trans-unit>\n" +
                                  XliffTail);
    EXPECT_EQ(run.Status, 0) << format << ": " << run.Err;
    const std::string po = FileText(Resources / "0407/strings.po");
    EXPECT_NE(po.find("msgctxt \"Dialog B - OK button\"\nmsgid \"OK\"\nmsgstr \"OK-B\""), std::string::npos) << po;
    // Not one previous-source line may be left in the whole master. The suggestion was the single
    // entry that had any, so the search need not be narrowed to its message.
    EXPECT_EQ(po.find("#|"), std::string::npos) << po;
  }
}

// With no file descriptor left the commands say so and write nothing; GNU gettext's writer
// once wrote through a null FILE then.
TEST_F(LctoolExchangeTest, TooFewFileDescriptorsAreSaidNotCrashedOn) {
  ASSERT_EQ(Update().Status, 0);
  // A new string in the reference gives the update something to write. Otherwise the master would
  // come out the same, and the run might end before it needed a second descriptor.
  FileWrite(Resources / "0409/strings.tsv", Reference + "6\tDialog - New\tNew\n");
  FileWrite(Work / "import.po", PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n");
  const std::string before = FileText(Resources / "0407/strings.po");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"po", "update", Folder()},
        std::vector<std::string>{"po", "import", (Work / "import.po").string(), Folder()}}) {
    // The limit belongs to the test process, so the old value is kept and set back for each
    // command.
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    // One descriptor free above the lowest one free: enough to read a file, not to keep two open.
    std::FILE* probe = std::fopen("/dev/null", "rb");
    // A new file gets the lowest free descriptor number, so opening and closing one file finds
    // that number without counting what is open.
    const int lowest = fileno(probe);
    std::fclose(probe);
    // The limit is one more than the highest number allowed. If the lowest free number is 3, the
    // limit is 4 and a single descriptor, 3 itself, can still be had. The hard limit stays as it
    // was, since an ordinary process could not raise it again.
    const rlimit limited{static_cast<rlim_t>(lowest + 1), saved.rlim_max};
    setrlimit(RLIMIT_NOFILE, &limited);
    const TRun run = LctoolRunCapture(arguments);
    // Set back before the checks, as they open files themselves and would otherwise fail for the
    // same reason as the command.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(run.Status, 1) << arguments[1];
    EXPECT_NE(run.Err.find("Too many open files"), std::string::npos) << arguments[1] << ": " << run.Err;
    EXPECT_EQ(FileText(Resources / "0407/strings.po"), before) << arguments[1];
  }
}

struct TRoundTrip {
  const char* reason;
  const char* format;
};

class LctoolRoundTripTest : public LctoolExchangeTest, public testing::WithParamInterface<TRoundTrip> {};

TEST_P(LctoolRoundTripTest, ExportThenImportChangesNothing) {
  ASSERT_EQ(Update().Status, 0);
  const std::string before = FileText(Resources / "0407/strings.po");
  // The export goes to a name of its own in Work, so the import reads what the export wrote and
  // not a text made up by the test.
  const fs::path file = Work / (std::string("export.") + GetParam().format);
  const TRun exported = LctoolRunCapture({GetParam().format, "export", Folder(), "-o", file.string()});
  ASSERT_EQ(exported.Status, 0) << exported.Err;
  const TRun imported = LctoolRunCapture({GetParam().format, "import", file.string(), Folder()});
  ASSERT_EQ(imported.Status, 0) << imported.Err;
  // All four strings with text are counted as written, although each gets the translation that it
  // had. The count says what the file supplied, not what differs, and the comparison below shows
  // that the master, its revision date included, did not move.
  EXPECT_EQ(imported.Out, file.string() + " into " + Folder() +
                              "/strings.po: 4 written, 0 kept, 0 fuzzy, 0 untranslated, 0 refused\n");
  EXPECT_EQ(FileText(Resources / "0407/strings.po"), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, LctoolRoundTripTest,
                         testing::Values(TRoundTrip{"PO", "po"}, TRoundTrip{"XLIFF", "xliff"}));

TEST_F(LctoolExchangeTest, ACarriageReturnGoesThroughXliffWhileAPoMasterRefusesIt) {
  // The table holds the escapes \r and \n as letters, so its own lines stay intact; the carriage
  // return comes into being when the text is read. Reference and translation both have one.
  FileWrite(Resources / "0409/strings.tsv", "1\tDialog - Lines\tOne\\r\\nTwo\n");
  FileWrite(Resources / "0407/strings.tsv", "1\tDialog - Lines\tEins\\r\\nZwei\n");
  const TRun po = Update();
  EXPECT_EQ(po.Status, 1);
  EXPECT_NE(po.Err.find("strings.po: cannot be written: the text of \"Dialog - Lines\" holds a carriage return"),
            std::string::npos)
      << po.Err;
  EXPECT_FALSE(fs::exists(Resources / "0407/strings.po"));
  // The refused conversion must not remove the table: no master was written, so the table is still
  // the one copy of the translations. The export below reads it.
  EXPECT_TRUE(fs::exists(Resources / "0407/strings.tsv"));
  const TRun xliff = LctoolRunCapture({"xliff", "export", Folder(), "-o", (Work / "de.xlf").string()});
  ASSERT_EQ(xliff.Status, 0) << xliff.Err;
  // The carriage return has to be a character reference. An XML reader turns a raw CR LF into a
  // single LF, so a raw one would be lost on the way back, while a reference is kept. The line
  // feed may stand as it is.
  EXPECT_NE(FileText(Work / "de.xlf").find("Eins&#13;\nZwei"), std::string::npos);
}

// A command that has to fail while it writes, and the reason expected in its message. A size limit
// makes a regular file fail part of the way through, and rows without one write to the device
// /dev/full.
struct TWriteFailure {
  const char* reason;
  rlim_t sizeLimit;  // 0 for none
  // A function, because the work folder has a new name in each test and is not known when the
  // table is built.
  std::function<std::vector<std::string>(const fs::path& work, const std::string& folder)> arguments;
  std::string errPart;
};

class LctoolWriteFailureTest : public LctoolExchangeTest, public testing::WithParamInterface<TWriteFailure> {};

TEST_P(LctoolWriteFailureTest, ExitsWithTheFileAndTheReasonAndLeavesTheMasterAsItWas) {
  const TWriteFailure& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  // Something to change, so that every command has a new master to write.
  FileWrite(Resources / "0409/strings.tsv", Reference + "6\tDialog - New\tNew\n");
  FileWrite(Work / "import.po", PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"S. %1\"\n");
  FileWrite(Work / "import.xliff", XliffHead + XliffTitle("translated", "S. %1") + XliffTail);
  // Taken after the update and before the failing command. The comparison at the end is by bytes,
  // so a master that was cut short or partly replaced cannot pass.
  const std::vector<std::uint8_t> before = FileBytes(Resources / "0407/strings.po");
  // The limit of the rows is 512 bytes. A master shorter than that could be written whole under
  // the limit, and the failure that the test is about would not come.
  ASSERT_GT(before.size(), 512u);
  TRun run;
  {
    // The block ends the limit before the checks. A row's 0 is turned into RLIM_INFINITY, since a
    // real limit of 0 would forbid writing to any file.
    const TFileSizeLimit limit(row.sizeLimit == 0 ? RLIM_INFINITY : row.sizeLimit);
    run = LctoolRunCapture(row.arguments(Work, Folder()));
  }
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find(row.errPart), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");  // no success line for a file that was not written
  EXPECT_EQ(FileBytes(Resources / "0407/strings.po"), before);
  // Besides the bytes of the master, the folder's list is checked: a temporary from the broken
  // write or a lock file would be a third name. The scratch folder of gettext has to be empty as
  // well.
  EXPECT_EQ(Names(Resources / "0407"), (std::vector<std::string>{"locale.toml", "strings.po"}));
  EXPECT_EQ(Names(Work / "tmp"), std::vector<std::string>{});
  // A writer that makes a new file and renames it over the target would turn the device into a
  // regular file, or try to. The device has to be written to directly and still be a device
  // afterwards.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// The two kinds of failure give different reasons: a file beyond the limit says File too large,
// the device says No space left on device. The last row exports onto the master's own path, so the
// file to be kept is the output itself.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolWriteFailureTest,
    testing::Values(
        TWriteFailure{"po update on a full disk", 512,
                      [](const fs::path&, const std::string& folder) {
                        return std::vector<std::string>{"po", "update", folder};
                      },
                      "0407/strings.po: cannot be written: File too large"},
        TWriteFailure{"po import on a full disk", 512,
                      [](const fs::path& work, const std::string& folder) {
                        return std::vector<std::string>{"po", "import", (work / "import.po").string(), folder};
                      },
                      "0407/strings.po: cannot be written: File too large"},
        TWriteFailure{"xliff import on a full disk", 512,
                      [](const fs::path& work, const std::string& folder) {
                        return std::vector<std::string>{"xliff", "import", (work / "import.xliff").string(), folder};
                      },
                      "0407/strings.po: cannot be written: File too large"},
        TWriteFailure{"xliff export into a full device, which stays a device", 0,
                      [](const fs::path&, const std::string& folder) {
                        return std::vector<std::string>{"xliff", "export", folder, "-o", "/dev/full"};
                      },
                      "/dev/full: cannot be written: No space left on device"},
        TWriteFailure{"po export into a full device", 0,
                      [](const fs::path&, const std::string& folder) {
                        return std::vector<std::string>{"po", "export", folder, "-o", "/dev/full"};
                      },
                      "/dev/full: cannot be written: No space left on device"},
        TWriteFailure{"po template into a full device", 0,
                      [](const fs::path& work, const std::string&) {
                        // The template is made from the reference alone, so this row names the
                        // folder 0409 by its option and does not use the language folder.
                        return std::vector<std::string>{
                            "po", "template", "--reference", (work / "resources/0409").string(), "-o", "/dev/full"};
                      },
                      "/dev/full: cannot be written: No space left on device"},
        TWriteFailure{"review into a full device prints no summary first", 0,
                      [](const fs::path&, const std::string& folder) {
                        return std::vector<std::string>{"review", folder, "-o", "/dev/full"};
                      },
                      "/dev/full: cannot be written: No space left on device"},
        TWriteFailure{"xliff export on a full disk", 512,
                      [](const fs::path& work, const std::string& folder) {
                        // The output is an existing file with other content than XLIFF. As the
                        // write fails, it has to come out as it was, like any other target.
                        return std::vector<std::string>{"xliff", "export", folder, "-o",
                                                        (work / "resources/0407/strings.po").string()};
                      },
                      "0407/strings.po: cannot be written: File too large"}));

// GNU gettext's writer, which writes a master with a flag that only it knows (no-wrap), reports no
// write error: with a limit that cuts its file one byte short, the read-back finds it incomplete,
// and the reason is found out.
TEST_F(LctoolExchangeTest, AMasterThatGettextWroteShortReplacesNothing) {
  ASSERT_EQ(Update().Status, 0);
  std::string master = FileText(Resources / "0407/strings.po");
  // Searches for the first line that starts with msgctxt; the + 1 steps over the line break, so
  // the flag line goes directly above that line. The flag no-wrap is there to send the master
  // through the writer of GNU gettext.
  master.insert(master.find("\nmsgctxt") + 1, "#, no-wrap\n");
  FileWrite(Resources / "0407/strings.po", master);
  const std::vector<std::uint8_t> before = FileBytes(Resources / "0407/strings.po");
  ASSERT_GT(before.size(), 512u);
  TRun run;
  {
    // 512 bytes is less than the master's size, checked above, so the scratch copy cannot be
    // complete. The limit ends with the block, before the files are read again.
    const TFileSizeLimit limit(512);
    run = Update();
  }
  EXPECT_EQ(run.Status, 1);
  // GNU gettext's writer says nothing of the fault; lctool finds it out.
  EXPECT_EQ(run.Err,
            Folder() +
                "/strings.po: cannot be written: File too large (in a scratch copy, which GNU gettext writes first)\n");
  // The fault is in the scratch copy, before the master's own file is touched, so the master has
  // to be whole. The scratch copy itself has to be gone as well.
  EXPECT_EQ(FileBytes(Resources / "0407/strings.po"), before);
  EXPECT_EQ(Names(Work / "tmp"), std::vector<std::string>{});
}

TEST_F(LctoolExchangeTest, AMasterIsWrittenThroughItsLinkWithItsModeAndANewFileWithTheUmasksMode) {
  ASSERT_EQ(Update().Status, 0);
  fs::create_directories(Work / "shared");
  fs::rename(Resources / "0407/strings.po", Work / "shared/strings.po");
  // The target of a symbolic link is read from the folder where the link stands: from
  // resources/0407 two steps up is Work, and shared lies there.
  fs::create_symlink("../../shared/strings.po", Resources / "0407/strings.po");
  // The mode 0664 lets the group write, which a new file under the common umask 022 would not. A
  // master that was replaced by a fresh file without its mode would show.
  fs::permissions(Work / "shared/strings.po", fs::perms(0664));
  FileWrite(Resources / "0409/strings.tsv", Reference + "6\tDialog - New\tNew\n");
  const TRun run = Update();
  ASSERT_EQ(run.Status, 0) << run.Err;
  // A rename onto the link's own path would put a regular file in its place and leave the shared
  // file old. So three things are checked: the link is still a link, the new string is in the file
  // behind it, and that file has kept its mode.
  EXPECT_TRUE(fs::is_symlink(Resources / "0407/strings.po"));
  EXPECT_NE(FileText(Work / "shared/strings.po").find("msgctxt \"Dialog - New\""), std::string::npos);
  EXPECT_EQ(fs::status(Work / "shared/strings.po").permissions(), fs::perms(0664));
  // The folder behind the link must hold the master alone. A temporary for the new text may be
  // made there, but none may stay.
  EXPECT_EQ(Names(Work / "shared"), std::vector<std::string>{"strings.po"});

  // umask gives back the old mask, which is set again right after the command and before the
  // checks, so a failed check cannot leave it changed for later tests. With 022 a new file of mode
  // 0666 comes out as 0644.
  const mode_t mask = umask(022);
  const TRun exported = LctoolRunCapture({"xliff", "export", Folder(), "-o", (Work / "new.xlf").string()});
  umask(mask);
  ASSERT_EQ(exported.Status, 0) << exported.Err;
  EXPECT_EQ(fs::status(Work / "new.xlf").permissions(), fs::perms(0644));
}

// pack writes several files: a full disk while it writes them replaces none of the earlier ones.
TEST_F(LctoolExchangeTest, APackOnAFullDiskLeavesTheEarlierResourcesAlone) {
  ASSERT_EQ(Pack(Work / "out").Status, 0);
  std::vector<std::vector<std::uint8_t>> before;
  // The contents are collected in the sorted order of the names, so the list after the failed pack
  // can be compared with it element by element.
  for (const std::string& name : Names(Work / "out")) before.push_back(FileBytes(Work / "out" / name));
  // A changed translation: a file that would stay the same is not written at all.
  std::string changed = German;
  // Both words have five letters, so the packed sizes stay the same and only the content changes.
  // No update ran in this test, so the table is still what pack reads.
  changed.replace(changed.find("Seite"), 5, "Blatt");
  FileWrite(Resources / "0407/strings.tsv", changed);
  TRun run;
  {
    // 64 bytes is far too little for the packed strings. The limit holds for this one run and ends
    // with the block.
    const TFileSizeLimit limit(64);
    run = Pack(Work / "out");
  }
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find(": cannot be written: File too large"), std::string::npos) << run.Err;
  std::vector<std::vector<std::uint8_t>> after;
  for (const std::string& name : Names(Work / "out")) after.push_back(FileBytes(Work / "out" / name));
  // The lists have to agree in length too, so a temporary left in the output folder makes them
  // differ as much as a changed resource does.
  EXPECT_EQ(after, before);
}

// Every row of the translators' table of languages is a locale.toml that po update takes in its
// folder, with the tag that lctool gives its identifier when Language is left out.
TEST_F(LctoolExchangeTest, EveryLanguageOfTheDocsTableStartsAFolderThatPoUpdateTakes) {
  const std::string table = FileText(SourceDir / "docs/languages.md");
  std::size_t rows = 0;
  // A row counts if its line begins with a bar, a space and a 0, as the locale codes do; the
  // table's heading and the line below it do not fit. The line break is part of the pattern, so
  // start points at it, and the next search begins one character further on.
  for (std::size_t start = table.find("\n| 0"); start != std::string::npos; start = table.find("\n| 0", start + 1)) {
    const std::string line = table.substr(start + 1, table.find('\n', start + 1) - start - 1);
    std::vector<std::string> cells;
    // The line begins with a bar, so the first cell starts at 1. Each cell runs to the next bar:
    // from "| 0407 | 0x0407 |" come the cells 0407 and 0x0407. After the closing bar the position
    // equals the line's length and the loop ends.
    for (std::size_t cell = 1; cell < line.size();) {
      const std::size_t end = line.find('|', cell);
      std::string text = line.substr(cell, end - cell);
      // Cuts the blanks on both sides. A cell has to hold something: for one of blanks only, the
      // first search finds nothing and substr throws.
      text = text.substr(text.find_first_not_of(' '));
      text = text.substr(0, text.find_last_not_of(' ') + 1);
      cells.push_back(text);
      cell = end + 1;
    }
    // The test uses the first six cells: folder, identifier, tag, English name, local name and
    // Microsoft's name. The check keeps the indexing below in bounds and catches a row with a bar
    // too many or too few.
    ASSERT_EQ(cells.size(), 7u) << line;
    // The tag in the table has to be the one that LocaleTagOf gives for the identifier. Base 16
    // lets std::stoul take the cell with its 0x in front. This is checked for the reference and
    // the pseudo-locale too, before they are skipped.
    EXPECT_EQ(LocaleTagOf(static_cast<std::uint32_t>(std::stoul(cells[1], nullptr, 16))), cells[2]) << line;
    if (cells[0] == "0409" || cells[0] == "0501") continue;  // the reference and the pseudo-locale
    ++rows;
    const fs::path folder = Resources / cells[0];
    // The folder gets a locale.toml built from the row and nothing else, as a translator would
    // start it. The update has to make the master from the reference alone.
    FileWrite(folder / "locale.toml", "ID = " + cells[1] + "\nTranslatedBy = 0\nLanguage = \"" + cells[2] +
                                          "\"\nNameOnEnglish = \"" + cells[3] + "\"\nNameOnLocal = \"" + cells[4] +
                                          "\"\nMicrosoftName = \"" + cells[5] + "\"\n");
    const TRun run = LctoolRunCapture({"po", "update", folder.string()});
    EXPECT_EQ(run.Status, 0) << line << "\n" << run.Err;
    // gettext writes a language tag with underscores where lctool has hyphens, and a tag may have
    // more than one, so each is replaced.
    std::string gettextTag = cells[2];
    std::replace(gettextTag.begin(), gettextTag.end(), '-', '_');  // sr-Latn-CS is sr_Latn_CS
    EXPECT_NE(FileText(folder / "strings.po").find("\"Language: " + gettextTag + "\\n\""), std::string::npos) << line;
  }
  // Guards against a loop that ran over nothing: if the table's layout changed and no line fitted
  // the pattern, the checks inside would pass without having been made.
  EXPECT_GT(rows, 30u);
}

// The reference of the update cases: the title's text point renamed, the Save button's text
// shared by a new string.
const std::string UpdateReference =
    "1\tDialog - Heading\tPage %1 of %2\n2\tDialog - Save button\t&Save\\tCtrl+S\n3\tOther - Save\t&Save\\tCtrl+S\n"
    "4\tDone - Label\tDone 100%\n";
// A header with the charset and the language and nothing more. The masters of these rows are
// written by hand, so that they hold what a translator or an editor may have left, not what lctool
// itself would write.
const std::string UpdateHead =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de_DE\\n\"\n\n";
// In UpdateReference the identifier 1 belongs to Dialog - Heading, with the same English text. The
// old context of this message is found nowhere in it, so the identifier is the link between the
// two.
const std::string UpdateTitle =
    "#. ID 1\n#, qt-format\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"Seite %1 von %2\"\n\n";
// The first line, #. ID 2 with its line break, is exactly 8 characters. The rows that put comments
// or flags of their own there take substr(8) and write that line themselves; a change to this line
// has to keep those in step.
const std::string UpdateSave =
    "#. ID 2\nmsgctxt \"Dialog - Save button\"\nmsgid \"&Save\\tCtrl+S\"\nmsgstr \"&Speichern\\tCtrl+S\"\n";

struct TUpdateCase {
  const char* reason;
  std::string master;
  std::vector<std::string> present;  // in the master afterwards
  std::vector<std::string> absent;
};

// Each row gives a whole master and what has to be, or must not be, in it after one update against
// the same reference.
class LctoolUpdateTest : public LctoolExchangeTest, public testing::WithParamInterface<TUpdateCase> {};

TEST_P(LctoolUpdateTest, KeepsWhatTheTranslatorDid) {
  const TUpdateCase& row = GetParam();
  // The table goes away so that the row's master is the folder's only source of translations. No
  // update has run before, so the master meets the tool just as the row wrote it.
  fs::remove(Resources / "0407/strings.tsv");
  FileWrite(Resources / "0409/strings.tsv", UpdateReference);
  FileWrite(Resources / "0407/strings.po", row.master);
  const TRun run = Update();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string po = FileText(Resources / "0407/strings.po");
  // On a failure both the missing part and the whole master are printed, because the part may be
  // there with a small difference, such as another order of the lines.
  for (const std::string& part : row.present) EXPECT_NE(po.find(part), std::string::npos) << part << "\n" << po;
  for (const std::string& part : row.absent) EXPECT_EQ(po.find(part), std::string::npos) << part << "\n" << po;
}

// The suggestion rows rest on the shared English text: string 3 has the same source as the Save
// button, and Done 100% stands in an obsolete entry. A suggestion is fuzzy and names the text
// point and source that it came from. Taken from a live message it leaves that message alone;
// taken from an obsolete entry it uses the entry up, so the #~ lines have to be gone.
INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolUpdateTest,
    testing::Values(
        TUpdateCase{"a text point renamed under its identifier keeps its translation, fuzzy, with the old context",
                    UpdateHead + UpdateTitle + UpdateSave,
                    {"#, fuzzy, qt-format\n#| msgctxt \"Dialog - Title\"\n#| msgid \"Page %1 of %2\"\n"
                     "msgctxt \"Dialog - Heading\"\nmsgid \"Page %1 of %2\"\nmsgstr \"Seite %1 von %2\"\n"},
                    {"#~ msgstr \"Seite %1 von %2\""}},
        TUpdateCase{"every flag stays: format, no-wrap, no-*-format and custom ones",
                    UpdateHead +
                        "#. ID 1\n#, qt-format, no-wrap, x-custom\nmsgctxt \"Dialog - Heading\"\nmsgid \"Page %1 of "
                        "%2\"\nmsgstr \"Seite %1 von %2\"\n\n#. ID 4\n#, no-c-format\nmsgctxt \"Done - Label\"\n"
                        "msgid \"Done 100%\"\nmsgstr \"Fertig 100%\"\n\n#. ID 2\n#, x-short\n" +
                        UpdateSave.substr(8),
                    {"#, qt-format, no-wrap, x-custom\nmsgctxt \"Dialog - Heading\"\n",
                     "#, no-c-format\nmsgctxt \"Done - Label\"\n", "#: Dialog+-+Save+button\n#, x-short\nmsgctxt"},
                    {}},
        TUpdateCase{"translator comments and extracted lines after the identifier stay",
                    UpdateHead + "# checked by Eva\n#. ID 2\n#. keep it short\n" + UpdateSave.substr(8),
                    {"# checked by Eva\n#. ID 2\n#. keep it short\n#: Dialog+-+Save+button\n"},
                    {}},
        TUpdateCase{"a CR LF master comes back with LF line ends only",
                    [] {
                      // Put together with LF and turned into CR LF below, so the row tests the
                      // same messages as the others with nothing but the line ends changed. The
                      // translator comment is there to show that no carriage return sticks to the
                      // end of a comment.
                      std::string text = UpdateHead + "# checked\n" + UpdateTitle + UpdateSave;
                      std::string crlf;
                      for (const char character : text)
                        crlf += character == '\n' ? std::string("\r\n") : std::string(1, character);
                      return crlf;
                    }(),
                    {"# checked\n#. ID 1\n"},
                    {"\r"}},
        TUpdateCase{"a new string gets the translation of its English text elsewhere as a suggestion",
                    UpdateHead + UpdateSave,
                    {"#. ID 3\n#: Other+-+Save\n#, fuzzy\n#| msgctxt \"Dialog - Save button\"\n#| msgid "
                     "\"&Save\\tCtrl+S\"\nmsgctxt \"Other - Save\"\nmsgid \"&Save\\tCtrl+S\"\nmsgstr "
                     "\"&Speichern\\tCtrl+S\"\n"},
                    {}},
        TUpdateCase{"or among the obsolete entries, which it then replaces",
                    UpdateHead + "#, no-c-format\n#~ msgctxt \"Old - Done\"\n#~ msgid \"Done 100%\"\n"
                                 "#~ msgstr \"Fertig 100%\"\n",
                    {"#, fuzzy, no-c-format\n#| msgctxt \"Old - Done\"\n#| msgid \"Done 100%\"\n"
                     "msgctxt \"Done - Label\"\nmsgid \"Done 100%\"\nmsgstr \"Fertig 100%\"\n"},
                    {"#~ msgctxt \"Old - Done\""}}));

// A fault put into a folder that was in order, and the complete text that the next update has to
// print about it. Comparing the whole of standard error, and not a part, is what shows that the
// fault is told once and without a train of further messages.
struct TReadFault {
  const char* reason;
  std::function<void(const fs::path& folder)> prepare;
  std::string err;  // the whole of standard error after the folder's path
};

class LctoolReadFaultTest : public LctoolExchangeTest, public testing::WithParamInterface<TReadFault> {};

TEST_P(LctoolReadFaultTest, SaysOnceAndFirstWhatIsWrongAndWithWhichFile) {
  const TReadFault& row = GetParam();
  ASSERT_EQ(Update().Status, 0);
  // The update before this line has made a sound master, so the one thing wrong afterwards is what
  // the row's function does. It is given the language folder and reaches the reference through the
  // parent folder.
  row.prepare(Resources / "0407");
  const std::string folder = Folder();
  const TRun run = Update();
  EXPECT_EQ(run.Status, 1);
  // The rows write FOLDER and RESOURCES where the message has a path, as the work folder is new in
  // each test. A message may hold the path more than once, as the one with the msgconv command
  // does, so the replacement goes on until none is left.
  std::string expected = row.err;
  for (std::size_t at = expected.find("FOLDER"); at != std::string::npos; at = expected.find("FOLDER"))
    expected.replace(at, 6, folder);
  for (std::size_t at = expected.find("RESOURCES"); at != std::string::npos; at = expected.find("RESOURCES"))
    expected.replace(at, 9, Resources.string());
  EXPECT_EQ(run.Err, expected);
  EXPECT_EQ(run.Out, "");
}

// Makes a row's prepare function from a text: calling it overwrites the master with that text. The
// text is captured by value, since the function is called long after the argument is gone.
const auto MasterText = [](std::string text) {
  return [text](const fs::path& folder) { FileWrite(folder / "strings.po", text); };
};

INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolReadFaultTest,
    testing::Values(
        TReadFault{"a byte order mark is named", MasterText("\xEF\xBB\xBF" + PoHead),
                   "FOLDER/strings.po:1: the file begins with a UTF-8 byte order mark, which GNU gettext cannot read; "
                   "expected UTF-8 without a byte order mark (save it so, or remove the first three bytes)\n"},
        TReadFault{"another charset: one message, with the command that converts it",
                   MasterText("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=Big5\\n\"\n\nmsgctxt "
                              "\"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"\xB2\xC4 %1\"\n"),
                   "FOLDER/strings.po: the file is in Big5 (its header's charset); convert it with: msgconv "
                   "--to-code=UTF-8 FOLDER/strings.po -o FOLDER/strings.po; expected charset=UTF-8\n"},
        TReadFault{"an empty file says so", MasterText(""),
                   "FOLDER/strings.po: the file is empty; expected a PO file: a header and one message a string "
                   "(lctool po update makes one)\n"},
        TReadFault{"a template's charset placeholder",
                   MasterText("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n"),
                   "FOLDER/strings.po: the header's charset is the template's placeholder CHARSET; expected "
                   "charset=UTF-8\n"},
        TReadFault{"invalid UTF-8: one message at the first line, each line counted once",
                   MasterText(PoHead + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"\xFF und "
                                       "\xFE\"\n\"\xC3\"\n"),
                   "FOLDER/strings.po:9: the file is not UTF-8, whatever its header says (2 lines hold bytes that "
                   "are not UTF-8, the first here), and it reads as none of Big5, GBK, Shift-JIS or UTF-16; "
                   "expected UTF-8 text: fix these lines, or convert the file from its encoding with iconv\n"},
        TReadFault{"an emptied reference, which would make every translation obsolete",
                   [](const fs::path& folder) { FileWrite(folder.parent_path() / "0409/strings.tsv", ""); },
                   "RESOURCES/0409/strings.tsv: holds no strings; expected the host program's source texts\n"},
        TReadFault{"a folder where the master should be",
                   [](const fs::path& folder) {
                     // The file has to go first, since a folder cannot be made under a name that
                     // is taken.
                     fs::remove(folder / "strings.po");
                     fs::create_directory(folder / "strings.po");
                   },
                   "FOLDER/strings.po: is a folder; expected a file\n"},
        TReadFault{"a new language's identifier other than its folder's, as check says it",
                   [](const fs::path& folder) {
                     // The identifier 0x0404 stands in the folder 0407. Language is left out, so
                     // the disagreement between folder and identifier is the only one to report.
                     FileWrite(folder / "locale.toml",
                               "ID = 0x0404\nTranslatedBy = 0\nNameOnEnglish = \"German\"\n"
                               "NameOnLocal = \"Deutsch\"\nMicrosoftName = \"German - Germany\"\n");
                   },
                   "FOLDER/locale.toml: the locale identifier differs from the library's code 0407; expected ID = "
                   "0x0407\n"},
        TReadFault{"a Language tag of another language than the identifier's",
                   [](const fs::path& folder) {
                     // The identifier fits the folder this time, and only the tag names another
                     // language. The message gives the expected tag from the identifier.
                     FileWrite(folder / "locale.toml",
                               "ID = 0x0407\nTranslatedBy = 0\nLanguage = \"ja-JP\"\n"
                               "NameOnEnglish = \"German\"\nNameOnLocal = \"Deutsch\"\n"
                               "MicrosoftName = \"German - Germany\"\n");
                   },
                   "FOLDER/locale.toml: \"Language\" is \"ja-JP\", another language than the identifier 0x0407 "
                   "(de-DE); expected a tag of de, such as \"de-DE\"\n"}));

TEST_F(LctoolExchangeTest, CheckGivesTheSameErrorsOfANewLanguageAsPoUpdate) {
  // Two faults at once: the identifier is not the folder's, and the tag is Japanese. The update's
  // errors, however many it prints, have to be found in the output of check as one unbroken piece.
  FileWrite(Resources / "0407/locale.toml",
            "ID = 0x0404\nTranslatedBy = 0\nLanguage = \"ja-JP\"\nNameOnEnglish = "
            "\"German\"\nNameOnLocal = \"Deutsch\"\nMicrosoftName = \"German\"\n");
  const TRun update = Update();
  const TRun check = LctoolRunCapture({"check", Folder()});
  EXPECT_EQ(update.Status, 1);
  EXPECT_EQ(check.Status, 1);
  // An empty text is found in any string, so without this line the comparison below would pass
  // even if the update had said nothing.
  EXPECT_FALSE(update.Err.empty());
  EXPECT_NE(check.Err.find(update.Err), std::string::npos) << check.Err << "\n" << update.Err;
}

}  // namespace

// A second Chinese language made from the shipped one in one step: converted, flagged derived until
// reviewed, packed at once; an update converts again only what nobody reviewed.
class LctoolDeriveTest : public LctoolExchangeTest {
 protected:
  // The base SetUp comes first, as it makes the folders and sets the paths used here. The loop
  // then replaces the small reference by the shipped one and adds the Chinese folder 0404, so the
  // counts in these tests are those of the shipped strings.
  void SetUp() override {
    LctoolExchangeTest::SetUp();
    for (const char* file : {"0409/locale.toml", "0409/strings.tsv", "0404/locale.toml", "0404/strings.po"})
      FileWrite(Resources / file, FileText(ShippedDir / file));
  }
  // The source is the folder 0404 in each call; the target need not exist. Options go last, as in
  // --update.
  TRun Derive(const std::string& to, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"po", "derive", (Resources / "0404").string(), (Resources / to).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return LctoolRunCapture(arguments);
  }
  // The message of `textPoint` in `po`, from its comments to its msgstr.
  static std::string MessageOf(const std::string& po, const std::string& textPoint) {
    // Messages in a PO file are set apart by empty lines, so the message runs from the empty line
    // before its context to the next one after it. The header stands before the first message, so
    // there is an empty line to find. For the last message the second search gives npos, and
    // substr then takes all that is left.
    const std::size_t context = po.find("msgctxt \"" + textPoint + "\"");
    if (context == std::string::npos) return "";
    const std::size_t start = po.rfind("\n\n", context);
    return po.substr(start + 2, po.find("\n\n", context) - start - 2);
  }
  // Replaces the first occurrence and stops if there is none, so that a changed fixture is
  // noticed. ASSERT_NE needs a function that returns void, and it ends this helper only: the
  // failure is recorded and the test that called it goes on.
  static void MessageReplace(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = FileText(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    FileWrite(path, text.replace(at, from.size(), to));
  }
};

TEST_F(LctoolDeriveTest, TaiwanToTheMainlandIsConvertedFlaggedPackedAndUpdatedButWhereReviewed) {
  const TRun derived = Derive("0804");
  ASSERT_EQ(derived.Status, 0) << derived.Err;
  const std::string folder = (Resources / "0804").string();
  EXPECT_EQ(derived.Out, folder +
                             "/strings.po: 548 converted from 0404 with OpenCC's tw2sp.json, flagged derived:0404 "
                             "until reviewed; 0 reviewed kept, 0 untranslated; " +
                             folder + "/locale.toml written\n");
  const std::string po = FileText(Resources / "0804/strings.po");
  // The part begins at the flag line, so it shows that the derived flag stands directly above the
  // context, and that the text is in Simplified characters. Looking inside the one message keeps a
  // match in another one from passing.
  EXPECT_NE(MessageOf(po, "About - OK button")
                .find("#, derived:0404\nmsgctxt \"About - OK button\"\nmsgid \"OK\"\n"
                      "msgstr \"确定\""),
            std::string::npos)
      << MessageOf(po, "About - OK button");
  EXPECT_NE(po.find("\"Language: zh_CN\\n\""), std::string::npos);
  EXPECT_NE(FileText(Resources / "0804/locale.toml").find("ID = 0x0804\n"), std::string::npos);

  const TRun check = LctoolRunCapture({"check", folder});
  EXPECT_EQ(check.Status, 0) << check.Err;
  // The numbers add up as 548 + 2 = 550. The derived strings are not a further group in that sum:
  // they count as translated and are named once more after it, and they cause no warning.
  EXPECT_EQ(
      check.Out,
      "550 strings: 548 translated, 0 fuzzy, 0 stale, 0 untranslated, 2 empty in every language; 548 derived, not "
      "reviewed; 0 errors, 0 warnings\n")
      << check.Err;
  const TRun status = LctoolRunCapture({"status", Resources.string(), "--json"});
  // The JSON names the language by its folder's code and lists the derived strings beside the
  // translated ones, so a reader of the status can tell finished work from converted text.
  EXPECT_NE(
      status.Out.find("\"code\": \"0804\", \"name\": \"Simplified Chinese\", \"strings\": 550, \"translated\": 548"),
      std::string::npos)
      << status.Out;
  EXPECT_NE(status.Out.find("\"derived\": 548"), std::string::npos) << status.Out;
  const TRun review = LctoolRunCapture({"review", folder, "-o", (Work / "review.html").string()});
  ASSERT_EQ(review.Status, 0) << review.Err;
  const std::string page = FileText(Work / "review.html");
  // Counts the places in the page where a string's state is derived. The search goes on one
  // character after each match, so every place is counted once.
  std::size_t rows = 0;
  for (std::size_t at = page.find("data-state=\"derived\""); at != std::string::npos;
       at = page.find("data-state=\"derived\"", at + 1))
    ++rows;
  EXPECT_EQ(rows, 548u) << "each derived string shows its state";
  EXPECT_NE(page.find("<td data-label=\"Derived\">548</td>"), std::string::npos);
  EXPECT_NE(page.find("<option value=\"derived\">"), std::string::npos) << "a reviewer filters them";
  const TRun pack = LctoolRunCapture({"pack", folder, "--output", (Work / "packed").string()});
  ASSERT_EQ(pack.Status, 0) << pack.Err;
  // 确定 in UTF-16LE: a host reads the Simplified text.
  EXPECT_NE(FileText(Work / "packed/LocaleAxisSingle.bin").find(std::string("\x6E\x78\x9A\x5B", 4)), std::string::npos);

  // A reviewer clears one message; the Taiwan text changes two.
  MessageReplace(Resources / "0804/strings.po",
                 "#, derived:0404\nmsgctxt \"About - OK button\"\nmsgid \"OK\"\nmsgstr \"确定\"",
                 "msgctxt \"About - OK button\"\nmsgid \"OK\"\nmsgstr \"好\"");
  // The two changes to the Taiwan text are chosen as a pair. This message has just been reviewed
  // in 0804, so its new wording must not come through; the one after it is still derived and has
  // to be converted again.
  MessageReplace(Resources / "0404/strings.po", "msgctxt \"About - OK button\"\nmsgid \"OK\"\nmsgstr \"確定\"",
                 "msgctxt \"About - OK button\"\nmsgid \"OK\"\nmsgstr \"確認\"");
  MessageReplace(Resources / "0404/strings.po", "msgctxt \"Options - Title\"\nmsgid \"Options\"\nmsgstr \"選項\"",
                 "msgctxt \"Options - Title\"\nmsgid \"Options\"\nmsgstr \"選項設定\"");
  // Kept so that the refused run can be shown to have left the reviewer's change and everything
  // else alone.
  const std::string reviewed = FileText(Resources / "0804/strings.po");
  const TRun again = Derive("0804");
  EXPECT_EQ(again.Status, 1);
  EXPECT_EQ(again.Err,
            folder + "/strings.po exists; --update converts again only its messages that are still derived\n");
  EXPECT_EQ(FileText(Resources / "0804/strings.po"), reviewed) << "a refused run writes nothing";
  const TRun update = Derive("0804", {"--update"});
  ASSERT_EQ(update.Status, 0) << update.Err;
  // 547 + 1 = 548: the reviewed message is kept and the others are converted again. The line ends
  // without a word on locale.toml, unlike the first one, as that file was there already.
  EXPECT_EQ(update.Out, folder +
                            "/strings.po: 547 converted from 0404 with OpenCC's tw2sp.json, flagged derived:0404 "
                            "until reviewed; 1 reviewed kept, 0 untranslated\n");
  const std::string updated = FileText(Resources / "0804/strings.po");
  EXPECT_NE(MessageOf(updated, "About - OK button").find("msgstr \"好\""), std::string::npos)
      << "the reviewed one stays";
  EXPECT_EQ(MessageOf(updated, "About - OK button").find("derived"), std::string::npos);
  // The new Taiwan wording has come through in Simplified characters, and the message still has
  // its flag, since a new conversion is no review.
  EXPECT_NE(MessageOf(updated, "Options - Title")
                .find("#, derived:0404\nmsgctxt \"Options - Title\"\nmsgid "
                      "\"Options\"\nmsgstr \"选项设置\""),
            std::string::npos)
      << MessageOf(updated, "Options - Title");

  // A derived text beyond its limit shows the error, and still that it waits for its reviewer.
  MessageReplace(Resources / "0804/strings.po", "#, derived:0404\nmsgctxt \"Options - Title\"",
                 "#, derived:0404, max-length:1\nmsgctxt \"Options - Title\"");
  // The error makes the run fail; the page is written all the same.
  EXPECT_EQ(LctoolRunCapture({"review", folder, "-o", (Work / "review.html").string()}).Status, 1);
  const std::string limited = FileText(Work / "review.html");
  // Finds the cell with the text point and cuts from there to the end of the table row, so the two
  // states are looked for in this string's row and not in its neighbours, which are derived as
  // well.
  const std::size_t row = limited.find("Options - Title</td>");
  ASSERT_NE(row, std::string::npos);
  const std::string state = limited.substr(row, limited.find("</tr>", row) - row);
  // Both marks have to be there at once: the error of the length limit must not push aside the
  // mark that the string still waits for its reviewer.
  EXPECT_NE(state.find("state-error"), std::string::npos) << state;
  EXPECT_NE(state.find("state-derived"), std::string::npos) << state;
}

// The way leads through two conversions, first from Taiwan's characters to general Traditional
// ones and then to those of Hong Kong. The line that the command prints names both, and the check
// counts the same 548 derived strings as for the mainland.
TEST_F(LctoolDeriveTest, TaiwanToHongKongGoesThroughOpenCcsTraditional) {
  const TRun derived = Derive("0C04");
  ASSERT_EQ(derived.Status, 0) << derived.Err;
  EXPECT_NE(derived.Out.find("with OpenCC's tw2t.json and t2hk.json"), std::string::npos) << derived.Out;
  const TRun check = LctoolRunCapture({"check", (Resources / "0C04").string()});
  EXPECT_EQ(check.Status, 0) << check.Err;
  EXPECT_NE(check.Out.find("548 derived, not reviewed; 0 errors"), std::string::npos) << check.Out << check.Err;
}

TEST_F(LctoolDeriveTest, APairThatIsNotTwoChineseRegionsIsRefusedAndNothingIsMade) {
  // A target's last path component is its code. The rows that need the code 0419 or 0404 put it
  // into a folder of another name, so that the path does not exist beforehand and the check that
  // nothing was made can hold. The last row has a language tag where a code is expected.
  const struct {
    const char* reason;
    std::string from;
    std::string to;
    std::string said;
  } rows[] = {
      {"a source that is not Chinese", "0407", "0804", "0407 to 0804 is not such a pair"},
      {"a target that is not Chinese", "0404", "0407x/0419", "0404 to 0419 is not such a pair"},
      {"two folders of one region", "0404", "0404y/0404", "0404 to 0404 is not such a pair"},
      {"a target named by no code", "0404", "zh-CN", "is named by its locale identifier"},
  };
  // Gives the German folder a PO master with a bare header, so that the first row is refused for
  // its language and not for a missing master.
  FileWrite(Resources / "0407/strings.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");
  for (const auto& row : rows) {
    const TRun run = LctoolRunCapture({"po", "derive", (Resources / row.from).string(), (Resources / row.to).string()});
    EXPECT_NE(run.Status, 0) << row.reason;
    EXPECT_NE(run.Err.find(row.said), std::string::npos) << row.reason << ": " << run.Err;
    // The refusal has to come before the target folder is made: a folder left behind, even an
    // empty one, fails the row.
    EXPECT_FALSE(fs::exists(Resources / row.to)) << row.reason;
  }
}
