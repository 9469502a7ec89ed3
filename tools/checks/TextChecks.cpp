/*
 * Compares translated user-interface texts with their sources, and finds source texts that were
 * translated in more than one way. TextMarksCompare takes one pair at a time and runs a fixed
 * sequence of checks, which a string's flags or the settings can switch off by name. Several
 * checks first reduce both texts to their plain words, so that accelerators, shortcuts and
 * full-width forms do not count as differences. ConsistencyFind works on the whole list of items
 * instead, and groups them by such reduced texts before it judges any. The table of checks ties
 * the names to their levels and to the ignore- flags.
 */
#include "tools/checks/TextChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <unordered_map>

#include "tools/checks/PixelChecks.h"
#include "tools/checks/RegionalTerms.h"
#include "tools/checks/TextWidth.h"
#include "tools/common/Progress.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/TextMarks.h"

namespace {

// A check that reports through `finder` must have its name here, because its level is looked up in
// this list. StringCheckFlagsRead also refuses an ignore- flag whose name is missing.
const std::vector<TCheck> Checks = {
    {"placeholders", TCheckLevel::Warning},
    {"accelerators", TCheckLevel::Warning},
    {"accelerator-clash", TCheckLevel::Warning},
    {"shortcut", TCheckLevel::Warning},
    {"spaces", TCheckLevel::Warning},
    {"unchanged", TCheckLevel::Warning},
    {"end-punctuation", TCheckLevel::Warning},
    {"double-space", TCheckLevel::Warning},
    {"newlines", TCheckLevel::Warning},
    {"brackets", TCheckLevel::Warning},
    {"consistency", TCheckLevel::Warning},
    {"cjk-punctuation", TCheckLevel::Warning},
    {"width", TCheckLevel::Warning},
    {"chinese-script", TCheckLevel::Warning},
    {"regional-terms", TCheckLevel::Warning},
    {"cjk-accelerator", TCheckLevel::Warning},
    {"max-length", TCheckLevel::Error},
    {"max-size", TCheckLevel::Error},
};

std::string Quoted(const std::u16string& text) { return TextQuoted(text); }

// Takes its own copy because it sorts, so that the same placeholders read alike whatever their
// order in the text.
std::string PlaceholdersList(std::vector<std::u16string> placeholders) {
  if (placeholders.empty()) return "none";
  std::sort(placeholders.begin(), placeholders.end());
  std::string list;
  for (const std::u16string& placeholder : placeholders) list += (list.empty() ? "" : " ") + Utf8Of(placeholder);
  return list;
}

// The tab goes back in front of the shortcut before quoting, so that the message shows it with its
// separator.
std::string ShortcutDescribe(const std::optional<std::u16string>& shortcut) {
  return shortcut ? "shortcut " + Quoted(u"\t" + *shortcut) : std::string("no shortcut");
}

// Without a tab, find gives npos and substr returns the whole text.
std::u16string LabelOf(const std::u16string& text) { return text.substr(0, text.find(u'\t')); }

// Ideographs and kana: the characters beside which Chinese and Japanese write full-width punctuation.
bool CodePointIsCjk(char32_t codePoint) {
  return (codePoint >= 0x3040 && codePoint <= 0x30FF) || (codePoint >= 0x3400 && codePoint <= 0x4DBF) ||
         (codePoint >= 0x4E00 && codePoint <= 0x9FFF) || (codePoint >= 0xF900 && codePoint <= 0xFAFF) ||
         (codePoint >= 0x20000 && codePoint <= 0x3FFFF);
}

bool UnitIsCjk(const std::u16string& text, std::size_t index) {
  // An index past the end is no CJK character, which lets callers ask about the right neighbour of
  // the last unit without a test of their own.
  if (index >= text.size()) return false;
  const char16_t unit = text[index];
  // Ideographs beyond the BMP are a pair of planes 2 and 3; either half counts.
  if (unit >= 0xD840 && unit <= 0xD8BF) return true;
  // A low half alone does not tell its plane, so the high half before it decides. U+20000 is D840
  // DC00: DC00 counts because D840 lies in the range.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return index > 0 && text[index - 1] >= 0xD840 && text[index - 1] <= 0xD8BF;
  return CodePointIsCjk(unit);
}

// A bracketed accelerator, "(&X)" or "（&X）", at `index`: its length, else 0.
std::size_t AcceleratorBracketAt(const std::u16string& text, std::size_t index) {
  // The form is four units long, so this test keeps the reads up to index + 3 inside the text.
  if (index + 4 > text.size()) return 0;
  const char16_t open = text[index];
  // "(&&)" holds a literal ampersand and no accelerator, hence the test of the third unit. Half-
  // and full-width brackets may be mixed in one pair.
  if ((open != u'(' && open != u'\uFF08') || text[index + 1] != u'&' || text[index + 2] == u'&') return 0;
  const char16_t close = text[index + 3];
  return close == u')' || close == u'\uFF09' ? 4 : 0;
}

// The label as its words read: without bracketed accelerators, accelerator marks ("&&" is "&")
// and, when asked, placeholders.
std::u16string LabelPlain(const std::u16string& text, bool placeholdersToo) {
  // Works on the part before the tab, so the shortcut never reaches the result. With placeholders
  // removed, "%1 of 100%% &Done(&D)" followed by a tab and "F2" becomes " of 100% Done"; the space
  // left at the front is for the caller to trim.
  const std::u16string label = LabelOf(text);
  std::u16string plain;
  for (std::size_t index = 0; index < label.size(); ++index) {
    if (const std::size_t bracket = AcceleratorBracketAt(label, index)) {
      // The loop adds the last step itself, so the index moves four units in all.
      index += bracket - 1;
      continue;
    }
    const char16_t unit = label[index];
    const bool hasNext = index + 1 < label.size();
    // A single mark is dropped and the next unit is read as ordinary text, while "&&" uses up both
    // units and leaves one. A "&" at the very end marks nothing and is kept.
    if (unit == u'&' && hasNext) {
      if (label[index + 1] == u'&') plain += u'&', ++index;
      continue;
    }
    if (placeholdersToo && unit == u'%' && hasNext) {
      const char16_t next = label[index + 1];
      if ((next >= u'1' && next <= u'9') || next == u's' || next == u'd') {
        ++index;
        continue;
      }
      // Both units are consumed together, or the second one of "%%1" would be read as the start of
      // the placeholder %1.
      if (next == u'%') {
        plain += u'%';
        ++index;
        continue;
      }
    }
    plain += unit;
  }
  return plain;
}

bool CharacterIsSpace(char16_t unit) { return unit == u' ' || unit == u'\u00A0' || unit == u'\u3000'; }

// The two loops stop at each other, so a text of spaces alone comes out empty. A tab is not
// trimmed.
std::u16string Trimmed(const std::u16string& text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && (CharacterIsSpace(text[start]) || text[start] == u'\n' || text[start] == u'\r')) ++start;
  while (end > start && (CharacterIsSpace(text[end - 1]) || text[end - 1] == u'\n' || text[end - 1] == u'\r')) --end;
  return text.substr(start, end - start);
}

