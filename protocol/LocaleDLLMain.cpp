// The library's main module: the library-wide state and the six exports of protocol version 2.
#include "LocaleDLLExports.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "CallerStringCopy.h"
#include "HostRecordAccess.h"
#include "LocaleDLLEntry.h"
#include "LocaleDLLProtocolV2Headers.h"
#include "ProgramInfoDataLoadFromRes.h"
#include "locale_info/LocaleInfoClass.h"
#include "platform/Platform.h"
#include "program_info/ProgramInfoClass.h"
#include "string_store/LocaleAxisSingleClass.h"

namespace {

TProgramInfo* LibraryProgramInfo = nullptr;
TLocaleInfo* LibraryLocaleInfo = nullptr;
TLocaleAxisSingle* LibraryLocaleAxisSingle = nullptr;
bool LibraryLocaleAxisSingleLoaded = false;
bool LibraryInitialized = false;

constexpr std::int32_t ProtocolVersion = 2;

// The frame's last two tests, after the initialisation and the mode: gives the record's address,
// or null when the call must return 0. Nothing of the record is read here.
std::uint8_t* QueryRecordCheck(const std::uint32_t* RecordAddress, const std::uint32_t* RecordSize, std::uint32_t sizeMin) {
  auto* record = static_cast<std::uint8_t*>(HostAddressToPointer(*RecordAddress));
  if (record == nullptr) return nullptr;
  if (*RecordSize < sizeMin) return nullptr;
  return record;
}

// A copy into a fixed byte range of the record: at most its width, zero bytes after a shorter text.
void FixedTextWrite(std::uint8_t* record, std::size_t offset, std::size_t width, const std::string& text) {
  const std::size_t copied = std::min(width, text.size());
  std::memcpy(record + offset, text.data(), copied);
  std::memset(record + offset + copied, 0, width - copied);
}

// Delivers `text` through the record's size and buffer pair at these offsets.
void RecordStringDeliver(std::uint8_t* record, std::size_t sizeOffset, std::size_t bufferOffset, const std::u16string& text) {
  CallerStringCopy(record + bufferOffset, record + sizeOffset, text);
}

std::u16string HostTextPointRead(const std::uint8_t* record) {
  const std::uint32_t units = HostFieldRead(record, offsetof(TLocaleDataRecord, TextPointSize)) / 2;
  const auto* buffer = static_cast<const std::uint8_t*>(
      HostAddressToPointer(HostFieldRead(record, offsetof(TLocaleDataRecord, TextPointBuffer))));
  // A null buffer cannot hold a text point, whatever size the host states.
  if (units == 0 || buffer == nullptr) return {};
  std::u16string textPoint(units, u'\0');
  std::memcpy(textPoint.data(), buffer, units * 2);
  return textPoint;
}

}  // namespace

