/* lclib_verify.c: the host kit's library check in C (see lclib_verify.h). The digest's format:
 * "LCRD", version 1, the entry count n (32-bit little-endian each), n entries of a 32-byte
 * zero-padded name, a 32-bit size and a SHA-256, then the SHA-256 of everything before it. */
#include "lclib_verify.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#endif

/* The size includes the terminating zero, since LclibDigestCompare refuses a name whose last byte
   is not zero, so a listed name has at most 31 characters. The reports print names with %.31s for
   the same bound. */
#define LCLIB_DIGEST_NAME_SIZE 32
/* 32 + 4 + 32 = 68 bytes. The parts are read at fixed offsets from the entry's start: the name at
   0, the size at 32 and the SHA-256 at 36. */
#define LCLIB_DIGEST_ENTRY_SIZE (LCLIB_DIGEST_NAME_SIZE + 4 + 32)
#define LCLIB_DIGEST_HEADER_SIZE 12
/* Far beyond the five data resources of a locale library; it bounds the name comparisons. */
#define LCLIB_RESOURCES_MAX 1024
/* LclibLibraryVerify tests this before it allocates, so the size that it later narrows to unsigned
   long and DWORD fits in both. */
#define LCLIB_FILE_SIZE_MAX (64UL * 1024 * 1024)
#define LCLIB_VALUE_MAX 0xFFFFFFFFUL
#define LCLIB_NO_DIGEST_TEXT "RESOURCEDIGEST: missing: the file was not packed with its digest"

/* Every count and offset of a file is 32 bits; unsigned long may be wider, so results are masked. */
static unsigned long LclibValueDecode(const unsigned char* bytes) {
  /* Each byte is widened before its shift: as a plain int, a fourth byte of 0x80 or more shifted
     by 24 would run into the sign bit. The caller must have checked that four bytes are there. */
  return (unsigned long)bytes[0] | ((unsigned long)bytes[1] << 8) | ((unsigned long)bytes[2] << 16) |
         ((unsigned long)bytes[3] << 24);
}

static unsigned long LclibHalfDecode(const unsigned char* bytes) {
  return (unsigned long)bytes[0] | ((unsigned long)bytes[1] << 8);
}

/* A sum of file values that stops at 2^32 - 1 rather than wrapping to a small bound. */
static unsigned long LclibValueAdd(unsigned long left, unsigned long right) {
  /* The test is made before the addition, because unsigned long has 32 bits on Windows and would
     wrap. For example 0xFFFFFFF0 + 0x20 gives 0xFFFFFFFF, not 0x10, so a file with such a bound is
     reported as cut short instead of passing a small one. */
  return left > LCLIB_VALUE_MAX - right ? LCLIB_VALUE_MAX : left + right;
}

/* Whether `length` bytes at `offset` lie inside `size` bytes. */
static int LclibRangeFits(unsigned long offset, unsigned long length, unsigned long size) {
  /* Written with a subtraction because offset + length could wrap; the first test keeps size -
     offset from going below zero. With offset 16, length 8 and size 20 the second test is 8 <= 4,
     so the range does not fit. An empty range exactly at the end does. */
  return offset <= size && length <= size - offset;
}

/* One SHA-256 constant for each of the 64 rounds in LclibSha256Block. A change to one of them
   changes the digests, and packed libraries would no longer match. */
static const unsigned long LclibSha256Rounds[64] = {
    0x428a2f98UL, 0x71374491UL, 0xb5c0fbcfUL, 0xe9b5dba5UL, 0x3956c25bUL, 0x59f111f1UL, 0x923f82a4UL, 0xab1c5ed5UL,
    0xd807aa98UL, 0x12835b01UL, 0x243185beUL, 0x550c7dc3UL, 0x72be5d74UL, 0x80deb1feUL, 0x9bdc06a7UL, 0xc19bf174UL,
    0xe49b69c1UL, 0xefbe4786UL, 0x0fc19dc6UL, 0x240ca1ccUL, 0x2de92c6fUL, 0x4a7484aaUL, 0x5cb0a9dcUL, 0x76f988daUL,
    0x983e5152UL, 0xa831c66dUL, 0xb00327c8UL, 0xbf597fc7UL, 0xc6e00bf3UL, 0xd5a79147UL, 0x06ca6351UL, 0x14292967UL,
    0x27b70a85UL, 0x2e1b2138UL, 0x4d2c6dfcUL, 0x53380d13UL, 0x650a7354UL, 0x766a0abbUL, 0x81c2c92eUL, 0x92722c85UL,
    0xa2bfe8a1UL, 0xa81a664bUL, 0xc24b8b70UL, 0xc76c51a3UL, 0xd192e819UL, 0xd6990624UL, 0xf40e3585UL, 0x106aa070UL,
    0x19a4c116UL, 0x1e376c08UL, 0x2748774cUL, 0x34b0bcb5UL, 0x391c0cb3UL, 0x4ed8aa4aUL, 0x5b9cca4fUL, 0x682e6ff3UL,
    0x748f82eeUL, 0x78a5636fUL, 0x84c87814UL, 0x8cc70208UL, 0x90befffaUL, 0xa4506cebUL, 0xbef9a3f7UL, 0xc67178f2UL};

