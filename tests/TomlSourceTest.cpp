// The TOML reader of the locale and program descriptions: documents that nest deeper than the
// parser's stack allows, and strings left open, refused at their line before the parser runs;
// what is valid TOML still parses.
#include <gtest/gtest.h>

#include <string>

#include "tools/sources/TomlSource.h"
#include "tools/sources/TomlStructure.h"

namespace {

std::string Repeated(const std::string& part, std::size_t count, const std::string& between = "") {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += (index == 0 ? "" : between) + part;
  return text;
}

const std::size_t Deepest = TomlDepthMax;
const std::string DepthExpected = "; expected at most 64 levels of tables, dotted keys, arrays and inline tables";

struct TTomlRow {
  const char* Reason;
  std::string Text;
  std::string Expected;  // the one diagnostic, after "file.toml:"; empty when the document parses
};

void PrintTo(const TTomlRow& row, std::ostream* out) { *out << row.Reason; }

class TomlDocumentParseTest : public testing::TestWithParam<TTomlRow> {};

TEST_P(TomlDocumentParseTest, ParsesOrRefusesAtTheLine) {
  const TTomlRow& row = GetParam();
  TDiagnostics diagnostics;
  const std::optional<toml::table> document = TomlDocumentParse(row.Text, "file.toml", diagnostics);
  if (row.Expected.empty()) {
    EXPECT_TRUE(document);
    EXPECT_TRUE(diagnostics.empty()) << DiagnosticText(diagnostics.front());
    return;
  }
  EXPECT_FALSE(document);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(DiagnosticText(diagnostics[0]), "file.toml:" + row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TomlDocumentParseTest,
    testing::Values(
        // What the pass must read as TOML does, so as neither to refuse it nor to lose its place.
        TTomlRow{"a locale description after a byte order mark, with a comment",
                 "\xEF\xBB\xBFID = 0x0404 # Taiwan\nNameOnLocal = \"\xE4\xB8\xAD\xE6\x96\x87\"\n", ""},
        TTomlRow{"quotes, brackets and hashes inside strings and comments",
                 "a = \"[x] # \\\"y\\\" \\\\\"\nb = 'C:\\dir\\' # it's \"here\n[t]\nc = \"{\"\n", ""},
        TTomlRow{"a line-ending backslash, and text outside ASCII after the first character",
                 "a = \"\"\"one \\\n  x\xC3\xA9\"\"\"\nb = 1\n", ""},
        TTomlRow{"multi-line strings over several lines, closed by up to five quotes",
                 "a = \"\"\"one\n\"two\" \\\n  three\"\"\"\"\"\nb = '''x\n'' y'''''\n[\"t\"]\nc = 1\n", ""},
        TTomlRow{"tables, arrays of tables, quoted and dotted keys", "[a.\"b.c\".'d']\ne.f = 1\n[[g]]\nh = 2\n[[g]]\n",
                 ""},
        TTomlRow{"arrays over lines with comments and a trailing comma, inline tables, empty ones",
                 "a = [\n  1, # one\n  [2, 3],\n  {b = 4, c.d = [5]},\n  {},\n  [],\n]\ne = {}\n", ""},
        TTomlRow{"numbers and dates, a date apart from its time by a space",
                 "a = 1979-05-27 07:32:00Z\nb = [1979-05-27 07:32:00, -1.5e3, +inf, 0x1F, true]\n", ""},
        TTomlRow{"a header of the deepest level allowed", "[" + Repeated("a", Deepest, ".") + "]\n", ""},
        TTomlRow{"a header and a key that reach the deepest level together",
                 "[" + Repeated("a", Deepest - 2, ".") + "]\nb.c = 1\n", ""},
        TTomlRow{"arrays that reach the deepest level below a key",
                 "a = " + Repeated("[", Deepest - 1) + Repeated("]", Deepest - 1) + "\n", ""},
        // Deeper than the parser's stack allows: refused before it runs.
        TTomlRow{"a table header of 100,000 dotted parts", "ID = 1\n[" + Repeated("a", 100000, ".") + "]\n",
                 "2: the table header nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"an array of tables of 100,000 dotted parts", "[[" + Repeated("'a'", 100000, " . ") + "]]\n",
                 "1: the table header nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"a dotted key of 100,000 parts", "ID = 1\n\n" + Repeated("a", 100000, ".") + " = 1\n",
                 "3: the key nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"one level past the deepest, by a header and a key together",
                 "[" + Repeated("a", Deepest - 1, ".") + "]\nb.c = 1\n",
                 "2: the key nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"inline tables nested 100,000 deep", "a = " + Repeated("{b = ", 100000) + "1" + Repeated("}", 100000),
                 "1: the key nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"arrays nested 100,000 deep over lines", "a = [\n" + Repeated("[", 100000, "\n"),
                 "64: the array nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"an inline table one level past the deepest", "a = " + Repeated("[", Deepest - 1) + "{}",
                 "1: the inline table nests more than 64 levels deep" + DepthExpected},
        TTomlRow{"dotted keys inside nested inline tables",
                 "a = " + Repeated("{" + Repeated("b", 7, ".") + " = ", 8) + "1" + Repeated("}", 8),
                 "1: the key nests more than 64 levels deep" + DepthExpected},
        // A string left open, named as one at the line where it opens.
        TTomlRow{"a string that its line does not close", "ID = 1\nNameOnEnglish = \"Chinese\nTranslatedBy = 0\n",
                 "2: unclosed string: the \" at column 17 is not closed; expected a closing \" on the same line"},
        TTomlRow{"a string whose last quote is escaped", "a = \"C:\\\"\n",
                 "1: unclosed string: the \" at column 5 is not closed; expected a closing \" on the same line"},
        TTomlRow{"a string that a backslash leaves open at the line end", "a = \"one \\\nb = 2\n",
                 "1: unclosed string: the \" at column 5 is not closed; expected a closing \" on the same line"},
        TTomlRow{"a literal string", "a = 'it\n",
                 "1: unclosed string: the ' at column 5 is not closed; expected a closing ' on the same line"},
        TTomlRow{"a quoted key", "[t]\n\"a = 1\n",
                 "2: unclosed string: the \" at column 1 is not closed; expected a closing \" on the same line"},
        TTomlRow{
            "a multi-line string that the file does not close", "a = 1\nb = \"\"\"one\ntwo\nc = 3\n",
            "2: unclosed string: the \"\"\" at column 5 is not closed; expected a closing \"\"\" before the end of "
            "the file"},
        TTomlRow{"a string inside an array", "a = [\n  \"x\",\n  \"y\n]\n",
                 "3: unclosed string: the \" at column 3 is not closed; expected a closing \" on the same line"},
        // Outside strings and comments TOML is ASCII: a name left unquoted, or a wide space.
        TTomlRow{"a name left unquoted", "ID = 1\nNameOnLocal = \xE4\xB8\xAD\xE6\x96\x87\n",
                 "2: a character outside ASCII at column 15, outside a string or comment; expected text in quotes, "
                 "such as NameOnLocal = \"...\""},
        TTomlRow{"an ideographic space after a key", "ID\xE3\x80\x80= 1\n",
                 "1: a character outside ASCII at column 3, outside a string or comment; expected text in quotes, "
                 "such as NameOnLocal = \"...\""},
        TTomlRow{"a letter outside ASCII in a table header", "[a\xC9\x9E]\n",
                 "1: a character outside ASCII at column 3, outside a string or comment; expected text in quotes, "
                 "such as NameOnLocal = \"...\""},
        TTomlRow{"after a value in an array", "a = [1\xC2\xA0, 2]\n",
                 "1: a character outside ASCII at column 7, outside a string or comment; expected text in quotes, "
                 "such as NameOnLocal = \"...\""},
        TTomlRow{"on the line where the document goes wrong", "a =2C\"\xEF\xBB\x97uc",
                 "1: the line is not TOML from column 6 on, and holds a character outside ASCII at column 7; expected "
                 "key = value, with text in quotes, such as NameOnLocal = \"...\""},
        TTomlRow{"past a space, as after a date", "a =19'9-05-27 07\xCA\x9EmE\n",
                 "1: the line is not TOML from column 6 on, and holds a character outside ASCII at column 17; "
                 "expected key = value, with text in quotes, such as NameOnLocal = \"...\""},
        TTomlRow{"right after a line-ending backslash in a multi-line string",
                 "a = \"\"\"one \\  \n\n  \xC3\xA9\"\"\"\n",
                 "3: a character outside ASCII at column 3 right after a line-ending backslash, which the TOML parser "
                 "misreads; expected an ASCII character first, or the text without the backslash"},
        TTomlRow{"a backslash before a character outside ASCII, past blanks in a multi-line string",
                 "a = \"\"\"x \\ \xEF\xB7\xBF?\"\"\"\n",
                 "1: a backslash before a character outside ASCII at column 12, which is no escape; expected an escape "
                 "such as \\n, \\t, \\\" or \\\\, or the character without the backslash"},
        TTomlRow{"a backslash before a character outside ASCII", "a = \"x\\\xC3\xA9\"\n",
                 "1: a backslash before a character outside ASCII at column 8, which is no escape; expected an escape "
                 "such as \\n, \\t, \\\" or \\\\, or the character without the backslash"},
        TTomlRow{"a comment outside ASCII after a date and time", "a = [1979-05-27 07:32:00 # \xD0\xA2\n]\n",
                 "1: a character outside ASCII at column 28 on a line with a date and time, which the TOML parser "
                 "misreads; expected the date and time in quotes, or the text outside ASCII on a line of its own"},
        // Whatever else is wrong, the parser says.
        TTomlRow{"a key without a value", "ID = \n",
                 "1: Error while parsing key-value pair: expected value, saw '\\n'; expected a valid TOML document"},
        TTomlRow{"a fault before a deep header, which the parser meets first",
                 "ID = = 1\n[" + Repeated("a", 100000, ".") + "]\n",
                 "1: Error while parsing value: could not determine value type; expected a valid TOML document"}));

}  // namespace
