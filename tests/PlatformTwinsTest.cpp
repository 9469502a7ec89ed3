// The Windows build against the portable mapping of its Linux twin, for every code unit: any
// difference that the tables below do not explain means the two builds key text differently.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/CodeUnitsPortable.h"
#include "platform/Platform.h"

namespace {

// A range of code points where the builds are known to differ, and why. A row that no longer
// covers any difference fails too, so that the table never explains more than there is.
struct TExplainedDifference {
  char32_t first;
  char32_t last;
  const char* reason;
};

// Code units alone from U+0000 to U+FFFF; code points above as their surrogate pairs.
constexpr TExplainedDifference UpperCaseExplained[] = {
    {0x10000, 0x10FFFF,
     "CharUpperBuffW upper-cases a surrogate pair as the code point it encodes (Deseret, Osage, Adlam, ...); "
     "the Linux twin upper-cases unit by unit and leaves every surrogate"},
};

constexpr TExplainedDifference AnsiExplained[] = {
    {0x0080, 0xFFFF,
     "the Linux build has no code page: every non-ASCII unit becomes '?' there, while the ANSI code page keeps "
     "its own characters and best-fits others (U+0100 to 'A'); ASCII must be identical"},
};

struct TDifference {
  char32_t codePoint;
  std::string native;
  std::string portable;
};

std::string Hex(unsigned value, int digits) {
  char cell[16];
  std::snprintf(cell, sizeof cell, "%0*X", digits, value);
  return cell;
}

std::string UnitsHex(const char16_t* units, std::size_t count) {
  std::string hex;
  for (std::size_t index = 0; index < count; ++index) hex += (index == 0 ? "" : " ") + Hex(units[index], 4);
  return hex;
}

std::string BytesHex(const std::string& bytes) {
  if (bytes.empty()) return "(nothing)";
  std::string hex;
  for (char byte : bytes) hex += (hex.empty() ? "" : " ") + Hex(static_cast<unsigned char>(byte), 2);
  return hex;
}

// Empty when every difference has its row and every row has a difference; otherwise one line for each fault.
std::string DifferencesReport(const std::vector<TDifference>& differences,
                              std::span<const TExplainedDifference> explained) {
  std::string report;
  std::vector<bool> rowUsed(explained.size(), false);
  for (const TDifference& difference : differences) {
    bool isExplained = false;
    for (std::size_t row = 0; row < explained.size(); ++row) {
      if (difference.codePoint >= explained[row].first && difference.codePoint <= explained[row].last) {
        rowUsed[row] = true;
        isExplained = true;
      }
    }
    if (isExplained) continue;
    report += "U+" + Hex(difference.codePoint, 4) + ": native " + difference.native + ", portable " +
              difference.portable + "\n";
  }
  for (std::size_t row = 0; row < explained.size(); ++row) {
    if (rowUsed[row]) continue;
    report += "U+" + Hex(explained[row].first, 4) + " to U+" + Hex(explained[row].last, 4) +
              " no longer differs, remove its row: " + explained[row].reason + "\n";
  }
  return report;
}

TEST(PlatformTwinsTest, UpperCaseOfEveryCodeUnitAndSurrogatePair) {
  std::vector<TDifference> differences;
  for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
    char16_t native = static_cast<char16_t>(codePoint);
    char16_t portable = native;
    CodeUnitsUpperCase(&native, 1);
    CodeUnitsUpperCasePortable(&portable, 1);
    if (native != portable) differences.push_back({codePoint, UnitsHex(&native, 1), UnitsHex(&portable, 1)});
  }
  // All pairs in one buffer: each pair stands alone, since a low surrogate never starts one.
  std::vector<char16_t> native;
  for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; ++codePoint) {
    native.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
    native.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
  }
  std::vector<char16_t> portable = native;
  CodeUnitsUpperCase(native.data(), native.size());
  CodeUnitsUpperCasePortable(portable.data(), portable.size());
  for (std::size_t index = 0; index < native.size(); index += 2) {
    if (native[index] != portable[index] || native[index + 1] != portable[index + 1])
      differences.push_back(
          {static_cast<char32_t>(0x10000 + index / 2), UnitsHex(&native[index], 2), UnitsHex(&portable[index], 2)});
  }
  const std::string report = DifferencesReport(differences, UpperCaseExplained);
  EXPECT_TRUE(report.empty()) << report;
}

// Asks for the length first, then converts into a buffer of that size, as the library does.
template <typename TConvert>
std::string AnsiText(TConvert convert, const std::u16string& text) {
  std::string converted(convert(text, nullptr, 0), '\0');
  EXPECT_EQ(convert(text, converted.data(), converted.size()), converted.size());
  return converted;
}

TEST(PlatformTwinsTest, AnsiTextOfEveryCodeUnit) {
  std::vector<TDifference> differences;
  for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
    const std::u16string text(1, static_cast<char16_t>(codePoint));
    const std::string native = AnsiText(AnsiTextConvert, text);
    const std::string portable = AnsiText(AnsiTextConvertPortable, text);
    if (native != portable) differences.push_back({codePoint, BytesHex(native), BytesHex(portable)});
  }
  const std::string report = DifferencesReport(differences, AnsiExplained);
  EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
