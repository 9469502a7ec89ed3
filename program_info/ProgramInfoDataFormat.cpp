// The program information data: read whatever it holds, keeping what it read when the stream fails.
#include "program_info/ProgramInfoDataFormat.h"

#include <algorithm>
#include <cstring>

#include "stream/ResourceStream.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"

namespace {

// A code: its bytes up to the first zero byte, empty when none arrived. False when the stream
// fails or memory runs out.
bool CodeRead(TStream& stream, TAnsiString& code) {
  char buffer[12] = {};
  if (stream.Read(buffer, sizeof(buffer)) < 0) return false;
  return code.Assign(
      std::string_view(buffer, static_cast<std::size_t>(std::find(buffer, buffer + sizeof(buffer), '\0') - buffer)));
}

// One byte, nonzero is true; with no byte left the flag keeps its value. False when the stream fails.
bool BooleanRead(TStream& stream, bool& flag) {
  std::uint8_t byte = 0;
  const std::int64_t delivered = stream.Read(&byte, 1);
  if (delivered == 1) flag = byte != 0;
  return delivered >= 0;
}

template <typename T>
bool ValueRead(TStream& stream, T& value) {
  return StreamValueRead(stream, value) >= 0;
}

}  // namespace

bool ProgramInfoDataRead(TStream& Stream, TProgramInfoData& Data) {
  // A failure ends the reading; the record keeps what was stored up to then.
  std::uint32_t layoutVersion = 0;
  if (!ValueRead(Stream, layoutVersion)) return false;
  Data.ProgramInfoVersion = layoutVersion;
  // Straight into the record: a part of which only some bytes remain keeps its other bytes.
  TProgramVersionData& version = Data.ProgramVersion;
  return (CodeRead(Stream, Data.QuorvaneProductCode) && CodeRead(Stream, Data.QuorvaneProgramCode) &&
          CodeRead(Stream, Data.QuorvaneBinaryCode) && ValueRead(Stream, version.Main) &&
          ValueRead(Stream, version.MainLengtn) && ValueRead(Stream, version.Second) &&
          ValueRead(Stream, version.SecondLength) && ValueRead(Stream, version.Third) &&
          ValueRead(Stream, version.Thirdlength) && ValueRead(Stream, version.Fourth) &&
          ValueRead(Stream, version.Fourthlength) && StreamStringRead(Stream, Data.ProgramStatus) &&
          BooleanRead(Stream, Data.IngerearingRelease) && StreamStringRead(Stream, Data.ProgramDate) &&
          StreamStringRead(Stream, Data.ManufactorName) && StreamStringRead(Stream, Data.ProgramName) &&
          StreamStringRead(Stream, Data.ProgramCodeName) && BooleanRead(Stream, Data.UseCodeName) &&
          StreamStringRead(Stream, Data.ProgramType) && BooleanRead(Stream, Data.UseProgramType));
}

bool ProgramInfoDataLoadFromRes(std::u16string_view ResName, TProgramInfoData& Data) {
  // No such resource: the record stays as it was passed. A resource's stream never fails, so a
  // read that ended early ran out of memory.
  TResourceStream stream(ResName);
  return !stream.Found() || ProgramInfoDataRead(stream, Data);
}
