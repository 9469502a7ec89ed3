/* The host kit's library check in C, as a host calls it. With LIBRARY: prints the result, each
 * resource's name and state, and the text; exits 0 when the library matches its digest
 * (LibraryVerifyKitTest.pas prints the same). With --damaged LIBRARY: checks copies of the library cut
 * at every 512th byte and at every bound of its headers, and copies whose resource directory or
 * digest points past the end, each refused with its code and text; then copies with bytes changed at
 * random. Prints every answer, and exits 0 when the table's are the expected ones.
 * Usage: LibraryVerifyKitTest LIBRARY | LibraryVerifyKitTest --damaged LIBRARY */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lclib_verify.h"

/* Beside the program, named after it, so that each language's test has its own. */
static char damagedFile[1024];
static unsigned char* library;
static unsigned long librarySize;
static int failures;

static unsigned long ValueAt(unsigned long at, int width) {
  unsigned long value = 0;
  while (width-- > 0) value = (value << 8) | library[at + (unsigned long)width];
  return value;
}

/* Where the fields lie in the built library: found once, as a host's file holds them. */
typedef struct TLayout {
  unsigned long Optional, SectionTable, SectionCount, Rsrc, RsrcHeader, RcdataEntry, Rcdata, ResourceCount;
} TLayout;

static TLayout layout;

static void LayoutFind(void) {
  unsigned long pe = ValueAt(60, 4), index, rva;
  layout.Optional = pe + 24;
  layout.SectionCount = ValueAt(pe + 6, 2);
  layout.SectionTable = layout.Optional + ValueAt(pe + 20, 2);
  rva = ValueAt(layout.Optional + 96 + 16, 4);
  for (index = 0; index < layout.SectionCount; ++index) {
    const unsigned long header = layout.SectionTable + 40 * index, start = ValueAt(header + 12, 4);
    if (rva >= start && rva < start + ValueAt(header + 16, 4)) {
      layout.RsrcHeader = header;
      layout.Rsrc = ValueAt(header + 20, 4) + rva - start;
    }
  }
  for (index = 0; index < ValueAt(layout.Rsrc + 12, 2) + ValueAt(layout.Rsrc + 14, 2); ++index)
    if (ValueAt(layout.Rsrc + 16 + 8 * index, 4) == 10) layout.RcdataEntry = layout.Rsrc + 16 + 8 * index;
  layout.Rcdata = layout.Rsrc + (ValueAt(layout.RcdataEntry + 4, 4) & 0x7FFFFFFFUL);
  layout.ResourceCount = ValueAt(layout.Rcdata + 12, 2) + ValueAt(layout.Rcdata + 14, 2);
}

static unsigned long NameEntry(unsigned long resource) { return layout.Rcdata + 16 + 8 * resource; }
static unsigned long NameString(unsigned long resource) {
  return layout.Rsrc + (ValueAt(NameEntry(resource), 4) & 0x7FFFFFFFUL);
}
static unsigned long LanguageEntry(unsigned long resource) {
  return layout.Rsrc + (ValueAt(NameEntry(resource) + 4, 4) & 0x7FFFFFFFUL) + 16;
}
static unsigned long DataEntry(unsigned long resource) { return layout.Rsrc + ValueAt(LanguageEntry(resource) + 4, 4); }

static void NameRead(unsigned long resource, char* name) {
  unsigned long unit, count = ValueAt(NameString(resource), 2);
  for (unit = 0; unit < count && unit < 31; ++unit) name[unit] = (char)library[NameString(resource) + 2 + 2 * unit];
  name[unit] = '\0';
}

/* The digest's bytes in the file. */
static unsigned long DigestAt(void) {
  unsigned long resource;
  char name[32];
  for (resource = 0; resource < layout.ResourceCount; ++resource) {
    NameRead(resource, name);
    if (strcmp(name, "RESOURCEDIGEST") == 0)
      return ValueAt(DataEntry(resource), 4) - ValueAt(layout.RsrcHeader + 12, 4) + ValueAt(layout.RsrcHeader + 20, 4);
  }
  fprintf(stderr, "FAIL: the library has no RESOURCEDIGEST\n");
  exit(1);
}

/* The damaged copy, in memory and in the file: the library's first `size` bytes, with the `width` bytes at
 * `at` set to `value`. */
static unsigned char* damaged;
static unsigned long damagedSize;

