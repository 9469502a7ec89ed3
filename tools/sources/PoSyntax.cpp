/*
 * Parses PO text into entries and hands each to a callback in file order, stopping at the first
 * fault. PoEntriesRead takes out the backslash and line end pairs, then the parser pulls tokens
 * from the lexer, keeping one token of lookahead. The lexer stamps the marks of "#~" and "#|" on
 * the tokens that follow them, and the parser checks that these marks agree within a message.
 * Comments gather on the side until a message's msgid has been read, and that message takes them
 * all. Entries handed over before a fault are not withdrawn, so the callback may have run even
 * when the result is false.
 */
#include "tools/sources/PoSyntax.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Keywords on a "#|" line have kinds of their own, so the parser cannot take one for the plain
// keyword. Strings have a single kind and carry the difference in TToken::Previous.
enum class TTokenKind {
  End,
  Comment,
  String,
  Number,
  OpenBracket,
  CloseBracket,
  Domain,
  MsgCtxt,
  MsgId,
  MsgIdPlural,
  MsgStr,
  PreviousMsgCtxt,
  PreviousMsgId,
  PreviousMsgIdPlural,
};

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::size_t Line = 0;
  bool Obsolete = false;
  bool Previous = false;     // a string on a "#|" line
  // A view into the lexer's text, which therefore has to outlive the token.
  std::string_view Comment;  // after the "#"
  std::string Text;          // a string's value, unescaped
};

bool CharacterIsDigit(char character) { return character >= '0' && character <= '9'; }

bool CharacterIsWordStart(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_' ||
         character == '$';
}

bool CharacterIsWord(char character) { return CharacterIsWordStart(character) || CharacterIsDigit(character); }

