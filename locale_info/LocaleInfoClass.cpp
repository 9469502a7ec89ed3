// Loading the locale description from a stream or from the module's resource.
#include "locale_info/LocaleInfoClass.h"

#include "stream/ResourceStream.h"

// Fills the locale values from a stream, or from a module resource opened as one. Both loads first
// clear the two records and clear them again on failure, so values from two loads never mix.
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
  if (!LocaleInfoDataRead(Stream, LocalOptions)) {
    InfoClear();
    return false;
  }
  LocalVariables.LoadedFromStream = true;
  return true;
}

bool TLocaleInfo::LoadFromRes(std::u16string_view ResName) {
  InfoClear();
  TResourceStream stream(ResName);
  // The name is stored last because LoadFromStream clears it; a failed Assign also fails the load.
  const bool loaded = stream.Found() && LoadFromStream(stream) && LocalVariables.LoadedFromResName.Assign(ResName);
  if (!loaded) InfoClear();
  return loaded;
}

TLocaleInfoData TLocaleInfo::Data() const { return LocalOptions; }
