// Reading the program information data, whatever it holds, without letting an error out.
#include "protocol/ProgramInfoDataLoadFromRes.h"

#include <algorithm>
#include <new>

#include "stream/ResourceStream.h"
#include "stream/StreamError.h"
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
  try {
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
  } catch (const TStreamError&) {
  } catch (const std::bad_alloc&) {
  }
}

void ProgramInfoDataLoadFromRes(const std::u16string& ResName, TProgramInfoData& Data) {
  try {
    TResourceStream stream(ResName);
    ProgramInfoDataRead(stream, Data);
  } catch (const TStreamError&) {
    // No such resource: the record stays as it was passed.
  } catch (const std::bad_alloc&) {
  }
}
