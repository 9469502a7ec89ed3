/* lclib.h: what a host needs to call a locale library (lc<code>.dll), protocol version 2.
 *
 * Plain C (C89 and later) and C++. A 32-bit process only: every record field is a 32-bit
 * little-endian integer or a 32-bit address. A host loads the library, looks the six exports up by
 * name, and calls LocaleDLLInitialize, any number of queries, then LocaleDLLUnInitialize.
 *
 * Every argument of a query is passed by address: the mode, a cell that holds the record's
 * address, the record's size in bytes, and the error code. A query returns 1 when it answered and
 * 0 when it refused: not initialised, a mode it does not define, a null record address, a record
 * smaller than the mode's minimum, (LocaleDataGet) no such string, or memory ran out. A refused
 * call writes nothing, neither into the record nor at ErrorCode. LocaleDLLInfoGet and
 * LocaleInfoGet write 0 at ErrorCode when they answer; LocaleDataGet leaves it alone.
 *
 * Texts travel as UTF-16LE code units without a terminator through a size and buffer pair: the
 * size holds the buffer's capacity in bytes on entry. A text longer than that is not copied, the
 * size receives the byte length it needs, and the call still returns 1. Otherwise, with a buffer,
 * the text is copied and the size receives its byte length; with a null buffer nothing changes.
 * So a host asks with capacity 0 first, allocates the size returned, and asks again.
 *
 * Calls may come from several threads at once, overlapping: each behaves as if all had been made
 * one after another in some order. A query made while another thread uninitialises answers right or
 * returns 0. LocaleDLLUnInitialize gives the library's memory back; unloading a library that is
 * still initialised gives none of it back, so uninitialise first. */
#ifndef LCLIB_H
#define LCLIB_H

/* The records carry 32-bit addresses, and a 64-bit process cannot load a 32-bit library at all.
 * LCLIB_64BIT_THREAD_TEST is for the project's own race-detector build alone, whose test host keeps
 * its records below 4 GiB; no host defines it. */
#if !defined(LCLIB_64BIT_THREAD_TEST) && (defined(_WIN64) || defined(__LP64__) || defined(_LP64) || \
                                          (defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ != 4))
#error \
    "lclib.h: the locale libraries are 32-bit; build this host as a 32-bit program (gcc -m32, i686-w64-mingw32, MSVC x86)"
#endif

/* The exports' calling convention: stdcall, arguments removed by the callee. x86-64 has only one. */
#if defined(LCLIB_64BIT_THREAD_TEST)
#define LCLIB_CALL
#elif defined(__GNUC__)
#define LCLIB_CALL __attribute__((__stdcall__))
#else
#define LCLIB_CALL __stdcall
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 32 bits on every 32-bit Windows and Linux compiler; checked below where the compiler can. */
typedef unsigned int TLocaleDLLUInt32;
typedef int TLocaleDLLInt32;
/* A host's buffer address as a record carries it. */
typedef TLocaleDLLUInt32 TLocaleDLLAddress;

enum {
  LocaleDLLProtocolVersion = 2,

  /* The modes of the queries and the smallest record that each accepts, in bytes. */
  LocaleDLLInfoMode = 0,
  LocaleDLLInfoRecordSizeMin = 128,
  LocaleInfoNamesMode = 0,
  LocaleInfoNamesRecordSizeMin = 32,
  LocaleInfoTranslatedByMode = 1,
  LocaleInfoTranslatedByRecordSizeMin = 16,
  LocaleDataMode = 0,
  LocaleDataRecordSizeMin = 32
};

/* LocaleDataGet, LocaleDataMode. ID 0 looks the string up by its text point (UTF-16LE, letter case
 * ignored, an odd last byte dropped); any other ID by identifier alone. */
typedef struct TLocaleDataRecord {
  TLocaleDLLUInt32 ID;               /* read */
  TLocaleDLLUInt32 TextPointSize;    /* read: bytes at TextPointBuffer */
  TLocaleDLLAddress TextPointBuffer; /* read */
  TLocaleDLLUInt32 TextSize;         /* size and buffer pair of the translated text */
  TLocaleDLLAddress TextBuffer;
  unsigned char Unused[12]; /* never read or written */
} TLocaleDataRecord;

/* IngerearingRelease and ManufactorNameSize / ManufactorNameBuffer are the protocol's own
 * spellings, which existing hosts use: deliberate, not to be corrected. */

