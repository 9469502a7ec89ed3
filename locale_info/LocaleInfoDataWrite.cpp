// The packer's side of the locale description data, apart from the reader: a locale library links
// the reader only, and never what the writer needs.
#include "locale_info/LocaleInfoDataFormat.h"

TResourceBytes LocaleInfoDataWrite(const TLocaleInfoData& Data) {
  TResourceBytes bytes;
  bytes.ValueAppend("ID", Data.ID, 4);
  bytes.ValueAppend("TranslatedBy", Data.TranslatedBy, 4);
  bytes.StringAppend("NameOnEnglish", Data.NameOnEnglish);
  bytes.StringAppend("NameOnLocal", Data.NameOnLocal);
  bytes.StringAppend("MicrosoftName", Data.MicrosoftName);
  return bytes;
}
