/* The host kit's library check built for Linux, over bytes in memory: its own SHA-256 at every length
 * where the padding changes (the shipped libraries' resources hit only some), and the refusals of bytes
 * that are no whole 32-bit image, from an empty file to headers without resources. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The kit's C file itself, for its SHA-256, which it keeps to itself. */
#include "lclib_verify.c"

static int failures;

typedef struct TShaCase {
  const char* Text; /* repeated to Size bytes */
  unsigned long Size;
  const char* Sha256;
  const char* Why;
} TShaCase;

static const TShaCase shaCases[] = {
    {"", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "nothing: one padding block"},
    {"abc", 3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "the published short message"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 56,
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", "56 bytes: the length needs a second block"},
    {"a", 55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318", "the most that one block holds"},
    {"a", 63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34", "one short of a whole block"},
    {"a", 64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb", "a whole block, then padding"},
    {"a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", "a million bytes"},
};

static void ShaCheck(const TShaCase* row) {
  unsigned char* bytes = (unsigned char*)malloc(row->Size + 1);
  unsigned char digest[32];
  char hex[65];
  const size_t textSize = strlen(row->Text);
  unsigned long at;
  int index;
  for (at = 0; at < row->Size; ++at) bytes[at] = (unsigned char)row->Text[at % textSize];
  LclibSha256(bytes, row->Size, digest);
  for (index = 0; index < 32; ++index) sprintf(hex + 2 * index, "%02x", digest[index]);
  if (strcmp(hex, row->Sha256) != 0) {
    fprintf(stderr, "FAIL: SHA-256 of %lu bytes (%s): %s, expected %s\n", row->Size, row->Why, hex, row->Sha256);
    ++failures;
  }
  free(bytes);
}

static void ValuePut(unsigned char* at, unsigned long value, int width) {
  int index;
  for (index = 0; index < width; ++index) at[index] = (unsigned char)(value >> (8 * index));
}

/* A 32-bit image's headers, as far as `size` bytes: the PE header at 64, machine `machine`, no sections, a
 * PE32 optional header of 16 empty directories. */
static unsigned long ImageMake(unsigned char* image, unsigned long machine) {
  memset(image, 0, 512);
  image[0] = 'M';
  image[1] = 'Z';
  image[60] = 64;
  memcpy(image + 64, "PE\0\0", 4);
  image[68] = (unsigned char)machine;
  image[69] = (unsigned char)(machine >> 8);
  image[84] = 224; /* the optional header's size */
  image[88] = 0x0B;
  image[89] = 0x01;
  image[88 + 92] = 16;
  return 88 + 224;
}

typedef struct TBytesCase {
  const char* Why;
  unsigned long Machine; /* 0: the bytes are only "MZ" */
  unsigned long Size;    /* of what ImageMake wrote; 0: all of it */
  unsigned long Rsrc;    /* the size of a resource directory of the root's header alone, in a section of
                            its own; 0: none */
  unsigned long OptionalSize, Directories; /* 0: 224 and 16 */
  int Certificates;                        /* where the fifth directory would be: a signature of a byte at 65536 */
  int RsrcPlace; /* 1: the directory's address is where its section's raw data ends; 2: the section has no
                    raw data, and the file ends with the section table; 3: the section lies at the top of the
                    address space, its raw data 8 KiB, the directory at an address below it */
  int Result;
  const char* Text;
} TBytesCase;

static const TBytesCase bytesCases[] = {
    {"an empty file", 0, 0, 0, 0, 0, 0, 0, LclibVerifyNotRead, "not a Windows DLL: it does not start with MZ"},
    {"the signature alone", 0, 2, 0, 0, 0, 0, 0, LclibVerifyFileDamaged, "the file is cut short: 2 bytes of 64"},
    {"cut inside the PE header", 0x14C, 80, 0, 0, 0, 0, 0, LclibVerifyFileDamaged,
     "the file is cut short: 80 bytes of 88"},
    {"cut inside the optional header", 0x14C, 200, 0, 0, 0, 0, 0, LclibVerifyFileDamaged,
     "the file is cut short: 200 bytes of 312"},
    {"a 64-bit image", 0x8664, 0, 0, 0, 0, 0, 0, LclibVerifyNotRead,
     "not a 32-bit Windows DLL: its machine is not i386"},
    {"whole headers without resources", 0x14C, 0, 0, 0, 0, 0, 0, LclibVerifyNoDigest,
     "RESOURCEDIGEST: missing: the file was not packed with its digest"},
    /* A table that ends where the directory does is inside it. */
    {"a resource directory of an empty root, to its last byte", 0x14C, 0, 16, 0, 0, 0, 0, LclibVerifyNoDigest,
     "RESOURCEDIGEST: missing: the file was not packed with its digest"},
    {"a resource directory one byte short of its root", 0x14C, 0, 15, 0, 0, 0, 0, LclibVerifyFileDamaged,
     "the resource directory is damaged: an entry points outside it"},
    /* The directories that the optional header has room for, and no more, are read. */
    {"an optional header of no directories", 0x14C, 0, 0, 96, 0, 0, 0, LclibVerifyNoDigest,
     "RESOURCEDIGEST: missing: the file was not packed with its digest"},
    {"an optional header of three directories that says sixteen: a signature past them is none", 0x14C, 0, 0, 120, 0, 1,
     0, LclibVerifyNoDigest, "RESOURCEDIGEST: missing: the file was not packed with its digest"},
    {"four directories: a signature in the fifth's place is none", 0x14C, 0, 0, 0, 4, 1, 0, LclibVerifyNoDigest,
     "RESOURCEDIGEST: missing: the file was not packed with its digest"},
    {"five directories: the signature is read, and past the end", 0x14C, 0, 0, 0, 5, 1, 0, LclibVerifyFileDamaged,
     "the file is cut short: 312 bytes of 65537"},
    {"a resource directory at the address where its section's raw data ends", 0x14C, 0, 16, 0, 0, 0, 1,
     LclibVerifyFileDamaged, "the resource directory lies in no section's raw data"},
    {"a resource directory in a section of no raw data, the file ending with the section table", 0x14C, 0, 16, 0, 0, 0,
     2, LclibVerifyFileDamaged, "the resource directory lies in no section's raw data"},
    {"a resource directory below a section at the top of the address space", 0x14C, 0, 16, 0, 0, 0, 3,
     LclibVerifyFileDamaged, "the resource directory lies in no section's raw data"},
};

static void BytesCheck(const TBytesCase* row) {
  static unsigned char image[512 + 0x2000];
  unsigned char* copy;
  TLclibVerifyReport report;
  unsigned long size;
  if (row->Machine == 0) {
    memcpy(image, "MZ", 2);
    size = row->Size;
  } else {
    size = ImageMake(image, row->Machine);
    if (row->OptionalSize != 0) image[84] = (unsigned char)row->OptionalSize;
    if (row->Directories != 0) image[88 + 92] = (unsigned char)row->Directories;
    if (row->Certificates) {
      ValuePut(image + 88 + 96 + 4 * 8, 0x10000, 4);
      ValuePut(image + 88 + 96 + 4 * 8 + 4, 1, 4);
    }
    if (row->Rsrc != 0) {
      /* One section at address 0x1000, its raw data at 512: the root directory's header, no entries. */
      memset(image + 512, 0, 16);
      ValuePut(image + 68 + 2, 1, 2);
      ValuePut(image + 88 + 96 + 2 * 8, 0x1000, 4);
      ValuePut(image + 88 + 96 + 2 * 8 + 4, row->Rsrc, 4);
      ValuePut(image + size + 12, 0x1000, 4);
      ValuePut(image + size + 16, 16, 4);
      ValuePut(image + size + 20, 512, 4);
      if (row->RsrcPlace == 1) ValuePut(image + 88 + 96 + 2 * 8, 0x1000 + 16, 4);
      if (row->RsrcPlace == 2) ValuePut(image + size + 16, 0, 4);
      if (row->RsrcPlace == 3) {
        ValuePut(image + 88 + 96 + 2 * 8, 0x100, 4);
        ValuePut(image + size + 12, 0xFFFFF000UL, 4);
        ValuePut(image + size + 16, 0x2000, 4);
        memset(image + 512, 0, 0x2000);
      }
      size = row->RsrcPlace == 2 ? size + 40 : row->RsrcPlace == 3 ? 512 + 0x2000 : 512 + 16;
    }
    if (row->Size != 0) size = row->Size;
  }
  /* In a block of its own size, so that a read past the end is the sanitizer's error. */
  copy = size == 0 ? NULL : (unsigned char*)malloc(size);
  if (copy != NULL) memcpy(copy, image, size);
  if (LclibLibraryBytesVerify(copy, size, &report) != row->Result || strcmp(report.Text, row->Text) != 0) {
    fprintf(stderr, "FAIL: %s: %d \"%s\", expected %d \"%s\"\n", row->Why, report.Result, report.Text, row->Result,
            row->Text);
    ++failures;
  }
  free(copy);
}

/* --- A digest made here: an image whose resource directory lists RESOURCEDIGEST and, when a row asks, a
 * resource of no bytes named by a row, the digest's data last in the file. */

#define DIGEST_ROOM (12 + 1025 * 68 + 32)

typedef struct TDigestCase {
  const char* Why;
  unsigned long Entries;  /* written, each naming EntryName with no bytes */
  unsigned long Count;    /* in the header; 0: Entries */
  unsigned long Size;     /* of the digest's data; 0: what the entries take, with the own SHA-256 */
  const char* Header;     /* 8 bytes: signature and version */
  const char* EntryName;  /* 32 bytes are copied from it */
  const char* Other;      /* a resource besides, of no bytes: "#n" numbered, "" named by the digest's own
                             SHA-256 up to its first zero, else so named; 0: none */
  int NoDirectoryBit;     /* the digest's name entry leads to its languages without the directory bit */
  unsigned long Numbered; /* resources besides, numbered from 2, of no bytes */
  int Result;
  const char* Text; /* a part */
  int Repeated;     /* every entry after the first names EntryName in small letters; else each its own name,
                       EntryName and a number that falls from entry to entry, so that an earlier name is
                       longer than a later one that it begins with */
} TDigestCase;

static const char name32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

static const TDigestCase digestCases[] = {
    {"a digest of 1024 entries, the most read, more than a report keeps", 1024, 0, 0, "LCRD\1\0\0\0", "X", 0, 0, 0,
     LclibVerifyDiffers, "X: missing; the digest lists it", 0},
    {"a digest that lists one resource twice, the second time in small letters", 2, 0, 0, "LCRD\1\0\0\0", "X", 0, 0, 0,
     LclibVerifyDigestDamaged, "RESOURCEDIGEST: lists the resource x twice", 1},
    {"a digest of 1025 entries", 1025, 0, 0, "LCRD\1\0\0\0", "X", 0, 0, 0, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: it lists more than 1024 resources", 0},
    {"an entry of an empty name", 1, 0, 0, "LCRD\1\0\0\0", "", 0, 0, 0, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: an entry's name is empty or too long", 0},
    {"an entry whose name fills its 32 bytes, no end", 1, 0, 0, "LCRD\1\0\0\0", name32, 0, 0, 0,
     LclibVerifyDigestDamaged, "RESOURCEDIGEST: an entry's name is empty or too long", 0},
    {"a count whose entries' size wraps 32 bits to the real one", 1, 0x40000001UL, 0, "LCRD\1\0\0\0", "X", 0, 0, 0,
     LclibVerifyDigestDamaged, "RESOURCEDIGEST: its size does not fit its entries", 0},
    {"its header alone", 0, 0, 12, "LCRD\1\0\0\0", "", 0, 0, 0, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: its size does not fit its entries", 0},
    {"a byte short of its header", 0, 0, 11, "LCRD\1\0\0\0", "", 0, 0, 0, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: not a digest of format version 1", 0},
    {"another signature", 0, 0, 0, "LCRX\1\0\0\0", "", 0, 0, 0, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: not a digest of format version 1", 0},
    {"another version", 0, 0, 0, "LCRD\2\0\0\0", "", 0, 0, 0, LclibVerifyDigestDamaged,
     "RESOURCEDIGEST: not a digest of format version 1", 0},
    {"a resource that the digest, of no entries, does not list: its own SHA-256 is no entry", 0, 0, 0, "LCRD\1\0\0\0",
     "", "", 0, 0, LclibVerifyDiffers, ": is not in the digest", 0},
    {"a numbered resource that the digest lists by its number", 1, 0, 0, "LCRD\1\0\0\0", "#7", "#7", 0, 0,
     LclibVerifyDiffers, "#7: its bytes differ from the digest", 0},
    {"a resource of a 32-character name, more than the report shows", 0, 0, 0, "LCRD\1\0\0\0", "", name32, 0, 0,
     LclibVerifyDiffers, "(a long name): is not in the digest", 0},
    {"a resource of a 31-character name, shown whole", 0, 0, 0, "LCRD\1\0\0\0", "", name32 + 1, 0, 0,
     LclibVerifyDiffers, "BCDEFGHIJKLMNOPQRSTUVWXYZ012345: is not in the digest", 0},
    {"the digest's languages reached without the directory bit", 0, 0, 0, "LCRD\1\0\0\0", "", 0, 1, 0,
     LclibVerifyFileDamaged, "the resource directory is damaged: RESOURCEDIGEST's entry points outside it", 0},
    {"1023 resources and the digest: the most read, each looked up", 1, 0, 0, "LCRD\1\0\0\0", "X", 0, 0, 1023,
     LclibVerifyDiffers, "X: missing; the digest lists it; #2: is not in the digest", 0},
};

/* A counted UTF-16 name at `at`, of `count` units from `units`; returns the bytes it takes. */
static unsigned long NamePut(unsigned char* at, const unsigned char* units, unsigned long count) {
  unsigned long unit;
  ValuePut(at, count, 2);
  for (unit = 0; unit < count; ++unit) ValuePut(at + 2 + 2 * unit, units[unit], 2);
  return 2 + 2 * count;
}

static void DigestCheck(const TDigestCase* row) {
  static unsigned char digest[DIGEST_ROOM], table[64 * 1024];
  unsigned char own[32];
  const unsigned long others = row->Other != 0 ? 2 : 1, names = others + row->Numbered;
  unsigned long size = row->Size, entry, at, tableSize, fileSize, name, dataEntries[2] = {0, 0};
  unsigned char* image;
  TLclibVerifyReport report;
  memset(digest, 0, sizeof digest);
  memcpy(digest, row->Header, 8);
  ValuePut(digest + 8, row->Count != 0 ? row->Count : row->Entries, 4);
  for (entry = 0; entry < row->Entries; ++entry) {
    unsigned char* listed = digest + 12 + 68 * entry;
    const size_t length = strlen(row->EntryName) < 32 ? strlen(row->EntryName) : 32;
    size_t unit;
    memcpy(listed, row->EntryName, length);
    if (entry == 0 || length == 0 || length > 24) continue;
    if (row->Repeated)
      for (unit = 0; unit < length; ++unit) listed[unit] = (unsigned char)tolower(listed[unit]);
    else
      sprintf((char*)listed + length, "%lu", row->Entries - entry);
  }
  if (size == 0) size = 12 + 68 * row->Entries + 32;
  memset(own, 0, sizeof own);
  if (size >= 44) {
    LclibSha256(digest, size - 32, digest + size - 32);
    memcpy(own, digest + size - 32, 32);
  }
  /* The table: the root (one type) at 0, RCDATA's names at 24, then each name's language directory of
   * one entry, its data entry, its name. */
  memset(table, 0, sizeof table);
  ValuePut(table + 14, 1, 2);
  ValuePut(table + 16, 10, 4);
  ValuePut(table + 20, 0x80000000UL | 24, 4);
  ValuePut(table + 24 + 14, names, 2);
  at = 24 + 16 + 8 * names;
  for (name = 0; name < names; ++name) {
    const unsigned long languages = at, data = at + 24;
    if (name < 2) dataEntries[name] = data;
    ValuePut(table + languages + 14, 1, 2);
    ValuePut(table + languages + 16 + 4, data, 4);
    ValuePut(table + 24 + 16 + 8 * name + 4, (name == 0 && row->NoDirectoryBit ? 0 : 0x80000000UL) | languages, 4);
    at = data + 16;
    ValuePut(table + 24 + 16 + 8 * name, 0x80000000UL | at, 4);
    ValuePut(table + data, 0x1000, 4);
    if (name >= others) {
      ValuePut(table + 24 + 16 + 8 * name, name + 2 - others, 4);
    } else if (name == 0) {
      at += NamePut(table + at, (const unsigned char*)"RESOURCEDIGEST", 14);
      ValuePut(table + data + 4, size, 4);
    } else if (row->Other[0] == '#') {
      ValuePut(table + 24 + 16 + 8 * name, (unsigned long)atoi(row->Other + 1), 4);
    } else if (row->Other[0] != '\0') {
      at += NamePut(table + at, (const unsigned char*)row->Other, (unsigned long)strlen(row->Other));
    } else {
      const unsigned char* zero = (const unsigned char*)memchr(own, 0, 32);
      at += NamePut(table + at, own, zero != NULL ? (unsigned long)(zero - own) : 32);
    }
    if (name + 1 < names) at = (at + 3) & ~3UL;
  }
  tableSize = at;
  /* The digest's data first in the section, the table after it, so that the last name ends the file; the
   * other resource's no bytes where the digest starts. */
  ValuePut(table + dataEntries[0], 0x1000, 4);
  if (names == 2) ValuePut(table + dataEntries[1], 0x1000, 4);
  fileSize = 512 + tableSize + size;
  image = (unsigned char*)malloc(fileSize);
  ImageMake(image, 0x14C);
  ValuePut(image + 70, 1, 2);
  ValuePut(image + 88 + 96 + 2 * 8, 0x1000 + size, 4);
  ValuePut(image + 88 + 96 + 2 * 8 + 4, tableSize, 4);
  ValuePut(image + 312 + 12, 0x1000, 4);
  ValuePut(image + 312 + 16, tableSize + size, 4);
  ValuePut(image + 312 + 20, 512, 4);
  memcpy(image + 512, digest, size);
  memcpy(image + 512 + size, table, tableSize);
  if (LclibLibraryBytesVerify(image, fileSize, &report) != row->Result || strstr(report.Text, row->Text) == NULL ||
      report.ResourceCount > LclibVerifyResourcesMax) {
    fprintf(stderr, "FAIL: %s: %d \"%s\" (%d resources), expected %d \"...%s...\"\n", row->Why, report.Result,
            report.Text, report.ResourceCount, row->Result, row->Text);
    ++failures;
  }
  free(image);
}

int main(void) {
  size_t row;
  for (row = 0; row < sizeof shaCases / sizeof *shaCases; ++row) ShaCheck(&shaCases[row]);
  for (row = 0; row < sizeof bytesCases / sizeof *bytesCases; ++row) BytesCheck(&bytesCases[row]);
  for (row = 0; row < sizeof digestCases / sizeof *digestCases; ++row) DigestCheck(&digestCases[row]);
  return failures != 0;
}
