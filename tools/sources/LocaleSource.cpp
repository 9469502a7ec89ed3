#include "tools/sources/LocaleSource.h"

#include <cstdio>

#include "tools/sources/TomlSource.h"
#include "tools/sources/TomlText.h"

bool LocaleSourceParse(std::string_view text, const std::string& fileName, TLocaleInfoData& options,
                       TDiagnostics& diagnostics, std::string* languageTag, std::optional<double>* widthFactor) {
  const std::size_t before = diagnostics.size();
  const auto document = TomlDocumentParse(text, fileName, diagnostics);
  if (!document) return false;
  TTomlTableReader reader(*document, "", fileName, diagnostics);
  reader.IntegerRead("ID", 0xFFFF, options.ID);
  reader.IntegerRead("TranslatedBy", 0xFFFFFFFF, options.TranslatedBy);
  reader.StringRead("NameOnEnglish", options.NameOnEnglish);
  reader.StringRead("NameOnLocal", options.NameOnLocal);
  reader.StringRead("MicrosoftName", options.MicrosoftName);
  std::string tag;
  reader.OptionalStringRead("Language", tag);
  const bool tagSound =
      tag.empty() ||
      (tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos &&
       tag.front() != '-' && tag.back() != '-');
  if (!tagSound)
    diagnostics.push_back({fileName, 0, "\"Language\" is \"" + tag + "\"", "a language tag such as \"zh-TW\""});
  if (languageTag != nullptr) *languageTag = tag;
  std::optional<double> factor;
  reader.OptionalNumberRead("WidthFactor", 1, 100, factor);
  if (widthFactor != nullptr) *widthFactor = factor;
  reader.UnknownKeysReport();
  return diagnostics.size() == before;
}

std::string LocaleSourceWrite(const TLocaleInfoData& options, bool& lossless) {
  char identifier[16];
  std::snprintf(identifier, sizeof identifier, "0x%04X", static_cast<unsigned>(options.ID));
  return std::string("# Locale description: Windows locale identifier, translator code and the language's names.\n") +
         "ID = " + identifier + "\n" + "TranslatedBy = " + std::to_string(options.TranslatedBy) + "\n" +
         "NameOnEnglish = " + TomlStringQuote(options.NameOnEnglish, lossless) + "\n" +
         "NameOnLocal = " + TomlStringQuote(options.NameOnLocal, lossless) + "\n" +
         "MicrosoftName = " + TomlStringQuote(options.MicrosoftName, lossless) + "\n";
}
