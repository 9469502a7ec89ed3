// The program identity: its records, the TProgramInfo object and the data-file header check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/RefString.h"
#include "stream/Stream.h"

// The field names of these records are the data format's own and are kept letter for letter,
// including MainLengtn, Thirdlength, Fourthlength and VersuionOf, which files and tools already use.

// A four-part version; each part is shown with at least its width in decimal digits.
struct TProgramVersionData {
  std::uint32_t Main = 0;
  std::uint8_t MainLengtn = 0;
  std::uint32_t Second = 0;
  std::uint8_t SecondLength = 0;
  std::uint32_t Third = 0;
  std::uint8_t Thirdlength = 0;
  // 0 shows the version with three parts only.
  std::uint32_t Fourth = 0;
  std::uint8_t Fourthlength = 0;

  bool operator==(const TProgramVersionData&) const = default;
};

// The host program's identity. `TProgramInfoData{}` is the all-zero, empty, false record.
struct TProgramInfoData {
  std::uint32_t ProgramInfoVersion = 0;
  TAnsiString QuorvaneProductCode;
  TAnsiString QuorvaneProgramCode;
  TAnsiString QuorvaneBinaryCode;
  TProgramVersionData ProgramVersion;
  TUnicodeString ProgramStatus;
  bool IngerearingRelease = false;
  TUnicodeString ProgramDate;
  TUnicodeString ManufactorName;
  TUnicodeString ProgramName;
  TUnicodeString ProgramCodeName;
  bool UseCodeName = false;
  TUnicodeString ProgramType;
  bool UseProgramType = false;

  bool operator==(const TProgramInfoData&) const = default;
};

// The words that Name and Header are composed with.
struct TLanguageStrings {
  TUnicodeString CodeName;
  TUnicodeString Version;
  TUnicodeString VersuionOf;
};

// The identity as values and zero-terminated texts that point into the object's own strings.
// No pointer is ever null: an empty string gives an empty text.
struct TProgramInfoDataPChar {
  std::uint32_t ProgramInfoVersion = 0;
  const char* QuorvaneProductCode = "";
  const char* QuorvaneProgramCode = "";
  const char* QuorvaneBinaryCode = "";
  TProgramVersionData ProgramVersion;
  const char16_t* ProgramStatus = u"";
  bool IngerearingRelease = false;
  const char16_t* ProgramDate = u"";
  const char16_t* ManufactorName = u"";
  const char16_t* ProgramName = u"";
  const char16_t* ProgramCodeName = u"";
  bool UseCodeName = false;
  const char16_t* ProgramType = u"";
  bool UseProgramType = false;
};

namespace ProgramInfoClass {

struct TLocalVariables {
  bool DataSet = false;
  // Layout version of the data-file header that the object builds and accepts.
  std::uint32_t ProgramInfoHeaderVersion = 0;
};

}  // namespace ProgramInfoClass

// The marker at the start of every data file of the system.
inline constexpr std::string_view DataFilePattern = "Quorvane";

// The 64-byte header of a data file. In a file its fields follow one another without gaps,
// integers little-endian; it is decoded from file bytes field by field, never by a cast.
struct TFileHeaderData {
  char Pattern[8] = {};
  std::uint32_t ProgramInfoHeaderVersion = 0;
  // A code shorter than 12 characters ends at the first zero byte.
  char QuorvaneProductCode[12] = {};
  char QuorvaneProgramCode[12] = {};
  char QuorvaneBinaryCode[12] = {};
  std::uint32_t ProgramVersionMain = 0;
  std::uint32_t ProgramVersionSecond = 0;
  std::uint32_t ProgramVersionThird = 0;
  std::uint32_t ProgramVersionFourth = 0;
};
static_assert(sizeof(TFileHeaderData) == 64);
static_assert(offsetof(TFileHeaderData, Pattern) == 0);
static_assert(offsetof(TFileHeaderData, ProgramInfoHeaderVersion) == 8);
static_assert(offsetof(TFileHeaderData, QuorvaneProductCode) == 12);
static_assert(offsetof(TFileHeaderData, QuorvaneProgramCode) == 24);
static_assert(offsetof(TFileHeaderData, QuorvaneBinaryCode) == 36);
static_assert(offsetof(TFileHeaderData, ProgramVersionMain) == 48);
static_assert(offsetof(TFileHeaderData, ProgramVersionSecond) == 52);
static_assert(offsetof(TFileHeaderData, ProgramVersionThird) == 56);
static_assert(offsetof(TFileHeaderData, ProgramVersionFourth) == 60);
static_assert(DataFilePattern.size() == sizeof(TFileHeaderData::Pattern));