/* `bits` must be 1 to 31, since 0 would shift left by 32, which is undefined where unsigned long
   has 32 bits. `value` must already be masked to 32 bits, or higher bits would move down into the
   result. */
static unsigned long LclibRotate(unsigned long value, int bits) {
  return ((value >> bits) | (value << (32 - bits))) & LCLIB_VALUE_MAX;
}

/* Mixes exactly 64 bytes into `state`, which carries the hash from one block to the next, so
   blocks must be passed in file order. Words are read big-endian here, unlike the little-endian
   values of the PE file and the digest. */
static void LclibSha256Block(unsigned long state[8], const unsigned char* block) {
  unsigned long words[64], work[8];
  int index;
  for (index = 0; index < 16; ++index)
    words[index] = ((unsigned long)block[4 * index] << 24) | ((unsigned long)block[4 * index + 1] << 16) |
                   ((unsigned long)block[4 * index + 2] << 8) | (unsigned long)block[4 * index + 3];
  /* Stretches the 16 words of the block to 64, each from the words 2, 7, 15 and 16 places before
     it. The mask gives arithmetic modulo 2^32 where unsigned long is wider. */
  for (index = 16; index < 64; ++index) {
    const unsigned long early = words[index - 15], late = words[index - 2];
    words[index] = (words[index - 16] + (LclibRotate(early, 7) ^ LclibRotate(early, 18) ^ (early >> 3)) +
                    words[index - 7] + (LclibRotate(late, 17) ^ LclibRotate(late, 19) ^ (late >> 10))) &
                   LCLIB_VALUE_MAX;
  }
  /* `state` is a parameter and therefore a pointer, so the size has to come from the local array
     `work`. */
  memcpy(work, state, sizeof work);
  for (index = 0; index < 64; ++index) {
    const unsigned long e = work[4], a = work[0];
    const unsigned long first = (work[7] + (LclibRotate(e, 6) ^ LclibRotate(e, 11) ^ LclibRotate(e, 25)) +
                                 ((e & work[5]) ^ (~e & work[6])) + LclibSha256Rounds[index] + words[index]) &
                                LCLIB_VALUE_MAX;
    const unsigned long second = ((LclibRotate(a, 2) ^ LclibRotate(a, 13) ^ LclibRotate(a, 22)) +
                                  ((a & work[1]) ^ (a & work[2]) ^ (work[1] & work[2]))) &
                                 LCLIB_VALUE_MAX;
    /* Moves the eight working values up one place; the ranges overlap, so memcpy would not do.
       Afterwards work[4] holds the former work[3], to which `first` is added, and work[0] is
       replaced. `first` and `second` must be computed before the move, because they use the old
       places. */
    memmove(work + 1, work, 7 * sizeof *work);
    work[4] = (work[4] + first) & LCLIB_VALUE_MAX;
    work[0] = (first + second) & LCLIB_VALUE_MAX;
  }
  for (index = 0; index < 8; ++index) state[index] = (state[index] + work[index]) & LCLIB_VALUE_MAX;
}

/* The kit's own SHA-256, so that the check is the same code on every platform and needs no library. */
static void LclibSha256(const unsigned char* bytes, unsigned long size, unsigned char digest[32]) {
  unsigned long state[8] = {0x6a09e667UL, 0xbb67ae85UL, 0x3c6ef372UL, 0xa54ff53aUL,
                            0x510e527fUL, 0x9b05688cUL, 0x1f83d9abUL, 0x5be0cd19UL};
  unsigned char last[128];
  /* The hash ends with the message length in bits as a 64-bit number. Times 8, a 32-bit size needs
     up to 35 bits, so the top three go to bitsHigh: a size of 0x20000000 gives bitsHigh 1 and
     bitsLow 0. */
  unsigned long done = 0, tail, lastSize, bitsHigh = (size >> 29) & 7, bitsLow = (size << 3) & LCLIB_VALUE_MAX;
  int index;
  /* Hashes the whole blocks straight from the input; 0 to 63 bytes remain for the padded copy in
     `last`. */
  for (; size - done >= 64; done += 64) LclibSha256Block(state, bytes + done);
  tail = size - done;
  memset(last, 0, sizeof last);
  memcpy(last, bytes + done, tail);
  last[tail] = 0x80;
  /* The tail is followed by the byte 0x80 and eight length bytes, so it fits one block up to 55
     bytes: 55 + 1 + 8 = 64. A tail of 56 needs 65 and takes a second block, which is why `last`
     has 128 bytes. */
  lastSize = tail < 56 ? 64 : 128;
  for (index = 0; index < 4; ++index) {
    last[lastSize - 8 + index] = (unsigned char)(bitsHigh >> (24 - 8 * index));
    last[lastSize - 4 + index] = (unsigned char)(bitsLow >> (24 - 8 * index));
  }
  LclibSha256Block(state, last);
  if (lastSize == 128) LclibSha256Block(state, last + 64);
  for (index = 0; index < 32; ++index) digest[index] = (unsigned char)(state[index / 4] >> (24 - 8 * (index % 4)));
}