// Changes ASCII letters alone; accented letters and other scripts stay as they are.
std::u16string AsciiLower(std::u16string text) {
  for (char16_t& unit : text)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  return text;
}

// End punctuation by what it means, so that "。" and "." are the same end.
char EndMarkOf(char16_t unit) {
  // The ideographic comma U+3001 counts as a comma, and the ellipsis, which has no ASCII
  // character, gets the letter 'e'. Callers use the zero as "no end mark".
  switch (unit) {
    case u'.':
    case u'\u3002':
    case u'\uFF0E':
      return '.';
    case u',':
    case u'\uFF0C':
    case u'\u3001':
      return ',';
    case u':':
    case u'\uFF1A':
      return ':';
    case u';':
    case u'\uFF1B':
      return ';';
    case u'?':
    case u'\uFF1F':
      return '?';
    case u'!':
    case u'\uFF01':
      return '!';
    case u'\u2026':
      return 'e';
    default:
      return 0;
  }
}

// The punctuation that ends a label, from its words trimmed (Trimmed(LabelPlain(text, true))), as
// marks: an ellipsis ("...", "…" or "……") is one mark "e".
std::string EndMarks(const std::u16string& plain) {
  // "。" closes the sentence whatever stands before it, as in "版本：%1。".
  if (!plain.empty() && plain.back() == u'\u3002') return ".";
  // Reads backwards until a unit is no mark, and inserts at the front so that the marks keep their
  // reading order.
  std::string marks;
  std::size_t end = plain.size();
  while (end > 0) {
    const char mark = EndMarkOf(plain[end - 1]);
    if (mark == 0) break;
    --end;
    marks.insert(marks.begin(), mark);
  }
  // "..." and "……" mean one ellipsis.
  std::string joined;
  // Three dots become one 'e' and the index skips the other two, while an 'e' that follows an 'e'
  // is dropped. "Loading..." gives "..." and then "e", "載入中……" gives "ee" and then "e", so the two
  // ends are equal.
  for (std::size_t index = 0; index < marks.size(); ++index) {
    if (marks.compare(index, 3, "...") == 0) {
      joined += 'e';
      index += 2;
    } else if (marks[index] != 'e' || joined.empty() || joined.back() != 'e') {
      joined += marks[index];
    }
  }
  return joined;
}

std::string EndMarksDescribe(const std::string& marks) {
  if (marks.empty()) return "no end punctuation";
  std::string text;
  for (const char mark : marks) text += mark == 'e' ? std::string("\u2026") : std::string(1, mark);
  return "the end \"" + text + "\"";
}

// Counts pairs that do not overlap: three spaces in a row are one double space, four are two.
std::size_t DoubleSpaces(const std::u16string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(u"  "); at != std::u16string::npos; at = text.find(u"  ", at + 2)) ++count;
  return count;
}

// Carriage returns and line feeds count one each, so a CR LF pair makes two.
std::size_t LineBreaks(const std::u16string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n') +
                                  std::count(text.begin(), text.end(), u'\r'));
}

bool LineBreakAt(const std::u16string& text, bool atEnd) {
  if (text.empty()) return false;
  const char16_t unit = atEnd ? text.back() : text.front();
  return unit == u'\n' || unit == u'\r';
}

// The brackets of three kinds, half- and full-width alike; the Chinese quotation and title
// brackets only need to be closed.
struct TBracketPair {
  char16_t Open;
  char16_t Close;
  int Kind;  // 0 round, 1 square, 2 curly, 3 only balanced
};

// The pairs U+3010 and U+3014 share a kind with "[", so a translation may use them in its place. A
// new pair below U+3000 would also have to be let through by the first test in BracketOf.
const TBracketPair BracketPairs[] = {
    {u'(', u')', 0},           {u'\uFF08', u'\uFF09', 0}, {u'[', u']', 1},           {u'\uFF3B', u'\uFF3D', 1},
    {u'\u3010', u'\u3011', 1}, {u'\u3014', u'\u3015', 1}, {u'{', u'}', 2},           {u'\uFF5B', u'\uFF5D', 2},
    {u'\u300C', u'\u300D', 3}, {u'\u300E', u'\u300F', 3}, {u'\u300A', u'\u300B', 3}, {u'\u3008', u'\u3009', 3},
};

