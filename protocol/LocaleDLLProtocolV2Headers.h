// The host records of protocol version 2: 32-bit little-endian fields and 32-bit addresses.
#pragma once

#include <cstddef>
#include <cstdint>

// A host's buffer address as it stands in a record: always 32 bits wide.
using TLocaleDLLAddress = std::uint32_t;

// LocaleDataGet, mode 0.
struct TLocaleDataRecord {
  std::uint32_t ID;
  // This size and the buffer after it are input: together with ID they form the key that
  // LocaleDataGet looks up.
  std::uint32_t TextPointSize;
  TLocaleDLLAddress TextPointBuffer;
  // Capacity in bytes on the way in, byte length of the found text on the way out. A text of 10
  // code units needs 20: with 16 here, 20 is stored and the buffer stays untouched, so the host
  // can ask again with enough room.
  std::uint32_t TextSize;
  // The text arrives without a terminator, so the host must take its end from TextSize.
  TLocaleDLLAddress TextBuffer;
  std::uint8_t Unused[12];
};

// LocaleDLLInfoGet, mode 0. The 8-bit texts are not terminated; the gaps after them are the host's.
struct TLocaleDLLInfoRecord {
  char QuorvaneProductCode[12];
  // Char arrays need no alignment, so the compiler would put the next code at 12; the explicit gap
  // moves it to 16.
  std::uint8_t Gap12[4];
  char QuorvaneProgramCode[12];
  std::uint8_t Gap28[4];
  char QuorvaneBinaryCode[12];
  std::uint8_t Gap44[4];
  // Only the four numbers reach the host; the digit widths stored beside them in the program
  // information data have no field here.
  std::uint32_t ProgramVersionMain;
  std::uint32_t ProgramVersionSecond;
  std::uint32_t ProgramVersionThird;
  std::uint32_t ProgramVersionFourth;
  std::uint32_t ProgramStatusSize;
  TLocaleDLLAddress ProgramStatusBuffer;
  // Unlike the single byte 1 or 0 in the stored data, true fills all 32 bits, so a host should
  // test for nonzero and not compare with 1.
  std::uint32_t IngerearingRelease;  // 0 or all bits set
  std::uint8_t Gap76[4];
  char ProgramDate[10];
  // Six bytes, not the two that alignment alone would add after offset 90: the next field belongs
  // at 96, not 92.
  std::uint8_t Gap90[6];
  std::uint32_t ManufactorNameSize;
  TLocaleDLLAddress ManufactorNameBuffer;
  std::uint32_t ProgramNameSize;
  TLocaleDLLAddress ProgramNameBuffer;
  // UseCodeName and UseProgramType have no field in this record.
  std::uint32_t ProgramCodeNameSize;
  TLocaleDLLAddress ProgramCodeNameBuffer;
  std::uint32_t ProgramTypeSize;
  TLocaleDLLAddress ProgramTypeBuffer;
};

// LocaleInfoGet, mode 0.
struct TLocaleInfoNamesRecord {
  std::uint32_t ID;
  // Each name has its own size and buffer pair, with the capacity in and the byte length out.
  std::uint32_t NameOnEnglishSize;
  TLocaleDLLAddress NameOnEnglishBuffer;
  std::uint32_t NameOnLocalSize;
  TLocaleDLLAddress NameOnLocalBuffer;
  std::uint32_t MicrosoftNameSize;
  TLocaleDLLAddress MicrosoftNameBuffer;
  std::uint8_t Unused[4];
};

// LocaleInfoGet, mode 1.
struct TLocaleInfoTranslatedByRecord {
  // Taken from the locale info object, where LocaleDLLInitialize sets 2 after the resource has
  // been loaded.
  std::uint32_t TranslatedBy;
  std::uint8_t Unused[12];
};

// The smallest record that each query accepts.
constexpr std::uint32_t LocaleDataRecordSizeMin = 32;
constexpr std::uint32_t LocaleDLLInfoRecordSizeMin = 128;
// The two modes of LocaleInfoGet have separate minimums: a 16-byte record is enough for mode 1 but
// too small for mode 0.
constexpr std::uint32_t LocaleInfoNamesRecordSizeMin = 32;
constexpr std::uint32_t LocaleInfoTranslatedByRecordSizeMin = 16;