/* Appends one finding, with "; " between findings, so report->Text must already be a terminated
   string; LclibLibraryBytesVerify clears it first. A text that becomes too long is cut at the end
   of the buffer. */
static void LclibTextAdd(TLclibVerifyReport* report, const char* name, const char* what) {
  size_t used = strlen(report->Text);
  char line[128];
  /* The precisions bound the line: 2 + 31 + 2 + 80 characters and the terminator make 116 of the
     128 bytes. */
  sprintf(line, "%s%.31s: %.80s", used == 0 ? "" : "; ", name, what);
  strncat(report->Text, line, sizeof report->Text - 1 - used);
}

/* Sets the result and returns it, so that callers can end with one return statement. A text
   replaces whatever LclibTextAdd has gathered, while NULL keeps it; entries already in
   report->Resources stay in either case. */
static int LclibReportEnd(TLclibVerifyReport* report, int result, const char* text) {
  report->Result = result;
  if (text != NULL) {
    strncpy(report->Text, text, sizeof report->Text - 1);
    /* strncpy writes no terminator when the text fills the space it is given. */
    report->Text[sizeof report->Text - 1] = '\0';
  }
  return result;
}

static int LclibCutShort(TLclibVerifyReport* report, unsigned long size, unsigned long needed) {
  char text[96];
  sprintf(text, "the file is cut short: %lu bytes of %lu", size, needed);
  return LclibReportEnd(report, LclibVerifyFileDamaged, text);
}

/* One data resource of the file: its name (from the resource directory) and its bytes' place in the file. */
typedef struct TLclibResourceEntry {
  char Name[LCLIB_DIGEST_NAME_SIZE]; /* as the report shows it */
  const unsigned char* Units;        /* the name's UTF-16 units; null for a numbered resource */
  unsigned long UnitCount;
  unsigned long Offset, Size; /* in the file, inside one section's raw data */
} TLclibResourceEntry;

/* The parsed view of one file, filled in order: LclibHeadersRead sets the section fields,
   LclibResourcesRead the resource directory's place, and LclibEntryRead the entries. Bytes belongs
   to the caller, and Units in the entries points into it, so the buffer must outlive the image. */
typedef struct TLclibImage {
  const unsigned char* Bytes;
  unsigned long Size;
  unsigned long SectionTable, SectionCount;
  unsigned long Resources, ResourcesSize; /* the resource directory's place in the file */
  TLclibResourceEntry Entries[LCLIB_RESOURCES_MAX];
  /* Counts only entries that were read and checked completely; the slot at this index may be half
     filled. */
  unsigned long EntryCount;
} TLclibImage;

/* A section name that uses its whole 8-byte field has no terminator in the file, hence the ninth
   byte. */
static void LclibSectionName(const TLclibImage* image, unsigned long section, char name[9]) {
  memcpy(name, image->Bytes + image->SectionTable + 40 * section, 8);
  name[8] = '\0';
}

/* The section whose raw data holds the address `rva`; -1 when none does. */
static long LclibSectionFind(const TLclibImage* image, unsigned long rva) {
  unsigned long section;
  for (section = 0; section < image->SectionCount; ++section) {
    /* A section header has 40 bytes. Those used here are the address at 12, the raw data's size at
       16 and, in the callers, its file offset at 20. */
    const unsigned char* header = image->Bytes + image->SectionTable + 40 * section;
    const unsigned long start = LclibValueDecode(header + 12), rawSize = LclibValueDecode(header + 16);
    /* The first comparison keeps the subtraction from wrapping. The raw size counts, not the size
       in memory: with start 0x3000 and raw size 0x200, address 0x31FF is found and 0x3200 is not.
       A section without raw data never matches. */
    if (rva >= start && rva - start < rawSize) return (long)section;
  }
  return -1;
}

/* The headers and the section table, read against the file's real size: a file shorter than any bound
 * they give is cut short, before anything they point at is read. Returns -1 when the image is whole. */
