// The packer's side of the program information data, apart from the reader: a locale library links
// the reader only, and never what the writer needs.
#include "program_info/ProgramInfoDataFormat.h"

// Lays the fields out one after another in the order in which ProgramInfoDataRead takes them. The
// reader goes by position alone, so a field added, moved or resized here needs the same change
// there, or every later field is read from the wrong bytes.
TResourceBytes ProgramInfoDataWrite(const TProgramInfoData& Data) {
  TResourceBytes bytes;
  bytes.ValueAppend("ProgramInfoVersion", Data.ProgramInfoVersion, 4);
  bytes.CodeAppend("QuorvaneProductCode", Data.QuorvaneProductCode, 12);
  bytes.CodeAppend("QuorvaneProgramCode", Data.QuorvaneProgramCode, 12);
  bytes.CodeAppend("QuorvaneBinaryCode", Data.QuorvaneBinaryCode, 12);
  const TProgramVersionData& version = Data.ProgramVersion;
  // The reader passes no byte count for these fields, so the 4 and the 1 must match the field
  // types in TProgramVersionData.
  bytes.ValueAppend("Main", version.Main, 4);
  bytes.ValueAppend("MainLengtn", version.MainLengtn, 1);
  bytes.ValueAppend("Second", version.Second, 4);
  bytes.ValueAppend("SecondLength", version.SecondLength, 1);
  bytes.ValueAppend("Third", version.Third, 4);
  bytes.ValueAppend("Thirdlength", version.Thirdlength, 1);
  bytes.ValueAppend("Fourth", version.Fourth, 4);
  bytes.ValueAppend("Fourthlength", version.Fourthlength, 1);
  // Fixed offsets end here: 4 + 3 * 12 + 4 * 5 = 60 bytes precede the status, and what follows
  // moves with the length of each string.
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