// Returns a pointer into BracketPairs, so equal pointers mean the same pair, on which
// BracketsCount relies. `opens` is written only when a bracket is found.
const TBracketPair* BracketOf(char16_t unit, bool& opens) {
  // Every bracket is one of "()[]{}" or above U+3000: other units are none at a glance.
  if (unit < 0x3000 && unit != u'(' && unit != u')' && unit != u'[' && unit != u']' && unit != u'{' && unit != u'}')
    return nullptr;
  for (const TBracketPair& pair : BracketPairs) {
    if (unit == pair.Open || unit == pair.Close) {
      opens = unit == pair.Open;
      return &pair;
    }
  }
  return nullptr;
}

struct TBrackets {
  int Opened[3] = {0, 0, 0};
  int Closed[3] = {0, 0, 0};
  std::u16string Unbalanced;  // the first bracket left open or closing nothing of its own
};

TBrackets BracketsCount(const std::u16string& text) {
  // LabelPlain stops at the tab, so the shortcut is added again to have its brackets counted.
  // Without a tab, min turns npos into the size of the text and the last part is empty.
  const std::u16string plain = LabelPlain(text, true) + (text.find(u'\t') == std::u16string::npos ? u"" : u"\t") +
                               text.substr(std::min(text.find(u'\t'), text.size()));
  TBrackets brackets;
  std::vector<const TBracketPair*> open;
  for (const char16_t unit : plain) {
    bool opens = false;
    const TBracketPair* pair = BracketOf(unit, opens);
    if (pair == nullptr) continue;
    // Kind 3 has no counter: the arrays have three slots, so this test also keeps the index in
    // range.
    if (pair->Kind < 3) ++(opens ? brackets.Opened : brackets.Closed)[pair->Kind];
    // A closing bracket takes only its own partner off the stack. In "([)]" the ")" meets "[" on
    // top and is recorded as unbalanced, although the counts show one opening and one closing
    // bracket of each kind.
    if (opens) {
      open.push_back(pair);
    } else if (!open.empty() && open.back() == pair) {
      open.pop_back();
    } else if (brackets.Unbalanced.empty()) {
      brackets.Unbalanced = std::u16string(1, unit);
    }
  }
  // When no closing bracket was out of place, what is left on the stack was never closed, and the
  // earliest of it is named.
  if (brackets.Unbalanced.empty() && !open.empty()) brackets.Unbalanced = std::u16string(1, open.front()->Open);
  return brackets;
}

// This function and CjkAcceleratorFind are defined after TextMarksCompare, which calls them, and
// so must be declared first.
void BracketsCompare(const std::u16string& source, const std::u16string& text,
                     const std::function<void(std::string, std::string)>& finding);

void CjkAcceleratorFind(const std::u16string& source, const std::u16string& text,
                        const std::function<void(std::string, std::string)>& finding);

// Half-width punctuation beside ideographs or kana, where the full-width form belongs; and
// full-width brackets around an accelerator, where "(&X)" is the rule.
void CjkPunctuationFind(const std::u16string& text, const std::function<void(std::string, std::string)>& finding) {
  const std::u16string label = LabelOf(text);
  // Position links the two strings: a mark at one index has its full-width form at the same index
  // of the other, so they must be changed together.
  static const std::u16string HalfWidth = u",:;?!";
  static const std::u16string FullWidth = u"\uFF0C\uFF1A\uFF1B\uFF1F\uFF01";
  std::u16string found;
  std::u16string wanted;
  const auto add = [&](char16_t half, char16_t full) {
    // A mark is listed once however often it occurs. `found` and `wanted` grow together, and the
    // message loop below reads both by one index.
    if (found.find(half) != std::u16string::npos) return;
    found += half;
    wanted += full;
  };
  for (std::size_t index = 0; index < label.size(); ++index) {
    const char16_t unit = label[index];
    const bool before = index > 0 && UnitIsCjk(label, index - 1);
    const std::size_t half = HalfWidth.find(unit);
    // One CJK neighbour on either side is enough: in "名稱: A" the colon follows an ideograph and is
    // reported, while in "12:30" it is left alone.
    if (half != std::u16string::npos && (before || UnitIsCjk(label, index + 1))) add(unit, FullWidth[half]);
    // A full stop, not a part of "..." or of a file name: after an ideograph, at the end or before one.
    if (unit == u'.' && before && (index + 1 == label.size() || UnitIsCjk(label, index + 1)) &&
        label[index - 1] != u'.')
      add(u'.', u'\u3002');
  }
  if (!found.empty()) {
    std::string marks;
    std::string forms;
    for (std::size_t index = 0; index < found.size(); ++index) {
      marks += (index == 0 ? "" : " ") + Quoted(found.substr(index, 1));
      forms += (index == 0 ? "" : " ") + Quoted(wanted.substr(index, 1));
    }
    finding("half-width " + marks + " beside CJK characters", "the full-width " + forms);
  }
  // Stops at the first accelerator that has a full-width bracket on either side. For "存檔（&S）" the
  // form proposed is "(&S)", with the letter taken from the third unit of the bracket.
  for (std::size_t index = 0; index < label.size(); ++index) {
    if (AcceleratorBracketAt(label, index) != 0 && (label[index] == u'\uFF08' || label[index + 3] == u'\uFF09')) {
      const std::u16string bracket = label.substr(index, 4);
      finding("full-width brackets around the accelerator " + Quoted(bracket),
              Quoted(u"(&" + bracket.substr(2, 1) + u")") + ", in half-width brackets");
      break;
    }
  }
}

// `whole` must not be zero; the width check tests the source's width before it calls this. The
// result is rounded to a whole number, so 10 of 3 gives 333.
std::string Percent(std::size_t part, std::size_t whole) {
  return std::to_string(static_cast<unsigned long long>(std::llround(100.0 * part / whole))) + "\u00A0%";
}

// The format %g drops trailing zeros, so a factor of 1.5 is not printed as 1.500000.
std::string FactorText(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", factor);
  return text;
}

}  // namespace

const std::vector<TCheck>& TextChecksAll() { return Checks; }

