/* The host records of the C header as a C translation unit sees them: a record's own entry has
 * offset 0 and the record's size; a field's entry is "Record.Field" with its offset and size. */
#ifndef LCLIB_TESTS_HEADER_LAYOUT_H
#define LCLIB_TESTS_HEADER_LAYOUT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TLclibHeaderEntry {
  const char* Name;
  size_t Offset;
  size_t Size;
} TLclibHeaderEntry;

extern const TLclibHeaderEntry LclibHeaderLayout[];
extern const unsigned LclibHeaderLayoutCount;
/* In the order TLocaleDataRecord, TLocaleDLLInfoRecord, TLocaleInfoNamesRecord,
 * TLocaleInfoTranslatedByRecord. */
extern const unsigned LclibHeaderSizesMin[4];
extern const unsigned LclibHeaderModes[4];

#ifdef __cplusplus
}
#endif

#endif
