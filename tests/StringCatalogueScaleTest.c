/* Prints the C catalogue lclib_strings.h back as the reference's lines (identifier, text point,
 * English with the reference's escapes), for StringCatalogueScaleTest.sh to compare. */
#include <stdio.h>

#include "lclib_strings.h"

static void EscapedPrint(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text == '\t')
      fputs("\\t", stdout);
    else if (*text == '\n')
      fputs("\\n", stdout);
    else if (*text == '\r')
      fputs("\\r", stdout);
    else if (*text == '\\')
      fputs("\\\\", stdout);
    else
      putchar(*text);
  }
}

int main(void) {
  size_t index;
  for (index = 0; index < LclibStringCount; ++index) {
    printf("%u\t%s\t", LclibStrings[index].ID, LclibStrings[index].TextPoint);
    EscapedPrint(LclibStrings[index].English);
    putchar('\n');
  }
  /* A name and the table agree. */
  return LclibString_About_OkButton.ID == 331 ? 0 : 1;
}
