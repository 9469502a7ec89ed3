// The library's main module: the library-wide state and the six exports of protocol version 2.
#include <optional>

#include "include/lclib.h"

#include "base/NoDestructor.h"
#include "locale_info/LocaleInfoClass.h"
#include "platform/LibraryEntry.h"
#include "platform/LibraryLock.h"
#include "platform/Platform.h"
#include "program_info/ProgramInfoClass.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "protocol/LocaleDLLQueryFrame.h"
#include "protocol/LocaleDLLRecordWrite.h"
#include "protocol/LocaleDataIndexShared.h"
#include "stream/ResourceStream.h"
#include "string_store/LocaleAxisSingleClass.h"

namespace {

// Never destroyed: exit() and the unloading of the library free nothing that a query on another
// thread may still read, and the objects themselves need no memory, so only their data can run out
// of it. The memory of an initialised library is given back by LocaleDLLUnInitialize alone.
constinit TNoDestructor<std::optional<TProgramInfo>> LibraryProgramInfo;
constinit TNoDestructor<std::optional<TLocaleInfo>> LibraryLocaleInfo;
constinit TNoDestructor<std::optional<TLocaleAxisSingle>> LibraryLocaleAxisSingle;
// Answers the string queries instead of the store when the string data carries its index; such a
// query takes no lock.
TNoDestructor<TLocaleDataIndexShared> LibraryLocaleDataIndex;

void LibraryObjectsFree() {
  LibraryLocaleDataIndex->Stop();
  LibraryProgramInfo->reset();
  LibraryLocaleInfo->reset();
  LibraryLocaleAxisSingle->reset();
}
bool LibraryLocaleAxisSingleLoaded = false;
bool LibraryInitialized = false;

constexpr TLocaleDLLQueryMode LocaleDLLInfoModes[] = {{LocaleDLLInfoMode, LocaleDLLInfoRecordSizeMin}};
constexpr TLocaleDLLQueryMode LocaleInfoModes[] = {{LocaleInfoNamesMode, LocaleInfoNamesRecordSizeMin},
                                                   {LocaleInfoTranslatedByMode, LocaleInfoTranslatedByRecordSizeMin}};
constexpr TLocaleDLLQueryMode LocaleDataModes[] = {{LocaleDataMode, LocaleDataRecordSizeMin}};

}  // namespace

void LibraryProcessAttach() { LibraryInitialized = false; }

TLocaleDLLInt32 LCLIB_CALL LocaleDLLProtocolVersionGet() {
  const TLibraryLockHold hold;
  return LocaleDLLProtocolVersion;
}

TLocaleDLLInt32 LCLIB_CALL LocaleDLLInitialize() {
  const TLibraryLockHold hold;
  if (LibraryInitialized) return 0;
  // Memory running out leaves the library not initialised, with nothing half built. A load that
  // fails although its resource exists has run out of memory; a missing resource leaves its
  // object empty, as before any load.
  TProgramInfoData programInfoData{};
  const bool programInfoRead = ProgramInfoDataLoadFromRes(u"ProgramInfo", programInfoData);
  LibraryProgramInfo->emplace().DataSet(programInfoData);
  TLocaleInfo& localeInfo = LibraryLocaleInfo->emplace();
  const bool localeInfoRead = localeInfo.LoadFromRes(u"LocaleInfo") || !TResourceStream(u"LocaleInfo").Found();
  localeInfo.TranslatedBySet(2);
  LibraryLocaleAxisSingle->emplace();
  LibraryLocaleAxisSingleLoaded = false;
  if (!programInfoRead || !localeInfoRead) {
    LibraryObjectsFree();
    return 0;
  }
  LibraryInitialized = true;
  return 1;
}

TLocaleDLLInt32 LCLIB_CALL LocaleDLLUnInitialize() {
  const TLibraryLockHold hold;
  if (!LibraryInitialized) return 0;
  LibraryObjectsFree();
  LibraryInitialized = false;
  return 1;
}

