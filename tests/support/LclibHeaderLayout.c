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
#include "tests/support/LclibRecordFields.inc"
};
const unsigned LclibHeaderLayoutCount = sizeof LclibHeaderLayout / sizeof LclibHeaderLayout[0];

const unsigned LclibHeaderSizesMin[4] = {LocaleDataRecordSizeMin, LocaleDLLInfoRecordSizeMin,
                                         LocaleInfoNamesRecordSizeMin, LocaleInfoTranslatedByRecordSizeMin};
const unsigned LclibHeaderModes[4] = {LocaleDataMode, LocaleDLLInfoMode, LocaleInfoNamesMode,
                                      LocaleInfoTranslatedByMode};
