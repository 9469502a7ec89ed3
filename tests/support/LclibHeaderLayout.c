/* The layout of the host records as the C header declares them, compiled as C, for the test that
 * compares it with the library's own records. */
#include "tests/support/LclibHeaderLayout.h"

#include <stddef.h>

#include "lclib.h"

#define LCLIB_FIELD(record, field) \
  { #record "." #field, offsetof(record, field), sizeof(((record*)0)->field) }
#define LCLIB_RECORD(record) \
  { #record, 0, sizeof(record) }

const TLclibHeaderEntry LclibHeaderLayout[] = {
    LCLIB_RECORD(TLocaleDataRecord),
    LCLIB_FIELD(TLocaleDataRecord, ID),
    LCLIB_FIELD(TLocaleDataRecord, TextPointSize),
    LCLIB_FIELD(TLocaleDataRecord, TextPointBuffer),
    LCLIB_FIELD(TLocaleDataRecord, TextSize),
    LCLIB_FIELD(TLocaleDataRecord, TextBuffer),
    LCLIB_FIELD(TLocaleDataRecord, Unused),
    LCLIB_RECORD(TLocaleDLLInfoRecord),
    LCLIB_FIELD(TLocaleDLLInfoRecord, QuorvaneProductCode),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap12),
    LCLIB_FIELD(TLocaleDLLInfoRecord, QuorvaneProgramCode),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap28),
    LCLIB_FIELD(TLocaleDLLInfoRecord, QuorvaneBinaryCode),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap44),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionMain),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionSecond),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionThird),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionFourth),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramStatusSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramStatusBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, IngerearingRelease),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap76),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramDate),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap90),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ManufactorNameSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ManufactorNameBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramNameSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramNameBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramCodeNameSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramCodeNameBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramTypeSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramTypeBuffer),
    LCLIB_RECORD(TLocaleInfoNamesRecord),
    LCLIB_FIELD(TLocaleInfoNamesRecord, ID),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnEnglishSize),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnEnglishBuffer),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnLocalSize),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnLocalBuffer),
    LCLIB_FIELD(TLocaleInfoNamesRecord, MicrosoftNameSize),
    LCLIB_FIELD(TLocaleInfoNamesRecord, MicrosoftNameBuffer),
    LCLIB_FIELD(TLocaleInfoNamesRecord, Unused),
    LCLIB_RECORD(TLocaleInfoTranslatedByRecord),
    LCLIB_FIELD(TLocaleInfoTranslatedByRecord, TranslatedBy),
    LCLIB_FIELD(TLocaleInfoTranslatedByRecord, Unused),
};
const unsigned LclibHeaderLayoutCount = sizeof LclibHeaderLayout / sizeof LclibHeaderLayout[0];

const unsigned LclibHeaderSizesMin[4] = {LocaleDataRecordSizeMin, LocaleDLLInfoRecordSizeMin,
                                         LocaleInfoNamesRecordSizeMin, LocaleInfoTranslatedByRecordSizeMin};
const unsigned LclibHeaderModes[4] = {LocaleDataMode, LocaleDLLInfoMode, LocaleInfoNamesMode,
                                      LocaleInfoTranslatedByMode};