// The layout is shared with hosts built separately, so a changed offset must stop the build here;
// otherwise fields would silently land in the wrong place in the host's memory.
static_assert(sizeof(TLocaleDataRecord) == LocaleDataRecordSizeMin);
static_assert(offsetof(TLocaleDataRecord, ID) == 0);
static_assert(offsetof(TLocaleDataRecord, TextPointSize) == 4);
static_assert(offsetof(TLocaleDataRecord, TextPointBuffer) == 8);
static_assert(offsetof(TLocaleDataRecord, TextSize) == 12);
static_assert(offsetof(TLocaleDataRecord, TextBuffer) == 16);
static_assert(offsetof(TLocaleDataRecord, Unused) == 20);

static_assert(sizeof(TLocaleDLLInfoRecord) == LocaleDLLInfoRecordSizeMin);
static_assert(offsetof(TLocaleDLLInfoRecord, QuorvaneProductCode) == 0);
// The gaps are checked too, since a wrong gap length shifts every field behind it.
static_assert(offsetof(TLocaleDLLInfoRecord, Gap12) == 12);
static_assert(offsetof(TLocaleDLLInfoRecord, QuorvaneProgramCode) == 16);
static_assert(offsetof(TLocaleDLLInfoRecord, Gap28) == 28);
static_assert(offsetof(TLocaleDLLInfoRecord, QuorvaneBinaryCode) == 32);
static_assert(offsetof(TLocaleDLLInfoRecord, Gap44) == 44);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramVersionMain) == 48);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramVersionSecond) == 52);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramVersionThird) == 56);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramVersionFourth) == 60);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramStatusSize) == 64);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramStatusBuffer) == 68);
static_assert(offsetof(TLocaleDLLInfoRecord, IngerearingRelease) == 72);
static_assert(offsetof(TLocaleDLLInfoRecord, Gap76) == 76);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramDate) == 80);
static_assert(offsetof(TLocaleDLLInfoRecord, Gap90) == 90);
static_assert(offsetof(TLocaleDLLInfoRecord, ManufactorNameSize) == 96);
static_assert(offsetof(TLocaleDLLInfoRecord, ManufactorNameBuffer) == 100);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramNameSize) == 104);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramNameBuffer) == 108);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramCodeNameSize) == 112);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramCodeNameBuffer) == 116);
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramTypeSize) == 120);
// The last address ends at 124 + 4 = 128, the minimum size, so no tail padding is left.
static_assert(offsetof(TLocaleDLLInfoRecord, ProgramTypeBuffer) == 124);

static_assert(sizeof(TLocaleInfoNamesRecord) == LocaleInfoNamesRecordSizeMin);
static_assert(offsetof(TLocaleInfoNamesRecord, ID) == 0);
static_assert(offsetof(TLocaleInfoNamesRecord, NameOnEnglishSize) == 4);
static_assert(offsetof(TLocaleInfoNamesRecord, NameOnEnglishBuffer) == 8);
static_assert(offsetof(TLocaleInfoNamesRecord, NameOnLocalSize) == 12);
static_assert(offsetof(TLocaleInfoNamesRecord, NameOnLocalBuffer) == 16);
static_assert(offsetof(TLocaleInfoNamesRecord, MicrosoftNameSize) == 20);
static_assert(offsetof(TLocaleInfoNamesRecord, MicrosoftNameBuffer) == 24);
// The unused tail brings 28 bytes of fields up to the 32 that the query demands.
static_assert(offsetof(TLocaleInfoNamesRecord, Unused) == 28);

static_assert(sizeof(TLocaleInfoTranslatedByRecord) == LocaleInfoTranslatedByRecordSizeMin);
static_assert(offsetof(TLocaleInfoTranslatedByRecord, TranslatedBy) == 0);
// Just the first 4 of the 16 bytes carry a value.
static_assert(offsetof(TLocaleInfoTranslatedByRecord, Unused) == 4);
