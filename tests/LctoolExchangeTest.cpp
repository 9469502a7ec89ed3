// lctool's po and xliff commands (the Linux tool only) on small fixtures and the shipped strings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/LctoolRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = LCLIB_SOURCE_DIR;
const fs::path ShippedDir = SourceDir / "resources";

const std::string ReferenceLocale =
    "ID = 0x0409\nTranslatedBy = 0\nNameOnEnglish = \"English\"\nNameOnLocal = \"English\"\n"
    "MicrosoftName = \"English - United States\"\n";
const std::string GermanLocale =
    "ID = 0x0407\nTranslatedBy = 0\nNameOnEnglish = \"German\"\nNameOnLocal = \"Deutsch\"\n"
    "MicrosoftName = \"German - Germany\"\n";
// Every character that the two formats escape or could lose: tab, line break, carriage return,
// backslash, quotes, markup, spaces at the ends, a character outside the BMP, an empty source.
const std::string TrickyReference =
    "# Dialog\n1\tDialog - Title\tPage %1 of %2\n2\tDialog - Save button\t&Save\\tCtrl+S\n3\tDialog - Blank\t\n"
    "4\tDialog - Lines\tOne\\nTwo\\nThree \\\\ \"quoted\" <b>&amp;</b>\n"
    "\n# Spaces\n5\tDialog - Padded\t  padded  \n6\tDialog - Rare\tRare %s\n";
const std::string TrickyGerman =
    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n2\tDialog - Save button\t&Speichern\\tStrg+S\n3\tDialog - Blank\t\n"
    "4\tDialog - Lines\tEins\\nZwei\\nDrei \\\\ „zitiert“ <b>&amp;</b>\n"
    "\n# Spaces\n5\tDialog - Padded\t  gepolstert  \n6\tDialog - Rare\tSelten 𠀀 %s\n";

class LctoolExchangeTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("lctool-exchange-test-" + std::to_string(stamp));
    Resources = Work / "resources";
    FileWrite(Resources / "program.toml", FileText(ShippedDir / "program.toml"));
    FileWrite(Resources / "0409/locale.toml", ReferenceLocale);
    FileWrite(Resources / "0409/strings.tsv", TrickyReference);
    FileWrite(Resources / "0407/locale.toml", GermanLocale);
    FileWrite(Resources / "0407/strings.tsv", TrickyGerman);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }

  // Imports `file` into a new folder 0408 beside the reference.
  TRun Import(const std::string& format, const std::string& fileText, std::vector<std::string> options = {}) {
    const fs::path file = Work / ("import." + format);
    FileWrite(file, fileText);
    std::vector<std::string> arguments = {format, "import", file.string(), (Resources / "0408").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return LctoolRunCapture(arguments);
  }

  fs::path Work;
  fs::path Resources;
};

struct TRoundTrip {
  const char* reason;
  const char* format;
  bool shipped;  // the shipped 0404 against the shipped 0409, else the fixture's 0407
};

class LctoolRoundTripTest : public LctoolExchangeTest, public testing::WithParamInterface<TRoundTrip> {};

TEST_P(LctoolRoundTripTest, ExportThenImportGivesTheSameStringsFile) {
  const TRoundTrip& row = GetParam();
  const fs::path language = row.shipped ? ShippedDir / "0404" : Resources / "0407";
  const fs::path reference = row.shipped ? ShippedDir / "0409" : Resources / "0409";
  const fs::path file = Work / (std::string("export.") + row.format);
  const TRun exported = LctoolRunCapture(
      {row.format, "export", language.string(), "--reference", reference.string(), "-o", file.string()});
  ASSERT_EQ(exported.Status, 0) << exported.Err;
  EXPECT_EQ(exported.Err, "");
  const TRun imported = LctoolRunCapture(
      {row.format, "import", file.string(), (Work / "back").string(), "--reference", reference.string()});
  ASSERT_EQ(imported.Status, 0) << imported.Err;
  EXPECT_EQ(imported.Err, "");
  EXPECT_EQ(imported.Out, std::string(row.shipped ? "550" : "6") + " strings written to " +
                              (Work / "back/strings.tsv").string() + "\n");
  EXPECT_EQ(FileText(Work / "back/strings.tsv"), FileText(language / "strings.tsv"));
}

INSTANTIATE_TEST_SUITE_P(Rows, LctoolRoundTripTest,
                         testing::Values(TRoundTrip{"PO, every escape", "po", false},
                                         TRoundTrip{"PO, the shipped Chinese", "po", true},
                                         TRoundTrip{"XLIFF, every escape", "xliff", false},
                                         TRoundTrip{"XLIFF, the shipped Chinese", "xliff", true}));