static void DamagedWrite(unsigned long size, unsigned long at, int width, unsigned long value) {
  FILE* file = fopen(damagedFile, "wb");
  int unit;
  memcpy(damaged, library, size);
  damagedSize = size;
  for (unit = 0; unit < width; ++unit) damaged[at + (unsigned long)unit] = (unsigned char)(value >> (8 * unit));
  if (file == NULL || fwrite(damaged, 1, size, file) != size || fclose(file) != 0) {
    fprintf(stderr, "FAIL: cannot write %s\n", damagedFile);
    exit(1);
  }
}

static void Expect(const char* what, int result, const char* text, int exact) {
  TLclibVerifyReport report, inMemory;
  const int got = LclibLibraryVerify(damagedFile, &report);
  int index;
  /* Every answer, for LibraryVerifyKitTest.sh to hold against the other languages' answers. */
  printf("%s: %d %s\n", what, got, report.Text);
  for (index = 0; index < report.ResourceCount; ++index)
    printf("  %s %d\n", report.Resources[index].Name, report.Resources[index].State);
  if (got != result || report.Result != result ||
      (exact ? strcmp(report.Text, text) != 0 : strncmp(report.Text, text, strlen(text)) != 0)) {
    fprintf(stderr, "FAIL: %s: %d \"%s\", expected %d \"%s\"%s\n", what, got, report.Text, result, text,
            exact ? "" : "...");
    ++failures;
  }
  /* The check over bytes, which the file's check wraps, is the same report. */
  LclibLibraryBytesVerify(damaged, damagedSize, &inMemory);
  if (memcmp(&report, &inMemory, sizeof report) != 0) {
    fprintf(stderr, "FAIL: %s: over bytes in memory %d \"%s\"\n", what, inMemory.Result, inMemory.Text);
    ++failures;
  }
}

/* Every 512th length and every bound of the headers and sections, and a byte or 300 short of the whole. */
static void CutsCheck(void) {
  unsigned long cuts[1024], count = 0, index, cut;
  char what[64], text[96];
  const unsigned long sectionTableEnd = layout.SectionTable + 40 * layout.SectionCount;
  for (cut = 0; cut < librarySize && count < 900; cut += 512) cuts[count++] = cut;
  cuts[count++] = 1;
  cuts[count++] = 63;
  cuts[count++] = 64;
  cuts[count++] = layout.Optional - 1;
  cuts[count++] = layout.Optional;
  cuts[count++] = sectionTableEnd - 1;
  cuts[count++] = sectionTableEnd;
  for (index = 0; index < layout.SectionCount; ++index) {
    const unsigned long rawStart = ValueAt(layout.SectionTable + 40 * index + 20, 4);
    const unsigned long rawSize = ValueAt(layout.SectionTable + 40 * index + 16, 4);
    if (rawSize == 0) continue;
    cuts[count++] = rawStart;
    cuts[count++] = rawStart + 1;
    cuts[count++] = rawStart + rawSize - 1;
  }
  cuts[count++] = librarySize - 300; /* a download that stopped just short */
  cuts[count++] = librarySize - 1;   /* loads nowhere, though every resource is whole */
  for (index = 0; index < count; ++index) {
    DamagedWrite(cuts[index], 0, 0, 0);
    sprintf(what, "cut at %lu bytes", cuts[index]);
    sprintf(text, "the file is cut short: %lu bytes of %lu", cuts[index], librarySize);
    if (cuts[index] < 2)
      Expect(what, LclibVerifyNotRead, "not a Windows DLL: it does not start with MZ", 1);
    else if (cuts[index] >= sectionTableEnd)
      Expect(what, LclibVerifyFileDamaged, text, 1);
    else /* the bound is the header's that the cut falls in */
      Expect(what, LclibVerifyFileDamaged, "the file is cut short: ", 0);
  }
}

/* Where a field's offset counts from. */
enum {
  AtFile,
  AtOptional,
  AtRsrcHeader,
  AtRsrc,
  AtRcdataEntry,
  AtRcdata,
  AtNameEntry,
  AtNameString,
  AtLanguageEntry,
  AtDataEntry,
  AtDigest
};

