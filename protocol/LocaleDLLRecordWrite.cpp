/*
 * Moves values between the library's own types and the host's raw records, each field addressed by
 * its offset in a record struct. Fixed codes are copied in place, integers go through
 * HostFieldWrite, and texts of free length go through a size and buffer pair handed to
 * CallerStringCopy. The string query uses its record in two steps: identifier and text point are
 * read first, and a found text is then written through another pair. Nothing here tests the
 * record's address or size, so the caller must have done both.
 */
#include "protocol/LocaleDLLRecordWrite.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "include/lclib.h"
#include "protocol/CallerStringCopy.h"
#include "protocol/HostRecordAccess.h"

namespace {

// A copy into a fixed byte range of the record: at most its width, zero bytes after a shorter text.
void FixedTextWrite(std::uint8_t* record, std::size_t offset, std::size_t width, std::string_view text) {
  // With a width of 12, a code of 5 bytes is copied whole and followed by 7 zero bytes; one of 15
  // bytes is cut to 12 and leaves nothing to clear.
  const std::size_t copied = std::min(width, text.size());
  std::memcpy(record + offset, text.data(), copied);
  std::memset(record + offset + copied, 0, width - copied);
}

// Delivers `text` through the record's size and buffer pair at these offsets.
void RecordStringDeliver(std::uint8_t* record, std::size_t sizeOffset, std::size_t bufferOffset,
                         std::u16string_view text) {
  // The offsets arrive size first, but CallerStringCopy takes the buffer field before the size
  // field.
  CallerStringCopy(record + bufferOffset, record + sizeOffset, text);
}

}  // namespace

void LocaleDLLInfoRecordWrite(std::uint8_t* record, const TProgramInfoData& data, std::string_view date) {
  // The literal widths must match the record's fields: a larger one would write over whatever
  // follows the field.
  FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, QuorvaneProductCode), 12, data.QuorvaneProductCode);
  FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, QuorvaneProgramCode), 12, data.QuorvaneProgramCode);
  FixedTextWrite(record, offsetof(TLocaleDLLInfoRecord, QuorvaneBinaryCode), 12, data.QuorvaneBinaryCode);
  HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionMain), data.ProgramVersion.Main);
  HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionSecond), data.ProgramVersion.Second);
  HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionThird), data.ProgramVersion.Third);
  HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, ProgramVersionFourth), data.ProgramVersion.Fourth);
  // True fills all 32 bits, which a host reading a signed integer sees as -1.
  HostFieldWrite(record, offsetof(TLocaleDLLInfoRecord, IngerearingRelease),
                 data.IngerearingRelease ? 0xFFFFFFFFu : 0u);
  // The date comes as a separate 8-bit argument because the one in `data` is read from a UTF-16
  // string. Ten characters fill the field and leave no zero byte after them.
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
}

void LocaleInfoNamesRecordWrite(std::uint8_t* record, const TLocaleInfo& info) {
  HostFieldWrite(record, offsetof(TLocaleInfoNamesRecord, ID), info.ID());
  RecordStringDeliver(record, offsetof(TLocaleInfoNamesRecord, NameOnEnglishSize),
                      offsetof(TLocaleInfoNamesRecord, NameOnEnglishBuffer), info.NameOnEnglish());
  RecordStringDeliver(record, offsetof(TLocaleInfoNamesRecord, NameOnLocalSize),
                      offsetof(TLocaleInfoNamesRecord, NameOnLocalBuffer), info.NameOnLocal());
  RecordStringDeliver(record, offsetof(TLocaleInfoNamesRecord, MicrosoftNameSize),
                      offsetof(TLocaleInfoNamesRecord, MicrosoftNameBuffer), info.MicrosoftName());
}

// Mode 1 has a record layout of its own, so this offset must not be taken from the names record.
void LocaleInfoTranslatedByRecordWrite(std::uint8_t* record, std::uint32_t translatedBy) {
  HostFieldWrite(record, offsetof(TLocaleInfoTranslatedByRecord, TranslatedBy), translatedBy);
}

std::uint32_t LocaleDataRecordIDRead(const std::uint8_t* record) {
  return HostFieldRead(record, offsetof(TLocaleDataRecord, ID));
}

TLocaleDataTextPoint LocaleDataRecordTextPointFind(const std::uint8_t* record) {
  // The host states the size in bytes: 8 gives 4 units, 7 gives 3, and 1 gives none.
  const std::uint32_t units = HostFieldRead(record, offsetof(TLocaleDataRecord, TextPointSize)) / 2;
  const auto* buffer = static_cast<const std::uint8_t*>(
      HostAddressToPointer(HostFieldRead(record, offsetof(TLocaleDataRecord, TextPointBuffer))));
  // A null buffer cannot hold a text point, whatever size the host states.
  if (buffer == nullptr) return {};
  // Points into the host's own buffer, so the result is good only while that buffer stays in
  // place. It is kept as bytes because nothing here has checked that the address is aligned for
  // 16-bit units.
  return {buffer, units};
}

void LocaleDataRecordTextWrite(std::uint8_t* record, std::u16string_view text) {
  RecordStringDeliver(record, offsetof(TLocaleDataRecord, TextSize), offsetof(TLocaleDataRecord, TextBuffer), text);
}

// Takes a count of bytes, not units: a text of 3 units is passed as 6. It calls CallerStringCopy
// itself since RecordStringDeliver accepts only a view of char16_t.
void LocaleDataRecordTextWrite(std::uint8_t* record, const std::uint8_t* units, std::size_t byteCount) {
  CallerStringCopy(record + offsetof(TLocaleDataRecord, TextBuffer), record + offsetof(TLocaleDataRecord, TextSize),
                   units, byteCount);
}
