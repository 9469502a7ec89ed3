// Fuzzes the data-file header check: the input gives the options (position and switches) and the
// file's bytes; the identity is the shipped program information.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "program_info/ProgramInfoClass.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/MemoryStream.h"

namespace {

const TProgramInfo& ShippedProgramInfo() {
  static TProgramInfo* info = [] {
    TProgramInfoData record{};
    ProgramInfoDataLoadFromRes(u"ProgramInfo", record);
    if (record.QuorvaneProductCode.empty()) std::abort();  // the resource must be embedded
    auto* created = new TProgramInfo;
    (void)created->DataSet(record);
    return created;
  }();
  return *info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TProgramInfo& info = ShippedProgramInfo();
  TFuzzInput input(data, size);
  TFileHeaderCheckOptions options;
  options.HeaderBeginsFrom = static_cast<std::int64_t>(input.Take<std::uint64_t>());
  const std::uint8_t switches = input.Take<std::uint8_t>();
  bool* const flags[] = {&options.PatternIgnore,
                         &options.QuorvaneProductCodeIgnore,
                         &options.QuorvaneProgramCodeIgnore,
                         &options.QuorvaneBinaryCodeIgnore,
                         &options.ProgramVersionMainIgnore,
                         &options.ProgramVersionSecondIgnore,
                         &options.ProgramVersionThirdIgnore,
                         &options.ProgramVersionFourthIgnore};
  for (int bit = 0; bit < 8; ++bit) *flags[bit] = (switches >> bit) & 1;
  TMemoryStream file(input.Rest());

  std::uint32_t resultCode = 0xFFFFFFFFu;
  const bool passed = info.FileHeaderCheck(file, options, resultCode);
  const TFileHeaderCheckReturnCode codes = info.FileHeaderCheckReturnCode();
  // Every outcome is one of the fifteen codes, and success and OK go together.
  if (resultCode > codes.ProgramVersionFourthIncorrect || passed != (resultCode == codes.OK)) std::abort();
  if (passed && file.Position() != options.HeaderBeginsFrom + 64) std::abort();
  return 0;
}
