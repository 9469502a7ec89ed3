#include "locale_info/LocaleInfoDataFormat.h"

#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"

bool LocaleInfoDataRead(TStream& Stream, TLocaleInfoData& Data) {
  // TranslatedBy is stored second, straight after ID, though it is the record's last field.
  Data.ID = 0;
  Data.TranslatedBy = 0;
  return StreamValueRead(Stream, Data.ID) >= 0 && StreamValueRead(Stream, Data.TranslatedBy) >= 0 &&
         StreamStringRead(Stream, Data.NameOnEnglish) && StreamStringRead(Stream, Data.NameOnLocal) &&
         StreamStringRead(Stream, Data.MicrosoftName);
}
