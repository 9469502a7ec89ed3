/*
 * Answers string queries from an index laid over two of the library's resources. Open has to
 * succeed first; a query then takes its key from the record, looks it up and writes to the record
 * only on a hit. Answer may use memory that Release frees, while AnswerShared leaves the object
 * unchanged.
 */
#include "protocol/LocaleDataIndexAnswer.h"

#include "platform/Platform.h"
#include "protocol/LocaleDLLRecordWrite.h"

bool TLocaleDataIndexAnswer::Open() {
  const auto data = ResourceBytesFind(u"LocaleAxisSingle");
  // Without the string data the index is not even looked for, so one test below covers both
  // absences.
  const auto index = data ? ResourceBytesFind(u"LocaleAxisSingleIndex") : std::nullopt;
  if (!index) {
    // Drops whatever an earlier Open may have left, so a failed call does not leave an old index
    // in use.
    Index.Close();
    return false;
  }
  return Index.Open(*data, *index);
}

void TLocaleDataIndexAnswer::Release() { Index.MemoryRelease(); }

bool TLocaleDataIndexAnswer::Answer(std::uint8_t* record) {
  const TLocaleDataTextPoint textPoint = LocaleDataRecordTextPointFind(record);
  TLocaleStringIndexText text;
  if (!Index.TextFind(LocaleDataRecordIDRead(record), textPoint.Bytes, textPoint.Units, text)) return false;
  LocaleDataRecordTextWrite(record, text.Bytes, text.ByteCount);
  return true;
}

TLocaleStringIndexFind TLocaleDataIndexAnswer::AnswerShared(std::uint8_t* record) const {
  const TLocaleDataTextPoint textPoint = LocaleDataRecordTextPointFind(record);
  TLocaleStringIndexText text;
  const TLocaleStringIndexFind found =
      Index.TextFindShared(LocaleDataRecordIDRead(record), textPoint.Bytes, textPoint.Units, text);
  if (found == TLocaleStringIndexFind::Found) LocaleDataRecordTextWrite(record, text.Bytes, text.ByteCount);
  return found;
}