// The pointer leads into the constant table and stays valid while the program runs. An unknown
// name gives null, which StringCheckFlagsRead uses as its test.
const TCheck* TextCheckFind(std::string_view name) {
  for (const TCheck& check : Checks)
    if (name == check.Name) return &check;
  return nullptr;
}

std::optional<std::size_t> ColumnLimitParse(std::string_view text) {
  // Nine digits keep the value at 999999999 or below, which fits in 32 bits, so the sum below
  // cannot overflow. Signs and spaces are refused with the other characters that are no digits.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::size_t limit = 0;
  for (const char digit : text) limit = 10 * limit + static_cast<std::size_t>(digit - '0');
  // Zero is no limit, so "0" and "000" are refused like a text that is no number.
  return limit == 0 ? std::nullopt : std::optional<std::size_t>(limit);
}

TStringCheckFlags StringCheckFlagsRead(const std::vector<std::string>& flags, std::vector<std::string>& faults) {
  // A flag with none of the four prefixes is passed over without a fault. When a limit is given
  // twice, the last valid one stays.
  TStringCheckFlags read;
  for (const std::string& flag : flags) {
    if (flag.rfind("max-length:", 0) == 0) {
      // 11 is the length of "max-length:", as 9, 8 and 7 below are the lengths of their prefixes;
      // each number must change with its prefix.
      if (const std::optional<std::size_t> limit = ColumnLimitParse(std::string_view(flag).substr(11)))
        read.MaxLength = limit;
      else
        faults.push_back("flag \"" + flag + "\" gives no limit");
    } else if (flag.rfind("max-size:", 0) == 0) {
      if (const std::optional<std::size_t> limit = ColumnLimitParse(std::string_view(flag).substr(9)))
        read.MaxSize = limit;
      else
        faults.push_back("flag \"" + flag + "\" gives no limit");
    } else if (flag.rfind("derived:", 0) == 0) {
      const std::string code = flag.substr(8);
      if (code.size() == 4 && code.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
        read.DerivedFrom = AsciiUpperCase(code);
      else
        faults.push_back("flag \"" + flag + "\" names no language folder");
    } else if (flag.rfind("ignore-", 0) == 0) {
      const std::string name = flag.substr(7);
      // A misspelt name would switch nothing off, so it is reported and not stored.
      if (TextCheckFind(name) != nullptr)
        read.Ignored.push_back(name);
      else
        faults.push_back("flag \"" + flag + "\" names no check");
    }
  }
  return read;
}

std::string TextQuoted(const std::u16string& text) { return "\"" + TextEscape(Utf8Of(text)) + "\""; }

// Accelerators and the shortcut are dropped but placeholders are kept: "&Open" with a shortcut and
// plain "Open" share the key "Open", while "Open %1" has its own. Letter case still counts.
std::u16string TextConsistencyKey(const std::u16string& text) { return Trimmed(LabelPlain(text, false)); }

std::string ConsistencyPlace(std::size_t line, std::uint32_t identifier, std::u16string_view textPoint) {
  return "line " + std::to_string(line) + " (" + std::to_string(identifier) + " " +
         TextQuoted(std::u16string(textPoint)) + ")";
}

std::vector<TTextFinding> TextMarksCompare(const std::u16string& source, const std::u16string& text,
                                           const TTextCheckSettings& settings, const TStringCheckFlags& flags) {
  std::vector<TTextFinding> findings;
  // Under settings.Pseudo the checks listed here are skipped, while others, such as placeholders,
  // shortcuts and the limits, still run. Apart from that a check runs unless the string's flags
  // name it.
  const auto checked = [&flags, &settings](const char* check) {
    // String views make std::find compare characters; an array of plain pointers would compare
    // addresses.
    static const std::string_view Wording[] = {"unchanged",   "end-punctuation", "double-space", "brackets",
                                               "consistency", "cjk-punctuation", "width"};
    if (settings.Pseudo && std::find(std::begin(Wording), std::end(Wording), check) != std::end(Wording)) return false;
    return std::find(flags.Ignored.begin(), flags.Ignored.end(), check) == flags.Ignored.end();
  };
  // Makes a callback that files its findings under one check, with the level from the table. It
  // holds a reference to `findings`, so it must not outlive this call.
  const auto finder = [&findings](const char* check) {
    return [&findings, check](std::string what, std::string expected) {
      findings.push_back(
          {std::move(what), std::move(expected), check, TextCheckFind(check)->Level == TCheckLevel::Error});
    };
  };
  if (text.empty()) {
    // `checked` is not asked and the check name is empty, so an ignore- flag cannot silence this
    // finding. An empty text for an empty source gives none.
    if (!source.empty())
      findings.push_back({"an empty text where the source has one", "the translation of " + Quoted(source), ""});
    return findings;
  }
  if (checked("placeholders")) {
    std::vector<std::u16string> sourcePlaceholders = TextPlaceholders(source);
    std::vector<std::u16string> textPlaceholders = TextPlaceholders(text);
    // Sorted lists compare by content and number and not by position: "%1 of %2" may become "%2 /
    // %1", but %1 used twice differs from %1 used once.
    std::sort(sourcePlaceholders.begin(), sourcePlaceholders.end());
    std::sort(textPlaceholders.begin(), textPlaceholders.end());
    if (sourcePlaceholders != textPlaceholders)
      finder("placeholders")("placeholders " + PlaceholdersList(textPlaceholders) + " where the source has " +
                                 PlaceholdersList(sourcePlaceholders),
                             "the placeholders of " + Quoted(source) + ", each as often");
  }
  if (checked("accelerators")) {
    // More marks than the source has are reported, and so is none where the source has some. A
    // smaller number above zero is accepted.
    const int sourceAccelerators = TextAcceleratorCount(source);
    const int accelerators = TextAcceleratorCount(text);
    if (accelerators > sourceAccelerators)
      finder("accelerators")(
          (accelerators == 1 ? std::string("an accelerator mark")
                             : std::to_string(accelerators) + " accelerator marks") +
              " \"&\" where the source has " + std::to_string(sourceAccelerators),
          sourceAccelerators == 0 ? std::string("none (\"&&\" writes an ampersand)") : std::string("at most one"));
    // The control could no longer be reached from the keyboard.
    if (accelerators == 0 && sourceAccelerators > 0)
      finder("accelerators")("no accelerator mark \"&\" where the source has one", "one accelerator, such as \"(&S)\"");
  }
  if (checked("shortcut")) {
    const auto sourceShortcut = TextShortcut(source);
    const auto shortcut = TextShortcut(text);
    // Two missing shortcuts are equal, and a missing one differs from any that is present.
    if (sourceShortcut != shortcut)
      finder("shortcut")(ShortcutDescribe(shortcut) + " where the source has " + ShortcutDescribe(sourceShortcut),
                         "the shortcut of " + Quoted(source) + " unchanged");
  }
  if (checked("spaces")) {
    const auto spaces = finder("spaces");
    if (TextSpaceLeads(text) && !TextSpaceLeads(source)) spaces("a leading space that the source lacks", "");
    if (TextSpaceTrails(text) && !TextSpaceTrails(source)) spaces("a trailing space that the source lacks", "");
    if (TextSpaceLeads(source) && !TextSpaceLeads(text)) spaces("no leading space where the source has one", "");
    // A full-width mark holds the room of the space after its half-width form ("Name: " as "名稱：").
    const std::u16string sourceLabel = Trimmed(source);
    // The two end marks need not be the same one. The bound U+3000 lets full-width marks through
    // and keeps out the ASCII ones and "…" (U+2026), which do not make up for a missing space.
    const bool absorbed = !sourceLabel.empty() && EndMarkOf(sourceLabel.back()) != 0 && !text.empty() &&
                          text.back() >= u'\u3000' && EndMarkOf(text.back()) != 0;
    if (TextSpaceTrails(source) && !TextSpaceTrails(text) && !absorbed)
      spaces("no trailing space where the source has one", "");
  }
  // The words of each, without marks and placeholders, made once for the checks that read them.
  const std::u16string plainSource = Trimmed(LabelPlain(source, true));
  const std::u16string plainText = Trimmed(LabelPlain(text, true));
  if (checked("unchanged")) {
    // Names and codes in capitals ("OK", "PDF") stay as they are, and so does what has no word.
    const bool hasLower =
        std::any_of(plainSource.begin(), plainSource.end(), [](char16_t unit) { return unit >= u'a' && unit <= u'z'; });
    // Accelerators and placeholders are already gone and letter case is ignored, so "&Open"
    // translated as "OPEN" is reported. "%1 KB" comes down to "KB", has no small letter and
    // passes.
    if (plainSource.size() >= 2 && hasLower && AsciiLower(plainSource) == AsciiLower(plainText))
      finder("unchanged")("the translation is the source text",
                          "a translation, or the flag ignore-unchanged where "
                          "the text stays English");
  }
  if (checked("end-punctuation")) {
    // The shortcut and bracketed accelerators are gone from both, so "&Open..." and "開啟(&O)..."
    // end alike in "e".
    const std::string sourceEnd = EndMarks(plainSource);
    const std::string end = EndMarks(plainText);
    if (sourceEnd != end)
      finder("end-punctuation")(EndMarksDescribe(end) + " where the source has " + EndMarksDescribe(sourceEnd),
                                "the same end, in the language's form (\"\u3002\" for \".\")");
  }
  if (checked("double-space")) {
    // Placeholders stay in here: taking %1 out of "Copy %1 files" would leave two spaces side by
    // side and count a double space that the text does not have.
    const std::size_t sourceDoubles = DoubleSpaces(LabelPlain(source, false));
    const std::size_t doubles = DoubleSpaces(LabelPlain(text, false));
    if (sourceDoubles != doubles)
      finder("double-space")(std::to_string(doubles) + (doubles == 1 ? " double space" : " double spaces") +
                                 " where the source has " + std::to_string(sourceDoubles),
                             "single spaces as the source has them");
  }
  if (checked("newlines")) {
    const auto newlines = finder("newlines");
    const std::size_t sourceBreaks = LineBreaks(source);
    const std::size_t breaks = LineBreaks(text);
    if (sourceBreaks != breaks)
      newlines(std::to_string(breaks) + (breaks == 1 ? " line break" : " line breaks") + " where the source has " +
                   std::to_string(sourceBreaks),
               "the line breaks of the source");
    // The ends are compared besides the number, because a break can move: with one break at the
    // start of the source and one at the end of the text the numbers agree, yet both ends are
    // reported.
    for (const bool atEnd : {false, true})
      if (LineBreakAt(source, atEnd) != LineBreakAt(text, atEnd))
        newlines(std::string(LineBreakAt(text, atEnd) ? "a" : "no") + " line break at the " +
                     (atEnd ? "end" : "start") +
                     (LineBreakAt(text, atEnd) ? " that the source lacks" : " where the source has one"),
                 "");
  }
  if (checked("brackets")) BracketsCompare(source, text, finder("brackets"));
  if (checked("cjk-punctuation")) CjkPunctuationFind(text, finder("cjk-punctuation"));
  if (checked("chinese-script")) ScriptMismatchesReport(text, settings.Chinese, finder("chinese-script"));
  if (checked("regional-terms")) RegionalTermsReport(text, settings.Chinese.Region, finder("regional-terms"));
  if (checked("cjk-accelerator") && settings.AcceleratorBracketed)
    CjkAcceleratorFind(source, text, finder("cjk-accelerator"));
  // This full width, with the shortcut and any bracketed accelerator, is what max-length is held
  // against, while the width check uses `wording` below. The source is measured with `false` in
  // place of the language's setting for ambiguous characters.
  const std::size_t width = TextDisplayWidth(text, settings.AmbiguousWide);
  const std::size_t sourceWidth = TextDisplayWidth(source, false);
  // The bracketed accelerator "(&X)" is the convention of the language, not a longer wording.
  std::u16string unbracketed;
  // Brackets are dropped before the tab only, so the shortcut is kept whole. Without a tab find
  // gives npos, and each index lies before it.
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (const std::size_t bracket = AcceleratorBracketAt(text, index); bracket != 0 && index < text.find(u'\t')) {
      index += bracket - 1;
      continue;
    }
    unbracketed += text[index];
  }
  const std::size_t wording = TextDisplayWidth(unbracketed, settings.AmbiguousWide);
  // A string with a limit in pixels is measured in its font, and so is its width against the source's.
  const bool inPixels = flags.MaxSize && PixelLimitCompare({source, text, unbracketed, width, *flags.MaxSize}, settings,
                                                           checked("max-size"), checked("width"), findings);
  // The source's width is tested for zero before Percent divides by it. With a factor of 1.5 and a
  // source of 10 columns, 15 columns pass and 16 are reported as 160 %.
  if (!inPixels && checked("width") && sourceWidth != 0 &&
      static_cast<double>(wording) > settings.WidthFactor * sourceWidth)
    finder("width")(std::to_string(wording) + " columns wide where the source takes " + std::to_string(sourceWidth) +
                        " (" + Percent(wording, sourceWidth) + ")",
                    "at most " + FactorText(settings.WidthFactor) + " \u00D7 the source's width");
  // The limit itself is allowed: with max-length:20 a width of 20 passes and 21 is reported.
  if (checked("max-length") && flags.MaxLength && width > *flags.MaxLength)
    finder("max-length")(
        std::to_string(width) + " columns wide, beyond the string's limit of " + std::to_string(*flags.MaxLength),
        "at most " + std::to_string(*flags.MaxLength) + " columns (max-length)");
  return findings;
}

