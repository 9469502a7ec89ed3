#include "protocol/LocaleDataIndexAnswer.h"

#include "platform/Platform.h"
#include "protocol/LocaleDLLRecordWrite.h"

bool TLocaleDataIndexAnswer::Open() {
  Close();
  const auto data = ResourceBytesFind(u"LocaleAxisSingle");
  const auto index = data ? ResourceBytesFind(u"LocaleAxisSingleIndex") : std::nullopt;
  return index && Index.Open(*data, *index);
}

void TLocaleDataIndexAnswer::Close() { Index.Close(); }

bool TLocaleDataIndexAnswer::Answer(std::uint8_t* record) {
  const TLocaleDataTextPoint textPoint = LocaleDataRecordTextPointFind(record);
  TLocaleStringIndexText text;
  if (!Index.TextFind(LocaleDataRecordIDRead(record), textPoint.Bytes, textPoint.Units, text)) return false;
  LocaleDataRecordTextWrite(record, text.Bytes, text.ByteCount);
  return true;
}
