// The locale description source: a TOML file with the identifier, translator code and three names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "locale_info/LocaleInfoDataFormat.h"
#include "tools/common/Diagnostic.h"

// The keys UiFont (a font file, relative to the folder of locale.toml or absolute), UiFontFamily
// (the face of a font collection) and UiFontSize (in pixels): the font that lctool check measures
// a text's pixels in. Each may be missing.
struct TUiFontKeys {
  std::string File;
  std::string Family;
  std::optional<unsigned> Size;
};

// The sizes that UiFontSize accepts.
inline constexpr unsigned UiFontSizeMin = 6;
inline constexpr unsigned UiFontSizeMax = 96;

// Fills `options` from the keys ID (0 to 0xFFFF), TranslatedBy, NameOnEnglish, NameOnLocal and
// MicrosoftName, `languageTag` from the optional key Language (a language tag such as "zh-TW",
// which the translation files carry) and `widthFactor` from the optional key WidthFactor (how many
// times its source's width a translation may take before lctool check warns, 1 to 100) and `uiFont`
// from the optional keys of TUiFontKeys. Adds a diagnostic for every fault and returns false when
// there was one.
bool LocaleSourceParse(std::string_view text, const std::string& fileName, TLocaleInfoData& options,
                       TDiagnostics& diagnostics, std::string* languageTag = nullptr,
                       std::optional<double>* widthFactor = nullptr, TUiFontKeys* uiFont = nullptr);

// The faults of a language folder's description that make a mislabelled library: an identifier
// other than the folder's code (four hex digits; none checked when `code` is empty), a Language
// tag of another language than the identifier's (by the primary subtag, "zh" of "zh-Hant-TW").
// Each lands in `diagnostics`, naming `path`; false when there was one.
bool LocaleSourceFolderCheck(const TLocaleInfoData& options, const std::string& languageTag, const std::string& code,
                             const std::string& path, TDiagnostics& diagnostics);

// The source text of a description. `lossless` is set to false when a name holds an unpaired
// surrogate, which TOML cannot carry.
std::string LocaleSourceWrite(const TLocaleInfoData& options, bool& lossless);