namespace {

void BracketsCompare(const std::u16string& source, const std::u16string& text,
                     const std::function<void(std::string, std::string)>& finding) {
  static const char* const Kinds[] = {"round", "square", "curly"};
  // Most texts hold no bracket at all.
  const auto bracketed = [](const std::u16string& either) {
    // Only a place for BracketOf to write to; the answer is whether it finds a pair.
    bool opens = false;
    return std::any_of(either.begin(), either.end(), [&opens](char16_t unit) { return BracketOf(unit, opens); });
  };
  if (!bracketed(source) && !bracketed(text)) return;
  const TBrackets sourceBrackets = BracketsCount(source);
  const TBrackets brackets = BracketsCount(text);
  std::string differences;
  for (int kind = 0; kind < 3; ++kind) {
    // Counted by kind and not by form, so "(x)" and "（x）" agree.
    if (sourceBrackets.Opened[kind] == brackets.Opened[kind] && sourceBrackets.Closed[kind] == brackets.Closed[kind])
      continue;
    differences += (differences.empty() ? "" : ", ") + std::to_string(brackets.Opened[kind]) + " opening and " +
                   std::to_string(brackets.Closed[kind]) + " closing " + Kinds[kind] +
                   " brackets where the source has " + std::to_string(sourceBrackets.Opened[kind]) + " and " +
                   std::to_string(sourceBrackets.Closed[kind]);
  }
  // A difference in number is reported alone. The order is judged only when the numbers agree and
  // the source itself is in order, so a text that keeps the lone bracket of "1)" raises nothing.
  if (!differences.empty())
    finding(differences,
            "the brackets of the source, half- or full-width; a bracketed accelerator \"(&X)\" counts "
            "as none");
  else if (sourceBrackets.Unbalanced.empty() && !brackets.Unbalanced.empty())
    finding("bracket " + Quoted(brackets.Unbalanced) + " is not closed in order",
            "each bracket closed by its own pair");
}

bool UnitIsLatinOrDigit(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

// What may follow a bracketed accelerator at the end of a label: "...", "…", a colon, spaces, and
// the arrows of a wizard's buttons ("下一步(&N) >").
bool UnitEndsLabel(char16_t unit) {
  // CjkAcceleratorFind accepts these units after the bracket, and AcceleratorBracketedLabel moves
  // the same ones behind it, so the label it proposes keeps to the rule that the check applies.
  return unit == u'.' || unit == u'\u2026' || unit == u':' || unit == u'\uFF1A' || unit == u'>' || unit == u'<' ||
         unit == u'\u00BB' || unit == u'\u00AB' || CharacterIsSpace(unit);
}

// The label as the convention writes it: its words, "(&X)" with the source's letter, then the
// end and the shortcut as they were.
std::u16string AcceleratorBracketedLabel(const std::u16string& source, const std::u16string& text,
                                         char16_t textLetter) {
  // For the source "&Open File..." and the text "開啟&檔案..." the plain label is "開啟檔案...". The dots
  // are split off as the end, the source gives the letter O, and the result is "開啟檔案(&O)...".
  const std::u16string plain = LabelPlain(text, false);
  std::size_t end = plain.size();
  while (end > 0 && UnitEndsLabel(plain[end - 1])) --end;
  const std::optional<char16_t> sourceLetter = TextAcceleratorLetter(source);
  // The source's letter comes first, then the one the text uses; X stands in when neither is a
  // Latin letter or digit.
  char16_t letter = sourceLetter && UnitIsLatinOrDigit(*sourceLetter) ? *sourceLetter : textLetter;
  if (!UnitIsLatinOrDigit(letter)) letter = u'X';
  if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - u'a' + u'A');
  // LabelPlain has cut the shortcut off, so it is added again from the tab on.
  const std::size_t tab = text.find(u'\t');
  return plain.substr(0, end) + u"(&" + letter + u")" + plain.substr(end) +
         (tab == std::u16string::npos ? u"" : text.substr(tab));
}

// In a label of Chinese, Japanese or Korean words, an accelerator mark on an ideograph cannot be
// typed on a Latin keyboard, and one in the middle of a label reads as part of its words.
void CjkAcceleratorFind(const std::u16string& source, const std::u16string& text,
                        const std::function<void(std::string, std::string)>& finding) {
  const std::u16string label = LabelOf(text);
  bool cjk = false;
  for (std::size_t index = 0; index < label.size() && !cjk; ++index) cjk = UnitIsCjk(label, index);
  if (!cjk) return;  // a label kept in English keeps its own convention
  for (std::size_t index = 0; index + 1 < label.size(); ++index) {
    if (label[index] != u'&') continue;
    const char16_t letter = label[index + 1];
    // Both units of "&&" are passed over, or the second would look like a mark on the letter after
    // it.
    if (letter == u'&') {
      ++index;
      continue;
    }
    // `index` is at the "&", so a bracket would begin one unit earlier. When there is one, its
    // closing half stands at index + 2, which keeps the start at index + 3 in the last test within
    // the label.
    const bool bracketed = index > 0 && AcceleratorBracketAt(label, index - 1) != 0;
    std::string what;
    // The letter is judged before its place, so "(&檔)" is reported for its ideograph even at the
    // end of the label.
    if (!UnitIsLatinOrDigit(letter)) {
      const std::size_t length = letter >= 0xD800 && letter <= 0xDBFF ? 2 : 1;  // a pair beyond the BMP
      what = "accelerator mark \"&\" on " + Quoted(label.substr(index + 1, length)) +
             ", which is no Latin letter or digit";
    } else if (!bracketed) {
      what = "accelerator \"&" + Utf8Of(std::u16string(1, letter)) + "\" within the label, not in brackets at its end";
    } else if (!std::all_of(label.begin() + static_cast<std::ptrdiff_t>(index) + 3, label.end(), UnitEndsLabel)) {
      what = "accelerator \"(&" + Utf8Of(std::u16string(1, letter)) + ")\" in the middle of the label";
    } else {
      // This mark follows the convention, so the search goes on to any later one.
      continue;
    }
    finding(what, Quoted(AcceleratorBracketedLabel(source, text, letter)) +
                      ": a Latin letter or digit in brackets at the end of the label, before \"...\", a colon or "
                      "the shortcut");
    return;  // one warning says how the label is written
  }
}

}  // namespace

