/*
 * Builds the text of a Windows resource script that gives a locale library its version
 * information. VersionRcWrite first derives the version in two spellings, the library's file name
 * and the product version, then collects the string values, quotes them through RcStringQuote and
 * sets them into a fixed VERSIONINFO frame. The result is returned as a string; nothing is written
 * to disk here.
 */
#include "tools/binary/VersionRc.h"

#include <cstdio>

#include "tools/common/Utf8Text.h"

namespace {

// A resource script string literal: quotes doubled, backslashes escaped.
std::string RcStringQuote(const std::string& text) {
  std::string quoted = "\"";
  // For example, the text a"b\c becomes "a""b\\c", outer quotes included.
  for (const char character : text) {
    if (character == '"')
      quoted += "\"\"";
    else if (character == '\\')
      quoted += "\\\\";
    else
      quoted += character;
  }
  return quoted + "\"";
}

}  // namespace

std::string VersionRcWrite(const TProgramInfoData& program, const TLocaleInfoData& locale) {
  const TProgramVersionData& version = program.ProgramVersion;
  // The FILEVERSION and PRODUCTVERSION statements take four numbers parted by commas, while the
  // string values show them with dots: 1,2,3,4 and 1.2.3.4.
  const std::string parts = std::to_string(version.Main) + "," + std::to_string(version.Second) + "," +
                            std::to_string(version.Third) + "," + std::to_string(version.Fourth);
  const std::string dotted = std::to_string(version.Main) + "." + std::to_string(version.Second) + "." +
                             std::to_string(version.Third) + "." + std::to_string(version.Fourth);
  // The mask leaves at most four hex digits, so they and the closing zero fit the buffer.
  // Identifier 1031 gives 0407 and the file name lc0407.dll.
  char code[8];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(locale.ID & 0xFFFF));
  const std::string fileName = std::string("lc") + code + ".dll";
  const std::string status = Utf8Of(program.ProgramStatus);
  const std::string productVersion = status.empty() ? dotted : dotted + " " + status;

  const std::pair<const char*, std::string> values[] = {
      {"Comments", "Locale, code " + std::to_string(locale.ID)},
      {"CompanyName", Utf8Of(program.ManufactorName)},
      {"FileDescription", Utf8Of(program.ProgramName) + " locale library: " + Utf8Of(locale.NameOnEnglish)},
      {"FileVersion", dotted},
      {"InternalName", fileName},
      {"OriginalFilename", fileName},
      {"ProductName", Utf8Of(program.ProgramName)},
      {"ProductVersion", productVersion},
  };
  // One byte of 0x80 or above in a value clears the flag for good, and the script then states its
  // code page.
  bool ascii = true;
  std::string strings;
  for (const auto& [name, value] : values) {
    for (const char character : value) ascii = ascii && static_cast<unsigned char>(character) < 0x80;
    strings += std::string("      VALUE \"") + name + "\", " + RcStringQuote(value) + "\n";
  }
  std::string rc = "// Version information of " + fileName + ", written by lctool from the resource sources.\n";
  if (!ascii) rc += "#pragma code_page(65001)\n";
  // The language code appears twice and must agree: the string block is named by code and code
  // page in hex (04B0 is 1200), and Translation repeats the pair as numbers, which is how readers
  // find the block.
  rc +=
      "1 VERSIONINFO\n"
      "FILEVERSION " +
      parts +
      "\n"
      "PRODUCTVERSION " +
      parts +
      "\n"
      "FILEFLAGSMASK 0x3F\n"
      // A release with a status ("beta") is a pre-release.
      "FILEFLAGS " +
      std::string(status.empty() ? "0x0" : "0x2") +
      "\n"
      "FILEOS 0x40004\n"
      "FILETYPE 0x2\n"
      "FILESUBTYPE 0x0\n"
      "BEGIN\n"
      "  BLOCK \"StringFileInfo\"\n"
      "  BEGIN\n"
      "    BLOCK \"" +
      code +
      "04B0\"\n"
      "    BEGIN\n" +
      strings +
      "    END\n"
      "  END\n"
      "  BLOCK \"VarFileInfo\"\n"
      "  BEGIN\n"
      "    VALUE \"Translation\", 0x" +
      code +
      ", 1200\n"
      "  END\n"
      "END\n";
  return rc;
}
