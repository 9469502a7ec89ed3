// Fuzzes the program information reader, then composes the display texts from what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "program_info/ProgramInfoClass.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  TProgramInfoData record{};
  ProgramInfoDataRead(stream, record);
  // Codes come from 12-byte fields and end at their first zero byte.
  for (const TAnsiString* code :
       {&record.QuorvaneProductCode, &record.QuorvaneProgramCode, &record.QuorvaneBinaryCode}) {
    if (code->size() > 12 || code->View().find('\0') != std::string_view::npos) std::abort();
  }

  // Digit widths up to 255 and any strings go through the composition of Name, Version and Header.
  TProgramInfo info;
  if (!info.DataSet(record)) std::abort();
  // Memory does not run out here, so the texts are never empty.
  if (info.Header().empty() || info.Version().empty()) std::abort();
  (void)info.DataPchar();
  (void)info.FileHeader();
  return 0;
}