static int LclibHeadersRead(TLclibImage* image, TLclibVerifyReport* report, unsigned long* resourceRva,
                            unsigned long* resourceSize) {
  const unsigned char* bytes = image->Bytes;
  const unsigned long size = image->Size;
  unsigned long peHeader, optionalSize, optional, directoryCount, needed, section;
  /* The order of the tests decides the verdict. A wrong mark or machine is LclibVerifyNotRead,
     while a file that begins properly but is shorter than its own headers claim is
     LclibVerifyFileDamaged. Each field is read only after a size test that covers it. */
  if (size < 2 || bytes[0] != 'M' || bytes[1] != 'Z')
    return LclibReportEnd(report, LclibVerifyNotRead, "not a Windows DLL: it does not start with MZ");
  if (size < 64) return LclibCutShort(report, size, 64);
  peHeader = LclibValueDecode(bytes + 60);
  /* The 4 bytes of the PE signature and the 20 of the file header. The offset comes from the file
     and may be huge, so the sum saturates. */
  needed = LclibValueAdd(peHeader, 24);
  if (size < needed) return LclibCutShort(report, size, needed);
  if (memcmp(bytes + peHeader, "PE\0\0", 4) != 0)
    return LclibReportEnd(report, LclibVerifyNotRead, "not a Windows DLL: it has no PE header");
  if (LclibHalfDecode(bytes + peHeader + 4) != 0x14C)
    return LclibReportEnd(report, LclibVerifyNotRead, "not a 32-bit Windows DLL: its machine is not i386");
  image->SectionCount = LclibHalfDecode(bytes + peHeader + 6);
  optionalSize = LclibHalfDecode(bytes + peHeader + 20);
  optional = peHeader + 24;
  image->SectionTable = LclibValueAdd(optional, optionalSize);
  /* The section table must lie in the file before the loop below reads it. With the PE header at
     128 and 224 optional bytes, the table starts at 376, and 4 sections need 536 bytes. 40 times a
     16-bit count cannot overflow. */
  needed = LclibValueAdd(image->SectionTable, 40 * image->SectionCount);
  if (size < needed) return LclibCutShort(report, size, needed);
  /* The 96 bytes are the fixed part of a PE32 optional header. They are tested first, so that the
     fields at 60 and 92 lie inside it. */
  if (optionalSize < 96 || LclibHalfDecode(bytes + optional) != 0x10B)
    return LclibReportEnd(report, LclibVerifyNotRead, "not a 32-bit Windows DLL: its optional header is not PE32");
  directoryCount = LclibValueDecode(bytes + optional + 92);
  /* The header's own count is held to the directories that it has room for: 224 bytes leave (224 -
     96) / 8 = 16. */
  if (directoryCount > (optionalSize - 96) / 8) directoryCount = (optionalSize - 96) / 8;
  if (LclibValueDecode(bytes + optional + 60) > needed) needed = LclibValueDecode(bytes + optional + 60);
  for (section = 0; section < image->SectionCount; ++section) {
    const unsigned char* header = bytes + image->SectionTable + 40 * section;
    const unsigned long rawSize = LclibValueDecode(header + 16);
    const unsigned long rawEnd = LclibValueAdd(LclibValueDecode(header + 20), rawSize);
    /* `needed` becomes the furthest end that any part claims, so one comparison after the loop
       covers them. A section without raw data is passed over, as its file offset bounds nothing. */
    if (rawSize != 0 && rawEnd > needed) needed = rawEnd;
  }
  /* The signature's certificates: a file offset, not an address. */
  if (directoryCount > 4 && LclibValueDecode(bytes + optional + 96 + 4 * 8 + 4) != 0) {
    const unsigned long certificatesEnd = LclibValueAdd(LclibValueDecode(bytes + optional + 96 + 4 * 8),
                                                        LclibValueDecode(bytes + optional + 96 + 4 * 8 + 4));
    if (certificatesEnd > needed) needed = certificatesEnd;
  }
  if (size < needed) return LclibCutShort(report, size, needed);
  *resourceRva = directoryCount > 2 ? LclibValueDecode(bytes + optional + 96 + 2 * 8) : 0;
  *resourceSize = directoryCount > 2 ? LclibValueDecode(bytes + optional + 96 + 2 * 8 + 4) : 0;
  /* Callers go on when the result is negative and stop at 0 or more, so the LclibVerify results
     must stay non-negative. */
  return -1;
}

/* `name`: the resource whose entry points outside, when its name could be read. */
static int LclibDirectoryDamaged(TLclibVerifyReport* report, const char* name) {
  char text[128];
  if (name == NULL)
    strcpy(text, "the resource directory is damaged: an entry points outside it");
  else
    sprintf(text, "the resource directory is damaged: %.31s's entry points outside it", name);
  return LclibReportEnd(report, LclibVerifyFileDamaged, text);
}

/* A directory at `offset` in the resource directory: its entry count and its first entry, or 0 when it
 * does not fit. */
static const unsigned char* LclibDirectoryRead(const TLclibImage* image, unsigned long offset, unsigned long* count) {
  const unsigned char* directory;
  /* The 16 bytes are the directory's own header, with the number of named entries at 12 and of
     numbered ones at 14. Together they give at most 131070, so 8 * *count below cannot overflow. */
  if (!LclibRangeFits(offset, 16, image->ResourcesSize)) return NULL;
  directory = image->Bytes + image->Resources + offset;
  *count = LclibHalfDecode(directory + 12) + LclibHalfDecode(directory + 14);
  if (!LclibRangeFits(offset + 16, 8 * *count, image->ResourcesSize)) return NULL;
  return directory + 16;
}

