// The program information this library ships, as a record and as its 225 bytes of data, and a
// readable print of a record for failure messages.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "program_info/ProgramInfoClass.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RefStringPrint.h"

// Supplies one known program information record in two forms, as a filled structure and as the
// bytes of the data format, so that a test can compare reading against writing. ProgramInfoBytes
// serialises whatever record it is given, so a test may change a field first and get matching
// bytes. The print functions serve failure messages only and lose detail, since non-ASCII text is
// not kept.
inline TProgramInfoData ProgramInfoShipped() {
  TProgramInfoData data;
  data.ProgramInfoVersion = 2;
  data.QuorvaneProductCode = "VLMT2015PRD1";
  data.QuorvaneProgramCode = "VLMT2015PGM1";
  data.QuorvaneBinaryCode = "VLMT2015BIN1";
  data.ProgramVersion = {1, 1, 2, 1, 0, 4, 0, 4};
  data.ProgramStatus = u"beta";
  data.IngerearingRelease = false;
  data.ProgramDate = u"08/28/2015";
  data.ManufactorName = u"Quorvane";
  data.ProgramName = u"Vellumtide";
  data.ProgramCodeName = u"Orchardly";
  data.UseCodeName = false;
  data.ProgramType = u"Language Library";
  data.UseProgramType = true;
  return data;
}

// The record in the data format: codes in 12-byte fields, each version part followed by its width.
inline std::vector<std::uint8_t> ProgramInfoBytes(const TProgramInfoData& data) {
  const TProgramVersionData& version = data.ProgramVersion;
  // The order of the calls is the format itself. For the shipped record the version number, three
  // codes and four version parts take 4 + 36 + 20 = 60 bytes. The six strings take 162, each with
  // 8 bytes of length and 2 per code unit, so "beta" takes 16. The three flags add 3, which makes
  // 225.
  return TByteWriter()
      .UInt32Write(data.ProgramInfoVersion)
      .CodeWrite(data.QuorvaneProductCode)
      .CodeWrite(data.QuorvaneProgramCode)
      .CodeWrite(data.QuorvaneBinaryCode)
      .UInt32Write(version.Main)
      .ByteWrite(version.MainLengtn)
      .UInt32Write(version.Second)
      .ByteWrite(version.SecondLength)
      .UInt32Write(version.Third)
      .ByteWrite(version.Thirdlength)
      .UInt32Write(version.Fourth)
      .ByteWrite(version.Fourthlength)
      .StringWrite(data.ProgramStatus)
      .ByteWrite(data.IngerearingRelease)
      .StringWrite(data.ProgramDate)
      .StringWrite(data.ManufactorName)
      .StringWrite(data.ProgramName)
      .StringWrite(data.ProgramCodeName)
      .ByteWrite(data.UseCodeName)
      .StringWrite(data.ProgramType)
      .ByteWrite(data.UseProgramType)
      .Bytes();
}

// Works per code unit, so a character outside the BMP prints as two question marks.
inline std::string TextPrintable(std::u16string_view text) {
  std::string printable;
  for (char16_t unit : text) printable += unit < 0x80 ? static_cast<char>(unit) : '?';
  return printable;
}

// GoogleTest calls this overload to show a record. The unary plus promotes each width to an
// integer, so that a one-byte value prints as a number and not as a character.
inline void PrintTo(const TProgramInfoData& data, std::ostream* out) {
  const TProgramVersionData& version = data.ProgramVersion;
  *out << "{" << data.ProgramInfoVersion << " " << data.QuorvaneProductCode.View() << " "
       << data.QuorvaneProgramCode.View() << " " << data.QuorvaneBinaryCode.View() << " " << version.Main << "/"
       << +version.MainLengtn << " " << version.Second << "/" << +version.SecondLength << " " << version.Third << "/"
       << +version.Thirdlength << " " << version.Fourth << "/" << +version.Fourthlength << " '"
       << TextPrintable(data.ProgramStatus) << "' " << data.IngerearingRelease << " '"
       << TextPrintable(data.ProgramDate) << "' '" << TextPrintable(data.ManufactorName) << "' '"
       << TextPrintable(data.ProgramName) << "' '" << TextPrintable(data.ProgramCodeName) << "' " << data.UseCodeName
       << " '" << TextPrintable(data.ProgramType) << "' " << data.UseProgramType << "}";
}