namespace {

// One translation of one source text: how many places give it, and the first of them.
struct TConsistencyWay {
  std::u16string Key;
  std::size_t Count = 0;
  // Indexes into the items, in the order of the items.
  std::vector<std::size_t> FirstPlaces;  // at most ConsistencyPlacesNamed
};

struct TConsistencySource {
  std::u16string Key;
  std::size_t Places = 0;
  std::vector<std::size_t> Ways;     // indexes of its translations, by count, the most first; a tie by first place
  // An index into the list of ways, set only when the first way has strictly more places than the
  // second: counts of 5 and 3 set it, 4 and 4 leave it empty.
  std::optional<std::size_t> Right;  // the translation shared most, when one is
  // Set with the summary of a source that has many odd places, so that it is written once.
  bool Reported = false;
};

// The source is part of the key, so one translation shared by two source texts makes two ways with
// counts of their own.
struct TConsistencyWayKey {
  std::size_t Source;
  std::u16string Translation;
  bool operator==(const TConsistencyWayKey&) const = default;
};

struct TConsistencyWayHash {
  // Uses the same two fields as the comparison, so equal keys give equal hashes; keys that merely
  // collide are told apart by operator==.
  std::size_t operator()(const TConsistencyWayKey& key) const {
    return std::hash<std::u16string>{}(key.Translation) * 31 + key.Source;
  }
};

std::string PlacesCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " place" : " places"); }

