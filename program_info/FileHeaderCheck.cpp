// The data-file header of the identity and the check of a file's header against it.
#include "program_info/ProgramInfoClass.h"

#include <algorithm>
#include <cstring>

#include "stream/StreamValueRead.h"

namespace {

// Builds the 64-byte data-file header from the object's identity and compares headers with that
// identity. HeaderCheckTry and HeaderVersionCheckTry take a decoded header and answer yes or no.
// FileHeaderCheck reads one from a stream in stages: the pattern, the header version, then the
// whole header again from its start; the first failure ends it with a code. Those codes come from
// a table in the object, which the constructor fills through FileHeaderCheckReturnCodeSet.
constexpr std::int64_t HeaderSize = sizeof(TFileHeaderData);

// A code field as text: up to its first zero byte, at most all 12 bytes.
std::string_view CodeFieldText(const char (&field)[12]) {
  // When there is no zero byte the search returns the field's end, so a 12-character code needs no
  // terminator. "AB" followed by ten zeros gives a text of length 2.
  return std::string_view(field, static_cast<std::size_t>(std::find(field, field + 12, '\0') - field));
}

// The field's own size sets how many bytes are taken, 8 for the pattern and 12 for a code; `bytes`
// must hold that many.
template <std::size_t Size>
void CharsDecode(const std::uint8_t* bytes, char (&field)[Size]) {
  for (std::size_t index = 0; index < Size; ++index) field[index] = static_cast<char>(bytes[index]);
}

// The record's member offsets serve as file offsets, which works because static assertions pin
// each of them; the main version, for instance, is read at byte 48.
TFileHeaderData FileHeaderDataDecode(const std::uint8_t (&bytes)[HeaderSize]) {
  TFileHeaderData header;
  CharsDecode(bytes + offsetof(TFileHeaderData, Pattern), header.Pattern);
  header.ProgramInfoHeaderVersion =
      LittleEndianDecode<std::uint32_t>(bytes + offsetof(TFileHeaderData, ProgramInfoHeaderVersion));
  CharsDecode(bytes + offsetof(TFileHeaderData, QuorvaneProductCode), header.QuorvaneProductCode);
  CharsDecode(bytes + offsetof(TFileHeaderData, QuorvaneProgramCode), header.QuorvaneProgramCode);
  CharsDecode(bytes + offsetof(TFileHeaderData, QuorvaneBinaryCode), header.QuorvaneBinaryCode);
  header.ProgramVersionMain = LittleEndianDecode<std::uint32_t>(bytes + offsetof(TFileHeaderData, ProgramVersionMain));
  header.ProgramVersionSecond =
      LittleEndianDecode<std::uint32_t>(bytes + offsetof(TFileHeaderData, ProgramVersionSecond));
  header.ProgramVersionThird =
      LittleEndianDecode<std::uint32_t>(bytes + offsetof(TFileHeaderData, ProgramVersionThird));
  header.ProgramVersionFourth =
      LittleEndianDecode<std::uint32_t>(bytes + offsetof(TFileHeaderData, ProgramVersionFourth));
  return header;
}

}  // namespace

void TProgramInfo::FileHeaderCheckReturnCodeSet() {
  // Assigned by position: OK is 0, UnknownError 1, ProgramVersionFourthIncorrect 14. A field
  // inserted in the middle of the record would renumber those after it.
  FileHeaderCheckReturnCodeLocal = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
}

TFileHeaderCheckReturnCode TProgramInfo::FileHeaderCheckReturnCode() const { return FileHeaderCheckReturnCodeLocal; }

TFileHeaderCheckOptions TProgramInfo::FileHeaderCheckOptionsDefault() const { return TFileHeaderCheckOptions{}; }

