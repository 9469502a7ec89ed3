// lctool's PO reader and writer against GNU gettext's: what one reader takes the other takes
// alike, what one refuses the other refuses, and what one writer writes of a master the other
// writes byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GettextPoJudge.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/PoMaster.h"

namespace fs = std::filesystem;

// GNU gettext's reader, the judge here, leaves strings behind on the faults that it reports; only a
// full unwinding of their stacks under the sanitizers finds them in its library, whose allocations
// the leak check passes over.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

const std::string Head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

class PoSyntaxTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at once apart. Tests of one process reuse the
    // name in turn, each removing the folder when it ends.
    Work = fs::temp_directory_path() / ("lctool-po-syntax-test-" + std::to_string(::getpid()));
    fs::create_directories(Work);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }
  // Puts `text` into strings.po, over what an earlier row left there, and returns the path for
  // both readers.
  std::string Written(const std::string& text) const {
    const std::string path = (Work / "strings.po").string();
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before a
    // reader opens the path. Binary mode keeps CR LF and a missing last line end just as the row
    // has them.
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
  // A doubled backslash here is one in the file: "\\n" is an escape for the PO reader, while "\n"
  // ends a line of the file. In "every escape", \1011 is the octal escape 101, an "A", followed by
  // a plain "1", as an octal escape takes three digits at most.
  const TAcceptedCase rows[] = {
      {"every comment kind, its one space taken off",
       "# a\n#\n#x\n#  two spaces\n#.  extracted\n#.\n#.x\n#: x:1 x:1 y: 2 z: w :3 a:b:4 q: :5 r:90 s:09 :7 t: u\n"
       "#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n"},
      {"positions that only their line tells apart, a word and a number, a colon alone",
       "#: x :\n#: x:0\n#: x 5\n#: :5\nmsgid \"a\"\nmsgstr \"b\"\n"},
      {"a previous plural source", "#| msgid \"a\"\n#| msgid_plural \"as\"\nmsgid \"b\"\nmsgstr \"c\"\n"},
      {"flags and positions apart by every separator that gettext takes",
       "#,\tfuzzy\fqt-format\vx-y\rz,,w\n#:\tx:1\ty\t:2\nmsgid \"a\"\nmsgstr \"b\"\n"},
      {"strings continued over lines, keywords without a space",
       "msgctxt\"Dialog - \"\n\"Title\"\nmsgid \"Page \"\n\t\"%1\"\nmsgstr\"S. \" \"%1\"\n"},
      {"every escape", "msgid \"\\n\\t\\b\\r\\f\\v\\a\\\\\\\"\\101\\x41\\1011\\x4A\"\nmsgstr \"\"\n"},
      {"hexadecimal and octal digits of every kind",
       "msgid "
       "\"\\x4a\\x4A\\x2f\\x2F\\x30\\x39\\x0a\\xe9\\x96\\x8b\\xEF\\xBC\\x81\\7\\60\\177\\17\\078\\x41:\\x41g\\1/"
       "\"\nmsgstr "
       "\"\"\n"},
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
      {"the fuzzy mark of the last flag line alone",
       "#, fuzzy\n#, c-format\nmsgid \"a\"\nmsgstr \"b\"\n\n#, c-format\n#! fuzzy\nmsgid \"c\"\nmsgstr \"d\"\n"},
  };
  for (const TAcceptedCase& row : rows) {
    SCOPED_TRACE(row.reason);
    const std::string path = Written(Head + row.body);
    const std::optional<TGettextFile> judged = GettextPoRead(path);
    // The judge is asked first, so a row that gettext itself refuses shows up as a mistake in the
    // table and not in lctool. ASSERT ends the whole test, so the rows after it do not run.
    ASSERT_TRUE(judged.has_value());
    // Made anew for each row, so that no message or diagnostic carries over.
    TPoMaster master;
    TDiagnostics diagnostics;
    ASSERT_TRUE(PoMasterRead(path, master, diagnostics)) << DiagnosticText(diagnostics.front());
    // The master is turned into the judge's own type, so one comparison covers all that this type
    // holds.
    EXPECT_EQ(GettextFileOf(master), *judged);
  }
}