typedef struct TFieldCase {
  const char* What;
  const char* Resource; /* the resource whose entry the field is in: "*" each, or its name; 0 for none */
  int Base;
  long Offset;
  int Width;
  unsigned long Value; /* or RSRC_LEFT, RSRC_PAST */
  int Result;
  const char* Text; /* with {name}, {size} and {value}: the resource's, the file's, the field's; a start only
                       when Exact is 0 */
  int Exact;
} TFieldCase;

#define BEYOND 0x7FFFFFF0UL
#define RSRC_LEFT 0xFFFFFFFFUL
#define RSRC_PAST 0xFFFFFFFEUL /* one more */

static const TFieldCase fieldCases[] = {
    {"nothing changed: the control", 0, AtFile, 0, 0, 0, LclibVerifyMatches, "", 1},
    {"the PE header's offset", 0, AtFile, 60, 4, BEYOND, LclibVerifyFileDamaged, "the file is cut short: ", 0},
    {"the section count: a table past the end", 0, AtOptional, -18, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the file is cut short: ", 0},
    {"the optional header's size: a table past the end", 0, AtOptional, -4, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the file is cut short: ", 0},
    {"the headers' size", 0, AtOptional, 60, 4, BEYOND, LclibVerifyFileDamaged,
     "the file is cut short: {size} bytes of 2147483632", 1},
    {"the certificates' size: a signature cut off", 0, AtOptional, 96 + 4 * 8 + 4, 4, BEYOND, LclibVerifyFileDamaged,
     "the file is cut short: {size} bytes of 2147483632", 1},
    {".rsrc's raw data offset", 0, AtRsrcHeader, 20, 4, BEYOND, LclibVerifyFileDamaged, "the file is cut short: ", 0},
    {".rsrc's raw size", 0, AtRsrcHeader, 16, 4, BEYOND, LclibVerifyFileDamaged, "the file is cut short: ", 0},
    {"the resource directory's address", 0, AtOptional, 96 + 2 * 8, 4, BEYOND, LclibVerifyFileDamaged,
     "the resource directory lies in no section's raw data", 1},
    {"the resource directory's size", 0, AtOptional, 96 + 2 * 8 + 4, 4, BEYOND, LclibVerifyFileDamaged,
     "the resource directory's {value} bytes run past the raw data of section .rsrc", 1},
    {"the resource directory's size, one past .rsrc", 0, AtOptional, 96 + 2 * 8 + 4, 4, RSRC_PAST,
     LclibVerifyFileDamaged, "the resource directory's {value} bytes run past the raw data of section .rsrc", 1},
    {"the resource directory's size, too small for its entries", 0, AtOptional, 96 + 2 * 8 + 4, 4, 24,
     LclibVerifyFileDamaged, "the resource directory is damaged: an entry points outside it", 1},
    {"the root's count of numbered types", 0, AtRsrc, 14, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", 1},
    {"RCDATA's directory offset", 0, AtRcdataEntry, 4, 4, 0x80000000UL | BEYOND, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", 1},
    {"RCDATA's count of names", 0, AtRcdata, 12, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", 1},
    {"RCDATA's count of names, past the limit that bounds the work", 0, AtRcdata, 12, 2, 1025, LclibVerifyFileDamaged,
     "the resource directory lists more than 1024 data resources", 1},
    {"a name's offset", "*", AtNameEntry, 0, 4, 0x80000000UL | BEYOND, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", 1},
    {"a name's length", "*", AtNameString, 0, 2, 0xFFFF, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it", 1},
    {"a name's language directory offset", "*", AtNameEntry, 4, 4, 0x80000000UL | BEYOND, LclibVerifyFileDamaged,
     "the resource directory is damaged: {name}'s entry points outside it", 1},
    {"a language's data entry offset", "*", AtLanguageEntry, 4, 4, BEYOND, LclibVerifyFileDamaged,
     "the resource directory is damaged: {name}'s entry points outside it", 1},
    {"a resource's address", "*", AtDataEntry, 0, 4, BEYOND, LclibVerifyFileDamaged,
     "{name}: its data at address {value} lies in no section's raw data", 1},
    {"a resource's size", "*", AtDataEntry, 4, 4, BEYOND, LclibVerifyFileDamaged,
     "{name}: its {value} bytes run past the raw data of section .rsrc", 1},
    {"a resource's size, one past .rsrc", "*", AtDataEntry, 4, 4, RSRC_PAST, LclibVerifyFileDamaged,
     "{name}: its {value} bytes run past the raw data of section .rsrc", 1},
    {"a resource's size, to .rsrc's end exactly: read, and not the digest's", "LOCALEAXISSINGLE", AtDataEntry, 4, 4,
     RSRC_LEFT, LclibVerifyDiffers, "{name}: its size differs from the digest's", 1},
    {"the digest's entry count", 0, AtDigest, 8, 4, BEYOND, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: its size does not fit its entries", 1},
    {"a digest entry's size", 0, AtDigest, 12 + 32, 4, BEYOND, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: is damaged: its own SHA-256 does not match", 1},
};

static unsigned long BaseAt(int base, unsigned long resource) {
  switch (base) {
    case AtOptional:
      return layout.Optional;
    case AtRsrcHeader:
      return layout.RsrcHeader;
    case AtRsrc:
      return layout.Rsrc;
    case AtRcdataEntry:
      return layout.RcdataEntry;
    case AtRcdata:
      return layout.Rcdata;
    case AtNameEntry:
      return NameEntry(resource);
    case AtNameString:
      return NameString(resource);
    case AtLanguageEntry:
      return LanguageEntry(resource);
    case AtDataEntry:
      return DataEntry(resource);
    case AtDigest:
      return DigestAt();
    default:
      return 0;
  }
}

static void TextFill(char* text, const char* form, const char* name, unsigned long value) {
  const char* from = form;
  *text = '\0';
  while (*from != '\0') {
    if (strncmp(from, "{name}", 6) == 0) {
      strcat(text, name);
      from += 6;
    } else if (strncmp(from, "{size}", 6) == 0 || strncmp(from, "{value}", 7) == 0) {
      sprintf(text + strlen(text), "%lu", from[1] == 's' ? librarySize : value);
      from += from[1] == 's' ? 6 : 7;
    } else {
      strncat(text, from++, 1);
    }
  }
}

static void FieldCheck(const TFieldCase* row, unsigned long resource, const char* name) {
  const unsigned long at = (unsigned long)((long)BaseAt(row->Base, resource) + row->Offset);
  const unsigned long rsrcEnd = ValueAt(layout.RsrcHeader + 20, 4) + ValueAt(layout.RsrcHeader + 16, 4);
  unsigned long value = row->Value;
  char what[128], text[160];
  if (value == RSRC_LEFT || value == RSRC_PAST) {
    /* from the resource directory's start, or from the resource's data */
    const unsigned long start =
        row->Base == AtDataEntry
            ? ValueAt(DataEntry(resource), 4) - ValueAt(layout.RsrcHeader + 12, 4) + ValueAt(layout.RsrcHeader + 20, 4)
            : layout.Rsrc;
    value = rsrcEnd - start + (value == RSRC_PAST);
  }
  DamagedWrite(librarySize, at, row->Width, value);
  sprintf(what, "%s%s%s", row->What, name[0] != '\0' ? " of " : "", name);
  TextFill(text, row->Text, name, value);
  Expect(what, row->Result, text, row->Exact);
}

static void FieldsCheck(void) {
  size_t row;
  unsigned long resource;
  char name[32];
  for (row = 0; row < sizeof fieldCases / sizeof *fieldCases; ++row) {
    const TFieldCase* field = &fieldCases[row];
    if (field->Resource == 0) {
      FieldCheck(field, 0, "");
      continue;
    }
    for (resource = 0; resource < layout.ResourceCount; ++resource) {
      NameRead(resource, name);
      if (strcmp(field->Resource, "*") == 0 || strcmp(field->Resource, name) == 0) FieldCheck(field, resource, name);
    }
  }
}

/* The same sequence of numbers in every language: the C library's old rand(), with its constants. */
static unsigned long randomState = 1;
static unsigned long RandomNext(void) {
  randomState = (randomState * 1103515245UL + 12345UL) & 0x7FFFFFFFUL;
  return randomState >> 8;
}

/* Copies with three bytes changed in the headers or the resource directory, some also cut short: each is
 * an answer and no fault, and LibraryVerifyKitTest.sh holds the answers to the other languages'. */
static void RandomCheck(void) {
  const unsigned long headersEnd = layout.SectionTable + 40 * layout.SectionCount;
  TLclibVerifyReport report;
  int copy, change;
  for (copy = 0; copy < 5000; ++copy) {
    unsigned long size = librarySize;
    memcpy(damaged, library, librarySize);
    if (RandomNext() % 4 == 0) size = RandomNext() % librarySize;
    for (change = 0; change < 3; ++change) {
      const unsigned long at = RandomNext() % 2 != 0 ? RandomNext() % headersEnd : layout.Rsrc + RandomNext() % 2048;
      const unsigned char value = (unsigned char)(RandomNext() % 3 == 0 ? 0xFF : RandomNext());
      if (at < size) damaged[at] = value;
    }
    LclibLibraryBytesVerify(damaged, size, &report);
    printf("random copy %d: %d %d %s\n", copy, report.Result, report.ResourceCount, report.Text);
  }
}

/* Files that are no library at all, refused before their bytes are checked: one that is not there, and
 * ones past the largest size read (sparse, so that no 64 MiB are written). Not printed: the other
 * languages' programs have their own reading of the file. */
typedef struct TFileCase {
  const char* What;
  const char* Name; /* 0: the damaged copy's */
  long Size;        /* -1: no file */
  const char* Text;
} TFileCase;

static const TFileCase fileCases[] = {
    {"a file that is not there", 0, -1, "the file cannot be opened: Windows error 2"},
    {"a name that is not UTF-8", "\xFF.dll", -1, "the file name is not UTF-8"},
    {"64 MiB of zeros: read, and no DLL", 0, 64L * 1024 * 1024, "not a Windows DLL: it does not start with MZ"},
    {"a byte more than 64 MiB", 0, 64L * 1024 * 1024 + 1, "the file is larger than 64 MiB: not a locale library"},
};

static void FilesCheck(void) {
  TLclibVerifyReport report;
  size_t row;
  for (row = 0; row < sizeof fileCases / sizeof *fileCases; ++row) {
    const TFileCase* file = &fileCases[row];
    remove(damagedFile);
    if (file->Size >= 0) {
      FILE* out = fopen(damagedFile, "wb");
      if (out == NULL || fseek(out, file->Size - 1, SEEK_SET) != 0 || fputc(0, out) == EOF || fclose(out) != 0) {
        fprintf(stderr, "FAIL: cannot write %s\n", damagedFile);
        exit(1);
      }
    }
    if (LclibLibraryVerify(file->Name != 0 ? file->Name : damagedFile, &report) != LclibVerifyNotRead ||
        strcmp(report.Text, file->Text) != 0) {
      fprintf(stderr, "FAIL: %s: %d \"%s\", expected %d \"%s\"\n", file->What, report.Result, report.Text,
              LclibVerifyNotRead, file->Text);
      ++failures;
    }
  }
}

static int DamagedCheck(const char* fileName) {
  FILE* file = fopen(fileName, "rb");
  if (file == NULL || fseek(file, 0, SEEK_END) != 0 || (librarySize = (unsigned long)ftell(file)) < 4096 ||
      (library = (unsigned char*)malloc(librarySize)) == NULL ||
      (damaged = (unsigned char*)malloc(librarySize)) == NULL || fseek(file, 0, SEEK_SET) != 0 ||
      fread(library, 1, librarySize, file) != librarySize) {
    fprintf(stderr, "FAIL: cannot read %s\n", fileName);
    return 1;
  }
  fclose(file);
  LayoutFind();
  CutsCheck();
  FieldsCheck();
  RandomCheck();
  FilesCheck();
  remove(damagedFile);
  free(damaged);
  free(library);
  return failures != 0;
}

int main(int argc, char** argv) {
  TLclibVerifyReport report;
  int index;
  if (argc == 3 && strcmp(argv[1], "--damaged") == 0 && strlen(argv[0]) < sizeof damagedFile - 16) {
    sprintf(damagedFile, "%s.damaged.dll", argv[0]);
    return DamagedCheck(argv[2]);
  }
  if (argc != 2) {
    fprintf(stderr, "usage: LibraryVerifyKitTest LIBRARY | LibraryVerifyKitTest --damaged LIBRARY\n");
    return 2;
  }
  printf("%d\n", LclibLibraryVerify(argv[1], &report));
  for (index = 0; index < report.ResourceCount; ++index)
    printf("%s %d\n", report.Resources[index].Name, report.Resources[index].State);
  printf("%s\n", report.Text);
  return report.Result == LclibVerifyMatches ? 0 : 1;
}