/* One RCDATA name's entry: its name, and the data of its first language, bounded by its section. */
static int LclibEntryRead(TLclibImage* image, const unsigned char* nameEntry, TLclibVerifyReport* report) {
  /* The slot exists because LclibResourcesRead refuses more than LCLIB_RESOURCES_MAX names before
     its first call here. */
  TLclibResourceEntry* entry = &image->Entries[image->EntryCount];
  const unsigned long name = LclibValueDecode(nameEntry), target = LclibValueDecode(nameEntry + 4);
  const unsigned char *languages, *data;
  unsigned long languageCount, dataAt, rva, start, rawSize;
  long section;
  char sectionName[9], text[160];
  entry->Units = NULL;
  entry->UnitCount = 0;
  /* With the high bit set, the other 31 bits are the offset, from the start of the resource
     directory, of a 16-bit length and that many UTF-16 units. Otherwise the value is a number. */
  if (name & 0x80000000UL) {
    const unsigned long at = name & 0x7FFFFFFFUL;
    unsigned long unit;
    if (!LclibRangeFits(at, 2, image->ResourcesSize)) return LclibDirectoryDamaged(report, NULL);
    entry->UnitCount = LclibHalfDecode(image->Bytes + image->Resources + at);
    if (!LclibRangeFits(at + 2, 2 * entry->UnitCount, image->ResourcesSize)) return LclibDirectoryDamaged(report, NULL);
    entry->Units = image->Bytes + image->Resources + at + 2;
    /* Name holds 31 characters and a terminator. A longer name gets a substitute for display only:
       LclibEntryNamed compares the units, so the substitute is never taken for the resource's
       name. */
    if (entry->UnitCount >= sizeof entry->Name) {
      strcpy(entry->Name, "(a long name)");
    } else {
      for (unit = 0; unit < entry->UnitCount; ++unit) {
        const unsigned long value = LclibHalfDecode(entry->Units + 2 * unit);
        /* Keeps the report printable ASCII. Different names can look alike here, but comparisons
           use Units. */
        entry->Name[unit] = (char)(value >= 0x20 && value < 0x7F ? value : '?');
      }
      entry->Name[entry->UnitCount] = '\0';
    }
  } else {
    sprintf(entry->Name, "#%lu", name & 0xFFFFUL);
  }
  /* A name must lead to a directory of languages, marked by the high bit, with at least one entry.
     The call stands after the || so that it sees only such a target. */
  if (!(target & 0x80000000UL) ||
      (languages = LclibDirectoryRead(image, target & 0x7FFFFFFFUL, &languageCount)) == NULL || languageCount == 0)
    return LclibDirectoryDamaged(report, entry->Name);
  dataAt = LclibValueDecode(languages + 4);
  /* Here the high bit must be clear, because this level leads to a 16-byte data entry and not to a
     further directory. */
  if ((dataAt & 0x80000000UL) || !LclibRangeFits(dataAt, 16, image->ResourcesSize))
    return LclibDirectoryDamaged(report, entry->Name);
  data = image->Bytes + image->Resources + dataAt;
  /* This is an address in the loaded image, not an offset in the resource directory like the
     values before it, so it needs a section to become a file offset. */
  rva = LclibValueDecode(data);
  entry->Size = LclibValueDecode(data + 4);
  section = LclibSectionFind(image, rva);
  if (section < 0) {
    sprintf(text, "%.31s: its data at address %lu lies in no section's raw data", entry->Name, rva);
    return LclibReportEnd(report, LclibVerifyFileDamaged, text);
  }
  start = LclibValueDecode(image->Bytes + image->SectionTable + 40 * section + 12);
  rawSize = LclibValueDecode(image->Bytes + image->SectionTable + 40 * section + 16);
  /* LclibSectionFind ensured rva - start < rawSize, so the right side is at least 1. With start
     0x3000, raw size 0x400 and address 0x3100, 0x300 bytes are left and a size of 0x301 is
     refused. */
  if (entry->Size > rawSize - (rva - start)) {
    LclibSectionName(image, (unsigned long)section, sectionName);
    sprintf(text, "%.31s: its %lu bytes run past the raw data of section %s", entry->Name, entry->Size, sectionName);
    return LclibReportEnd(report, LclibVerifyFileDamaged, text);
  }
  /* Inside the file as well: LclibHeadersRead found every section's raw data inside it. */
  entry->Offset = LclibValueDecode(image->Bytes + image->SectionTable + 40 * section + 20) + (rva - start);
  ++image->EntryCount;
  return -1;
}