// "\"確定\" in 412 places: line 12 (...), line 40 (...), line 88 (...) and 409 more", or
// "\"好\" at line 7 (...)" for a single place; without places, "\"確定\" in 412 places".
std::string WayDescribe(const TConsistencyWay& way, const std::vector<TConsistencyItem>& items, bool placesNamed) {
  const auto place = [&items](std::size_t index) {
    return ConsistencyPlace(items[index].Line, items[index].ID, items[index].TextPoint);
  };
  if (placesNamed && way.Count == 1) return Quoted(way.Key) + " at " + place(way.FirstPlaces[0]);
  std::string text = Quoted(way.Key) + " in " + PlacesCount(way.Count);
  if (!placesNamed) return text;
  for (std::size_t index = 0; index < way.FirstPlaces.size(); ++index)
    text += (index == 0 ? ": " : ", ") + place(way.FirstPlaces[index]);
  if (way.Count > way.FirstPlaces.size())
    text += " and " + std::to_string(way.Count - way.FirstPlaces.size()) + " more";
  return text;
}

// The translations of `source` but `except`, the most common first, at most
// ConsistencyTranslationsNamed, then a count of the rest: as long for a thousand as for six.
std::string WaysDescribe(const TConsistencySource& source, const std::vector<TConsistencyWay>& ways,
                         std::optional<std::size_t> except, const std::vector<TConsistencyItem>& items,
                         bool placesNamed) {
  std::string text;
  std::size_t named = 0;
  std::size_t namedPlaces = 0;
  for (const std::size_t way : source.Ways) {
    if (named == ConsistencyTranslationsNamed) break;
    // An empty `except` equals no index, so nothing is left out then.
    if (way == except) continue;
    text += (named++ == 0 ? "" : "; ") + WayDescribe(ways[way], items, placesNamed);
    namedPlaces += ways[way].Count;
  }
  // Suppose five may be named: nine translations with one excepted leave 8, so 3 stay unnamed. If
  // the source has 40 places, the excepted translation 4 and the five named ones 30, those 3 share
  // the remaining 6.
  const std::size_t others = source.Ways.size() - (except ? 1 : 0);
  if (others > named) {
    const std::size_t unnamedWays = others - named;
    const std::size_t unnamedPlaces = source.Places - (except ? ways[*except].Count : 0) - namedPlaces;
    text += "; and " + std::to_string(unnamedWays) +
            (unnamedWays == 1 ? " other translation in " : " other translations in ") + PlacesCount(unnamedPlaces);
  }
  return text;
}