void TProgramInfo::CodeToArray(std::string_view Code, char (&Field)[12]) {
  // The copy writes only the code's own characters, so the field is cleared first: a 3-character
  // code leaves 9 zero bytes, the first of which ends the text for CodeFieldText.
  std::memset(Field, 0, sizeof(Field));
  if (Code.size() <= sizeof(Field)) std::memcpy(Field, Code.data(), Code.size());
}

TFileHeaderData TProgramInfo::FileHeader() const {
  TFileHeaderData header;
  // The pattern fills its 8 bytes exactly, with no terminator; a static assertion keeps the two
  // sizes equal.
  std::memcpy(header.Pattern, DataFilePattern.data(), sizeof(header.Pattern));
  header.ProgramInfoHeaderVersion = LocalVariables.ProgramInfoHeaderVersion;
  CodeToArray(LocalData.QuorvaneProductCode, header.QuorvaneProductCode);
  CodeToArray(LocalData.QuorvaneProgramCode, header.QuorvaneProgramCode);
  CodeToArray(LocalData.QuorvaneBinaryCode, header.QuorvaneBinaryCode);
  header.ProgramVersionMain = LocalData.ProgramVersion.Main;
  header.ProgramVersionSecond = LocalData.ProgramVersion.Second;
  header.ProgramVersionThird = LocalData.ProgramVersion.Third;
  header.ProgramVersionFourth = LocalData.ProgramVersion.Fourth;
  return header;
}

bool TProgramInfo::HeaderCheckTry(TFileHeaderData HeaderForCheck) const {
  return HeaderForCheck.ProgramInfoHeaderVersion == LocalVariables.ProgramInfoHeaderVersion &&
         CodeFieldText(HeaderForCheck.QuorvaneProductCode) == LocalData.QuorvaneProductCode &&
         CodeFieldText(HeaderForCheck.QuorvaneProgramCode) == LocalData.QuorvaneProgramCode &&
         CodeFieldText(HeaderForCheck.QuorvaneBinaryCode) == LocalData.QuorvaneBinaryCode;
}

bool TProgramInfo::HeaderVersionCheckTry(TFileHeaderData HeaderForCheck) const {
  const TProgramVersionData& version = LocalData.ProgramVersion;
  return HeaderForCheck.ProgramVersionMain == version.Main && HeaderForCheck.ProgramVersionSecond == version.Second &&
         HeaderForCheck.ProgramVersionThird == version.Third && HeaderForCheck.ProgramVersionFourth == version.Fourth;
}