/* Every RCDATA resource of the file, each one's data checked against its section and the file. */
static int LclibResourcesRead(TLclibImage* image, TLclibVerifyReport* report) {
  unsigned long resourceRva = 0, resourceSize = 0, typeCount, count = 0, index, start, rawSize;
  const unsigned char *types, *names = NULL;
  long section;
  const int headers = LclibHeadersRead(image, report, &resourceRva, &resourceSize);
  if (headers >= 0) return headers;
  /* A file without resources is intact but has no digest, so it gets LclibVerifyNoDigest and not a
     damage result. */
  if (resourceRva == 0) return LclibReportEnd(report, LclibVerifyNoDigest, LCLIB_NO_DIGEST_TEXT);
  section = LclibSectionFind(image, resourceRva);
  if (section < 0)
    return LclibReportEnd(report, LclibVerifyFileDamaged, "the resource directory lies in no section's raw data");
  start = LclibValueDecode(image->Bytes + image->SectionTable + 40 * section + 12);
  rawSize = LclibValueDecode(image->Bytes + image->SectionTable + 40 * section + 16);
  if (resourceSize > rawSize - (resourceRva - start)) {
    char sectionName[9], text[128];
    LclibSectionName(image, (unsigned long)section, sectionName);
    sprintf(text, "the resource directory's %lu bytes run past the raw data of section %s", resourceSize, sectionName);
    return LclibReportEnd(report, LclibVerifyFileDamaged, text);
  }
  /* Turns the address into a file offset: raw data at 0x600 for address 0x3000 puts a directory at
     0x3040 at 0x640. Both fields must be set before LclibDirectoryRead, which measures against
     them. */
  image->Resources = LclibValueDecode(image->Bytes + image->SectionTable + 40 * section + 20) + (resourceRva - start);
  image->ResourcesSize = resourceSize;
  if ((types = LclibDirectoryRead(image, 0, &typeCount)) == NULL) return LclibDirectoryDamaged(report, NULL);
  for (index = 0; index < typeCount && names == NULL; ++index) {
    const unsigned long target = LclibValueDecode(types + 8 * index + 4);
    /* A type given by name has its high bit set, so it cannot equal 10. */
    if (LclibValueDecode(types + 8 * index) != 10) continue; /* RT_RCDATA */
    if (!(target & 0x80000000UL) || (names = LclibDirectoryRead(image, target & 0x7FFFFFFFUL, &count)) == NULL)
      return LclibDirectoryDamaged(report, NULL);
  }
  if (names == NULL) return LclibReportEnd(report, LclibVerifyNoDigest, LCLIB_NO_DIGEST_TEXT);
  /* Must come before the loop, which fills the fixed array Entries without a test of its own. */
  if (count > LCLIB_RESOURCES_MAX)
    return LclibReportEnd(report, LclibVerifyFileDamaged, "the resource directory lists more than 1024 data resources");
  for (index = 0; index < count; ++index) {
    const int entry = LclibEntryRead(image, names + 8 * index, report);
    if (entry >= 0) return entry;
  }
  return -1;
}

/* Changes only a to z and does not depend on the C locale. UTF-16 units outside ASCII pass
   unchanged. */
static int LclibAsciiUpper(unsigned long value) {
  return (int)(value >= 'a' && value <= 'z' ? value - ('a' - 'A') : value);
}

/* Whether the resource is the one that `name` (ASCII, zero-terminated) names, in any case of letters. */
static int LclibEntryNamed(const TLclibResourceEntry* entry, const char* name) {
  unsigned long unit;
  /* A numbered resource has no units and is compared by its written form, so the name "#5" finds
     resource 5. */
  if (entry->Units == NULL) return strcmp(entry->Name, name) == 0;
  /* Equal lengths keep name[unit] inside the string in the loop below. */
  if (strlen(name) != entry->UnitCount) return 0;
  for (unit = 0; unit < entry->UnitCount; ++unit)
    if (LclibAsciiUpper(LclibHalfDecode(entry->Units + 2 * unit)) != LclibAsciiUpper((unsigned char)name[unit]))
      return 0;
  return 1;
}

/* Whether two names of the digest name one resource: ASCII letters in any case. */
static int LclibNamesSame(const char* first, const char* second) {
  /* Runs until both strings have ended. If one is shorter, its terminator differs from the other's
     character and the function returns before stepping past it. */
  for (; *first != '\0' || *second != '\0'; ++first, ++second)
    if (LclibAsciiUpper((unsigned char)*first) != LclibAsciiUpper((unsigned char)*second)) return 0;
  return 1;
}

/* The result points into the image, so it is valid only until LclibLibraryBytesVerify frees it. */
static const TLclibResourceEntry* LclibEntryFind(const TLclibImage* image, const char* name) {
  unsigned long index;
  for (index = 0; index < image->EntryCount; ++index)
    if (LclibEntryNamed(&image->Entries[index], name)) return &image->Entries[index];
  return NULL;
}

