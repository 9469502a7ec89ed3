#include "tools/sources/TomlStructure.h"

#include <vector>

namespace {

enum class TScanEnd {
  Going,    // the pass goes on
  Stopped,  // something that the parser will refuse, and say why
  Refused   // a diagnostic is written
};

bool AsciiIs(char character) { return static_cast<unsigned char>(character) < 0x80; }

// Characters that end a bare key or a bare value (a number, a date, a Boolean).
bool StructuralIs(char character) {
  switch (character) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '#':
    case ',':
    case '.':
    case '=':
    case '[':
    case ']':
    case '{':
    case '}':
    case '"':
    case '\'':
      return true;
    default:
      return false;
  }
}

class TTomlScan {
 public:
  TTomlScan(std::string_view text, const std::string& fileName, TDiagnostics& diagnostics)
      : Text(text), FileName(fileName), Diagnostics(diagnostics) {}

  bool Run() {
    if (Text.substr(0, 3) == "\xEF\xBB\xBF") Position = 3;
    TScanEnd end = TScanEnd::Going;
    while (end == TScanEnd::Going && Position < Text.size()) end = Containers.empty() ? LineScan() : ContainedScan();
    return end != TScanEnd::Refused;
  }

 private:
  struct TContainer {
    char Kind;  // '[' an array, '{' an inline table
    std::size_t Depth;
  };

  // What is expected next inside the innermost container.
  enum class TExpect { Key, Value, Separator };

  char Peek() const { return Peek(Position); }
  char Peek(std::size_t at) const { return at < Text.size() ? Text[at] : '\0'; }

