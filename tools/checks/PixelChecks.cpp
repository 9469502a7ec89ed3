/*
 * Compares the width of a translation with its limit in pixels and with the width of its source.
 * Both are measured in the UI font of the settings; without an open font, only the limit is
 * checked, converted to columns.
 */
#include "tools/checks/PixelChecks.h"

#include <algorithm>
#include <cstdio>

namespace {

// %g drops trailing zeros: 2.0 becomes "2" and 4.5 stays "4.5".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

bool PixelLimitCompare(const TPixelLimitText& string, const TTextCheckSettings& settings, bool limitChecked,
                       bool widthChecked, std::vector<TTextFinding>& findings) {
  if (!settings.Pixels) {
    // A column counts as half the font size: a limit of 100 pixels at size 9 gives 200 / 9, so 22
    // columns. A very small limit still allows one column. FontSize must not be zero here.
    const std::size_t columns = std::max<std::size_t>(1, string.MaxSize * 2 / settings.FontSize);
    // The flag sits behind a pointer, so it can be set through the const settings and keeps later
    // calls from repeating the message.
    if (limitChecked && !*settings.PixelsFaultNoted) {
      *settings.PixelsFaultNoted = true;
      findings.push_back({"limits in pixels are not measured: " + settings.PixelsFault +
                              "; each is taken as columns of " + Number(settings.FontSize / 2.0) + " pixels",
                          "a UI font that the Linux lctool opens (UiFont in locale.toml)", "max-size", false});
    }
    if (limitChecked && string.Columns > columns)
      findings.push_back({std::to_string(string.Columns) + " columns wide, beyond the string's limit of " +
                              std::to_string(string.MaxSize) + " pixels (" + std::to_string(columns) + " columns)",
                          "at most " + std::to_string(string.MaxSize) + " pixels (max-size)", "max-size", true});
    return false;
  }
  // Most texts have no bracketed accelerator: their wording is shaped once.
  const std::size_t pixels = settings.Pixels->Width(string.Text);
  if (limitChecked && pixels > string.MaxSize)
    findings.push_back(
        {std::to_string(pixels) + " pixels wide, beyond the string's limit of " + std::to_string(string.MaxSize),
         "at most " + std::to_string(string.MaxSize) + " pixels (max-size)", "max-size", true});
  // The wording is measured without its bracketed accelerator, and exactly twice the source still
  // passes. A source of zero width is skipped, as it would also be the divisor of the percentage.
  // Adding half the source rounds that to the nearest: 130 against 60 pixels gives 13030 / 60, so
  // 217 %.
  if (widthChecked) {
    const std::size_t source = settings.Pixels->Width(string.Source);
    const std::size_t wording = string.Wording == string.Text ? pixels : settings.Pixels->Width(string.Wording);
    if (source != 0 && static_cast<double>(wording) > PixelFactorDefault * static_cast<double>(source))
      findings.push_back({std::to_string(wording) + " pixels wide where the source takes " + std::to_string(source) +
                              " (" + std::to_string((wording * 100 + source / 2) / source) + "\u00A0%)",
                          "at most " + Number(PixelFactorDefault) + " \u00D7 the source's pixels", "width", false});
  }
  return true;
}
