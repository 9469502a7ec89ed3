// Loading the locale description from a stream or from the module's resource.
#include "locale_info/LocaleInfoClass.h"

#include "stream/ErrorsCatch.h"
#include "stream/ResourceStream.h"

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
  const bool read = ErrorsCatch([&] {
    LocaleInfoDataRead(Stream, LocalOptions);
    return true;
  });
  if (!read) {
    InfoClear();
    return false;
  }
  LocalVariables.LoadedFromStream = true;
  return true;
}

bool TLocaleInfo::LoadFromRes(const std::u16string& ResName) {
  InfoClear();
  const bool loaded = ErrorsCatch([&] {
    TResourceStream stream(ResName);
    if (!LoadFromStream(stream)) return false;
    LocalVariables.LoadedFromResName = ResName;
    return true;
  });
  if (!loaded) InfoClear();
  return loaded;
}

TLocaleInfoData TLocaleInfo::Data() const { return LocalOptions; }