TEST_F(LctoolExchangeTest, ThePoFileCarriesContextSourceTranslationIdentifierAndHeader) {
  ASSERT_EQ(LctoolRunCapture({"po", "export", (Resources / "0407").string(), "-o", (Work / "de.po").string()}).Status,
            0);
  const std::string po = FileText(Work / "de.po");
  for (const char* part : {"\"Project-Id-Version: Vellumtide 1.2.0.0\\n\"", "\"Language: de_DE\\n\"",
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"", "# ID 3 \"Dialog - Blank\"\n",
                           "#. ID 1\nmsgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"Seite %1 von %2\"\n",
                           "msgid \"&Save\\tCtrl+S\"\nmsgstr \"&Speichern\\tStrg+S\"\n"})
    EXPECT_NE(po.find(part), std::string::npos) << part << "\n" << po;
  // The empty source is in the header's note only, so that no tool counts it as untranslated.
  EXPECT_EQ(po.find("msgctxt \"Dialog - Blank\""), std::string::npos);

  ASSERT_EQ(LctoolRunCapture(
                {"po", "template", "--reference", (Resources / "0409").string(), "-o", (Work / "new.pot").string()})
                .Status,
            0);
  const std::string pot = FileText(Work / "new.pot");
  EXPECT_NE(pot.find("\"Language: \\n\""), std::string::npos);
  EXPECT_NE(pot.find("msgid \"Page %1 of %2\"\nmsgstr \"\"\n"), std::string::npos) << pot;
  EXPECT_EQ(pot.find("Seite"), std::string::npos);
}

TEST_F(LctoolExchangeTest, ACarriageReturnGoesThroughXliffWhilePoRefusesIt) {
  FileWrite(Resources / "0409/strings.tsv", "1\tDialog - Lines\tOne\\r\\nTwo\n");
  FileWrite(Resources / "0407/strings.tsv", "1\tDialog - Lines\tEins\\r\\nZwei\n");
  const TRun po = LctoolRunCapture({"po", "export", (Resources / "0407").string(), "-o", (Work / "de.po").string()});
  EXPECT_EQ(po.Status, 1);
  EXPECT_EQ(po.Err, (Work / "de.po").string() +
                        ": cannot be written: the text of \"Dialog - Lines\" holds a carriage return (\\r), which PO "
                        "files cannot carry; XLIFF files can\n");
  EXPECT_FALSE(fs::exists(Work / "de.po"));
  ASSERT_EQ(
      LctoolRunCapture({"xliff", "export", (Resources / "0407").string(), "-o", (Work / "de.xlf").string()}).Status, 0);
  ASSERT_EQ(LctoolRunCapture({"xliff", "import", (Work / "de.xlf").string(), (Work / "back").string(), "--reference",
                              (Resources / "0409").string()})
                .Status,
            0);
  EXPECT_EQ(FileText(Work / "back/strings.tsv"), "1\tDialog - Lines\tEins\\r\\nZwei\n");
}

