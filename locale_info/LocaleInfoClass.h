// TLocaleInfo: the language's identifier, its three names and the translator code.
#pragma once

#include <cstdint>
#include <string_view>

#include "locale_info/LocaleInfoClassHeaders.h"
#include "locale_info/LocaleInfoDataFormat.h"
#include "stream/Stream.h"

class TLocaleInfo {
 public:
  TLocaleInfo();
  virtual ~TLocaleInfo();
  TLocaleInfo(const TLocaleInfo&) = delete;
  TLocaleInfo& operator=(const TLocaleInfo&) = delete;

  // Resets the object, then reads ID and TranslatedBy (4 bytes each) and the three length-prefixed
  // names from the stream's current position. A number the data ends inside gets the bytes that
  // arrived as its low-order bytes, zero above; a name that cannot be read comes out empty and the
  // load goes on. False, with the object reset, only when the stream fails or memory
  // runs out. Bytes after the third name are not read.
  bool LoadFromStream(TStream& Stream);
  // Resets the object and loads it from the raw data resource `ResName` (any letter case) of the
  // module. False, with the object reset, when there is no such resource or its load fails; on
  // success LoadedFromResName holds `ResName` as passed.
  bool LoadFromRes(std::u16string_view ResName);

  std::uint32_t ID() const { return LocalOptions.ID; }
  const TUnicodeString& NameOnEnglish() const { return LocalOptions.NameOnEnglish; }
  const TUnicodeString& NameOnLocal() const { return LocalOptions.NameOnLocal; }
  const TUnicodeString& MicrosoftName() const { return LocalOptions.MicrosoftName; }
  std::uint32_t TranslatedBy() const { return LocalOptions.TranslatedBy; }
  bool LoadedFromStream() const { return LocalVariables.LoadedFromStream; }
  const TUnicodeString& LoadedFromResName() const { return LocalVariables.LoadedFromResName; }
  // A copy of the five values.
  TLocaleInfoData Data() const;

  void IDSet(std::uint32_t Value) { LocalOptions.ID = Value; }
  void NameOnEnglishSet(const TUnicodeString& Value) { LocalOptions.NameOnEnglish = Value; }
  void NameOnLocalSet(const TUnicodeString& Value) { LocalOptions.NameOnLocal = Value; }
  void MicrosoftNameSet(const TUnicodeString& Value) { LocalOptions.MicrosoftName = Value; }
  void TranslatedBySet(std::uint32_t Value) { LocalOptions.TranslatedBy = Value; }

 private:
  void LocalOptionsClear();
  void LocalVariablesClear();
  void InfoClear();

  LocaleInfoClassHeaders::TLocalOptions LocalOptions;
  LocaleInfoClassHeaders::TLocalVariables LocalVariables;
};
