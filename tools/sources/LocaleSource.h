// The locale description source: a TOML file with the identifier, translator code and three names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "locale_info/LocaleInfoDataFormat.h"
#include "tools/common/Diagnostic.h"

// Fills `options` from the keys ID (0 to 0xFFFF), TranslatedBy, NameOnEnglish, NameOnLocal and
// MicrosoftName, `languageTag` from the optional key Language (a language tag such as "zh-TW",
// which the translation files carry) and `widthFactor` from the optional key WidthFactor (how many
// times its source's width a translation may take before lctool check warns, 1 to 100). Adds a
// diagnostic for every fault and returns false when there was one.
bool LocaleSourceParse(std::string_view text, const std::string& fileName, TLocaleInfoData& options,
                       TDiagnostics& diagnostics, std::string* languageTag = nullptr,
                       std::optional<double>* widthFactor = nullptr);

// The faults of a language folder's description that make a mislabelled library: an identifier
// other than the folder's code (four hex digits; none checked when `code` is empty), a Language
// tag of another language than the identifier's (by the primary subtag, "zh" of "zh-Hant-TW").
// Each lands in `diagnostics`, naming `path`; false when there was one.
bool LocaleSourceFolderCheck(const TLocaleInfoData& options, const std::string& languageTag, const std::string& code,
                             const std::string& path, TDiagnostics& diagnostics);

// The source text of a description. `lossless` is set to false when a name holds an unpaired
// surrogate, which TOML cannot carry.
std::string LocaleSourceWrite(const TLocaleInfoData& options, bool& lossless);