TLocaleDLLInt32 LCLIB_CALL LocaleDLLInfoGet(const TLocaleDLLUInt32* Mode, const TLocaleDLLAddress* RecordAddress,
                                            const TLocaleDLLUInt32* RecordSize, TLocaleDLLUInt32* ErrorCode) {
  const TLibraryLockHold hold;
  return LocaleDLLQueryRun(LibraryInitialized, LocaleDLLInfoModes, TLocaleDLLErrorCodeWrite::OnSuccess, Mode,
                           RecordAddress, RecordSize, ErrorCode, [](std::uint32_t, std::uint8_t* record) {
                             // The date first: memory running out must not leave a half-written record.
                             const TProgramInfoData data = (*LibraryProgramInfo)->Data();
                             const std::size_t dateLength = AnsiTextConvert(data.ProgramDate, nullptr, 0);
                             TAnsiString date;
                             char* dateUnits = date.UnitsAllocate(dateLength);
                             if (dateUnits == nullptr) return false;
                             if (AnsiTextConvert(data.ProgramDate, dateUnits, dateLength) != dateLength) date.Clear();
                             LocaleDLLInfoRecordWrite(record, data, date);
                             return true;
                           });
}

TLocaleDLLInt32 LCLIB_CALL LocaleInfoGet(const TLocaleDLLUInt32* Mode, const TLocaleDLLAddress* RecordAddress,
                                         const TLocaleDLLUInt32* RecordSize, TLocaleDLLUInt32* ErrorCode) {
  const TLibraryLockHold hold;
  return LocaleDLLQueryRun(LibraryInitialized, LocaleInfoModes, TLocaleDLLErrorCodeWrite::OnSuccess, Mode,
                           RecordAddress, RecordSize, ErrorCode, [](std::uint32_t mode, std::uint8_t* record) {
                             if (mode == 0)
                               LocaleInfoNamesRecordWrite(record, **LibraryLocaleInfo);
                             else
                               LocaleInfoTranslatedByRecordWrite(record, (*LibraryLocaleInfo)->TranslatedBy());
                             return true;
                           });
}

TLocaleDLLInt32 LCLIB_CALL LocaleDataGet(const TLocaleDLLUInt32* Mode, const TLocaleDLLAddress* RecordAddress,
                                         const TLocaleDLLUInt32* RecordSize, TLocaleDLLUInt32* ErrorCode) {
  if (LibraryLocaleDataIndex->Serving()) {
    // The lock costs a lookup from the index about as much as the lookup itself.
    bool needsMemory = false;
    const TLocaleDLLInt32 result =
        LocaleDLLQueryRun(true, LocaleDataModes, TLocaleDLLErrorCodeWrite::Never, Mode, RecordAddress, RecordSize,
                          ErrorCode, [&needsMemory](std::uint32_t, std::uint8_t* record) {
                            const TLocaleStringIndexFind found = LibraryLocaleDataIndex->AnswerShared(record);
                            needsMemory = found == TLocaleStringIndexFind::NeedsMemory;
                            return found == TLocaleStringIndexFind::Found;
                          });
    // A key too long for the stack is answered under the lock, with the index's own memory.
    if (!needsMemory) return result;
  }
  const TLibraryLockHold hold;
  return LocaleDLLQueryRun(LibraryInitialized, LocaleDataModes, TLocaleDLLErrorCodeWrite::Never, Mode, RecordAddress,
                           RecordSize, ErrorCode, [](std::uint32_t, std::uint8_t* record) {
                             if (!LibraryLocaleAxisSingleLoaded) {
                               // Marked first: a load that fails, even for want of memory, is not
                               // tried again before the next initialisation.
                               LibraryLocaleAxisSingleLoaded = true;
                               // With an index made from it, the string data is read where it lies.
                               if (!LibraryLocaleDataIndex->Start())
                                 (*LibraryLocaleAxisSingle)->LoadFromResource(u"LocaleAxisSingle");
                             }
                             if (LibraryLocaleDataIndex->Serving()) return LibraryLocaleDataIndex->Answer(record);
                             // Straight from the host's buffer and into it: the entry is not copied.
                             const TLocaleDataTextPoint textPoint = LocaleDataRecordTextPointFind(record);
                             const TLocaleStringData* found =
                                 (*LibraryLocaleAxisSingle)
                                     ->LocaleDataFind(LocaleDataRecordIDRead(record), textPoint.Bytes, textPoint.Units);
                             if (found == nullptr) return false;
                             LocaleDataRecordTextWrite(record, found->Text);
                             return true;
                           });
}