/* LocaleDLLInfoGet, LocaleDLLInfoMode: the program the library belongs to. The codes and the date
 * are 8-bit texts without a terminator; the gaps after them are never written, so a host that
 * zeroes the record finds each text terminated. */
typedef struct TLocaleDLLInfoRecord {
  char QuorvaneProductCode[12];
  unsigned char Gap12[4];
  char QuorvaneProgramCode[12];
  unsigned char Gap28[4];
  char QuorvaneBinaryCode[12];
  unsigned char Gap44[4];
  TLocaleDLLUInt32 ProgramVersionMain;
  TLocaleDLLUInt32 ProgramVersionSecond;
  TLocaleDLLUInt32 ProgramVersionThird;
  TLocaleDLLUInt32 ProgramVersionFourth;
  TLocaleDLLUInt32 ProgramStatusSize; /* size and buffer pair */
  TLocaleDLLAddress ProgramStatusBuffer;
  TLocaleDLLUInt32 IngerearingRelease; /* 0, or all bits set for true */
  unsigned char Gap76[4];
  char ProgramDate[10]; /* "MM/DD/YYYY" */
  unsigned char Gap90[6];
  TLocaleDLLUInt32 ManufactorNameSize; /* four more size and buffer pairs */
  TLocaleDLLAddress ManufactorNameBuffer;
  TLocaleDLLUInt32 ProgramNameSize;
  TLocaleDLLAddress ProgramNameBuffer;
  TLocaleDLLUInt32 ProgramCodeNameSize;
  TLocaleDLLAddress ProgramCodeNameBuffer;
  TLocaleDLLUInt32 ProgramTypeSize;
  TLocaleDLLAddress ProgramTypeBuffer;
} TLocaleDLLInfoRecord;

/* LocaleInfoGet, LocaleInfoNamesMode: the locale identifier and three names. */
typedef struct TLocaleInfoNamesRecord {
  TLocaleDLLUInt32 ID;                /* written: the Windows locale identifier, such as 1028 */
  TLocaleDLLUInt32 NameOnEnglishSize; /* three size and buffer pairs */
  TLocaleDLLAddress NameOnEnglishBuffer;
  TLocaleDLLUInt32 NameOnLocalSize;
  TLocaleDLLAddress NameOnLocalBuffer;
  TLocaleDLLUInt32 MicrosoftNameSize;
  TLocaleDLLAddress MicrosoftNameBuffer;
  unsigned char Unused[4]; /* never written */
} TLocaleInfoNamesRecord;

/* LocaleInfoGet, LocaleInfoTranslatedByMode. */
typedef struct TLocaleInfoTranslatedByRecord {
  TLocaleDLLUInt32 TranslatedBy; /* written */
  unsigned char Unused[12];      /* never written */
} TLocaleInfoTranslatedByRecord;

/* Returns LocaleDLLProtocolVersion, at any time. */
TLocaleDLLInt32 LCLIB_CALL LocaleDLLProtocolVersionGet(void);
/* Builds the library's state from its resources: 1, or 0 when it is initialised already or when
 * memory ran out (it then stays uninitialised). */
TLocaleDLLInt32 LCLIB_CALL LocaleDLLInitialize(void);
/* Releases that state: 1, or 0 when it is not initialised. */
TLocaleDLLInt32 LCLIB_CALL LocaleDLLUnInitialize(void);
/* The program's identity into a TLocaleDLLInfoRecord; ErrorCode becomes 0 on success. */
TLocaleDLLInt32 LCLIB_CALL LocaleDLLInfoGet(const TLocaleDLLUInt32* Mode, const TLocaleDLLAddress* RecordAddress,
                                            const TLocaleDLLUInt32* RecordSize, TLocaleDLLUInt32* ErrorCode);
/* The locale description into a TLocaleInfoNamesRecord (mode 0) or a TLocaleInfoTranslatedByRecord
 * (mode 1); ErrorCode becomes 0 on success. */
TLocaleDLLInt32 LCLIB_CALL LocaleInfoGet(const TLocaleDLLUInt32* Mode, const TLocaleDLLAddress* RecordAddress,
                                         const TLocaleDLLUInt32* RecordSize, TLocaleDLLUInt32* ErrorCode);
/* One translated string into a TLocaleDataRecord; 0 when no entry has the ID or text point. The
 * first call after initialisation reads the string data. ErrorCode is not written, but its address
 * must be valid. */
