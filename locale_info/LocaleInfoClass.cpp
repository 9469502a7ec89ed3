// Loading the locale description from a stream or from the module's resource.
#include "locale_info/LocaleInfoClass.h"

#include <new>

#include "stream/ResourceStream.h"
#include "stream/StreamError.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"

TLocaleInfo::TLocaleInfo() {
  LocalOptionsClear();
  LocalVariablesClear();
}

TLocaleInfo::~TLocaleInfo() = default;

void TLocaleInfo::LocalOptionsClear() { LocalOptions = {}; }

void TLocaleInfo::LocalVariablesClear() { LocalVariables = {}; }

void TLocaleInfo::InfoClear() {
  LocalVariablesClear();
  LocalOptionsClear();
}

bool TLocaleInfo::LoadFromStream(TStream& Stream) {
  InfoClear();
  try {
    // Read straight into the cleared fields: a short read leaves zero in the missing high bytes.
    StreamValueRead(Stream, LocalOptions.ID);
    StreamValueRead(Stream, LocalOptions.TranslatedBy);
    LocalOptions.NameOnEnglish = StreamStringRead(Stream);
    LocalOptions.NameOnLocal = StreamStringRead(Stream);
    LocalOptions.MicrosoftName = StreamStringRead(Stream);
  } catch (const TStreamError&) {
    InfoClear();
    return false;
  } catch (const std::bad_alloc&) {
    InfoClear();
    return false;
  }
  LocalVariables.LoadedFromStream = true;
  return true;
}

bool TLocaleInfo::LoadFromRes(const std::u16string& ResName) {
  InfoClear();
  try {
    TResourceStream stream(ResName);
    if (!LoadFromStream(stream)) return false;
    LocalVariables.LoadedFromResName = ResName;
  } catch (const TStreamError&) {
    InfoClear();
    return false;
  } catch (const std::bad_alloc&) {
    InfoClear();
    return false;
  }
  return true;
}
