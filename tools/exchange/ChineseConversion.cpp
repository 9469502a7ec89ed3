/*
 * Picks the OpenCC configurations that lead from one Chinese region to another and runs text
 * through them as a chain. Open keeps the handles in the order of the list, and Convert gives each
 * one the output of the one before, in UTF-8 from the first to the last. With no configuration
 * opened, a valid text comes back unchanged.
 */
#include "tools/exchange/ChineseConversion.h"

#include <opencc/opencc.h>

#include <map>
#include <utility>

#include "tools/checks/ChineseScript.h"
#include "tools/common/Utf8Text.h"

namespace {

// OpenCC's handle, an opaque pointer; opencc_open gives (opencc_t)-1 for none.
opencc_t HandleOf(void* converter) { return static_cast<opencc_t>(converter); }

}  // namespace

std::vector<std::string> ChineseConversionConfigs(std::uint32_t from, std::uint32_t to) {
  using TRegions = std::pair<TChineseRegion, TChineseRegion>;
  // Where two are listed the order matters: Taiwan to Hong Kong runs tw2t.json, then t2hk.json on
  // its result.
  static const std::map<TRegions, std::vector<std::string>> Configs = {
      {{TChineseRegion::Taiwan, TChineseRegion::Mainland}, {"tw2sp.json"}},
      {{TChineseRegion::Taiwan, TChineseRegion::HongKong}, {"tw2t.json", "t2hk.json"}},
      {{TChineseRegion::Mainland, TChineseRegion::Taiwan}, {"s2twp.json"}},
      {{TChineseRegion::Mainland, TChineseRegion::HongKong}, {"s2hk.json"}},
      {{TChineseRegion::HongKong, TChineseRegion::Mainland}, {"hk2s.json"}},
      {{TChineseRegion::HongKong, TChineseRegion::Taiwan}, {"hk2t.json", "t2tw.json"}},
  };
  const auto found = Configs.find({ChineseVariantOf(from).Region, ChineseVariantOf(to).Region});
  return found == Configs.end() ? std::vector<std::string>() : found->second;
}

TChineseConverter::~TChineseConverter() {
  for (void* converter : Converters) opencc_close(HandleOf(converter));
}

bool TChineseConverter::Open(const std::vector<std::string>& configs, std::string& error) {
  for (const std::string& config : configs) {
    const opencc_t converter = opencc_open(config.c_str());
    // Failure is -1, not null; handles opened earlier stay in Converters for the destructor to
    // close.
    if (converter == reinterpret_cast<opencc_t>(-1)) {
      error = "OpenCC cannot open its configuration " + config + ": " + opencc_error();
      return false;
    }
    Converters.push_back(converter);
  }
  return true;
}

bool TChineseConverter::Convert(const std::u16string& text, std::u16string& converted, std::string& error) const {
  bool lossless = true;
  std::string current = Utf16Encode(text, lossless);
  // Utf16Encode has already put U+FFFD for the surrogate, which would otherwise end up in the
  // converted text.
  if (!lossless) {
    error = "a lone surrogate, which OpenCC cannot read";
    return false;
  }
  for (void* converter : Converters) {
    char* result = opencc_convert_utf8(HandleOf(converter), current.data(), current.size());
    if (result == nullptr) {
      error = std::string("OpenCC refused the text: ") + opencc_error();
      return false;
    }
    // Copied before the free, because the buffer belongs to OpenCC.
    current = result;
    opencc_convert_utf8_free(result);
  }
  std::size_t badOffset = 0;
  const std::optional<std::u16string> decoded = Utf8Decode(current, badOffset);
  if (!decoded) {
    error = "OpenCC gave invalid UTF-8";
    return false;
  }
  converted = *decoded;
  return true;
}
