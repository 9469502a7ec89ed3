// Where each string of a PO master stands against the current source texts: translated, fuzzy,
// stale or untranslated, with the checks of its translation. What pack, check, status and the
// review page all read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/checks/ReferenceCheck.h"
#include "tools/common/Diagnostic.h"
#include "tools/sources/PoMaster.h"
#include "tools/sources/StringsSource.h"

enum class TTranslationState {
  Translated,    // a translation of the current source text: packed
  Fuzzy,         // marked fuzzy: packed only on request (pack --use-fuzzy)
  Stale,         // made from another source text than the current one: never packed
  Untranslated,  // no translation
};

// "translated", "fuzzy", "stale", "untranslated".
const char* TranslationStateName(TTranslationState state);

// One string of the reference whose source text is not empty, as the language has it.
struct TTranslationRecord {
  std::uint32_t ID = 0;
  std::u16string TextPoint;  // the reference's
  std::u16string Source;     // the current source text
  std::u16string Translation;
  TTranslationState State = TTranslationState::Untranslated;
  std::u16string TranslatedFrom;                 // the msgid the translation was made from
  std::optional<std::u16string> PreviousSource;  // "#| msgid" of a fuzzy message
  std::string TranslatorComments;
  TStringCheckFlags Flags;  // the message's max-length and silenced checks
  std::size_t Line = 0;     // the message's line in the PO file; 0 when the file has no message for it
  // This string's warnings, also among the collection's diagnostics, but for the mark of a source
  // text translated in several ways whose odd ones out are many: one warning at the first of them
  // speaks for all in the diagnostics, and each odd one out carries a short mark with the counts.
  TDiagnostics Warnings;
  bool AcceleratorClash = false;  // another string shown with it has the same accelerator letter
};

struct TTranslationStates {
  std::vector<TTranslationRecord> Records;  // in the reference's order
  TReferenceCounts Counts;
};

// `master` against `reference`. Errors (each with the PO line): a message without a context, a
// context the reference lacks or gives twice, an "ID n" other than the reference's. Warnings, each
// naming the identifier and the text point: a stale translation, the findings of TextMarksCompare
// on a translated one (with the message's flags and the reference's limit), two translated strings
// shown together in one window (the text point's part before " - ") with the same accelerator
// letter, on each of them (naming the first few others), one source text translated in several
// ways (as ConsistencyFind reports it), and a flag that is wrong.
// The records take the master's texts over: a caller done with it moves it in.
TTranslationStates TranslationStatesCollect(TPoMaster master, const TStringsFile& reference, TDiagnostics& diagnostics,
                                            const TLanguageCheckSettings& settings = {});

// The same from the files: a strings.po and the reference's strings.tsv.
TTranslationStates TranslationStatesRead(const std::string& poPath, const std::string& referencePath,
                                         TDiagnostics& diagnostics);

// A string with an accelerator letter, as AcceleratorClashesGroup compares it.
struct TAcceleratorItem {
  const std::u16string* TextPoint = nullptr;
  char16_t Letter = 0;
};

// The others that share an item's letter and are on screen with it: the first `named` of them, as
// indices in the items' order, and how many there are in all.
struct TAcceleratorClash {
  std::size_t Item = 0;
  std::vector<std::size_t> Named;
  std::size_t Count = 0;
};

// The items whose letter another item shown with them has, in the items' order. Two strings are on
// screen together when they stand in one window and one menu, tab or page, or one of them in the
// window itself (a dialog's buttons stand beside every tab); a menu's title stands in the window's
// menu bar. The items are grouped by window and letter, then by container, so that the work grows
// with the items and the clashes named, never with all pairs.
std::vector<TAcceleratorClash> AcceleratorClashesGroup(const std::vector<TAcceleratorItem>& items, std::size_t named);

// How a diagnostic names a string: its identifier and text point, as `331 "About - OK button"`.
std::string StringLabel(std::uint32_t identifier, const std::u16string& textPoint);