TLocaleDLLInt32 LCLIB_CALL LocaleDataGet(const TLocaleDLLUInt32* Mode, const TLocaleDLLAddress* RecordAddress,
                                         const TLocaleDLLUInt32* RecordSize, TLocaleDLLUInt32* ErrorCode);

/* One string of the host's catalogue (lclib_strings.h, written by `lctool catalogue`): its
 * identifier, its text point (ASCII) and its English source text (UTF-8), which a host shows when a
 * library lacks the string. */
typedef struct TLclibStringName {
  TLocaleDLLUInt32 ID;
  const char* TextPoint;
  const char* English;
} TLclibStringName;

/* The types of the exports, for a host that looks them up by name. */
typedef TLocaleDLLInt32(LCLIB_CALL* TLocaleDLLLifecycleFunction)(void);
typedef TLocaleDLLInt32(LCLIB_CALL* TLocaleDLLQueryFunction)(const TLocaleDLLUInt32* Mode,
                                                             const TLocaleDLLAddress* RecordAddress,
                                                             const TLocaleDLLUInt32* RecordSize,
                                                             TLocaleDLLUInt32* ErrorCode);

#ifdef __cplusplus
}
#endif

/* The layouts, where the compiler can check them. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define LCLIB_STATIC_ASSERT(condition) static_assert(condition, #condition)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define LCLIB_STATIC_ASSERT(condition) _Static_assert(condition, #condition)
#endif

#ifdef LCLIB_STATIC_ASSERT
#include <stddef.h>
#define LCLIB_FIELD_AT(record, field, offset) LCLIB_STATIC_ASSERT(offsetof(record, field) == offset)
LCLIB_STATIC_ASSERT(sizeof(TLocaleDLLUInt32) == 4);
LCLIB_STATIC_ASSERT(sizeof(TLocaleDataRecord) == LocaleDataRecordSizeMin);
LCLIB_FIELD_AT(TLocaleDataRecord, ID, 0);
LCLIB_FIELD_AT(TLocaleDataRecord, TextPointSize, 4);
LCLIB_FIELD_AT(TLocaleDataRecord, TextPointBuffer, 8);
LCLIB_FIELD_AT(TLocaleDataRecord, TextSize, 12);
LCLIB_FIELD_AT(TLocaleDataRecord, TextBuffer, 16);
LCLIB_FIELD_AT(TLocaleDataRecord, Unused, 20);
LCLIB_STATIC_ASSERT(sizeof(TLocaleDLLInfoRecord) == LocaleDLLInfoRecordSizeMin);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, QuorvaneProductCode, 0);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, Gap12, 12);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, QuorvaneProgramCode, 16);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, Gap28, 28);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, QuorvaneBinaryCode, 32);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, Gap44, 44);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramVersionMain, 48);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramVersionSecond, 52);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramVersionThird, 56);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramVersionFourth, 60);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramStatusSize, 64);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramStatusBuffer, 68);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, IngerearingRelease, 72);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, Gap76, 76);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramDate, 80);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, Gap90, 90);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ManufactorNameSize, 96);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ManufactorNameBuffer, 100);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramNameSize, 104);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramNameBuffer, 108);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramCodeNameSize, 112);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramCodeNameBuffer, 116);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramTypeSize, 120);
LCLIB_FIELD_AT(TLocaleDLLInfoRecord, ProgramTypeBuffer, 124);
LCLIB_STATIC_ASSERT(sizeof(TLocaleInfoNamesRecord) == LocaleInfoNamesRecordSizeMin);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, ID, 0);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, NameOnEnglishSize, 4);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, NameOnEnglishBuffer, 8);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, NameOnLocalSize, 12);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, NameOnLocalBuffer, 16);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, MicrosoftNameSize, 20);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, MicrosoftNameBuffer, 24);
LCLIB_FIELD_AT(TLocaleInfoNamesRecord, Unused, 28);
LCLIB_STATIC_ASSERT(sizeof(TLocaleInfoTranslatedByRecord) == LocaleInfoTranslatedByRecordSizeMin);
LCLIB_FIELD_AT(TLocaleInfoTranslatedByRecord, TranslatedBy, 0);
LCLIB_FIELD_AT(TLocaleInfoTranslatedByRecord, Unused, 4);
#undef LCLIB_FIELD_AT
#undef LCLIB_STATIC_ASSERT
#endif

#endif /* LCLIB_H */
