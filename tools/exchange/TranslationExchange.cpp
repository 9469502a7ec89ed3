#include "tools/exchange/TranslationExchange.h"

#include <filesystem>
#include <map>

#include "base/TextPointKey.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/LocaleSource.h"
#include "tools/exchange/LocaleTags.h"
#include "tools/sources/ProgramSource.h"
#include "tools/common/Utf8Text.h"

namespace {

std::string VersionText(const TProgramVersionData& version) {
  return std::to_string(version.Main) + "." + std::to_string(version.Second) + "." + std::to_string(version.Third) +
         "." + std::to_string(version.Fourth);
}

bool LocaleRead(const std::string& path, TLocaleInfoData& locale, TDiagnostics& diagnostics) {
  const auto text = FileTextRead(path, diagnostics);
  return text && LocaleSourceParse(*text, path, locale, diagnostics);
}

}  // namespace

bool ExchangeDocumentRead(const std::string& languageFolder, const std::string& referenceFolder,
                          TExchangeDocument& document, TDiagnostics& diagnostics) {
  const std::size_t before = diagnostics.size();
  const TLanguageFolder reference = LanguageFolderResolve(referenceFolder);
  TProgramInfoData program;
  if (const auto text = FileTextRead(reference.Program, diagnostics);
      text && ProgramSourceParse(*text, reference.Program, program, diagnostics))
    document.ProjectName = Utf8Of(program.ProgramName) + " " + VersionText(program.ProgramVersion);
  TLocaleInfoData referenceLocale;
  if (LocaleRead(reference.Locale, referenceLocale, diagnostics)) document.SourceTag = LocaleTagOf(referenceLocale.ID);
  const TStringsFile referenceStrings = StringsFileRead(reference.Strings, diagnostics);

  std::map<std::u16string, std::u16string> translations;
  if (!languageFolder.empty()) {
    const TLanguageFolder language = LanguageFolderResolve(languageFolder);
    TLocaleInfoData locale;
    if (LocaleRead(language.Locale, locale, diagnostics)) {
      document.LocaleID = locale.ID;
      document.LocaleName = Utf8Of(locale.NameOnEnglish);
      document.Tag = LocaleTagOf(locale.ID);
    }
    const TStringsFile strings = StringsFileRead(language.Strings, diagnostics);
    TDiagnostics findings;
    ReferenceCheck(strings, referenceStrings, findings);
    // Only errors stop an export: a translator exports precisely to fix what the warnings say.
    for (TDiagnostic& finding : findings)
      if (!finding.Warning) diagnostics.push_back(std::move(finding));
    for (const TStringsSourceEntry& entry : strings.Entries)
      translations.emplace(TextPointNormalize(entry.Data.TextPoint), entry.Data.Text);
  }
  for (const TStringsSourceEntry& entry : referenceStrings.Entries) {
    if (entry.Data.Text.empty()) {
      document.EmptyInSource.push_back(entry.Data);
      continue;
    }
    const auto found = translations.find(TextPointNormalize(entry.Data.TextPoint));
    TExchangeUnit unit{entry.Data, std::nullopt};
    if (found != translations.end() && !found->second.empty()) unit.Translation = found->second;
    document.Units.push_back(std::move(unit));
  }
  return diagnostics.size() == before;
}

std::string ExchangeEmptyNote(const TExchangeDocument& document) {
  std::string note = "Empty in every language, so not listed as messages (lctool writes them back empty):";
  for (const TLocaleStringData& entry : document.EmptyInSource)
    note += "\nID " + std::to_string(entry.ID) + " \"" + Utf8Of(entry.TextPoint) + "\"";
  return note;
}

std::optional<std::string> ExchangeImport(const std::string& file, const std::vector<TImportedMessage>& messages,
                                          const std::string& referenceFolder, bool keepFuzzy, TDiagnostics& diagnostics,
                                          std::size_t& written) {
  written = 0;
  const std::size_t before = diagnostics.size();
  const TLanguageFolder reference = LanguageFolderResolve(referenceFolder);
  const auto layout = FileTextRead(reference.Strings, diagnostics);
  if (!layout) return std::nullopt;
  const std::vector<TStringsSourceEntry> entries = StringsSourceRead(*layout, reference.Strings, diagnostics);
  if (diagnostics.size() != before) return std::nullopt;

  std::map<std::u16string, const TStringsSourceEntry*> referenceByKey;
  for (const TStringsSourceEntry& entry : entries)
    referenceByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);
  const auto report = [&](std::size_t line, std::string what, std::string expected, bool warning) {
    diagnostics.push_back({file, line, std::move(what), std::move(expected), warning});
  };

  std::map<const TStringsSourceEntry*, std::u16string> texts;
  std::map<const TStringsSourceEntry*, std::size_t> messageLines;
  for (const TImportedMessage& message : messages) {
    if (!message.TextPoint) {
      report(message.Line, "a message without a context", "the text point as its context", false);
      continue;
    }
    const std::string textPoint = "\"" + Utf8Of(*message.TextPoint) + "\"";
    const auto found = referenceByKey.find(TextPointNormalize(*message.TextPoint));
    if (found == referenceByKey.end()) {
      report(message.Line, "context " + textPoint + " is not a text point of " + reference.Strings,
             "a text point of the reference", false);
      continue;
    }
    const TStringsSourceEntry& source = *found->second;
    if (const auto [first, added] = messageLines.emplace(&source, message.Line); !added) {
      report(message.Line, "context " + textPoint + " again (first on line " + std::to_string(first->second) + ")",
             "each text point once", false);
      continue;
    }
    if (message.ID && *message.ID != source.Data.ID) {
      report(message.Line,
             "identifier " + std::to_string(*message.ID) + " differs from the reference's for " + textPoint,
             "identifier " + std::to_string(source.Data.ID), false);
      continue;
    }
    if (source.Data.Text.empty()) {
      if (!message.Target.empty())
        report(message.Line, textPoint + " has an empty source text; written empty", "", true);
      continue;
    }
    if (message.State == TImportState::Untranslated || message.Target.empty()) {
      report(message.Line, textPoint + " is untranslated; left out", "", true);
      continue;
    }
    const bool outdated = message.Source != source.Data.Text;
    if ((message.State == TImportState::Fuzzy || outdated) && !keepFuzzy) {
      report(message.Line,
             textPoint + (outdated ? " was translated from another source text" : " is marked fuzzy") +
                 "; left out (--keep-fuzzy keeps it)",
             outdated ? "the source text \"" + Utf8Of(source.Data.Text) + "\"" : std::string(), true);
      continue;
    }
    texts.emplace(&source, message.Target);
  }
  for (const TStringsSourceEntry& entry : entries)
    if (!entry.Data.Text.empty() && messageLines.count(&entry) == 0)
      report(0,
             "no message for \"" + Utf8Of(entry.Data.TextPoint) + "\" (" + std::to_string(entry.Data.ID) + "); left out",
             "", true);
  for (std::size_t index = before; index < diagnostics.size(); ++index)
    if (!diagnostics[index].Warning) return std::nullopt;

  return StringsSourceRewrite(*layout, entries, [&](const TStringsSourceEntry& entry) -> std::optional<std::u16string> {
    if (entry.Data.Text.empty()) {
      ++written;
      return std::u16string();
    }
    const auto found = texts.find(&entry);
    if (found == texts.end()) return std::nullopt;
    ++written;
    return found->second;
  });
}
