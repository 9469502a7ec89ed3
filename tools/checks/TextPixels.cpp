/*
 * Opens a font with FreeType and measures text on it by shaping with HarfBuzz. TextPixelsOpen
 * checks the file, picks the face, sets its size and hands library and font to one object, which
 * releases them when its last owner goes. Width shapes each line separately in one shared buffer,
 * so an object serves one thread at a time.
 */
#include "tools/checks/TextPixels.h"

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/checks/TextWidth.h"

namespace {

class THarfBuzzPixels final : public TTextPixels {
 public:
  THarfBuzzPixels(FT_Library library, hb_font_t* font) : Library(library), Font(font), Buffer(hb_buffer_create()) {}
  ~THarfBuzzPixels() override {
    // The library goes last, since the font still uses a face that belongs to it.
    hb_buffer_destroy(Buffer);
    hb_font_destroy(Font);  // releases the face too
    FT_Done_FreeType(Library);
  }
  THarfBuzzPixels(const THarfBuzzPixels&) = delete;
  THarfBuzzPixels& operator=(const THarfBuzzPixels&) = delete;

  std::size_t Width(const std::u16string& text) const override {
    std::size_t widest = 0;
    for (const std::u32string& line : TextDisplayLines(text)) {
      hb_buffer_clear_contents(Buffer);
      hb_buffer_add_utf32(Buffer, reinterpret_cast<const std::uint32_t*>(line.data()), static_cast<int>(line.size()), 0,
                          static_cast<int>(line.size()));
      // Clearing the buffer also dropped its direction and script, and hb_shape needs a direction,
      // so they are guessed anew for each line.
      hb_buffer_guess_segment_properties(Buffer);
      hb_shape(Font, Buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(Buffer, &count);
      // In 26.6 fixed point, rounded once for the line.
      long advance = 0;
      for (unsigned index = 0; index < count; ++index) advance += positions[index].x_advance;
      // An advance of 800 is 12.5 pixels and gives (800 + 32) / 64 = 13; a negative sum counts as
      // 0.
      widest = std::max(widest, static_cast<std::size_t>(std::max(0L, (advance + 32) / 64)));
    }
    return widest;
  }

 private:
  FT_Library Library;
  hb_font_t* Font;
  hb_buffer_t* Buffer;  // reused, so that a measure allocates only while a line is longer than any before
};

// The face of `family` in the file, or its first face without one; null when there is none.
FT_Face FaceOpen(FT_Library library, const TUiFont& font) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, font.File.c_str(), 0, &face) != 0) return nullptr;
  if (font.Family.empty()) return face;
  // Read now, because the loop closes the first face before it opens the next.
  const FT_Long faces = face->num_faces;
  for (FT_Long index = 0; index < faces; ++index) {
    if (index != 0 && FT_New_Face(library, font.File.c_str(), index, &face) != 0) return nullptr;
    if (face->family_name != nullptr && font.Family == face->family_name) return face;
    FT_Done_Face(face);
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const TTextPixels> TextPixelsOpen(const TUiFont& font, std::string& fault) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(font.File, error)) {
    fault = "the UI font " + font.File + " is missing";
    return nullptr;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    fault = "FreeType cannot start";
    return nullptr;
  }
  const FT_Face face = FaceOpen(library, font);
  if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, font.Size) != 0) {
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    fault = "the UI font " + font.File + (font.Family.empty() ? "" : " has no face \"" + font.Family + "\" or") +
            " cannot be read";
    return nullptr;
  }
  // The size must be set before this call: HarfBuzz takes the font's scale from the face as it
  // stands then.
  return std::make_shared<THarfBuzzPixels>(library, hb_ft_font_create_referenced(face));
}