const char* const ConsistencyExpected = "one translation of one source text, or the flag ignore-consistency";

}  // namespace

// Works in three passes: it groups the items by source and translation, picks for each source the
// translation shared most, and then writes the findings. The counts must be complete before the
// last pass, because its texts quote them. Marked receives each odd place, while Reported stays
// short for a source that has many.
TConsistencyFindings ConsistencyFind(const std::vector<TConsistencyItem>& items) {
  std::vector<TConsistencySource> sources;
  std::vector<TConsistencyWay> ways;
  // The way of each item, kept so that the last pass need not build and look up its keys again.
  std::vector<std::size_t> wayOf(items.size());
  {
    std::unordered_map<std::u16string, std::size_t> sourceOf;
    std::unordered_map<TConsistencyWayKey, std::size_t, TConsistencyWayHash> wayIndexOf;
    TProgress progress("comparing the translations", items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
      progress.Step();
      std::u16string sourceKey = TextConsistencyKey(std::u16string(items[index].Source));
      // The size is taken before the new element is added and so is that element's index.
      // try_emplace copies a key passed as a named variable, which is why `sourceKey` can still be
      // moved from below.
      const auto [source, sourceAdded] = sourceOf.try_emplace(sourceKey, sources.size());
      if (sourceAdded) {
        sources.emplace_back();
        sources.back().Key = std::move(sourceKey);
      }
      const auto [way, wayAdded] = wayIndexOf.try_emplace(
          {source->second, TextConsistencyKey(std::u16string(items[index].Translation))}, ways.size());
      if (wayAdded) {
        ways.emplace_back();
        ways.back().Key = way->first.Translation;
        sources[source->second].Ways.push_back(way->second);
      }
      // Taken after the possible emplace_back, which may move the elements of `ways` and would
      // leave an earlier reference dangling.
      TConsistencyWay& found = ways[way->second];
      if (found.FirstPlaces.size() < ConsistencyPlacesNamed) found.FirstPlaces.push_back(index);
      ++found.Count;
      ++sources[source->second].Places;
      wayOf[index] = way->second;
    }
  }
  // The way back from a translation to its source. It is filled for sources with a single
  // translation too, since the last pass looks up the source of each item before it skips any.
  std::vector<std::size_t> sourceOfWay(ways.size());
  for (std::size_t index = 0; index < sources.size(); ++index) {
    TConsistencySource& source = sources[index];
    for (const std::size_t way : source.Ways) sourceOfWay[way] = index;
    if (source.Ways.size() < 2) continue;
    // Ways are listed in the order of their first place, which the stable sort keeps for a tie.
    std::stable_sort(source.Ways.begin(), source.Ways.end(),
                     [&ways](std::size_t left, std::size_t right) { return ways[left].Count > ways[right].Count; });
    if (ways[source.Ways[0]].Count > ways[source.Ways[1]].Count) source.Right = source.Ways[0];
  }

  TConsistencyFindings findings;
  // A mark depends on the translation alone: made once for each.
  std::vector<std::optional<TTextFinding>> markOf(ways.size());
  for (std::size_t index = 0; index < items.size(); ++index) {
    const std::size_t way = wayOf[index];
    TConsistencySource& source = sources[sourceOfWay[way]];
    // The translation shared most is never marked. Without one, `Right` is empty and equals no
    // way, so each place of the source is marked.
    if (source.Ways.size() < 2 || way == source.Right) continue;
    // 20 places of which 18 share one translation leave 2 odd ones; where none is shared most, all
    // 20 count as odd.
    const std::size_t odd = source.Places - (source.Right ? ways[*source.Right].Count : 0);
    const bool few = odd <= ConsistencyOddPlacesWarned;
    // With a translation that most places share, that one; else any one, the same everywhere.
    const std::string right = source.Right ? Quoted(ways[*source.Right].Key) + ", the translation of most places" : "";
    // The stored text also fits later items of the same way, since `few` and `right` depend on the
    // source alone.
    if (!markOf[way])
      markOf[way] = TTextFinding{Quoted(source.Key) + " is translated " + Quoted(ways[way].Key) + " here, but " +
                                     WaysDescribe(source, ways, way, items, few),
                                 source.Right ? right + ", or the flag ignore-consistency" : ConsistencyExpected,
                                 "consistency", false};
    const TTextFinding& marked = *markOf[way];
    // Few odd places are each reported where they stand. With many, the first one met carries a
    // summary for the source, and the later ones go to Marked alone.
    if (few) {
      findings.Reported.push_back({index, marked});
    } else if (!source.Reported) {
      source.Reported = true;
      std::string expected = ConsistencyExpected;
      if (source.Right)
        expected = right + ", in all " + std::to_string(source.Places) + ", or the flag ignore-consistency";
      // No translation is excepted here, so the summary starts with the one shared most, or with
      // the earliest of a tie.
      findings.Reported.push_back(
          {index,
           {Quoted(source.Key) + " is translated " + std::to_string(source.Ways.size()) + " ways in " +
                PlacesCount(source.Places) + ": " + WaysDescribe(source, ways, std::nullopt, items, true),
            std::move(expected), "consistency", false}});
    }
    findings.Marked.push_back({index, marked});
  }
  return findings;
}
