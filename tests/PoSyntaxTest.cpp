// lctool's PO reader against GNU gettext's, which reads the same bytes in every case: what one
// takes the other takes alike, and what one refuses the other refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GettextPoJudge.h"
#include "tools/sources/PoMaster.h"

namespace fs = std::filesystem;

namespace {

const std::string Head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

class PoSyntaxTest : public testing::Test {
 protected:
  void SetUp() override {
    Work = fs::temp_directory_path() / ("lctool-po-syntax-test-" + std::to_string(::getpid()));
    fs::create_directories(Work);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }
  std::string Written(const std::string& text) const {
    const std::string path = (Work / "strings.po").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }

  fs::path Work;
};

struct TAcceptedCase {
  const char* reason;
  std::string body;  // after the header
};

TEST_F(PoSyntaxTest, ReadsWhatGettextReadsAsItReadsIt) {
  const TAcceptedCase rows[] = {
      {"every comment kind, its one space taken off",
       "# a\n#\n#x\n#  two spaces\n#.  extracted\n#.\n#: x:1 x:1 y: 2 z: w :3 a:b:4\n#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n"},
      {"strings continued over lines, keywords without a space",
       "msgctxt\"Dialog - \"\n\"Title\"\nmsgid \"Page \"\n\t\"%1\"\nmsgstr\"S. \" \"%1\"\n"},
      {"every escape", "msgid \"\\n\\t\\b\\r\\f\\v\\a\\\\\\\"\\101\\x41\\1011\\x4A\"\nmsgstr \"\"\n"},
      {"an empty context is one", "msgctxt \"\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n"},
      {"the previous source and context of a fuzzy message",
       "#, fuzzy\n#| msgctxt \"Old\"\n#| \"er\"\n#| msgid \"was\"\nmsgctxt \"New\"\nmsgid \"is\"\nmsgstr \"ist\"\n"},
      {"obsolete messages, with their previous source",
       "#~ msgctxt \"Gone\"\n#~ msgid \"x\"\n#~ msgstr \"y\"\n\n#~| msgid \"old\"\n#~ msgid \"z\"\n#~ msgstr \"\"\n"},
      {"CR LF line ends", "# note\r\n#. ID 3\r\nmsgctxt \"A\"\r\nmsgid \"b\"\r\nmsgstr \"c\"\r\n"},
      {"comments after the last message belong to none", "msgid \"a\"\nmsgstr \"b\"\n# trailing\n#. too\n"},
      {"UTF-8 in strings and comments", "# 譯者\nmsgctxt \"視窗\"\nmsgid \"Open\"\nmsgstr \"開啟舊檔(&O)\"\n"},
      {"no line end at the end", "msgid \"a\"\nmsgstr \"b\""},
      {"a backslash at a line's end joins the lines, in comments, strings and keywords",
       "# C:\\\nmsgid \"x\"\n#\\\n. two\nmsg\\\nid \"a\\\nb\\\\\nn\"\nmsgstr \"\\\\\\\n\"\n"},
      {"the fuzzy mark of the last flag line alone", "#, fuzzy\n#, c-format\nmsgid \"a\"\nmsgstr \"b\"\n\n#, c-format\n#! fuzzy\nmsgid \"c\"\nmsgstr \"d\"\n"},
  };
  for (const TAcceptedCase& row : rows) {
    SCOPED_TRACE(row.reason);
    const std::string path = Written(Head + row.body);
    const std::optional<TGettextFile> judged = GettextPoRead(path);
    ASSERT_TRUE(judged.has_value());
    TPoMaster master;
    TDiagnostics diagnostics;
    ASSERT_TRUE(PoMasterRead(path, master, diagnostics)) << DiagnosticText(diagnostics.front());
    EXPECT_EQ(GettextFileOf(master), *judged);
  }
}

struct TRefusedCase {
  const char* reason;
  std::string body;  // after the header, which ends on line 3
  std::size_t line;
  std::string what;
};

TEST_F(PoSyntaxTest, RefusesWhatGettextRefusesWithTheFirstFaultsLine) {
  const TRefusedCase rows[] = {
      {"a comment between msgid and msgstr", "msgid \"a\"\n# c\nmsgstr \"b\"\n", 4, "missing 'msgstr' section"},
      {"a keyword without its string at the end", "msgctxt \"a\"\nmsgid\n", 6, "syntax error"},
      {"a line end within a string", "msgid \"a\nmsgstr \"b\"\n", 4, "end-of-line within string"},
      {"the end of the file within a string", "msgid \"a\"\nmsgstr \"b", 5, "end-of-file within string"},
      {"an escape that C has and PO lacks", "msgid \"a\\?\"\nmsgstr \"b\"\n", 4, "invalid control sequence"},
      {"the byte that joins a context to its source", "msgid \"a\\x4\"\nmsgstr \"b\"\n", 4,
       "context separator <EOT> within string"},
      {"a word that is no keyword", "msgid \"a\"\nmsgtxt \"b\"\n", 5, "keyword \"msgtxt\" unknown"},
      {"a character outside the syntax", "msgid \"a\"\nmsgstr \"b\"\n=\n", 6, "syntax error"},
      {"and its line counted after joined lines", "#\\\n\nmsgid \"a\\\nb\"\nmsgstr \"b\"\n=\n", 9, "syntax error"},
      {"a translation for plural forms without msgid_plural", "msgid \"a\"\nmsgstr[0] \"b\"\n", 4,
       "missing 'msgid_plural' section"},
      {"msgid_plural without its translations", "msgid \"a\"\nmsgid_plural \"as\"\n\nmsgid \"b\"\nmsgstr \"\"\n", 4,
       "missing 'msgstr[]' section"},
      {"an obsolete keyword in a current message", "msgid \"a\"\n#~ msgstr \"b\"\n", 5, "inconsistent use of #~"},
      {"a previous source that goes on without its mark", "#| msgid \"a\"\n\"b\"\nmsgid \"c\"\nmsgstr \"d\"\n", 5,
       "syntax error"},
      {"a text point and source twice", "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"A\"\nmsgid \"a\"\nmsgstr \"c\"\n",
       8, "duplicate message definition (the first is at line 4)"},
      {"an obsolete copy of a current message", "msgid \"a\"\nmsgstr \"b\"\n\n#~ msgid \"a\"\n#~ msgstr \"c\"\n", 7,
       "duplicate message definition (the first is at line 4)"},
      {"a second header", "msgid \"\"\nmsgstr \"\"\n", 4, "duplicate message definition (the first is at line 1)"},
      {"plural forms, which a string of the library cannot have",
       "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"bs\"\n", 4, "a message with plural forms"},
  };
  for (const TRefusedCase& row : rows) {
    SCOPED_TRACE(row.reason);
    const std::string path = Written(Head + row.body);
    EXPECT_FALSE(GettextPoRead(path).has_value());
    TPoMaster master;
    TDiagnostics diagnostics;
    ASSERT_FALSE(PoMasterRead(path, master, diagnostics));
    ASSERT_EQ(diagnostics.size(), 1u) << DiagnosticText(diagnostics.back());
    EXPECT_EQ(diagnostics[0].Line, row.line);
    EXPECT_EQ(diagnostics[0].What, row.what);
  }
}

// GNU gettext keeps only the flags that it knows; lctool keeps every flag, in file order, split
// where gettext splits them, and where each message starts.
TEST_F(PoSyntaxTest, KeepsEveryFlagAndTheLineOfEachMessage) {
  const std::string path = Written(Head +
                                   "#, qt-format,x-custom\n#, fuzzy ignore-unchanged,,\nmsgctxt \"A\"\nmsgid \"a\"\n"
                                   "msgstr \"b\"\n\n#| msgid \"was\"\nmsgid \"c\"\nmsgstr \"d\"\n\n#~ msgid \"e\"\n#~ msgstr \"f\"\n");
  TPoMaster master;
  TDiagnostics diagnostics;
  ASSERT_TRUE(PoMasterRead(path, master, diagnostics));
  ASSERT_EQ(master.Messages.size(), 3u);
  EXPECT_TRUE(master.Messages[0].Fuzzy);
  EXPECT_EQ(master.Messages[0].Flags, (std::vector<std::string>{"qt-format", "x-custom", "ignore-unchanged"}));
  EXPECT_EQ(master.Messages[0].Line, 6u);
  EXPECT_EQ(master.Messages[1].Line, 11u);
  EXPECT_EQ(master.Messages[2].Line, 0u);  // obsolete: no place in the program
}

TEST_F(PoSyntaxTest, ReadsTheShippedMasterAsGettextDoes) {
  const std::string path = LCLIB_SOURCE_DIR "/resources/0404/strings.po";
  const std::optional<TGettextFile> judged = GettextPoRead(path);
  ASSERT_TRUE(judged.has_value());
  TPoMaster master;
  TDiagnostics diagnostics;
  ASSERT_TRUE(PoMasterRead(path, master, diagnostics));
  EXPECT_EQ(GettextFileOf(master), *judged);
  EXPECT_GT(master.Messages.size(), 500u);
}

}  // namespace