TEST_F(LctoolExchangeTest, AnExportWithAnErrorAgainstTheReferenceWritesNothing) {
  FileWrite(Resources / "0407/strings.tsv", "1\tDialog - Titel\tSeite %1 von %2\n");
  for (const char* format : {"po", "xliff"}) {
    const TRun run = LctoolRunCapture({format, "export", (Resources / "0407").string(), "-o", (Work / "out").string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(":1: text point \"Dialog - Titel\" is not in the reference"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(Work / "out"));
  }
}

const std::string PoHeader = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
const std::string PoTitle = "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"Seite %1 von %2\"\n";
const std::string PoRest =
    "\nmsgctxt \"Dialog - Lines\"\nmsgid \"One\\nTwo\\nThree \\\\ \\\"quoted\\\" <b>&amp;</b>\"\nmsgstr \"x\"\n"
    "\nmsgctxt \"Dialog - Padded\"\nmsgid \"  padded  \"\nmsgstr \"p\"\n"
    "\nmsgctxt \"Dialog - Rare\"\nmsgid \"Rare %s\"\nmsgstr \"r %s\"\n";
const std::string PoSave = "\nmsgctxt \"Dialog - Save button\"\nmsgid \"&Save\\tCtrl+S\"\nmsgstr \"&Sp\\tStrg+S\"\n";
const std::string TsvRest = "4\tDialog - Lines\tx\n\n# Spaces\n5\tDialog - Padded\tp\n6\tDialog - Rare\tr %s\n";

struct TImportCase {
  const char* reason;
  const char* format;
  std::string text;
  std::vector<std::string> options;
  int status;
  std::string errPart;  // empty: nothing on standard error
  std::string written;  // the strings.tsv written; empty: none is
};

class LctoolImportTest : public LctoolExchangeTest, public testing::WithParamInterface<TImportCase> {};

TEST_P(LctoolImportTest, ReportsWithTheFilesLineAndWritesNothingOnAnError) {
  const TImportCase& row = GetParam();
  const TRun run = Import(row.format, row.text, row.options);
  EXPECT_EQ(run.Status, row.status) << run.Err;
  const std::string file = (Work / (std::string("import.") + row.format)).string();
  if (row.errPart.empty())
    EXPECT_EQ(run.Err, "");
  else
    EXPECT_NE(run.Err.find(file + row.errPart), std::string::npos) << run.Err;
  if (row.written.empty())
    EXPECT_FALSE(fs::exists(Resources / "0408"));
  else
    EXPECT_EQ(FileText(Resources / "0408/strings.tsv"), row.written);
}

const std::string XliffHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\" "
    "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"strings.tsv\" source-language=\"en-US\" "
    "datatype=\"plaintext\"><body>\n";
const std::string XliffTail = "</body></file></xliff>\n";
const std::string XliffRest =
    "<trans-unit id=\"4\" resname=\"Dialog - Lines\"><source>One\nTwo\nThree \\ \"quoted\" "
    "&lt;b&gt;&amp;amp;&lt;/b&gt;</source><target>x</target></trans-unit>\n"
    "<trans-unit id=\"5\" resname=\"Dialog - Padded\" xml:space=\"preserve\"><source>  padded  </source><target "
    "state=\"final\">p</target></trans-unit>\n"
    "<trans-unit id=\"6\" resname=\"Dialog - Rare\"><source>Rare %s</source><target "
    "state=\"signed-off\">r %s</target></trans-unit>\n";
std::string XliffSave(const std::string& state, const std::string& id = "2") {
  return "<trans-unit id=\"" + id + "\" resname=\"Dialog - Save button\"><source>&amp;Save\tCtrl+S</source><target" +
         (state.empty() ? std::string() : " state=\"" + state + "\"") + ">&amp;Sp\tStrg+S</target></trans-unit>\n";
}
const std::string XliffTitle =
    "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page %1 of %2</source><target "
    "state=\"translated\">Seite %1 von %2</target></trans-unit>\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, LctoolImportTest,
    testing::Values(
        TImportCase{"PO: every string, the empty one written back empty",
                    "po",
                    PoHeader + PoTitle + PoSave + PoRest,
                    {},
                    0,
                    "",
                    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n2\tDialog - Save button\t&Sp\\tStrg+S\n"
                    "3\tDialog - Blank\t\n" +
                        TsvRest},
        TImportCase{"PO: a fuzzy message is left out",
                    "po",
                    PoHeader + PoTitle + "\n#, fuzzy" + PoSave + PoRest,
                    {},
                    0,
                    ":10: warning: \"Dialog - Save button\" is marked fuzzy; left out (--keep-fuzzy keeps it)",
                    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n3\tDialog - Blank\t\n" + TsvRest},
        TImportCase{"PO: --keep-fuzzy keeps it",
                    "po",
                    PoHeader + PoTitle + "\n#, fuzzy" + PoSave + PoRest,
                    {"--keep-fuzzy"},
                    0,
                    "",
                    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n2\tDialog - Save button\t&Sp\\tStrg+S\n"
                    "3\tDialog - Blank\t\n" +
                        TsvRest},
        TImportCase{"PO: an untranslated message and a missing one are left out",
                    "po",
                    PoHeader + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1 of %2\"\nmsgstr \"\"\n" + PoRest,
                    {},
                    0,
                    ":5: warning: \"Dialog - Title\" is untranslated; left out",
                    "# Dialog\n3\tDialog - Blank\t\n" + TsvRest},
        TImportCase{"PO: translated from an older source text",
                    "po",
                    PoHeader + "msgctxt \"Dialog - Title\"\nmsgid \"Page %1\"\nmsgstr \"Seite %1\"\n" + PoSave + PoRest,
                    {},
                    0,
                    ":5: warning: \"Dialog - Title\" was translated from another source text; left out (--keep-fuzzy "
                    "keeps it); expected the source text \"Page %1 of %2\"",
                    "# Dialog\n2\tDialog - Save button\t&Sp\\tStrg+S\n3\tDialog - Blank\t\n" + TsvRest},
        TImportCase{"PO: a context that the reference lacks",
                    "po",
                    PoHeader + PoTitle + "\nmsgctxt \"Dialog - Titel\"\nmsgid \"x\"\nmsgstr \"y\"\n",
                    {},
                    1,
                    ":9: context \"Dialog - Titel\" is not a text point of ",
                    ""},
        TImportCase{"PO: a message without a context",
                    "po",
                    PoHeader + "msgid \"Page %1 of %2\"\nmsgstr \"S\"\n",
                    {},
                    1,
                    ":5: a message without a context; expected the text point as its context",
                    ""},
        TImportCase{"PO: a context twice",
                    "po",
                    PoHeader + PoTitle + "\nmsgctxt \"DIALOG - TITLE\"\nmsgid \"Page\"\nmsgstr \"Seite\"\n",
                    {},
                    1,
                    ":9: context \"DIALOG - TITLE\" again (first on line 5); expected each text point once",
                    ""},
        TImportCase{"PO: a syntax error, in gettext's words",
                    "po",
                    PoHeader + "msgctxt \"Dialog - Title\"\nmsgid\n",
                    {},
                    1,
                    ":7: syntax error",
                    ""},
        TImportCase{"PO: another charset",
                    "po",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n" + PoTitle,
                    {},
                    1,
                    ": the header gives charset \"ISO-8859-1\"; expected charset=UTF-8",
                    ""},
        TImportCase{"PO: plural forms",
                    "po",
                    PoHeader + "msgctxt \"Dialog - Title\"\nmsgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\n",
                    {},
                    1,
                    ":5: a message with plural forms; expected one msgid and one msgstr",
                    ""},
        TImportCase{"XLIFF: states translated, none, final and signed-off are translations",
                    "xliff",
                    XliffHead + XliffTitle + XliffSave("") + XliffRest + XliffTail,
                    {},
                    0,
                    "",
                    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n2\tDialog - Save button\t&Sp\\tStrg+S\n"
                    "3\tDialog - Blank\t\n" +
                        TsvRest},
        TImportCase{"XLIFF: needs-review-translation is fuzzy",
                    "xliff",
                    XliffHead + XliffTitle + XliffSave("needs-review-translation") + XliffRest + XliffTail,
                    {},
                    0,
                    ":5: warning: \"Dialog - Save button\" is marked fuzzy",
                    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n3\tDialog - Blank\t\n" + TsvRest},
        TImportCase{"XLIFF: needs-translation is untranslated",
                    "xliff",
                    XliffHead + XliffTitle + XliffSave("needs-translation") + XliffRest + XliffTail,
                    {},
                    0,
                    ":5: warning: \"Dialog - Save button\" is untranslated; left out",
                    "# Dialog\n1\tDialog - Title\tSeite %1 von %2\n3\tDialog - Blank\t\n" + TsvRest},
        TImportCase{"XLIFF: an identifier that differs from the reference's",
                    "xliff",
                    XliffHead + XliffTitle + XliffSave("", "7") + XliffRest + XliffTail,
                    {},
                    1,
                    ":5: identifier 7 differs from the reference's for \"Dialog - Save button\"; expected identifier 2",
                    ""},
        TImportCase{"XLIFF: an identifier that is no number",
                    "xliff",
                    XliffHead + XliffSave("", "two") + XliffTail,
                    {},
                    1,
                    ":4: trans-unit id \"two\"; expected the identifier, a decimal number from 1 to 4294967295",
                    ""},
        TImportCase{"XLIFF: markup inside a target",
                    "xliff",
                    XliffHead +
                        "<trans-unit id=\"1\" resname=\"Dialog - Title\"><source>Page %1 of %2</source><target>Seite "
                        "<g id=\"1\">%1</g></target></trans-unit>\n" +
                        XliffTail,
                    {},
                    1,
                    ":4: markup <g> inside <target>; expected plain text",
                    ""},
        TImportCase{"XLIFF: a state that XLIFF 1.2 lacks",
                    "xliff",
                    XliffHead + XliffSave("done") + XliffTail,
                    {},
                    1,
                    ":4: target state \"done\"; expected a state of XLIFF 1.2",
                    ""},
        TImportCase{"XLIFF: not well-formed",
                    "xliff",
                    XliffHead + "<trans-unit id=\"1\">\n<source>a</target>\n",
                    {},
                    1,
                    ":5: not well-formed XML: Start-end tags mismatch",
                    ""},
        TImportCase{"XLIFF: another version",
                    "xliff",
                    "<xliff version=\"2.0\"><file/></xliff>\n",
                    {},
                    1,
                    ":1: root element <xliff> of version \"2.0\"; expected <xliff version=\"1.2\">",
                    ""}));

}  // namespace
