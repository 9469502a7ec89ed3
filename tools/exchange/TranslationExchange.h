// A language's PO master brought up to the current source texts, and the translations that come
// back from PO editors and CAT tools merged into it: nothing a translator did is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/sources/PoMaster.h"
#include "tools/sources/StringsSource.h"

// A language folder's master with what it is checked against.
struct TLanguageMaster {
  std::string Folder;
  std::string PoPath;   // <folder>/strings.po, written or to be written
  std::string TsvPath;  // <folder>/strings.tsv when the master was made from it, else empty
  std::string Tag;      // the folder's language tag (locale.toml's Language, else by its identifier)
  TStringsFile Reference;
  std::string ReferenceText;  // the reference's strings.tsv as written, for its section comments
  std::string ProjectName;    // the host program's name and version
  std::string SourceTag;      // the reference's language tag
  TPoMaster Master;
};

// The master of `folder` against `referenceFolder`, brought up to the current source texts
// (PoMasterUpdate): its strings.po, or one made from its strings.tsv, or a new one when it has
// neither. With an empty `folder`, the template: every msgstr empty, no language. False, with the
// faults in `diagnostics`, when a source cannot be read.
bool LanguageMasterLoad(const std::string& folder, const std::string& referenceFolder, TLanguageMaster& language,
                        TDiagnostics& diagnostics);

// `master` against the reference, in its order. A message is found by its text point, else by its
// identifier ("#. ID n") when its old text point is gone from the reference (a renamed string). A
// message whose source changed becomes fuzzy with the old msgid as "#| msgid", a renamed one with
// the old text point as "#| msgctxt" too (an empty one just takes the new msgid). A string left
// without a translation takes, as fuzzy with its "#| msgctxt" and "#| msgid", the translation of
// the first message whose msgid is exactly its English text and whose translation is finished, a
// current one before an obsolete one. A message that the reference no longer has (or whose source
// is now empty) becomes obsolete, kept for its translation (an untranslated one goes, as msgmerge
// drops it). Extracted comments (the section and "ID n") and the reference "#:" (the text point)
// come from the reference, followed by any extracted lines that stood after "ID n"; translations,
// translator comments, every flag and the header stay.
TPoMaster PoMasterUpdate(const TPoMaster& master, const TLanguageMaster& language);

enum class TImportState { Translated, Fuzzy, Untranslated };

struct TImportedMessage {
  std::size_t Line = 0;                     // in the file it came from; 0 when unknown
  std::optional<std::u16string> TextPoint;  // msgctxt, resname or a location; no value when the file has none
  std::optional<std::uint32_t> ID;          // when the file carries the identifier
  std::u16string Source;
  std::u16string Target;
  TImportState State = TImportState::Untranslated;  // exactly when Target is empty
  std::string TranslatorComments;
};

struct TImportedFile {
  std::string Path;
  std::string Language;  // PO Language or XLIFF target-language; empty when the file gives none
  std::string Header;    // PO header fields worth keeping (Last-Translator, Language-Team, ...)
  std::vector<TImportedMessage> Messages;
  std::size_t Refused = 0;  // messages refused while the file was read, not among Messages
};

// Each message of the file counts once, so the figures add up to the file's messages.
struct TImportSummary {
  std::size_t Written = 0;       // translations taken from the file
  std::size_t Kept = 0;          // the master's translations kept where the file had none
  std::size_t Fuzzy = 0;         // translations taken as fuzzy: marked so, or made from another source
  std::size_t Untranslated = 0;  // empty in the file and in the master, or a string empty in every language
  std::size_t Obsolete = 0;      // strings that the reference no longer has, kept as obsolete entries
  std::size_t Refused = 0;       // messages refused with an error
};

// "FILE into FOLDER/strings.po: 540 written, 2 kept, 3 fuzzy, 5 untranslated, 0 refused", with
// "1 obsolete, " before the refused where there are some; after an error, "FILE into
// FOLDER/strings.po: nothing written, 2 of 550 messages refused".
std::string ImportSummaryText(const TImportSummary& summary, const std::string& file, const std::string& poPath,
                              bool writtenOut);

// Merges `file` into `language.Master`. A message is found by its text point, or by its
// identifier when the file has no text point. A translated message of the current source
// replaces the master's translation; a fuzzy one, or one made from another source, is kept as
// fuzzy; an empty one leaves the master's translation as it is. The file's translator comments
// replace the master's where it has some; its header fields Last-Translator, Language-Team,
// Plural-Forms and PO-Revision-Date are taken, unless they hold the template's placeholders
// ("FULL NAME <EMAIL@ADDRESS>"). A message whose text point (or, without one, identifier) the
// reference no longer has is a warning, counted as obsolete: its translation, if any, is kept as
// an obsolete entry of the master (replacing one kept for the same string), which PoMasterUpdate
// brings back when the string returns; with `strict` it is an error. Errors (each refusing its
// message): a language other than the folder's, a message without a text point or an identifier,
// one given twice, an identifier that differs from the reference's. False when there was an error.
bool ImportMerge(TLanguageMaster& language, const TImportedFile& file, TImportSummary& summary,
                 TDiagnostics& diagnostics, bool strict = false);

// Language tags compared as gettext and XLIFF write them: "zh_TW" is "zh-TW", letter case ignored.
bool LanguageTagsMatch(const std::string& first, const std::string& second);

// The note that lists the strings left out for an empty source, one line each.
std::string ExchangeEmptyNote(const TLanguageMaster& language);
