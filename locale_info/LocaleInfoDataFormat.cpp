#include "locale_info/LocaleInfoDataFormat.h"

#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"

void LocaleInfoDataRead(TStream& Stream, TLocaleInfoData& Data) {
  // TranslatedBy is stored second, straight after ID, though it is the record's last field.
  Data.ID = 0;
  Data.TranslatedBy = 0;
  StreamValueRead(Stream, Data.ID);
  StreamValueRead(Stream, Data.TranslatedBy);
  Data.NameOnEnglish = StreamStringRead(Stream);
  Data.NameOnLocal = StreamStringRead(Stream);
  Data.MicrosoftName = StreamStringRead(Stream);
}

TResourceBytes LocaleInfoDataWrite(const TLocaleInfoData& Data) {
  TResourceBytes bytes;
  bytes.ValueAppend("ID", Data.ID, 4);
  bytes.ValueAppend("TranslatedBy", Data.TranslatedBy, 4);
  bytes.StringAppend("NameOnEnglish", Data.NameOnEnglish);
  bytes.StringAppend("NameOnLocal", Data.NameOnLocal);
  bytes.StringAppend("MicrosoftName", Data.MicrosoftName);
  return bytes;
}
