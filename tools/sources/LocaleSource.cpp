/*
 * Reads a locale description from TOML, compares it with its folder's code and writes one back.
 * Parsing draws the keys through one table reader and carries on after a faulty key, so one run
 * can report several faults. Parsing and checking both judge success by whether the diagnostics
 * grew, so the caller may pass a list that already holds entries. Writing covers only the fields
 * of TLocaleInfoData: the language tag, width factor and font keys are not part of it.
 */
#include "tools/sources/LocaleSource.h"

#include <cstdio>
#include <filesystem>

#include "tools/sources/LocaleTags.h"
#include "tools/sources/TomlSource.h"
#include "tools/sources/TomlText.h"

bool LocaleSourceParse(std::string_view text, const std::string& fileName, TLocaleInfoData& options,
                       TDiagnostics& diagnostics, std::string* languageTag, std::optional<double>* widthFactor,
                       TUiFontKeys* uiFont) {
  const std::size_t before = diagnostics.size();
  const auto document = TomlDocumentParse(text, fileName, diagnostics);
  // Text that is not a TOML document leaves all outputs as they were.
  if (!document) return false;
  TTomlTableReader reader(*document, "", fileName, diagnostics);
  reader.IntegerRead("ID", 0xFFFF, options.ID);
  reader.IntegerRead("TranslatedBy", 0xFFFFFFFF, options.TranslatedBy);
  reader.StringRead("NameOnEnglish", options.NameOnEnglish);
  reader.StringRead("NameOnLocal", options.NameOnLocal);
  reader.StringRead("MicrosoftName", options.MicrosoftName);
  std::string tag;
  reader.OptionalStringRead("Language", tag);
  // The key is optional, so an empty tag passes, which also keeps front() and back() from an empty
  // string. "zh-TW" passes; "zh_TW" and "-TW" do not.
  const bool tagSound =
      tag.empty() ||
      (tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos &&
       tag.front() != '-' && tag.back() != '-');
  if (!tagSound)
    diagnostics.push_back({fileName, 0, "\"Language\" is \"" + tag + "\"", "a language tag such as \"zh-TW\""});
  // Handed over even when it was reported, so the tag is to be relied on only when the function
  // returns true.
  if (languageTag != nullptr) *languageTag = tag;
  std::optional<double> factor;
  reader.OptionalNumberRead("WidthFactor", 1, 100, factor);
  if (widthFactor != nullptr) *widthFactor = factor;
  TUiFontKeys font;
  reader.OptionalStringRead("UiFont", font.File);
  // In "resources/0404/locale.toml" the font "a.ttf" becomes "resources/0404/a.ttf". An empty name
  // is left alone, or a missing key would turn into the folder's path.
  if (!font.File.empty() && std::filesystem::path(font.File).is_relative())
    font.File = (std::filesystem::path(fileName).parent_path() / font.File).string();
  reader.OptionalStringRead("UiFontFamily", font.Family);
  std::optional<double> size;
  reader.OptionalNumberRead("UiFontSize", UiFontSizeMin, UiFontSizeMax, size);
  // The cast drops a fraction, so a difference shows there was one: 12.0 is taken as 12, while
  // 12.5 is reported and leaves Size without a value.
  if (size && *size != static_cast<double>(static_cast<unsigned>(*size))) {
    char given[32];
    std::snprintf(given, sizeof given, "%g", *size);
    diagnostics.push_back(
        {fileName, 0, "\"UiFontSize\" is " + std::string(given),
         "a whole number of pixels from " + std::to_string(UiFontSizeMin) + " to " + std::to_string(UiFontSizeMax)});
  } else if (size) {
    font.Size = static_cast<unsigned>(*size);
  }
  if (uiFont != nullptr) *uiFont = font;
  // Stays behind the last read: a key that is newly supported has to be read above this line.
  reader.UnknownKeysReport();
  return diagnostics.size() == before;
}

namespace {

// "zh-Hant-TW" and "ZH_tw" both give "zh"; a tag without a separator is taken whole. Only ASCII
// letters are lowered, whatever the C locale.
std::string PrimarySubtag(const std::string& tag) {
  std::string primary = tag.substr(0, tag.find_first_of("-_"));
  for (char& character : primary)
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  return primary;
}

}  // namespace

bool LocaleSourceFolderCheck(const TLocaleInfoData& options, const std::string& languageTag, const std::string& code,
                             const std::string& path, TDiagnostics& diagnostics) {
  const std::size_t before = diagnostics.size();
  // std::stoul throws on text that is no number, so `code` must be empty or hex digits, as
  // LanguageFolderResolve leaves it. "0404" is read as 0x0404.
  if (!code.empty() && options.ID != std::stoul(code, nullptr, 16))
    diagnostics.push_back({path, 0, "the locale identifier differs from the library's code " + code, "ID = 0x" + code});
  const std::string expected = LocaleTagOf(options.ID);
  // Skipped when there is no tag or no known tag for the identifier. Region and script are not
  // compared: against "zh-TW", "zh-HK" passes and "ja" is reported.
  if (!languageTag.empty() && !expected.empty() && PrimarySubtag(languageTag) != PrimarySubtag(expected)) {
    char identifier[16];
    std::snprintf(identifier, sizeof identifier, "0x%04X", static_cast<unsigned>(options.ID));
    diagnostics.push_back({path, 0,
                           "\"Language\" is \"" + languageTag + "\", another language than the identifier " +
                               identifier + " (" + expected + ")",
                           "a tag of " + PrimarySubtag(expected) + ", such as \"" + expected + "\""});
  }
  return diagnostics.size() == before;
}

// `lossless` gets no starting value here, so the caller sets it to true beforehand; the three
// names share it, and one lossy name is enough to clear it.
std::string LocaleSourceWrite(const TLocaleInfoData& options, bool& lossless) {
  char identifier[16];
  // Padded to four digits, so that 0x404 is written as 0x0404, the form of the folder names.
  std::snprintf(identifier, sizeof identifier, "0x%04X", static_cast<unsigned>(options.ID));
  return std::string("# Locale description: Windows locale identifier, translator code and the language's names.\n") +
         "ID = " + identifier + "\n" + "TranslatedBy = " + std::to_string(options.TranslatedBy) + "\n" +
         "NameOnEnglish = " + TomlStringQuote(options.NameOnEnglish, lossless) + "\n" +
         "NameOnLocal = " + TomlStringQuote(options.NameOnLocal, lossless) + "\n" +
         "MicrosoftName = " + TomlStringQuote(options.MicrosoftName, lossless) + "\n";
}