struct TRefusedCase {
  const char* reason;
  std::string body;  // after the header, which ends on line 3
  // Counted in the whole file, header included, from 1.
  std::size_t line;
  std::string what;
  // Where true, the judge must read the file and lctool must still refuse it; where false, both
  // must refuse.
  bool gettextTakes = false;  // refused on purpose where gettext reads on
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
      {"a text point and source twice",
       "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"A\"\nmsgid \"a\"\nmsgstr \"c\"\n", 8,
       "duplicate message definition (the first is at line 4)"},
      {"an obsolete copy of a current message", "msgid \"a\"\nmsgstr \"b\"\n\n#~ msgid \"a\"\n#~ msgstr \"c\"\n", 7,
       "duplicate message definition (the first is at line 4)"},
      {"a second header", "msgid \"\"\nmsgstr \"\"\n", 4, "duplicate message definition (the first is at line 1)"},
      {"a word that starts as no keyword can", "msgid \"a\"\nmsgstr \"b\"\nAz_Z$09 \"c\"\n", 6,
       "keyword \"Az_Z$09\" unknown"},
      {"and one of a dollar", "msgid \"a\"\nmsgstr \"b\"\n$z\n", 6, "keyword \"$z\" unknown"},
      {"a brace, which starts no word", "msgid \"a\"\nmsgstr \"b\"\n{\n", 6, "syntax error"},
      {"a translation among the previous strings", "#| msgid \"a\"\n#| msgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n", 5,
       "keyword \"msgstr\" unknown"},
      {"a domain among them", "#| domain \"a\"\nmsgid \"c\"\nmsgstr \"d\"\n", 4, "keyword \"domain\" unknown"},
      {"a backslash at the very end of the file", "msgid \"a\\", 4, "invalid control sequence"},
      {"an escape that is no letter of C's but before a hexadecimal digit", "msgid \"\\q1\"\nmsgstr \"\"\n", 4,
       "invalid control sequence"},
      {"an escape of a character below the digits", "msgid \"\\/\"\nmsgstr \"\"\n", 4, "invalid control sequence"},
      {"\\x without a hexadecimal digit", "msgid \"\\xg\"\nmsgstr \"\"\n", 4, "invalid control sequence"},
      {"a previous string where the source's belongs", "msgid\n#| \"a\"\nmsgstr \"b\"\n", 5, "syntax error"},
      {"a previous context without its previous source", "#| msgctxt \"a\"\nmsgctxt \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n",
       5, "syntax error"},
      {"an obsolete keyword whose string is current", "msgid \"a\"\n#~ msgstr\n\"b\"\n", 5, "inconsistent use of #~"},
      {"a current keyword whose string is obsolete", "msgid \"a\"\nmsgstr\n#~ \"b\"\n", 6, "inconsistent use of #~"},
      {"bytes that are no UTF-8 in two fields, said once", "msgid \"\\xff\"\nmsgstr \"\\xfe\"\n", 4,
       "invalid UTF-8 in msgid at byte 1", true},
      {"a NUL byte, at which gettext cuts the string", "msgid \"a\\0b\"\nmsgstr \"\"\n", 4, "a NUL byte within string",
       true},
      {"a domain line, one file being one domain", "domain \"x\"\nmsgid \"a\"\nmsgstr \"\"\n", 4,
       "a domain line, which lctool does not read (one file, one domain)", true},
      {"plural forms, which a string of the library cannot have",
       "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"bs\"\n", 4, "a message with plural forms"},
  };
  for (const TRefusedCase& row : rows) {
    SCOPED_TRACE(row.reason);
    const std::string path = Written(Head + row.body);
    // Checks the judge as well as lctool: if gettext changes its mind about a row, this fails even
    // though lctool's answer stays the same.
    EXPECT_EQ(GettextPoRead(path).has_value(), row.gettextTakes);
    TPoMaster master;
    TDiagnostics diagnostics;
    ASSERT_FALSE(PoMasterRead(path, master, diagnostics));
    // One diagnostic and no more, even where a file has several faults: the row with bad bytes in
    // both msgid and msgstr expects only the one in msgid.
    ASSERT_EQ(diagnostics.size(), 1u) << DiagnosticText(diagnostics.back());
    EXPECT_EQ(diagnostics[0].Line, row.line);
    EXPECT_EQ(diagnostics[0].What, row.what);
  }
}

