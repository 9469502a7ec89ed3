// The program information data: read whatever it holds without letting an error out, and written
// as the packer builds it.
#include "program_info/ProgramInfoDataFormat.h"

#include <algorithm>

#include "stream/ErrorsCatch.h"
#include "stream/ResourceStream.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"

namespace {

std::string CodeRead(TStream& stream) {
  char buffer[12] = {};
  stream.Read(buffer, sizeof(buffer));
  return std::string(buffer, std::find(buffer, buffer + sizeof(buffer), '\0'));
}

// One byte, nonzero is true; with no byte left the flag keeps its value.
void BooleanRead(TStream& stream, bool& flag) {
  std::uint8_t byte = 0;
  if (stream.Read(&byte, 1) == 1) flag = byte != 0;
}

}  // namespace

void ProgramInfoDataRead(TStream& Stream, TProgramInfoData& Data) {
  // An error ends the reading; the record keeps what was stored up to then.
  (void)ErrorsCatch([&] {
    std::uint32_t layoutVersion = 0;
    StreamValueRead(Stream, layoutVersion);
    Data.ProgramInfoVersion = layoutVersion;
    Data.QuorvaneProductCode = CodeRead(Stream);
    Data.QuorvaneProgramCode = CodeRead(Stream);
    Data.QuorvaneBinaryCode = CodeRead(Stream);
    // Straight into the record: a part of which only some bytes remain keeps its other bytes.
    TProgramVersionData& version = Data.ProgramVersion;
    StreamValueRead(Stream, version.Main);
    StreamValueRead(Stream, version.MainLengtn);
    StreamValueRead(Stream, version.Second);
    StreamValueRead(Stream, version.SecondLength);
    StreamValueRead(Stream, version.Third);
    StreamValueRead(Stream, version.Thirdlength);
    StreamValueRead(Stream, version.Fourth);
    StreamValueRead(Stream, version.Fourthlength);
    Data.ProgramStatus = StreamStringRead(Stream);
    BooleanRead(Stream, Data.IngerearingRelease);
    Data.ProgramDate = StreamStringRead(Stream);
    Data.ManufactorName = StreamStringRead(Stream);
    Data.ProgramName = StreamStringRead(Stream);
    Data.ProgramCodeName = StreamStringRead(Stream);
    BooleanRead(Stream, Data.UseCodeName);
    Data.ProgramType = StreamStringRead(Stream);
    BooleanRead(Stream, Data.UseProgramType);
    return true;
  });
}

void ProgramInfoDataLoadFromRes(const std::u16string& ResName, TProgramInfoData& Data) {
  // No such resource: the record stays as it was passed.
  (void)ErrorsCatch([&] {
    TResourceStream stream(ResName);
    ProgramInfoDataRead(stream, Data);
    return true;
  });
}

TResourceBytes ProgramInfoDataWrite(const TProgramInfoData& Data) {
  TResourceBytes bytes;
  bytes.ValueAppend("ProgramInfoVersion", Data.ProgramInfoVersion, 4);
  bytes.CodeAppend("QuorvaneProductCode", Data.QuorvaneProductCode, 12);
  bytes.CodeAppend("QuorvaneProgramCode", Data.QuorvaneProgramCode, 12);
  bytes.CodeAppend("QuorvaneBinaryCode", Data.QuorvaneBinaryCode, 12);
  const TProgramVersionData& version = Data.ProgramVersion;
  bytes.ValueAppend("Main", version.Main, 4);
  bytes.ValueAppend("MainLengtn", version.MainLengtn, 1);
  bytes.ValueAppend("Second", version.Second, 4);
  bytes.ValueAppend("SecondLength", version.SecondLength, 1);
  bytes.ValueAppend("Third", version.Third, 4);
  bytes.ValueAppend("Thirdlength", version.Thirdlength, 1);
  bytes.ValueAppend("Fourth", version.Fourth, 4);
  bytes.ValueAppend("Fourthlength", version.Fourthlength, 1);
  bytes.StringAppend("ProgramStatus", Data.ProgramStatus);
  bytes.BooleanAppend("IngerearingRelease", Data.IngerearingRelease);
  bytes.StringAppend("ProgramDate", Data.ProgramDate);
  bytes.StringAppend("ManufactorName", Data.ManufactorName);
  bytes.StringAppend("ProgramName", Data.ProgramName);
  bytes.StringAppend("ProgramCodeName", Data.ProgramCodeName);
  bytes.BooleanAppend("UseCodeName", Data.UseCodeName);
  bytes.StringAppend("ProgramType", Data.ProgramType);
  bytes.BooleanAppend("UseProgramType", Data.UseProgramType);
  return bytes;
}
