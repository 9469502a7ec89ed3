// Every language's packed resources, embedded as a library embeds them, against what lctool makes
// of its sources now. Both builds embed what the Linux lctool packs, so this runs in the Linux build.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/LctoolRun.h"
#include "tools/sources/LanguageFolder.h"

namespace {

// Packs each language's sources again with lctool and compares the result, byte for byte, with the
// resources embedded in this test program. The build supplies the language table through a macro;
// the test walks it, packs into a scratch folder and looks up each embedded resource by name. A
// failed pack ends the whole test, since there would be no files to compare.
struct TShippedLanguage {
  const char* Code;
  const char* Sources;  // the folder that the build packed
};

const TShippedLanguage ShippedLanguages[] = {LCLIB_SHIPPED_LANGUAGES};

// A missing resource comes back as an empty vector, so callers check for emptiness apart from
// comparing contents.
std::vector<std::uint8_t> EmbeddedBytes(const std::string& name) {
  const auto bytes = ResourceBytesFind(std::u16string(name.begin(), name.end()));
  return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>();
}

TEST(ShippedResourcesTest, EveryLanguageEmbedsWhatThePackerMakesOfItsSources) {
  // The clock count in the name keeps runs apart, so files left by a run that stopped at an ASSERT
  // are not picked up.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() /
      ("shipped-resources-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::filesystem::path resources = LCLIB_RESOURCES_DIR;
  ASSERT_GE(std::size(ShippedLanguages), 2u);
  for (const TShippedLanguage& language : ShippedLanguages) {
    SCOPED_TRACE(language.Code);
    const std::filesystem::path sources = language.Sources;
    const std::filesystem::path output = work / language.Code;
    std::vector<std::string> arguments = {"pack",
                                          "--program",
                                          (resources / "program.toml").string(),
                                          "--locale",
                                          (sources / "locale.toml").string(),
                                          "--strings",
                                          LanguageFolderResolve(sources).Strings,
                                          "--code",
                                          language.Code,
                                          "--output",
                                          output.string()};
    // 0409 is the reference that the other languages are packed against, so it gets none itself.
    if (std::string(language.Code) != "0409") {
      arguments.push_back("--reference");
      arguments.push_back((resources / "0409").string());
    }
    const TRun run = LctoolRunCapture(arguments);
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const std::string resource : {"LocaleAxisSingle", "LocaleAxisSingleIndex", "LocaleInfo", "ProgramInfo"}) {
      std::string name = resource + "_" + language.Code;
      // LocaleInfo and 0409 give LOCALEINFO_0409, while the file keeps its mixed case. toupper is
      // undefined for negative values, hence the unsigned char.
      for (char& character : name) character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
      const std::vector<std::uint8_t> embedded = EmbeddedBytes(name);
      EXPECT_FALSE(embedded.empty()) << name;
      EXPECT_TRUE(embedded == FileBytes(output / (resource + ".bin"))) << name;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
}

}  // namespace
