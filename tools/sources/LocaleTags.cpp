/*
 * Maps Windows locale identifiers to language tags by searching a fixed table from its start.
 */
#include "tools/sources/LocaleTags.h"

#include <utility>

namespace {

// The languages a host program is most often translated into, and the pseudo-locale.
const std::pair<std::uint32_t, const char*> LocaleTags[] = {
    {0x0401, "ar-SA"}, {0x0402, "bg-BG"}, {0x0404, "zh-TW"},    {0x0405, "cs-CZ"}, {0x0406, "da-DK"}, {0x0407, "de-DE"},
    {0x0408, "el-GR"}, {0x0409, "en-US"}, {0x040B, "fi-FI"},    {0x040C, "fr-FR"}, {0x040D, "he-IL"}, {0x040E, "hu-HU"},
    {0x0410, "it-IT"}, {0x0411, "ja-JP"}, {0x0412, "ko-KR"},    {0x0413, "nl-NL"}, {0x0414, "nb-NO"}, {0x0415, "pl-PL"},
    {0x0416, "pt-BR"}, {0x0418, "ro-RO"}, {0x0419, "ru-RU"},    {0x041A, "hr-HR"}, {0x041B, "sk-SK"}, {0x041D, "sv-SE"},
    {0x041E, "th-TH"}, {0x041F, "tr-TR"}, {0x0422, "uk-UA"},    {0x0424, "sl-SI"}, {0x0425, "et-EE"}, {0x0426, "lv-LV"},
    {0x0427, "lt-LT"}, {0x042A, "vi-VN"}, {0x0501, "qps-ploc"}, {0x0804, "zh-CN"}, {0x0809, "en-GB"}, {0x0816, "pt-PT"},
    {0x0C0A, "es-ES"}, {0x0C0C, "fr-CA"},
};

}  // namespace

// The whole identifier must match, region included: 0x0804 gives "zh-CN", but 0x0C04, which has no
// row, gives an empty string even though other Chinese rows exist. Callers must therefore be ready
// for an empty tag. A new language needs only a new row, in whatever position.
std::string LocaleTagOf(std::uint32_t localeID) {
  for (const auto& [identifier, tag] : LocaleTags)
    if (identifier == localeID) return tag;
  return "";
}