bool TProgramInfo::FileHeaderCheck(TStream& FileStream, const TFileHeaderCheckOptions& CheckOptions,
                                   std::uint32_t& ResultCode) const {
  const TFileHeaderCheckReturnCode& codes = FileHeaderCheckReturnCodeLocal;
  ResultCode = codes.UnknownError;
  // No stream has bytes before its start: refused before the stream is touched.
  if (CheckOptions.HeaderBeginsFrom < 0) {
    ResultCode = codes.PatternReadError;
    return false;
  }
  // Every result is written right before its return, so a stream that fails leaves UnknownError.
  if (!FileStream.Seek(CheckOptions.HeaderBeginsFrom)) return false;
  char pattern[8] = {};
  const std::int64_t patternDelivered = FileStream.Read(pattern, sizeof(pattern));
  // A negative count is a failed read and keeps UnknownError; a short one, say 5 of 8 bytes, gives
  // PatternReadError. The later reads make the same distinction.
  if (patternDelivered < 0) return false;
  if (patternDelivered < static_cast<std::int64_t>(sizeof(pattern))) {
    ResultCode = codes.PatternReadError;
    return false;
  }
  // PatternIgnore drops only the comparison. The 8 bytes are read either way, which leaves the
  // stream at the header version.
  if (!CheckOptions.PatternIgnore) {
    const auto patternLength = static_cast<std::size_t>(std::find(pattern, pattern + 8, '\0') - pattern);
    if (std::string_view(pattern, patternLength) != DataFilePattern) {
      ResultCode = codes.PatternIncorrect;
      return false;
    }
  }
  // The version is judged before the size: if just 12 bytes are there, an unknown version gives
  // HeaderVersionUnknown and a known one StreamTooSmall.
  std::uint32_t headerVersion = 0;
  const std::int64_t headerVersionDelivered = StreamValueRead(FileStream, headerVersion);
  if (headerVersionDelivered < 0) return false;
  if (headerVersionDelivered < static_cast<std::int64_t>(sizeof(headerVersion))) {
    ResultCode = codes.HeaderVersionReadError;
    return false;
  }
  if (headerVersion != LocalVariables.ProgramInfoHeaderVersion) {
    ResultCode = codes.HeaderVersionUnknown;
    return false;
  }
  // Back to the header's start, since 12 of its 64 bytes are already read. Without this, Remaining
  // would come out 12 short and the decoding offsets would not fit the bytes.
  if (!FileStream.Seek(CheckOptions.HeaderBeginsFrom)) return false;
  if (FileStream.Remaining() < HeaderSize) {
    ResultCode = codes.StreamTooSmall;
    return false;
  }
  std::uint8_t bytes[HeaderSize] = {};
  const std::int64_t headerDelivered = FileStream.Read(bytes, HeaderSize);
  if (headerDelivered < 0) return false;
  if (headerDelivered < HeaderSize) {
    ResultCode = codes.HeaderReadError;
    return false;
  }
  const TFileHeaderData header = FileHeaderDataDecode(bytes);
  struct TCodeStep {
    bool ignore;
    // Refers into `header`, which must outlive the steps.
    const char (&field)[12];
    std::string_view expected;
    std::uint32_t failure;
  };
  // The order of the rows is the order of reporting: when the product and binary codes both
  // differ, the result is QuorvaneProductCodeIncorrect.
  const TCodeStep codeSteps[] = {
      {CheckOptions.QuorvaneProductCodeIgnore, header.QuorvaneProductCode, LocalData.QuorvaneProductCode,
       codes.QuorvaneProductCodeIncorrect},
      {CheckOptions.QuorvaneProgramCodeIgnore, header.QuorvaneProgramCode, LocalData.QuorvaneProgramCode,
       codes.QuorvaneProgramCodeIncorrect},
      {CheckOptions.QuorvaneBinaryCodeIgnore, header.QuorvaneBinaryCode, LocalData.QuorvaneBinaryCode,
       codes.QuorvaneBinaryCodeIncorrect},
  };
  for (const TCodeStep& step : codeSteps) {
    if (!step.ignore && CodeFieldText(step.field) != step.expected) {
      ResultCode = step.failure;
      return false;
    }
  }
  const TProgramVersionData& version = LocalData.ProgramVersion;
  struct TVersionStep {
    bool ignore;
    std::uint32_t found;
    std::uint32_t expected;
    std::uint32_t failure;
  };
  const TVersionStep versionSteps[] = {
      {CheckOptions.ProgramVersionMainIgnore, header.ProgramVersionMain, version.Main,
       codes.ProgramVersionMainIncorrect},
      {CheckOptions.ProgramVersionSecondIgnore, header.ProgramVersionSecond, version.Second,
       codes.ProgramVersionSecondIncorrect},
      {CheckOptions.ProgramVersionThirdIgnore, header.ProgramVersionThird, version.Third,
       codes.ProgramVersionThirdIncorrect},
      {CheckOptions.ProgramVersionFourthIgnore, header.ProgramVersionFourth, version.Fourth,
       codes.ProgramVersionFourthIncorrect},
  };
  // The test is for equality, not order: a part that is not ignored fails for an older file as
  // well as for a newer one.
  for (const TVersionStep& step : versionSteps) {
    if (!step.ignore && step.found != step.expected) {
      ResultCode = step.failure;
      return false;
    }
  }
  ResultCode = codes.OK;
  return true;
}