static void LclibResourceAdd(TLclibVerifyReport* report, const char* name, int state) {
  /* Resources beyond the report's room are left out of the list, but the caller still counts them
     in the result and the text. */
  if (report->ResourceCount >= LclibVerifyResourcesMax) return;
  strcpy(report->Resources[report->ResourceCount].Name, name);
  report->Resources[report->ResourceCount].State = state;
  ++report->ResourceCount;
}

/* Checks the digest itself first, its format, size and own hash, and only then uses it to judge
   the resources. A difference does not stop the loops, so the report can name several; a faulty
   digest entry ends the check at once. */
static int LclibDigestCompare(const TLclibImage* image, const TLclibResourceEntry* digestEntry,
                              TLclibVerifyReport* report) {
  const unsigned char* digest = image->Bytes + digestEntry->Offset;
  const unsigned long size = digestEntry->Size;
  unsigned long count, index, earlier, entryIndex;
  unsigned char own[32];
  int differs = 0;
  if (size < LCLIB_DIGEST_HEADER_SIZE || memcmp(digest, "LCRD", 4) != 0 || LclibValueDecode(digest + 4) != 1)
    return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: not a digest of format version 1");
  /* The size must be exactly 12 + 68 * count + 32, so 5 entries need 384 bytes. That equality also
     makes size - 32 below valid and keeps every entry inside the digest. */
  count = LclibValueDecode(digest + 8);
  /* Compared before multiplying: the count comes from the file. */
  if (count > (size - LCLIB_DIGEST_HEADER_SIZE) / LCLIB_DIGEST_ENTRY_SIZE ||
      size != LCLIB_DIGEST_HEADER_SIZE + count * LCLIB_DIGEST_ENTRY_SIZE + 32)
    return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: its size does not fit its entries");
  if (count > LCLIB_RESOURCES_MAX)
    return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: it lists more than 1024 resources");
  LclibSha256(digest, size - 32, own);
  if (memcmp(own, digest + size - 32, 32) != 0)
    return LclibReportEnd(report, LclibVerifyDigestDamaged,
                          "RESOURCEDIGEST: is damaged: its own SHA-256 does not match");
  for (index = 0; index < count; ++index) {
    const unsigned char* listed = digest + LCLIB_DIGEST_HEADER_SIZE + index * LCLIB_DIGEST_ENTRY_SIZE;
    char name[LCLIB_DIGEST_NAME_SIZE];
    const TLclibResourceEntry* entry;
    unsigned char found[32];
    int state = LclibResourceMatches;
    memcpy(name, listed, sizeof name);
    /* The last byte must be zero before the name is used as a string, here and wherever it is read
       in place from the digest. */
    if (name[0] == '\0' || name[sizeof name - 1] != '\0')
      return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: an entry's name is empty or too long");
    /* A name listed again would have its resource hashed once per entry. */
    for (earlier = 0; earlier < index; ++earlier) {
      if (LclibNamesSame((const char*)digest + LCLIB_DIGEST_HEADER_SIZE + earlier * LCLIB_DIGEST_ENTRY_SIZE, name)) {
        char text[96];
        sprintf(text, "RESOURCEDIGEST: lists the resource %.31s twice", name);
        return LclibReportEnd(report, LclibVerifyDigestDamaged, text);
      }
    }
    /* The cheap tests come first: a resource is hashed only when it exists and has the listed
       size. */
    entry = LclibEntryFind(image, name);
    if (entry == NULL) {
      state = LclibResourceMissing;
    } else if (entry->Size != LclibValueDecode(listed + LCLIB_DIGEST_NAME_SIZE)) {
      state = LclibResourceSizeDiffers;
    } else {
      LclibSha256(image->Bytes + entry->Offset, entry->Size, found);
      if (memcmp(found, listed + LCLIB_DIGEST_NAME_SIZE + 4, 32) != 0) state = LclibResourceContentDiffers;
    }
    LclibResourceAdd(report, name, state);
    if (state != LclibResourceMatches) {
      differs = 1;
      LclibTextAdd(report, name,
                   state == LclibResourceMissing       ? "missing; the digest lists it"
                   : state == LclibResourceSizeDiffers ? "its size differs from the digest's"
                                                       : "its bytes differ from the digest");
    }
  }
  /* The data resources that neither the digest lists nor are the digest. */
  for (entryIndex = 0; entryIndex < image->EntryCount; ++entryIndex) {
    const TLclibResourceEntry* entry = &image->Entries[entryIndex];
    /* The digest cannot list a hash of itself, so it is exempt from being listed. */
    int listed = entry == digestEntry || LclibEntryNamed(entry, "RESOURCEDIGEST");
    for (index = 0; index < count && !listed; ++index)
      listed = LclibEntryNamed(entry, (const char*)digest + LCLIB_DIGEST_HEADER_SIZE + index * LCLIB_DIGEST_ENTRY_SIZE);
    if (listed) continue;
    /* A resource that the digest does not list makes the result LclibVerifyDiffers, even when the
       listed ones match. */
    differs = 1;
    LclibResourceAdd(report, entry->Name, LclibResourceNotCovered);
    LclibTextAdd(report, entry->Name, "is not in the digest");
  }
  /* NULL keeps the findings gathered by LclibTextAdd; when nothing differs, the text stays empty. */
  return LclibReportEnd(report, differs ? LclibVerifyDiffers : LclibVerifyMatches, NULL);
}

