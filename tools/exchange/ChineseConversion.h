// Chinese text of one region converted to another's script and usage with OpenCC, for a language
// derived from another (lctool po derive).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// OpenCC's configurations that take a text of the region of `from` to that of `to`, applied in
// order: Taiwan to the Mainland with its phrases (tw2sp), Taiwan to Hong Kong through OpenCC's
// Traditional (tw2t, t2hk), and the ways back. Macao is converted as Hong Kong, Singapore as the
// Mainland. Empty when either is no Chinese language of a region, or both are of one region.
std::vector<std::string> ChineseConversionConfigs(std::uint32_t from, std::uint32_t to);

// The configurations opened once, then any number of texts converted.
class TChineseConverter {
 public:
  TChineseConverter() = default;
  TChineseConverter(const TChineseConverter&) = delete;
  TChineseConverter& operator=(const TChineseConverter&) = delete;
  ~TChineseConverter();

  // False, with `error` naming the configuration and OpenCC's reason, when one cannot be opened.
  bool Open(const std::vector<std::string>& configs, std::string& error);
  // `text` through every configuration; false, with `error`, when OpenCC refuses it.
  bool Convert(const std::u16string& text, std::u16string& converted, std::string& error) const;

 private:
  std::vector<void*> Converters;
};