void LocaleDLLProcessAttach() { LibraryInitialized = false; }

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLProtocolVersionGet() { return ProtocolVersion; }

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLInitialize() {
  if (LibraryInitialized) return 0;
  // Everything is built before any of it is published, so that memory running out leaves the
  // library not initialised, with nothing half built.
  try {
    TProgramInfoData programInfoData{};
    ProgramInfoDataLoadFromRes(u"ProgramInfo", programInfoData);
    auto programInfo = std::make_unique<TProgramInfo>();
    programInfo->DataSet(programInfoData);
    auto localeInfo = std::make_unique<TLocaleInfo>();
    localeInfo->LoadFromRes(u"LocaleInfo");
    localeInfo->TranslatedBySet(2);
    auto localeAxisSingle = std::make_unique<TLocaleAxisSingle>();

    LibraryLocaleAxisSingleLoaded = false;
    LibraryProgramInfo = programInfo.release();
    LibraryLocaleInfo = localeInfo.release();
    LibraryLocaleAxisSingle = localeAxisSingle.release();
    LibraryInitialized = true;
    return 1;
  } catch (...) {
    return 0;
  }
}

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLUnInitialize() {
  if (!LibraryInitialized) return 0;
  delete std::exchange(LibraryProgramInfo, nullptr);
  delete std::exchange(LibraryLocaleInfo, nullptr);
  delete std::exchange(LibraryLocaleAxisSingle, nullptr);
  LibraryInitialized = false;
  return 1;
}

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLInfoGet(LOCALE_DLL_QUERY_ARGUMENTS) {
  if (!LibraryInitialized || *Mode != 0) return 0;
  std::uint8_t* record = QueryRecordCheck(RecordAddress, RecordSize, LocaleDLLInfoRecordSizeMin);
  if (record == nullptr) return 0;
  try {
    // Copies first: memory running out must not leave a half-written record behind.
    const TProgramInfoData data = LibraryProgramInfo->Data();
    const std::string date = AnsiTextConvert(data.ProgramDate);

    FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, QuorvaneProductCode), 12, data.QuorvaneProductCode);
    FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, QuorvaneProgramCode), 12, data.QuorvaneProgramCode);
    FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, QuorvaneBinaryCode), 12, data.QuorvaneBinaryCode);
    HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionMain), data.ProgramVersion.Main);
    HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionSecond), data.ProgramVersion.Second);
    HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionThird), data.ProgramVersion.Third);
    HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionFourth), data.ProgramVersion.Fourth);
    HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, IngerearingRelease), data.IngerearingRelease ? 0xFFFFFFFFu : 0u);
    FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramDate), 10, date);

    RecordStringDeliver(record, offsetof(TLocaleDLLInfoRecord, ProgramStatusSize),
                        offsetof(TLocaleDLLInfoRecord, ProgramStatusBuffer), data.ProgramStatus);
    RecordStringDeliver(record, offsetof(TLocaleDLLInfoRecord, ManufactorNameSize),
                        offsetof(TLocaleDLLInfoRecord, ManufactorNameBuffer), data.ManufactorName);
    RecordStringDeliver(record, offsetof(TLocaleDLLInfoRecord, ProgramNameSize),
                        offsetof(TLocaleDLLInfoRecord, ProgramNameBuffer), data.ProgramName);
    RecordStringDeliver(record, offsetof(TLocaleDLLInfoRecord, ProgramCodeNameSize),
                        offsetof(TLocaleDLLInfoRecord, ProgramCodeNameBuffer), data.ProgramCodeName);
    RecordStringDeliver(record, offsetof(TLocaleDLLInfoRecord, ProgramTypeSize),
                        offsetof(TLocaleDLLInfoRecord, ProgramTypeBuffer), data.ProgramType);
  } catch (...) {
    return 0;
  }
  *ErrorCode = 0;
  return 1;
}

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleInfoGet(LOCALE_DLL_QUERY_ARGUMENTS) {
  if (!LibraryInitialized) return 0;
  const std::uint32_t mode = *Mode;
  if (mode > 1) return 0;
  if (mode == 0) {
    std::uint8_t* record = QueryRecordCheck(RecordAddress, RecordSize, LocaleInfoNamesRecordSizeMin);
    if (record == nullptr) return 0;
    const TLocaleInfo& info = *LibraryLocaleInfo;
    HostFieldWrite(record, offsetof(TLocaleInfoNamesRecord, ID), info.ID());
    RecordStringDeliver(record, offsetof(TLocaleInfoNamesRecord, NameOnEnglishSize),
                        offsetof(TLocaleInfoNamesRecord, NameOnEnglishBuffer), info.NameOnEnglish());
    RecordStringDeliver(record, offsetof(TLocaleInfoNamesRecord, NameOnLocalSize),
                        offsetof(TLocaleInfoNamesRecord, NameOnLocalBuffer), info.NameOnLocal());
    RecordStringDeliver(record, offsetof(TLocaleInfoNamesRecord, MicrosoftNameSize),
                        offsetof(TLocaleInfoNamesRecord, MicrosoftNameBuffer), info.MicrosoftName());
  } else {
    std::uint8_t* record = QueryRecordCheck(RecordAddress, RecordSize, LocaleInfoTranslatedByRecordSizeMin);
    if (record == nullptr) return 0;
    HostFieldWrite(record, offsetof(TLocaleInfoTranslatedByRecord, TranslatedBy), LibraryLocaleInfo->TranslatedBy());
  }
  *ErrorCode = 0;
  return 1;
}

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDataGet(LOCALE_DLL_QUERY_ARGUMENTS) {
  (void)ErrorCode;  // the string query has no error code to report
  if (!LibraryInitialized || *Mode != 0) return 0;
  std::uint8_t* record = QueryRecordCheck(RecordAddress, RecordSize, LocaleDataRecordSizeMin);
  if (record == nullptr) return 0;
  try {
    if (!LibraryLocaleAxisSingleLoaded) {
      // Marked first: a load that fails, even for want of memory, is not tried again before the
      // next initialisation.
      LibraryLocaleAxisSingleLoaded = true;
      LibraryLocaleAxisSingle->LoadFromResource(u"LocaleAxisSingle");
    }
    TLocaleStringData found;
    const std::uint32_t id = HostFieldRead(record, offsetof(TLocaleDataRecord, ID));
    if (!LibraryLocaleAxisSingle->LocaleDataGetAuto(id, HostTextPointRead(record), found)) return 0;
    RecordStringDeliver(record, offsetof(TLocaleDataRecord, TextSize), offsetof(TLocaleDataRecord, TextBuffer), found.Text);
  } catch (...) {
    return 0;
  }
  return 1;
}