  void BlanksSkip() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r') ++Position;
  }

  // Blanks, line ends and comments, which arrays may hold between their values.
  void SpaceSkip() {
    for (;;) {
      BlanksSkip();
      if (Peek() == '\n') {
        LineStart = ++Position;
        ++Line;
      } else if (Peek() == '#') {
        while (Position < Text.size() && Text[Position] != '\n') ++Position;
      } else {
        return;
      }
    }
  }

  TScanEnd Refuse(std::size_t line, std::string what, std::string expected) {
    Diagnostics.push_back({FileName, line, std::move(what), std::move(expected)});
    return TScanEnd::Refused;
  }

  TScanEnd DepthCheck(std::size_t depth, const char* what) {
    if (depth <= TomlDepthMax) return TScanEnd::Going;
    return Refuse(
        Line, std::string(what) + " nests more than " + std::to_string(TomlDepthMax) + " levels deep",
        "at most " + std::to_string(TomlDepthMax) + " levels of tables, dotted keys, arrays and inline tables");
  }

  // At a backslash in a multi-line basic string: whether only blanks follow it on its line.
  bool LineEndingBackslashIs() const {
    std::size_t at = Position + 1;
    while (Peek(at) == ' ' || Peek(at) == '\t' || Peek(at) == '\r') ++at;
    return Peek(at) == '\n';
  }

  // The backslash and the blanks and line ends after it, which the text leaves out. The parser
  // tests each character there for a space, a test that for some characters outside ASCII is
  // faulty, so one of them right after is refused.
  TScanEnd LineEndingBackslashSkip() {
    ++Position;
    for (;;) {
      BlanksSkip();
      if (Peek() != '\n') break;
      LineStart = ++Position;
      ++Line;
    }
    if (Position >= Text.size() || AsciiIs(Text[Position])) return TScanEnd::Going;
    return Refuse(Line,
                  "a character outside ASCII at column " + std::to_string(Position - LineStart + 1) +
                      " right after a line-ending backslash, which the TOML parser misreads",
                  "an ASCII character first, or the text without the backslash");
  }

  // A string of any of the four kinds, from its opening quote; line ends inside a multi-line one
  // are counted.
  TScanEnd StringSkip() {
    const char quote = Text[Position];
    const std::size_t line = Line;
    const std::size_t column = Position - LineStart + 1;
    const bool multiLine = Text.substr(Position, 3) == std::string(3, quote);
    Position += multiLine ? 3 : 1;
    while (Position < Text.size()) {
      const char character = Text[Position];
      // An escape's character is skipped, save a line end, which is counted below (and ends a
      // one-line string that a backslash leaves open).
      if (character == '\\' && quote == '"') {
        // The parser tests what follows a backslash (in a multi-line string, past blanks) for a
        // space, the same faulty test; a character outside ASCII there is no escape anyway.
        std::size_t after = Position + 1;
        while (multiLine && (Peek(after) == ' ' || Peek(after) == '\t' || Peek(after) == '\r')) ++after;
        if (after < Text.size() && !AsciiIs(Text[after]))
          return Refuse(Line,
                        "a backslash before a character outside ASCII at column " +
                            std::to_string(after - LineStart + 1) + ", which is no escape",
                        "an escape such as \\n, \\t, \\\" or \\\\, or the character without the backslash");
        if (multiLine && LineEndingBackslashIs()) {
          if (const TScanEnd end = LineEndingBackslashSkip(); end != TScanEnd::Going) return end;
          continue;
        }
        Position += Peek(Position + 1) == '\n' ? 1 : 2;
        continue;
      }
      if (character == '\n') {
        if (!multiLine) break;
        LineStart = Position + 1;
        ++Line;
      }
      if (character == quote && (!multiLine || Text.substr(Position, 3) == std::string(3, quote))) {
        Position += multiLine ? 3 : 1;
        // Up to two quotes of the text may stand before the closing three.
        for (int extra = 0; multiLine && extra < 2 && Peek() == quote; ++extra) ++Position;
        return TScanEnd::Going;
      }
      ++Position;
    }
    const std::string quotes = multiLine ? std::string(3, quote) : std::string(1, quote);
    return Refuse(line, "unclosed string: the " + quotes + " at column " + std::to_string(column) + " is not closed",
                  multiLine ? "a closing " + quotes + " before the end of the file"
                            : "a closing " + quotes + " on the same line");
  }

  // A key of one or more dotted parts, up to and with `terminator`; `depth` grows by a level a
  // part, from the level that holds the key.
  TScanEnd KeyScan(char terminator, std::size_t& depth, const char* what) {
    for (;;) {
      BlanksSkip();
      ++depth;
      if (const TScanEnd end = DepthCheck(depth, what); end != TScanEnd::Going) return end;
      if (Peek() == '"' || Peek() == '\'') {
        if (const TScanEnd end = StringSkip(); end != TScanEnd::Going) return end;
      } else {
        const std::size_t start = Position;
        while (Position < Text.size() && !StructuralIs(Text[Position]) && AsciiIs(Text[Position])) ++Position;
        if (Position == start) return Stop();
      }
      BlanksSkip();
      if (Peek() == terminator) {
        ++Position;
        return TScanEnd::Going;
      }
      if (Peek() != '.') return Stop();
      ++Position;
    }
  }

  // One line of the top level: blank, a comment, a table header, or a key and its value.
  TScanEnd LineScan() {
    SpaceSkip();
    if (Position >= Text.size()) return TScanEnd::Going;
    if (Peek() == '[') {
      const bool arrayOfTables = Text.substr(Position, 2) == "[[";
      Position += arrayOfTables ? 2 : 1;
      HeaderDepth = arrayOfTables ? 1 : 0;
      if (const TScanEnd end = KeyScan(']', HeaderDepth, "the table header"); end != TScanEnd::Going) return end;
      if (arrayOfTables && Peek() == ']') ++Position;
      return LineEndScan();
    }
    std::size_t depth = HeaderDepth;
    if (const TScanEnd end = KeyScan('=', depth, "the key"); end != TScanEnd::Going) return end;
    ValueDepth = depth;
    return ValueScan();
  }

  // After a value or a header of the top level: only a comment may follow on the line.
  TScanEnd LineEndScan() {
    BlanksSkip();
    if (Peek() == '#' || Peek() == '\n' || Position >= Text.size()) return TScanEnd::Going;
    return Stop();
  }

  // A value at ValueDepth: a string, a bare value, or the opening of a container.
  TScanEnd ValueScan() {
    BlanksSkip();
    const char character = Peek();
    if (character == '"' || character == '\'') {
      if (const TScanEnd end = StringSkip(); end != TScanEnd::Going) return end;
    } else if (character == '[' || character == '{') {
      ++Position;
      const std::size_t depth = ValueDepth + 1;
      if (const TScanEnd end = DepthCheck(depth, character == '[' ? "the array" : "the inline table");
          end != TScanEnd::Going)
        return end;
      Containers.push_back({character, depth});
      Expect = character == '[' ? TExpect::Value : TExpect::Key;
      return TScanEnd::Going;
    } else {
      const std::size_t start = Position;
      BareSkip();
      if (Position == start) return Stop();
    }
    return ValueEnd();
  }

  // A date and its time may stand apart by a space, which BareSkip does not cross: what follows
  // is taken as more of the same value.
  void BareSkip() {
    while (Position < Text.size() && (!StructuralIs(Text[Position]) || Text[Position] == '.') &&
           AsciiIs(Text[Position]))
      ++Position;
  }

  // More of a value after a blank: the time of a date. The parser reads a time on past a comment
  // sign and tests what it meets for a space, a test that for some characters outside ASCII is
  // faulty: such a character further on the line is refused.
  TScanEnd TimeSkip() {
    if (Position >= Text.size() || StructuralIs(Text[Position]) || !AsciiIs(Text[Position])) return TScanEnd::Going;
    std::size_t at = Position;
    while (at < Text.size() && Text[at] != '\n' && AsciiIs(Text[at])) ++at;
    if (at < Text.size() && Text[at] != '\n')
      return Refuse(Line,
                    "a character outside ASCII at column " + std::to_string(at - LineStart + 1) +
                        " on a line with a date and time, which the TOML parser misreads",
                    "the date and time in quotes, or the text outside ASCII on a line of its own");
    BareSkip();
    return TScanEnd::Going;
  }

  // Where the pass stops, the parser refuses, but it may first read on along the line (a date
  // and a time stand apart by a space) and test each character for a space, a test that for some
  // characters outside ASCII is faulty. Outside strings and comments TOML has none: such a
  // character here, or further on the line, is named instead.
  TScanEnd Stop() {
    std::size_t at = Position;
    while (at < Text.size() && Text[at] != '\n' && AsciiIs(Text[at])) ++at;
    if (at == Text.size() || Text[at] == '\n') return TScanEnd::Stopped;
    const std::string column = std::to_string(at - LineStart + 1);
    if (at == Position)
      return Refuse(Line, "a character outside ASCII at column " + column + ", outside a string or comment",
                    "text in quotes, such as NameOnLocal = \"...\"");
    return Refuse(Line,
                  "the line is not TOML from column " + std::to_string(Position - LineStart + 1) +
                      " on, and holds a character outside ASCII at column " + column,
                  "key = value, with text in quotes, such as NameOnLocal = \"...\"");
  }

  TScanEnd ValueEnd() {
    if (Containers.empty()) {
      BlanksSkip();
      if (const TScanEnd end = TimeSkip(); end != TScanEnd::Going) return end;
      return LineEndScan();
    }
    Expect = TExpect::Separator;
    return TScanEnd::Going;
  }

  // One step inside the innermost array or inline table.
  TScanEnd ContainedScan() {
    const TContainer container = Containers.back();
    const char close = container.Kind == '[' ? ']' : '}';
    SpaceSkip();
    if (Position >= Text.size()) return Stop();
    if (Peek() == close && Expect != TExpect::Key) {
      ++Position;
      Containers.pop_back();
      return ValueEnd();
    }
    switch (Expect) {
      case TExpect::Key: {
        // An empty inline table closes where its first key would stand.
        if (Peek() == '}') {
          ++Position;
          Containers.pop_back();
          return ValueEnd();
        }
        std::size_t depth = container.Depth;
        if (const TScanEnd end = KeyScan('=', depth, "the key"); end != TScanEnd::Going) return end;
        ValueDepth = depth;
        return ValueScan();
      }
      case TExpect::Value:
        ValueDepth = container.Depth;
        return ValueScan();
      case TExpect::Separator:
        if (Peek() == ',') {
          ++Position;
          Expect = container.Kind == '[' ? TExpect::Value : TExpect::Key;
          return TScanEnd::Going;
        }
        if (!StructuralIs(Peek()) && AsciiIs(Peek())) return TimeSkip();
        return Stop();
    }
    return Stop();
  }

  std::string_view Text;
  const std::string& FileName;
  TDiagnostics& Diagnostics;
  std::size_t Position = 0;
  std::size_t Line = 1;
  std::size_t LineStart = 0;
  std::size_t HeaderDepth = 0;         // the levels of the last table header
  std::size_t ValueDepth = 0;          // the level of the value that ValueScan reads
  std::vector<TContainer> Containers;  // at most TomlDepthMax
  TExpect Expect = TExpect::Key;
};

}  // namespace

bool TomlStructureCheck(std::string_view text, const std::string& fileName, TDiagnostics& diagnostics) {
  return TTomlScan(text, fileName, diagnostics).Run();
}