// Files whose header is not where it usually stands, or names no charset, read as gettext reads
// them: a header is the first current message without a context and with an empty source.
TEST_F(PoSyntaxTest, FindsTheHeaderAndItsCharsetAsGettextDoes) {
  // Looks like a header field but stands in a comment. It is there to show that a charset named in
  // a comment does not count as the header's.
  const std::string charsetComment = "# Content-Type: text/plain; charset=UTF-8\n";
  const std::string header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  const struct {
    const char* reason;
    std::string text;
    std::string what;  // the one fault; empty where the file is read as gettext reads it
  } rows[] = {
      {"a message before the header", charsetComment + "msgid \"a\"\nmsgstr \"b\"\n\n" + header, ""},
      {"a message of a context and an empty source before it",
       charsetComment + "msgctxt \"A\"\nmsgid \"\"\nmsgstr \"x\"\n\n" + header, ""},
      {"an obsolete message of an empty source before it, which is one message twice",
       charsetComment + "#~ msgid \"\"\n#~ msgstr \"x\"\n\n" + header,
       "duplicate message definition (the first is at line 5)"},
      {"a charset in a comment alone, and a message twice",
       charsetComment + "msgid \"\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
       "the header names no charset"},
      {"no Content-Type at all", "msgid \"\"\nmsgstr \"Language: de\\n\"\n", "the header names no charset"},
      {"a Content-Type without a charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain\\n\"\n",
       "the header names no charset"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    const std::string path = Written(row.text);
    // Compared only where the row expects a successful read; for the others, lctool's own wording
    // is what counts.
    const std::optional<TGettextFile> judged = GettextPoRead(path);
    TPoMaster master;
    TDiagnostics diagnostics;
    const bool read = PoMasterRead(path, master, diagnostics);
    // An empty `what` marks a file that both must read alike.
    if (row.what.empty()) {
      ASSERT_TRUE(read) << DiagnosticText(diagnostics.front());
      ASSERT_TRUE(judged.has_value());
      EXPECT_EQ(GettextFileOf(master), *judged);
    } else {
      EXPECT_FALSE(read);
      ASSERT_EQ(diagnostics.size(), 1u) << DiagnosticText(diagnostics.back());
      EXPECT_EQ(diagnostics[0].What, row.what);
    }
  }
}

// GNU gettext keeps only the flags that it knows; lctool keeps every flag, in file order, split
// where gettext splits them, and where each message starts.
TEST_F(PoSyntaxTest, KeepsEveryFlagAndTheLineOfEachMessage) {
  const std::string path =
      Written(Head +
              "#, qt-format\vx-custom\f\n#,\tfuzzy\rignore-unchanged,,\nmsgctxt \"A\"\nmsgid \"a\"\n"
              "msgstr \"b\"\n\n#| msgid \"was\"\nmsgid \"c\"\nmsgstr \"d\"\n\n#~ msgid \"e\"\n#~ msgstr \"f\"\n");
  TPoMaster master;
  TDiagnostics diagnostics;
  ASSERT_TRUE(PoMasterRead(path, master, diagnostics));
  // The file has four entries; the header is not among Messages.
  ASSERT_EQ(master.Messages.size(), 3u);
  EXPECT_TRUE(master.Messages[0].Fuzzy);
  // The fuzzy mark goes into its own field and is left out of the list. The flags of both lines
  // are gathered in file order, and the empty pieces between the closing commas are dropped.
  EXPECT_EQ(master.Messages[0].Flags, (std::vector<std::string>{"qt-format", "x-custom", "ignore-unchanged"}));
  EXPECT_EQ(master.Messages[0].Line, 6u);
  EXPECT_EQ(master.Messages[1].Line, 11u);
  EXPECT_EQ(master.Messages[2].Line, 0u);  // obsolete: no place in the program
}

TEST_F(PoSyntaxTest, ReadsTheShippedMasterAsGettextDoes) {
  // LCLIB_SOURCE_DIR must be a string literal from the build, as it is joined to the path when
  // compiled.
  const std::string path = LCLIB_SOURCE_DIR "/resources/0404/strings.po";
  const std::optional<TGettextFile> judged = GettextPoRead(path);
  ASSERT_TRUE(judged.has_value());
  TPoMaster master;
  TDiagnostics diagnostics;
  ASSERT_TRUE(PoMasterRead(path, master, diagnostics));
  EXPECT_EQ(GettextFileOf(master), *judged);
  // Two readers that both stopped early could agree on next to nothing; a floor on the number of
  // messages rules that out.
  EXPECT_GT(master.Messages.size(), 500u);
}

// Messages whose directive falls at each column around the page's width, where a break before it
// would come first: Qt's, with and without "L", C's, and C's after a fault that ends gettext's parse.
std::string DirectivesAtEveryColumn() {
  std::string body;
  // Counts on through both loops, so that no two messages share a context and the reader finds no
  // duplicate.
  int context = 0;
  for (const std::string directive : {"%1", "%L2", "%s", "%-5d"})
    for (const bool afterFault : {false, true})
      for (std::size_t column = 60; column < 82; ++column) {
        // The short words at the end give the writer places to break after the directive, too.
        const std::string text = (afterFault ? "%y " : "") + std::string(column, 'a') + " " + directive + " b" + " bb";
        // The same text serves as source and translation, whose keywords differ in length by one
        // character.
        body += "msgctxt \"" + std::to_string(++context) + "\"\nmsgid \"" + text + "\"\nmsgstr \"" + text + "\"\n\n";
      }
  // And escapes there: the "\n" that ends a line, quotes and backslashes.
  for (const std::string escaped : {" \\n", " \\\"x\\\" y", " \\\\ y", "\\t\\t y"})
    for (std::size_t column = 70; column < 80; ++column) {
      // The translation stays empty, so only the source is wrapped here.
      const std::string text = std::string(column, 'a') + escaped;
      body += "msgctxt \"" + std::to_string(++context) + "\"\nmsgid \"" + text + "\"\nmsgstr \"\"\n\n";
    }
  return body;
}

// References of every length from 1 to 24 characters, so that one of them ends on each column.
std::string References() {
  std::string references;
  // Gives 48 references: "./xr yr ./xrr yrr" and so on, up to 24 times "r" after each of the two
  // beginnings. As the lengths grow step by step, the line breaks fall at ever different distances
  // from the edge.
  for (std::size_t length = 1; length <= 24; ++length)
    for (const char* file : {"./x", "y"}) references += " " + std::string(file) + std::string(length, 'r');
  // Drops the space before the first reference; the caller writes "#: " itself. The loops always
  // add something, so there is a first character to skip.
  return references.substr(1);
}

// Lines long enough to wrap, in every way the writer must break them as gettext does: at spaces,
// between ideographs, never inside a directive or before an escape's letter.
TEST_F(PoSyntaxTest, WritesWhatGettextWritesOfTheSameMessages) {
  // 71 characters with the space at the end, which lets copies follow one another as running text;
  // two make 142 and must wrap. The rows cut it with substr to choose the column where a directive
  // or an escape begins, so a change of wording moves those places.
  const std::string words = "The quick brown fox jumps over the lazy dog and keeps running far away ";
  // Every character here takes three bytes in UTF-8, and substr counts bytes: the cut at 60 below
  // keeps 20 whole characters. A cut that is no multiple of three would leave a broken sequence,
  // which the reader refuses.
  const std::string ideographs =
      "已有新版本可供下載，請在關閉所有視窗之後重新啟動程式以完成安裝，謝謝您的耐心等候與支持。";
  // The bodies need not be laid out as a writer would do it, only be valid: each is read into a
  // master first, and both writers start from that master.
  const struct {
    const char* reason;
    std::string body;
  } rows[] = {
      {"plain words, wrapped at spaces", "msgctxt \"A\"\nmsgid \"" + words + words + "\"\nmsgstr \"" + words + "\"\n"},
      {"ideographs, wrapped between them",
       "msgctxt \"B\"\nmsgid \"Update\"\nmsgstr \"" + ideographs + ideographs + "\"\n"},
      {"Qt directives, never split from what follows a space",
       "msgctxt \"C\"\nmsgid \"" + words.substr(0, 60) + "%1 of %2 and %L3 and %99 are the %100 " + words +
           "\"\nmsgstr \"" + ideographs.substr(0, 60) + "%1%2%L3\"\n"},
      {"C directives of every part, and one that stops gettext's parse",
       "msgctxt \"D\"\nmsgid \"" + words.substr(0, 55) + "%s %5.2f %-10lld %1$s %*d %.*s %% %zu %q %d " + words +
           "\"\nmsgstr \"" + words.substr(0, 58) + "%s %d %y and %s again after the fault %s " + words + "\"\n"},
      {"escapes, quotes and backslashes",
       "msgctxt \"E\"\nmsgid \"" + words.substr(0, 64) + "\\t\\\\\\\"\\tend\\n" + words + "\\n\"\nmsgstr \"x\"\n"},
      {"lines of their own", "msgctxt \"F\"\nmsgid \"one\\ntwo\\n\\nthree\"\nmsgstr \"eins\\nzwei\\n\\ndrei\"\n"},
      {"comments, many references, flags of gettext's and of lctool's and a previous source",
       "# translator\n#\n# again\n#. ID 7\n#.\n#. more\n#: " + References() + "\n#: " + std::string(40, 'p') + " " +
           std::string(36, 'q') + " y:1 y:2\n#, fuzzy, ignore-unchanged, c-format\n#| msgctxt \"Old\"\n#| msgid \"" +
           words + words + "\"\nmsgctxt \"G\"\nmsgid \"%s files\"\nmsgstr \"%s\"\n"},
      {"an obsolete message with its previous source, and one without a translation",
       "#, fuzzy\n#~| msgid \"" + words + "\"\n#~ msgctxt \"H\"\n#~ msgid \"%1 " + words + words +
           "\"\n#~ msgstr \"y\"\n\n#~ msgctxt \"I\"\n#~ msgid \"z\"\n#~ msgstr \"\"\n"},
      {"a fuzzy mark alone, and a format that a flag denies",
       "#, fuzzy\nmsgctxt \"K\"\nmsgid \"z\"\nmsgstr \"y\"\n\n#, no-c-format\nmsgctxt \"L\"\nmsgid \"%s\"\nmsgstr "
       "\"%s\"\n"},
      {"a fuzzy mark on an empty translation, which gettext drops",
       "#, fuzzy\nmsgctxt \"J\"\nmsgid \"z\"\nmsgstr \"\"\n"},
      {"directives at every place of a line's end", DirectivesAtEveryColumn()},
      {"a long context and an empty translation",
       "msgctxt \"" + words + words + "\"\nmsgid \"%1 of %2\"\nmsgstr \"\"\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    TPoMaster master;
    TDiagnostics diagnostics;
    // The reader is a precondition here, not the subject; a body that it refuses ends the test.
    ASSERT_TRUE(PoMasterRead(Written(Head + row.body), master, diagnostics)) << DiagnosticText(diagnostics.front());
    const std::string written = (Work / "written.po").string();
    std::string error;
    // The file is written before its path is handed to PoMasterGettextText below.
    ASSERT_TRUE(PoMasterWrite(master, written, error)) << error;
    std::string judged;
    ASSERT_TRUE(PoMasterGettextText(master, written, judged, error)) << error;
    // Binary, so that line ends are compared as they were written.
    std::ifstream writtenFile(written, std::ios::binary);
    std::stringstream writtenText;
    writtenText << writtenFile.rdbuf();
    // Compares whole texts, so a single line broken one word earlier fails the row.
    EXPECT_EQ(writtenText.str(), judged);
  }
}

// The UTF-8 check that every reader of a master's or a reference's bytes goes through: it skips
// ASCII four bytes at a time and checks each run of other bytes on its own.
TEST(Utf8InvalidFindTest, FindsTheFirstByteThatStartsNoSequence) {
  // The lengths place the fault around the four-byte steps. "abcdefg" is one step and three bytes
  // left over, so the stray byte is at 7; "abcdefgh" is two full steps, so the cut sequence starts
  // at 8. In "abcd\xE9\x96x" the "x" at 6 breaks the sequence, but the answer is its lead byte at
  // 4. In the last row a valid ideograph fills bytes 0 to 2 and "a" is 3, which leaves the fault
  // at 4: one good run must not end the search.
  const struct {
    const char* reason;
    std::string text;
    // Index of the byte where the bad sequence starts, not of the byte that breaks it; npos where
    // the text is valid.
    std::size_t invalid;
  } rows[] = {
      {"ASCII alone", "plain words, longer than a word of four bytes", std::string::npos},
      {"ideographs among ASCII", "abc\u958B\u555F def \u6A94", std::string::npos},
      {"a lone continuation byte after a run of ASCII", "abcdefg\x80", 7},
      {"a sequence cut by an ASCII byte", "abcd\xE9\x96x", 4},
      {"a sequence cut by the end", "abcdefgh\xE9\x96", 8},
      {"an overlong form", "ab\xC0\xAF", 2},
      {"a surrogate, which UTF-8 cannot carry", "\xED\xA0\x80", 0},
      {"a fault in the second run of other bytes", "\u958Ba\xFF", 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(Utf8InvalidFind(row.text), row.invalid);
  }
}

}  // namespace
