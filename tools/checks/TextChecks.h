// The named checks of a translation against its source text. Each has a stable name, by which a
// message's flag "ignore-<name>" silences it, and a level: a warning builds, an error fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/checks/ChineseScript.h"
#include "tools/checks/TextPixels.h"

enum class TCheckLevel { Warning, Error };

struct TCheck {
  const char* Name;
  TCheckLevel Level;
};

// Every check; the names never change.
const std::vector<TCheck>& TextChecksAll();

// The check of that name, or null.
const TCheck* TextCheckFind(std::string_view name);

// A translation wider than this many times its source is warned, unless the language sets its own.
inline constexpr double WidthFactorDefault = 2.5;

// What the checks need to know of the language.
struct TTextCheckSettings {
  bool AmbiguousWide = false;  // ambiguous characters take two columns (Chinese, Japanese, Korean)
  double WidthFactor = WidthFactorDefault;
  // Chinese, Japanese and Korean write an accelerator as a Latin letter or digit in brackets at
  // the end of a label, "開啟舊檔(&O)...".
  bool AcceleratorBracketed = false;
  TChineseVariant Chinese;  // the script and region of a Chinese language
  // A pseudo-locale's texts are made from the source by rule, brackets and padding on purpose: the
  // checks of a wording (unchanged, end-punctuation, double-space, brackets, consistency,
  // cjk-punctuation, width) do not apply to them.
  bool Pseudo = false;
  // The UI font that a limit in pixels is measured in, and its size; without one, why not, and a
  // limit in pixels is taken as columns of half the size (a Chinese character takes two).
  std::shared_ptr<const TTextPixels> Pixels;
  unsigned FontSize = UiFontSizeDefault;
  std::string PixelsFault;
  // Set once the first string with a limit in pixels has said that there is no font: the note
  // comes once for a language.
  std::shared_ptr<bool> PixelsFaultNoted = std::make_shared<bool>(false);
};

// What one string's flags and the reference say of it.
struct TStringCheckFlags {
  std::optional<std::size_t> MaxLength;  // in columns, as TextDisplayWidth counts them
  std::optional<std::size_t> MaxSize;    // in pixels of the language's UI font
  std::vector<std::string> Ignored;      // names of the checks silenced for this string
  // The code of the language that lctool po derive converted the translation from ("derived:0404"),
  // while nobody has reviewed it; empty otherwise.
  std::string DerivedFrom;
};

// A limit in columns written as decimal digits, 1 to 999999999; no value for anything else.
std::optional<std::size_t> ColumnLimitParse(std::string_view text);

// The PO flags of one message: "max-length:N" sets MaxLength, "max-size:PIXELS" MaxSize,
// "ignore-<name>" silences a check,
// "derived:CODE" (four hex digits) sets DerivedFrom.
// Other flags (fuzzy, the formats) are gettext's and pass. A fault (a limit that is no number, a
// check that does not exist) lands in `faults`, one sentence each.
TStringCheckFlags StringCheckFlagsRead(const std::vector<std::string>& flags, std::vector<std::string>& faults);

// One thing that a translation does not carry over from its source.
struct TTextFinding {
  std::string What;
  std::string Expected;
  const char* Check = "";  // the check's name
  bool Error = false;      // the check's level is error
};

// A translation against its source text, by every check that looks at one string alone, without
// those that `flags` silences. An empty translation is only reported as such.
std::vector<TTextFinding> TextMarksCompare(const std::u16string& source, const std::u16string& text,
                                           const TTextCheckSettings& settings = {},
                                           const TStringCheckFlags& flags = {});

// A text, quoted and escaped as in the strings source, so that a tab or a line break shows.
std::string TextQuoted(const std::u16string& text);

// The source text as the consistency check compares it: without accelerator marks and the
// shortcut. And a translation so: also without a bracketed accelerator "(&X)".
std::u16string TextConsistencyKey(const std::u16string& text);

// One translated string of a language, for the check that compares the strings with each other;
// it views texts that outlive the check.
struct TConsistencyItem {
  std::u16string_view Source;
  std::u16string_view Translation;
  std::size_t Line = 0;  // with the identifier and the text point, how a warning names it
  std::uint32_t ID = 0;
  std::u16string_view TextPoint;
};

// How a consistency warning names a string: "line 12 (5 \"Main window - Status bar - Ready\")".
std::string ConsistencyPlace(std::size_t line, std::uint32_t identifier, std::u16string_view textPoint);

// How many odd ones out of one source text are each warned at their place; beyond, one warning
// speaks for the source text. And how many translations, and places of each, a warning names.
inline constexpr std::size_t ConsistencyOddPlacesWarned = 5;
inline constexpr std::size_t ConsistencyTranslationsNamed = 5;
inline constexpr std::size_t ConsistencyPlacesNamed = 3;

// A consistency finding at one item.
struct TConsistencyFinding {
  std::size_t Item = 0;  // its index among the items
  TTextFinding Finding;
};

struct TConsistencyFindings {
  // What a report prints, in the items' order: for a source text with at most
  // ConsistencyOddPlacesWarned odd ones out, a warning at each of them that names the other
  // translations, each with its count of places and its first places; for one with more, a single
  // warning at its first odd one out that names its translations so. No text is longer than a few
  // places, whatever the count.
  std::vector<TConsistencyFinding> Reported;
  // Each odd one out, for a page that marks every string: the same warning as Reported where the
  // odd ones out are few, else a short one with the other translations' counts.
  std::vector<TConsistencyFinding> Marked;
};

// The items whose source text is translated in more than one way. The translation that most of its
// places share is the right one and the other places are the odd ones out; where no translation is
// shared most, every place is one. One pass over the items, grouped by hash.
TConsistencyFindings ConsistencyFind(const std::vector<TConsistencyItem>& items);