/* Works on the caller's bytes and neither changes nor frees them. `report` must not be NULL, since
   it is cleared before anything else is checked. */
int LclibLibraryBytesVerify(const unsigned char* bytes, unsigned long size, TLclibVerifyReport* report) {
  /* Some kilobytes of entries: on the heap, so that a host thread's small stack is not at stake. */
  TLclibImage* image = (TLclibImage*)malloc(sizeof *image);
  const TLclibResourceEntry* digestEntry;
  int result;
  memset(report, 0, sizeof *report);
  if (image == NULL) return LclibReportEnd(report, LclibVerifyNotRead, "out of memory");
  image->Bytes = bytes;
  image->Size = size;
  image->EntryCount = 0;
  result = LclibResourcesRead(image, report);
  /* Negative means that the resources were read without an error; otherwise the report is already
     complete. */
  if (result < 0) {
    digestEntry = LclibEntryFind(image, "RESOURCEDIGEST");
    result = digestEntry == NULL ? LclibReportEnd(report, LclibVerifyNoDigest, LCLIB_NO_DIGEST_TEXT)
                                 : LclibDigestCompare(image, digestEntry, report);
  }
  free(image);
  return result;
}

#ifdef _WIN32
/* Reads the whole file into memory and passes it to LclibLibraryBytesVerify, so the library is not
   loaded and none of its code runs. */
int LclibLibraryVerify(const char* fileName, TLclibVerifyReport* report) {
  int length, result;
  wchar_t* wide;
  HANDLE file;
  LARGE_INTEGER fileSize;
  unsigned char* bytes;
  unsigned long done = 0;
  char text[96];
  memset(report, 0, sizeof *report);
  /* The length -1 makes the count include the terminator, so a valid empty name gives 1, and 0
     means failure. */
  length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, fileName, -1, NULL, 0);
  if (length == 0) return LclibReportEnd(report, LclibVerifyNotRead, "the file name is not UTF-8");
  wide = (wchar_t*)malloc((size_t)length * sizeof *wide);
  if (wide == NULL) return LclibReportEnd(report, LclibVerifyNotRead, "out of memory");
  MultiByteToWideChar(CP_UTF8, 0, fileName, -1, wide, length);
  /* The file's bytes, read as they are: an image that the loader maps past a cut end faults when read. */
  file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  free(wide);
  if (file == INVALID_HANDLE_VALUE) {
    sprintf(text, "the file cannot be opened: Windows error %lu", (unsigned long)GetLastError());
    return LclibReportEnd(report, LclibVerifyNotRead, text);
  }
  if (!GetFileSizeEx(file, &fileSize)) {
    /* The error code is read before CloseHandle, which may replace it. */
    sprintf(text, "the file's size cannot be read: Windows error %lu", (unsigned long)GetLastError());
    CloseHandle(file);
    return LclibReportEnd(report, LclibVerifyNotRead, text);
  }
  /* Compared in 64 bits, before the size is narrowed: 4 GiB + 1 would otherwise become 1. */
  if (fileSize.QuadPart > (LONGLONG)LCLIB_FILE_SIZE_MAX) {
    CloseHandle(file);
    return LclibReportEnd(report, LclibVerifyNotRead, "the file is larger than 64 MiB: not a locale library");
  }
  /* malloc(0) may return null, which would look like a lack of memory. An empty file goes on and
     is reported as not starting with MZ. */
  bytes = (unsigned char*)malloc(fileSize.QuadPart == 0 ? 1 : (size_t)fileSize.QuadPart);
  if (bytes == NULL) {
    CloseHandle(file);
    return LclibReportEnd(report, LclibVerifyNotRead, "out of memory");
  }
  /* A file that shrinks while it is read is checked as the bytes read: it is then cut short. */
  while (done < (unsigned long)fileSize.QuadPart) {
    DWORD read = 0;
    if (!ReadFile(file, bytes + done, (DWORD)((unsigned long)fileSize.QuadPart - done), &read, NULL)) {
      sprintf(text, "the file cannot be read: Windows error %lu", (unsigned long)GetLastError());
      free(bytes);
      CloseHandle(file);
      return LclibReportEnd(report, LclibVerifyNotRead, text);
    }
    if (read == 0) break;
    done += read;
  }
  CloseHandle(file);
  /* Passes the number of bytes read, not the size asked for earlier, since the rest of the buffer
     was never filled. */
  result = LclibLibraryBytesVerify(bytes, done, report);
  free(bytes);
  return result;
}
#endif
