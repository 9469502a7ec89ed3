// A sample host in C++ with the kit's wrapper lclib.hpp: the same output as host.c for the same
// arguments. It needs only the kit: lclib.h, lclib.hpp, lclib_load.*, lclib_language.* and
// lclib_strings.h beside it, and the lc<code>.dll files beside the program.
//   Windows (mingw-w64): i686-w64-mingw32-g++ -std=c++17 -static host.cpp lclib_load.c lclib_language.c -o host-cpp.exe
//   Linux (the development twin lc<code>.so): g++ -m32 -std=c++17 host.cpp lclib_load.c lclib_language.c -ldl -o
//   host-cpp
//
// Usage: host-cpp [--language TAG]... [ID | TEXT-POINT]...   (as host.c; text points in UTF-8).
// Without requests it shows two strings of the catalogue lclib_strings.h, in English where the
// library lacks them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lclib.hpp"
#include "lclib_strings.h"

namespace {

void Print(const char* label, const std::u16string& text) {
  std::printf("  %s: %s\n", label, lclib::Utf8(text).c_str());
}

void ProgramPrint(const lclib::ProgramInfo& program) {
  std::printf("Program:\n");
  std::printf("  Product code: %s\n", program.ProductCode.c_str());
  std::printf("  Program code: %s\n", program.ProgramCode.c_str());
  std::printf("  Binary code: %s\n", program.BinaryCode.c_str());
  std::printf("  Version: %u.%u.%u.%u\n", static_cast<unsigned>(program.VersionMain),
              static_cast<unsigned>(program.VersionSecond), static_cast<unsigned>(program.VersionThird),
              static_cast<unsigned>(program.VersionFourth));
  std::printf("  Engineering release: %s\n", program.EngineeringRelease ? "yes" : "no");
  std::printf("  Date: %s\n", program.Date.c_str());
  Print("Status", program.Status);
  Print("Manufacturer", program.Manufacturer);
  Print("Name", program.Name);
  Print("Code name", program.CodeName);
  Print("Type", program.Type);
}

void LocalePrint(const lclib::LocaleNames& names, std::uint32_t translatedBy) {
  std::printf("Locale:\n  ID: %u (0x%04X)\n", static_cast<unsigned>(names.ID), static_cast<unsigned>(names.ID));
  Print("English name", names.NameOnEnglish);
  Print("Local name", names.NameOnLocal);
  Print("Windows name", names.MicrosoftName);
  std::printf("  Translator code: %u\n", static_cast<unsigned>(translatedBy));
}

// A request of decimal digits other than 0 asks by identifier, anything else by text point.
void StringPrint(const lclib::Library& library, const std::string& request) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(request.c_str(), &end, 10);
  std::optional<std::u16string> text;
  if (!request.empty() && *end == '\0' && id != 0) {
    std::printf("  %lu: ", id);
    text = library.TextById(static_cast<std::uint32_t>(id));
  } else {
    std::printf("  \"%s\": ", request.c_str());
    text = library.TextByTextPoint(request);
  }
  std::printf("%s\n", text ? lclib::Utf8(*text).c_str() : "(none)");
}

// A catalogue string as the user sees it: the library's text, or the English when it has none.
void CataloguePrint(const lclib::Library& library, const TLclibStringName& name, const char* label) {
  const bool english = !library.TextById(name.ID);
  std::printf("  %s: %s%s\n", label, lclib::Utf8(library.TextOrEnglish(name)).c_str(), english ? " (English)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> languages;
  int first = 1;
  for (; first + 1 < argc && std::string(argv[first]) == "--language"; first += 2) languages.push_back(argv[first + 1]);
  // Picks among the libraries beside this program, opens the pick by full path, checks protocol
  // version 2, initialises and confirms it; the destructor uninitialises and unloads.
  const lclib::Library library = lclib::Library::OpenPreferred(languages);
  if (!library) {
    std::fprintf(stderr, "%s: %s\n", argv[0], library.ErrorText().c_str());
    return 1;
  }
  const std::optional<lclib::ProgramInfo> program = library.Program();
  const std::optional<lclib::LocaleNames> names = library.Locale();
  const std::optional<std::uint32_t> translatedBy = library.TranslatedBy();
  if (!program || !names || !translatedBy) {
    std::fprintf(stderr, "%s: a query was refused\n", argv[0]);
    return 1;
  }
  std::printf("Protocol version: %d\n", LocaleDLLProtocolVersion);
  ProgramPrint(*program);
  LocalePrint(*names, *translatedBy);
  std::printf("Strings:\n");
  if (first == argc) {
    CataloguePrint(library, LclibString_About_OkButton, "LclibString_About_OkButton");
    CataloguePrint(library, LclibString_MainWindow_FileMenu_SaveAs, "LclibString_MainWindow_FileMenu_SaveAs");
  }
  for (int index = first; index < argc; ++index) StringPrint(library, argv[index]);
  return 0;
}