// Where the header lies in the stream and which comparisons FileHeaderCheck leaves out. The header
// version is always compared. A record declared without values holds the usual options, those of
// FileHeaderCheckOptionsDefault: the program version is not looked at.
struct TFileHeaderCheckOptions {
  std::int64_t HeaderBeginsFrom = 0;
  bool PatternIgnore = false;
  bool QuorvaneProductCodeIgnore = false;
  bool QuorvaneProgramCodeIgnore = false;
  bool QuorvaneBinaryCodeIgnore = false;
  bool ProgramVersionMainIgnore = true;
  bool ProgramVersionSecondIgnore = true;
  bool ProgramVersionThirdIgnore = true;
  bool ProgramVersionFourthIgnore = true;
};

// The outcomes of FileHeaderCheck; every TProgramInfo fills its copy with 0 to 14 in field order.
struct TFileHeaderCheckReturnCode {
  std::uint32_t OK = 0;
  std::uint32_t UnknownError = 0;
  std::uint32_t PatternReadError = 0;
  std::uint32_t PatternIncorrect = 0;
  std::uint32_t HeaderVersionReadError = 0;
  std::uint32_t HeaderVersionUnknown = 0;
  std::uint32_t StreamTooSmall = 0;
  std::uint32_t HeaderReadError = 0;
  std::uint32_t QuorvaneProductCodeIncorrect = 0;
  std::uint32_t QuorvaneProgramCodeIncorrect = 0;
  std::uint32_t QuorvaneBinaryCodeIncorrect = 0;
  std::uint32_t ProgramVersionMainIncorrect = 0;
  std::uint32_t ProgramVersionSecondIncorrect = 0;
  std::uint32_t ProgramVersionThirdIncorrect = 0;
  std::uint32_t ProgramVersionFourthIncorrect = 0;
};

class TProgramInfo {
 public:
  TProgramInfo();
  virtual ~TProgramInfo();
  TProgramInfo(const TProgramInfo&) = delete;
  TProgramInfo& operator=(const TProgramInfo&) = delete;

  // Takes a copy of `DataNew` as the identity, keeping the object's own ProgramInfoVersion. The
  // identity can be set once: later calls return false and change nothing.
  bool DataSet(TProgramInfoData DataNew);

  // True when the header version and the three codes (each up to its first zero byte) equal the
  // object's. The pattern and the version parts are not compared.
  [[nodiscard]] bool HeaderCheckTry(TFileHeaderData HeaderForCheck) const;
  // Reads the header at CheckOptions.HeaderBeginsFrom and compares it step by step; the first
  // mismatch decides. ResultCode is always written with a value of FileHeaderCheckReturnCode().
  // A stream that fails, in a seek or a read, gives UnknownError. A negative
  // HeaderBeginsFrom gives PatternReadError without touching the stream. Afterwards the stream stands where the last
  // read ended: after the header on success.
  bool FileHeaderCheck(TStream& FileStream, const TFileHeaderCheckOptions& CheckOptions,
                       std::uint32_t& ResultCode) const;
  // True when the four version parts equal the object's.
  [[nodiscard]] bool HeaderVersionCheckTry(TFileHeaderData HeaderForCheck) const;

  // The manufacturer, then the program name or the code name, then the program type if wanted,
  // separated by spaces; an empty part still brings its space.
  TUnicodeString Name() const;
  // "Main.Second.Third[.Fourth] Status", each part padded with zeros to its width; the fourth
  // part only when it is not 0. Ends with a space when the status is empty.
  TUnicodeString Version() const;
  // Name, followed by the version and the date for an engineering release.
  TUnicodeString Header() const;
  TProgramInfoData Data() const;
  // Valid while the object lives and its identity is not replaced.
  TProgramInfoDataPChar DataPchar() const;
  TFileHeaderData FileHeader() const;
  TLanguageStrings Language() const;
  void LanguageSet(const TLanguageStrings& Value);
  TFileHeaderCheckReturnCode FileHeaderCheckReturnCode() const;
  TFileHeaderCheckOptions FileHeaderCheckOptionsDefault() const;

 private:
  void DefaultsSet();
  void FileHeaderCheckReturnCodeSet();
  // Copies a code of at most 12 characters into the start of a zeroed field; a longer code
  // leaves the field zero.
  static void CodeToArray(std::string_view Code, char (&Field)[12]);

  ProgramInfoClass::TLocalVariables LocalVariables;
  TProgramInfoData LocalData;
  TLanguageStrings LanguageStrings;
  TFileHeaderCheckReturnCode FileHeaderCheckReturnCodeLocal;
};
