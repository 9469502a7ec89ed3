#include "tools/checks/TextPixels.h"

std::optional<TUiFont> UiFontDefault(std::uint32_t localeIdentifier) {
  const char* family = nullptr;
  switch (localeIdentifier) {
    case 0x0404:  // Taiwan
    case 0x1404:  // Macao
    case 0x7C04:  // Traditional, no region
      family = "Noto Sans CJK TC";
      break;
    case 0x0C04:
      family = "Noto Sans CJK HK";
      break;
    case 0x0804:  // Mainland
    case 0x1004:  // Singapore
    case 0x0004:  // Simplified, no region
      family = "Noto Sans CJK SC";
      break;
    case 0x0411:
      family = "Noto Sans CJK JP";
      break;
    case 0x0412:
      family = "Noto Sans CJK KR";
      break;
    default:
      return std::nullopt;
  }
  return TUiFont{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", family, UiFontSizeDefault};
}

std::optional<TUiFont> UiFontChosen(std::uint32_t localeIdentifier, const TUiFontKeys& keys) {
  std::optional<TUiFont> font = UiFontDefault(localeIdentifier);
  if (!keys.File.empty()) font = TUiFont{keys.File, keys.Family, UiFontSizeDefault};
  if (!font) return std::nullopt;
  if (!keys.Family.empty()) font->Family = keys.Family;
  if (keys.Size) font->Size = *keys.Size;
  return font;
}
