// How many pixels a text takes in a UI font: HarfBuzz shapes it on the font as FreeType reads it.
// The Windows lctool is built without them and measures nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/sources/LocaleSource.h"

// The height in pixels of a dialog's font: 9 points at 96 dots an inch.
inline constexpr unsigned UiFontSizeDefault = 12;

// The UI font of a language: a font file and, in a collection (.ttc), the family of the face to use
// (the first face without one).
struct TUiFont {
  std::string File;
  std::string Family;
  unsigned Size = UiFontSizeDefault;
};

// The default of a Chinese, Japanese or Korean language (by its Windows locale identifier): the
// face of its region in Noto Sans CJK, which install-deps installs; none for other languages.
std::optional<TUiFont> UiFontDefault(std::uint32_t localeIdentifier);

// The font of a language's locale.toml, the default's file and face where it names none; its size
// in either case. None where neither gives a file.
std::optional<TUiFont> UiFontChosen(std::uint32_t localeIdentifier, const TUiFontKeys& keys);

// One opened font, shaped on for every text measured; by one thread at a time, since each measure
// reuses one buffer.
class TTextPixels {
 public:
  virtual ~TTextPixels() = default;
  // The pixels of the widest line of the text as a host draws it (TextDisplayLines).
  virtual std::size_t Width(const std::u16string& text) const = 0;
};

// The font opened, or null with `fault` saying why ("... is missing", or that this lctool has no
// shaping).
std::shared_ptr<const TTextPixels> TextPixelsOpen(const TUiFont& font, std::string& fault);
