// What the PO and XLIFF files carry, whichever of the two: the strings of a language beside their
// source texts on the way out, and the translations that come back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/checks/ReferenceCheck.h"

struct TExchangeUnit {
  TLocaleStringData Source;                   // the reference's entry
  std::optional<std::u16string> Translation;  // the language's text; no value when it lacks the string
};

struct TExchangeDocument {
  std::string ProjectName;  // the host program's name and version, from program.toml
  std::uint32_t LocaleID = 0;
  std::string LocaleName;            // NameOnEnglish; empty for a template
  std::string Tag;                   // language tag such as "zh-TW"; empty for a template or an unknown identifier
  std::string SourceTag;             // the reference's language tag
  std::vector<TExchangeUnit> Units;  // the strings whose source text is not empty, in the reference's order
  // Strings whose source text is empty: their text is empty in every language, so the files list
  // them in a note rather than as messages that a tool would count as untranslated.
  std::vector<TLocaleStringData> EmptyInSource;
};

// The document of `languageFolder` against `referenceFolder`; with an empty `languageFolder`, the
// template of the reference. False when a source has an error (all of them land in `diagnostics`).
bool ExchangeDocumentRead(const std::string& languageFolder, const std::string& referenceFolder,
                          TExchangeDocument& document, TDiagnostics& diagnostics);

// The note that lists the strings left out for an empty source, one line each.
std::string ExchangeEmptyNote(const TExchangeDocument& document);

enum class TImportState { Translated, Fuzzy, Untranslated };

struct TImportedMessage {
  std::size_t Line = 0;                     // in the file it came from; 0 when unknown
  std::optional<std::u16string> TextPoint;  // the message's context; no value when it has none
  std::optional<std::uint32_t> ID;          // when the file carries the identifier as well
  std::u16string Source;
  std::u16string Target;
  TImportState State = TImportState::Untranslated;
};

// The strings.tsv that `messages` (read from `file`) make against the reference: the reference's
// lines, identifiers and text points, with the messages' texts. Errors: a message without a
// context or with one that the reference lacks, a context given twice, an identifier that differs
// from the reference's. Warnings, each leaving its string out: a fuzzy message (kept with
// `keepFuzzy`), a message whose source text is not the reference's (the same), an untranslated
// one, a reference string without a message. Strings whose source is empty are written empty. No
// value when there was an error; `written` counts the strings written.
std::optional<std::string> ExchangeImport(const std::string& file, const std::vector<TImportedMessage>& messages,
                                          const std::string& referenceFolder, bool keepFuzzy, TDiagnostics& diagnostics,
                                          std::size_t& written);