// Gives -1 for anything else, including the NUL that stands for the end of the text, so loops over
// digits stop there.
int HexValue(char character) {
  if (CharacterIsDigit(character)) return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

// The character at `index`, or none (a NUL, which no test below takes) past the end.
char CharacterAt(std::string_view text, std::size_t index) { return index < text.size() ? text[index] : '\0'; }

// The lexer of GNU gettext: "#~" and "#|" are prefixes that mark the tokens after them on their
// line, every other "#" starts a comment to the end of its line.
class TPoLexer {
 public:
  // `joins`: the places in `text` where a backslash and a line end were taken out.
  TPoLexer(std::string_view text, std::vector<std::size_t> joins) : Text(text), Joins(std::move(joins)) {}

  // True with the next token, which is End once the text is used up; false with the fault filled
  // in. Blanks and prefixes yield no token: a prefix only sets a mark, and the loop goes on to
  // what follows it. In a line such as #~ msgid "a" both the keyword and the string come out
  // marked obsolete.
  bool Next(TToken& token, TPoSyntaxFault& fault) {
    for (;;) {
      if (Position == Text.size()) {
        token = Simple(TTokenKind::End, Position);
        return true;
      }
      // Kept from before the advance, so that a token gets the line of its first character.
      const std::size_t start = Position;
      const char character = Text[Position++];
      switch (character) {
        case '\n':
          ++Line;
          // A line end clears both marks: the next line needs a prefix of its own.
          Obsolete = false;
          Previous = false;
          continue;
        case ' ':
        case '\t':
        case '\r':
        case '\f':
        case '\v':
          continue;
        case '#':
          if (At(Position) == '~') {
            ++Position;
            Obsolete = true;
            // "#~|" sets both marks: a previous text of an obsolete message.
            if (At(Position) == '|') {
              ++Position;
              Previous = true;
            }
            continue;
          }
          if (At(Position) == '|') {
            ++Position;
            Previous = true;
            continue;
          }
          return CommentRead(token, start);
        case '"':
          return StringRead(token, fault, start);
        case '[':
          token = Simple(TTokenKind::OpenBracket, start);
          return true;
        case ']':
          token = Simple(TTokenKind::CloseBracket, start);
          return true;
        default:
          break;
      }
      if (CharacterIsDigit(character)) {
        while (CharacterIsDigit(At(Position))) ++Position;
        // The token says only that a number stands here; its value is not kept.
        token = Simple(TTokenKind::Number, start);
        return true;
      }
      if (CharacterIsWordStart(character)) return KeywordRead(token, fault, start);
      return Fail(fault, LineAt(start), "syntax error");
    }
  }

 private:
  char At(std::size_t index) const { return CharacterAt(Text, index); }

  // The line of the character at `offset`, with the line ends that joins took out.
  std::size_t LineAt(std::size_t offset) const {
    // Line counts the line ends still in the text; upper_bound adds the joins at or before the
    // offset. With a join at 5, the character at 5 came after the line end taken out there and
    // counts one line more, the one at 4 does not. Line must still be that of the offset, so a
    // token is stamped before its line end is passed.
    return Line + static_cast<std::size_t>(std::upper_bound(Joins.begin(), Joins.end(), offset) - Joins.begin());
  }

  TToken Simple(TTokenKind kind, std::size_t start) const {
    TToken token;
    token.Kind = kind;
    token.Line = LineAt(start);
    token.Obsolete = Obsolete;
    token.Previous = Previous;
    return token;
  }

  bool CommentRead(TToken& token, std::size_t start) {
    const std::size_t end = Text.find('\n', Position);
    const std::size_t stop = end == std::string_view::npos ? Text.size() : end;
    token = Simple(TTokenKind::Comment, start);
    token.Comment = Text.substr(Position, stop - Position);
    // The comment takes its line's end with it.
    Position = end == std::string_view::npos ? Text.size() : end + 1;
    // Next does not see the line end taken here, so it has to be counted here.
    if (end != std::string_view::npos) ++Line;
    Obsolete = false;
    return true;
  }

  // Copies the runs between quotes, backslashes and line ends, and leaves each escape to
  // EscapeRead. Every fault names the line where the string opens. The two refused bytes are
  // looked for in the unescaped value, so the escapes \004 and \0 are caught like the raw bytes.
  bool StringRead(TToken& token, TPoSyntaxFault& fault, std::size_t start) {
    token = Simple(TTokenKind::String, start);
    const std::size_t line = token.Line;
    for (;;) {
      const std::size_t stop = Text.find_first_of("\"\\\n", Position);
      // Neither a closing quote nor a line end follows, so the text stops inside the string.
      if (stop == std::string_view::npos) return Fail(fault, line, "end-of-file within string");
      token.Text.append(Text.data() + Position, stop - Position);
      Position = stop + 1;
      const char character = Text[stop];
      if (character == '"') break;
      if (character == '\n') return Fail(fault, line, "end-of-line within string");
      if (!EscapeRead(token.Text)) return Fail(fault, line, "invalid control sequence");
    }
    // A context and its source are joined by this byte in a compiled catalogue.
    if (token.Text.find('\x04') != std::string::npos) return Fail(fault, line, "context separator <EOT> within string");
    // GNU gettext cuts a string at a NUL byte without a word: what follows it would be lost.
    if (token.Text.find('\0') != std::string::npos) return Fail(fault, line, "a NUL byte within string");
    return true;
  }

  // Reads what follows a backslash, which is already behind Position, and appends the one byte it
  // stands for. False for an escape that is not known, or when the text ends after the backslash.
  bool EscapeRead(std::string& text) {
    if (Position == Text.size()) return false;
    const char character = Text[Position++];
    switch (character) {
      case 'n':
        text += '\n';
        return true;
      case 't':
        text += '\t';
        return true;
      case 'b':
        text += '\b';
        return true;
      case 'r':
        text += '\r';
        return true;
      case 'f':
        text += '\f';
        return true;
      case 'v':
        text += '\v';
        return true;
      case 'a':
        text += '\a';
        return true;
      case '\\':
      case '"':
        text += character;
        return true;
      default:
        break;
    }
    const auto octal = [](char digit) { return digit >= '0' && digit <= '7'; };
    if (octal(character)) {
      unsigned value = static_cast<unsigned>(character - '0');
      // Three octal digits at most: "\101" is 64 + 1 = 65, an "A", and in "\1012" the 2 is a plain
      // character again.
      for (int digits = 1; digits < 3 && octal(At(Position)); ++digits)
        value = value * 8 + static_cast<unsigned>(Text[Position++] - '0');
      text += static_cast<char>(value);
      return true;
    }
    // An "x" without a hexadecimal digit behind it is no escape and falls through to the failure.
    if (character == 'x' && HexValue(At(Position)) >= 0) {
      // Hexadecimal digits are taken for as long as they come, and the low eight bits are kept:
      // "\x41" is 65, while "\x414" is the byte 0x14.
      unsigned value = 0;
      while (HexValue(At(Position)) >= 0) value = value * 16 + static_cast<unsigned>(HexValue(Text[Position++]));
      text += static_cast<char>(value);
      return true;
    }
    --Position;
    return false;
  }

  // What a word means depends on the "#|" mark: msgctxt, msgid and msgid_plural have a previous
  // form, while domain and msgstr have none and are unknown keywords there.
  bool KeywordRead(TToken& token, TPoSyntaxFault& fault, std::size_t start) {
    while (CharacterIsWord(At(Position))) ++Position;
    const std::string_view word = Text.substr(start, Position - start);
    // Sets the line and the marks; the kind is a placeholder that a branch below replaces unless
    // the word is refused.
    token = Simple(TTokenKind::End, start);
    if (!Previous && word == "domain")
      token.Kind = TTokenKind::Domain;
    else if (word == "msgctxt")
      token.Kind = Previous ? TTokenKind::PreviousMsgCtxt : TTokenKind::MsgCtxt;
    else if (word == "msgid")
      token.Kind = Previous ? TTokenKind::PreviousMsgId : TTokenKind::MsgId;
    else if (word == "msgid_plural")
      token.Kind = Previous ? TTokenKind::PreviousMsgIdPlural : TTokenKind::MsgIdPlural;
    else if (!Previous && word == "msgstr")
      token.Kind = TTokenKind::MsgStr;
    else
      return Fail(fault, token.Line, "keyword \"" + std::string(word) + "\" unknown");
    return true;
  }

  static bool Fail(TPoSyntaxFault& fault, std::size_t line, std::string what) {
    fault = {line, std::move(what)};
    return false;
  }

  // Not owned: the caller's text, or the joined copy in PoEntriesRead, has to live as long as the
  // lexer.
  std::string_view Text;
  // Offsets into Text as it is after joining, in ascending order, which the binary search in
  // LineAt needs.
  std::vector<std::size_t> Joins;
  std::size_t Position = 0;
  std::size_t Line = 1;
  bool Obsolete = false;
  bool Previous = false;
};

// GNU gettext's separators of flags and of file positions; a comment holds no line end.
bool CharacterIsSeparator(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\f' || character == '\v' ||
         character == ',';
}

bool CharacterIsBlank(char character) { return character == ' ' || character == '\t'; }

// The comments in front of the next message, gathered as GNU gettext gathers them.
class TPendingComments {
 public:
  // The character right after "#" decides the kind: "." extracted, ":" positions, "," or "!"
  // flags, and the rest are the translator's. One space after the mark is dropped and further ones
  // are kept, so an indented comment keeps its indent.
  void Add(std::string_view comment) {
    if (!comment.empty() && comment.front() == '.') {
      comment.remove_prefix(1);
      if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
      LineAdd(Extracted, comment);
    } else if (!comment.empty() && comment.front() == ':') {
      PositionsAdd(comment.substr(1));
    } else if (!comment.empty() && (comment.front() == ',' || comment.front() == '!')) {
      FlagsAdd(comment.substr(1));
    } else {
      if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
      LineAdd(Translator, comment);
    }
  }

  // Hands over what has gathered and then starts afresh, the fuzzy mark and the seen positions
  // included, so nothing carries over to the next message.
  void MoveInto(TPoEntryText& entry) {
    entry.TranslatorComments = Trimmed(std::move(Translator));
    entry.ExtractedComments = Trimmed(std::move(Extracted));
    entry.References.reserve(Positions.size());
    // The line number has served to tell positions apart and is dropped here: "a.c:1 a.c:2" gives
    // "a.c" twice.
    for (auto& [file, line] : Positions) entry.References.push_back(std::move(file));
    entry.Flags = std::move(Flags);
    entry.Fuzzy = Fuzzy;
    *this = TPendingComments{};
  }

 private:
  // A comment line without the carriage return that ends it in a CR LF file.
  static void LineAdd(std::string& lines, std::string_view line) {
    for (const char character : line)
      if (character != '\r') lines += character;
    lines += '\n';
  }

  // Takes off the line feed that LineAdd puts after each line, and with it empty comment lines at
  // the end; empty lines in between stay.
  static std::string Trimmed(std::string lines) {
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return lines;
  }

  // GNU gettext takes the fuzzy mark of a message's last flag line alone; every flag is kept.
  void FlagsAdd(std::string_view list) {
    Fuzzy = false;
    for (std::size_t start = 0; start < list.size();) {
      while (start < list.size() && CharacterIsSeparator(list[start])) ++start;
      std::size_t end = start;
      while (end < list.size() && !CharacterIsSeparator(list[end])) ++end;
      // Empty when the list ends in separators. From "fuzzy, c-format" the first word sets the
      // mark and the second is kept as a flag.
      const std::string_view flag = list.substr(start, end - start);
      if (flag == "fuzzy")
        Fuzzy = true;
      else if (!flag.empty())
        Flags.emplace_back(flag);
      start = end;
    }
  }

  // "file", "file:12", "file :12" or "file: 12", blank-separated; a position is kept once.
  void PositionsAdd(std::string_view list) {
    const auto at = [&list](std::size_t index) { return CharacterAt(list, index); };
    for (std::size_t start = 0;;) {
      while (CharacterIsBlank(at(start))) ++start;
      if (start == list.size()) break;
      std::size_t wordEnd = start;
      while (wordEnd < list.size() && !CharacterIsBlank(list[wordEnd])) ++wordEnd;
      std::string_view file = list.substr(start, wordEnd - start);
      // Stands for no line number, so "a.c" and "a.c:0" count as different positions.
      std::size_t line = static_cast<std::size_t>(-1);
      // Digits after blanks from `from`, ending at a blank or the end: where they end, else npos.
      const auto number = [&at, &list](std::size_t from, std::size_t& value) {
        while (CharacterIsBlank(at(from))) ++from;
        if (!CharacterIsDigit(at(from))) return std::string_view::npos;
        value = 0;
        while (CharacterIsDigit(at(from))) value = value * 10 + static_cast<std::size_t>(list[from++] - '0');
        // Digits that run on into other characters are no line number: "12x" is refused.
        return from == list.size() || CharacterIsBlank(list[from]) ? from : std::string_view::npos;
      };
      std::size_t after = wordEnd;
      while (CharacterIsBlank(at(after))) ++after;
      std::size_t value = 0;
      std::size_t end = std::string_view::npos;
      // The colon may stand apart from the name, as in "file :12". If no number follows it, the
      // form with the colon at the end of the word is tried next.
      if (at(after) == ':') end = number(after + 1, value);
      // A word is never empty.
      if (end == std::string_view::npos && file.back() == ':' &&
          (end = number(wordEnd, value)) != std::string_view::npos)
        file.remove_suffix(1);
      // The next search starts behind this word, or behind the number when one was taken from the
      // words after it.
      start = wordEnd;
      if (end != std::string_view::npos) {
        line = value;
        start = end;
      } else {
        // "file:12" in one word.
        std::size_t digits = file.size();
        while (digits > 0 && CharacterIsDigit(file[digits - 1])) --digits;
        // For "a.c:12" digits is 4, the index of the "1"; the colon stands at 3 and the name is
        // the first three characters. A word of digits alone, such as "7", leaves digits at 0 and
        // stays whole, so an identifier written as a reference survives. Testing digits > 1 first
        // also keeps the index in range and refuses an empty name.
        if (digits < file.size() && digits > 1 && file[digits - 1] == ':') {
          line = 0;
          for (std::size_t index = digits; index < file.size(); ++index) line = line * 10 + (file[index] - '0');
          file = file.substr(0, digits - 1);
        }
      }
      if (Seen.emplace(std::string(file), line).second) Positions.emplace_back(std::string(file), line);
    }
  }

  std::string Translator;
  std::string Extracted;
  std::vector<std::pair<std::string, std::size_t>> Positions;
  // Answers whether a position was met before; Positions beside it keeps the order of the file.
  std::set<std::pair<std::string, std::size_t>> Seen;
  std::vector<std::string> Flags;
  bool Fuzzy = false;
};

// GNU gettext's grammar: [#| msgctxt] [#| msgid [#| msgid_plural]] [msgctxt] msgid, then msgstr or
// msgid_plural with msgstr[N]; each keyword followed by one string or more. Comments stand between
// messages only.
class TPoParser {
 public:
  TPoParser(std::string_view text, std::vector<std::size_t> joins, TPoSyntaxFault& fault)
      : Lexer(text, std::move(joins)), Fault(fault) {}

  // Current is the next token not yet used. MessageRead leaves it on the first token after the
  // message, so the loop goes on without another Advance.
  bool Read(const std::function<void(TPoEntryText&&)>& entry) {
    if (!Advance()) return false;
    for (;;) {
      switch (Current.Kind) {
        case TTokenKind::End:
          // Comments after the last message belong to no entry and are dropped with the parser.
          return true;
        case TTokenKind::Comment:
          Comments.Add(Current.Comment);
          if (!Advance()) return false;
          continue;
        case TTokenKind::Domain:
          return Fail(Current.Line, "a domain line, which lctool does not read (one file, one domain)");
        case TTokenKind::PreviousMsgCtxt:
        case TTokenKind::PreviousMsgId:
        case TTokenKind::MsgCtxt:
        // Any of these four can open a message; MessageRead sorts out which parts are there.
        case TTokenKind::MsgId: {
          TPoEntryText read;
          if (!MessageRead(read)) return false;
          entry(std::move(read));
          continue;
        }
        default:
          return Fail(Current.Line, "syntax error");
      }
    }
  }

 private:
  bool Advance() { return Lexer.Next(Current, Fault); }

  bool Fail(std::size_t line, std::string what) {
    Fault = {line, std::move(what)};
    return false;
  }

  // The strings after a keyword, joined; `previous` for those of a "#|" line.
  bool StringsRead(bool previous, std::string& text) {
    if (Current.Kind != TTokenKind::String || Current.Previous != previous) return Fail(Current.Line, "syntax error");
    // Adjacent strings become one text: "ab" and "cd" give "abcd". A string with the other "#|"
    // mark ends the run and is left for the caller to judge.
    do {
      if (Current.Obsolete != Obsolete) return Fail(Current.Line, "inconsistent use of #~");
      text += Current.Text;
      if (!Advance()) return false;
    } while (Current.Kind == TTokenKind::String && Current.Previous == previous);
    return true;
  }

  // A keyword of the message: its marks must agree with the message's first one.
  bool KeywordTake(TTokenKind kind) {
    if (Current.Kind != kind) return Fail(Current.Line, "syntax error");
    if (Current.Obsolete != Obsolete) return Fail(Current.Line, "inconsistent use of #~");
    return Advance();
  }

  // Reads one message from its first keyword on, each part in its fixed place, with the first
  // token's "#~" mark binding for all that follow. On false the entry may be partly filled; Read
  // does not pass it on.
  bool MessageRead(TPoEntryText& entry) {
    Obsolete = Current.Obsolete;
    entry.Obsolete = Obsolete;
    if (Current.Kind == TTokenKind::PreviousMsgCtxt) {
      // emplace() makes the value present before the strings are read, so an empty context stays
      // distinct from none.
      if (!KeywordTake(TTokenKind::PreviousMsgCtxt) || !StringsRead(true, entry.PreviousContext.emplace()))
        return false;
      // A previous context has to be followed by a previous msgid.
      if (Current.Kind != TTokenKind::PreviousMsgId) return Fail(Current.Line, "syntax error");
    }
    if (Current.Kind == TTokenKind::PreviousMsgId) {
      if (!KeywordTake(TTokenKind::PreviousMsgId) || !StringsRead(true, entry.PreviousSource.emplace())) return false;
      // Read to get past it and to check its syntax; the entry does not receive it.
      std::string previousPlural;
      if (Current.Kind == TTokenKind::PreviousMsgIdPlural &&
          (!KeywordTake(TTokenKind::PreviousMsgIdPlural) || !StringsRead(true, previousPlural)))
        return false;
    }
    // Taken after the "#|" lines, so it is the line of msgctxt, or of msgid where there is no
    // context.
    entry.Line = Current.Line;
    if (Current.Kind == TTokenKind::MsgCtxt &&
        (!KeywordTake(TTokenKind::MsgCtxt) || !StringsRead(false, entry.Context.emplace())))
      return false;
    // A missing msgstr or msgid_plural is reported at the msgid, since the token that reveals it
    // may stand in the next message.
    const std::size_t sourceLine = Current.Line;
    if (!KeywordTake(TTokenKind::MsgId) || !StringsRead(false, entry.Source)) return false;
    // Current may already hold a comment that follows, but only Read adds comments, so the message
    // gets just those that stood before it.
    Comments.MoveInto(entry);
    if (Current.Kind == TTokenKind::MsgIdPlural) {
      // The entry learns only that the message has plural forms; the plural source and the forms
      // are checked for syntax and not stored.
      entry.Plural = true;
      std::string plural;
      if (!KeywordTake(TTokenKind::MsgIdPlural) || !StringsRead(false, plural)) return false;
      if (Current.Kind != TTokenKind::MsgStr) return Fail(sourceLine, "missing 'msgstr[]' section");
      while (Current.Kind == TTokenKind::MsgStr)
        if (!KeywordTake(TTokenKind::MsgStr) || !PluralFormRead()) return false;
      return true;
    }
    if (Current.Kind != TTokenKind::MsgStr) return Fail(sourceLine, "missing 'msgstr' section");
    if (!KeywordTake(TTokenKind::MsgStr)) return false;
    // An index as in msgstr[0] is allowed only after msgid_plural.
    if (Current.Kind == TTokenKind::OpenBracket) return Fail(sourceLine, "missing 'msgid_plural' section");
    return StringsRead(false, entry.Translation);
  }

  // Reads the rest of a line such as msgstr[0] "text" after its keyword. Neither the index nor the
  // text is kept, so the order of the indices is not checked.
  bool PluralFormRead() {
    for (const TTokenKind kind : {TTokenKind::OpenBracket, TTokenKind::Number, TTokenKind::CloseBracket})
      if (!KeywordTake(kind)) return false;
    std::string form;
    return StringsRead(false, form);
  }

  TPoLexer Lexer;
  TPoSyntaxFault& Fault;
  TToken Current;
  TPendingComments Comments;
  // The mark of the message being read, which KeywordTake and StringsRead compare each token with.
  bool Obsolete = false;
};

}  // namespace

// True when the text was read to its end; on false, fault holds the line and the reason. Without
// joins the text is parsed in place, else from a copy.
bool PoEntriesRead(std::string_view text, const std::function<void(TPoEntryText&&)>& entry, TPoSyntaxFault& fault) {
  // GNU gettext reads a backslash at a line's end as no character at all, in a string, a comment
  // or a keyword alike.
  if (text.find("\\\n") == std::string_view::npos) return TPoParser(text, {}, fault).Read(entry);
  std::string joined;
  std::vector<std::size_t> joins;
  std::size_t copied = 0;
  for (std::size_t join = text.find("\\\n"); join != std::string_view::npos; join = text.find("\\\n", copied)) {
    joined.append(text.data() + copied, join - copied);
    // Recorded as an offset in the joined text: of "ab", a backslash, a line end and "cd" remains
    // "abcd" with a join at 2, so LineAt counts "c" and what follows one line further down.
    joins.push_back(joined.size());
    copied = join + 2;
  }
  joined.append(text.data() + copied, text.size() - copied);
  // The lexer only views joined, which lives until Read has returned.
  return TPoParser(joined, std::move(joins), fault).Read(entry);
}
