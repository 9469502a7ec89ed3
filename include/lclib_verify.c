/* lclib_verify.c: the host kit's library check in C (see lclib_verify.h). The digest's format:
 * "LCRD", version 1, the entry count n (32-bit little-endian each), n entries of a 32-byte
 * zero-padded name, a 32-bit size and a SHA-256, then the SHA-256 of everything before it. */
#include "lclib_verify.h"

#ifndef _WIN32
#error "lclib_verify.c checks Windows DLLs; check the development build's library with lctool verify"
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
/* After windows.h, whose types it uses. */
#include <bcrypt.h>

/* Checks a library file against the digest packed in its own resources and reports each difference
   found. LclibLibraryVerify maps the file as data, finds the digest and hands it to
   LclibDigestCompare, which first proves the digest's layout and checksum and only then uses its
   entries to look up and hash resources. A second pass enumerates the file's RCDATA names to find
   those the digest does not list. Both passes append to the same report, so the listed entries
   must be recorded before the enumeration starts. Resource pointers lead into the mapped module,
   which therefore stays loaded until the comparison is over. */
#define LCLIB_DIGEST_NAME_SIZE 32
#define LCLIB_DIGEST_ENTRY_SIZE (LCLIB_DIGEST_NAME_SIZE + 4 + 32)
#define LCLIB_DIGEST_HEADER_SIZE 12

/* Assembles the value byte by byte, so neither alignment nor host byte order matters: 01 02 00 00
   gives 1 + 512 = 513. The casts come before the shifts because a byte of 80 or more shifted by 24
   would overflow a signed int. */
static unsigned long LclibValueDecode(const unsigned char* bytes) {
  return (unsigned long)bytes[0] | ((unsigned long)bytes[1] << 8) | ((unsigned long)bytes[2] << 16) |
         ((unsigned long)bytes[3] << 24);
}

/* Returns 1 only when each BCrypt step succeeded; on 0 the digest buffer must not be used. The
   output length of 32 is the size of a SHA-256 value. */
static int LclibSha256(const void* bytes, unsigned long size, unsigned char digest[32]) {
  BCRYPT_ALG_HANDLE algorithm = NULL;
  BCRYPT_HASH_HANDLE hash = NULL;
  int done;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, NULL, 0))) return 0;
  done = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, NULL, 0, NULL, 0, 0)) &&
         BCRYPT_SUCCESS(BCryptHashData(hash, (PUCHAR)bytes, size, 0)) &&
         BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, 32, 0));
  /* The hash may be null here, when its creation failed. It is destroyed before the provider it
     was created from is closed. */
  if (hash != NULL) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return done;
}

/* Appends one finding, separated by "; " from the ones before it. Text must already be terminated,
   which the memset in LclibLibraryVerify ensures. The name is cut to 31 characters so that the
   line fits its buffer with the fixed phrases passed here. */
static void LclibTextAdd(TLclibVerifyReport* report, const char* name, const char* what) {
  size_t used = strlen(report->Text);
  char line[128];
  sprintf(line, "%s%.31s: %s", used == 0 ? "" : "; ", name, what);
  /* strncat adds its terminator beyond the given count, hence the 1 taken off; a full report
     simply loses the end of the text. */
  strncat(report->Text, line, sizeof report->Text - 1 - used);
}

/* Stores the result and returns it, so that callers can finish in one statement. A text replaces
   any findings gathered so far, while null keeps them, as the end of LclibDigestCompare needs. */
static int LclibReportEnd(TLclibVerifyReport* report, int result, const char* text) {
  report->Result = result;
  if (text != NULL) {
    strncpy(report->Text, text, sizeof report->Text - 1);
    report->Text[sizeof report->Text - 1] = '\0';
  }
  return result;
}

/* A resource's bytes in the module mapped as data; null when it is absent. */
static const unsigned char* LclibResourceFind(HMODULE module, const wchar_t* name, unsigned long* size) {
  HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10)); /* RT_RCDATA */
  HGLOBAL loaded;
  if (found == NULL || (loaded = LoadResource(module, found)) == NULL) return NULL;
  *size = SizeofResource(module, found);
  return (const unsigned char*)LockResource(loaded);
}

/* Carries the callback's state through the single LONG_PTR that EnumResourceNamesW passes on. */
typedef struct TLclibNotCoveredSearch {
  TLclibVerifyReport* Report;
  int Listed; /* the digest's entries at the start of Report->Resources */
} TLclibNotCoveredSearch;

/* For each RCDATA name of the file: one that neither the digest lists nor is the digest. */
static BOOL CALLBACK LclibNameVisit(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR parameter) {
  TLclibNotCoveredSearch* search = (TLclibNotCoveredSearch*)parameter;
  TLclibVerifyReport* report = search->Report;
  char ascii[LCLIB_DIGEST_NAME_SIZE];
  int index;
  (void)module;
  (void)type;
  if (IS_INTRESOURCE(name)) {
    /* A numbered resource has its number in place of a string pointer, so it must not be read as
       text. Number 7 becomes "#7", the same notation FindResourceW accepts when a digest entry
       uses it. */
    sprintf(ascii, "#%u", (unsigned)(ULONG_PTR)name);
  } else if (WideCharToMultiByte(CP_UTF8, 0, name, -1, ascii, sizeof ascii, NULL, NULL) == 0) {
    strcpy(ascii, "(a long name)");
  }
  /* The digest cannot list itself, since its content would then depend on its own hash. Names are
     compared without regard to case. */
  if (lstrcmpiA(ascii, "RESOURCEDIGEST") == 0) return TRUE;
  for (index = 0; index < search->Listed; ++index)
    if (lstrcmpiA(ascii, report->Resources[index].Name) == 0) return TRUE;
  if (report->ResourceCount < LclibVerifyResourcesMax) {
    strcpy(report->Resources[report->ResourceCount].Name, ascii);
    report->Resources[report->ResourceCount].State = LclibResourceNotCovered;
    ++report->ResourceCount;
  }
  LclibTextAdd(report, ascii, "is not in the digest");
  /* TRUE asks Windows for the next name, so one unlisted resource does not end the search. */
  return TRUE;
}

static int LclibDigestCompare(HMODULE module, const unsigned char* digest, unsigned long size,
                              TLclibVerifyReport* report) {
  unsigned long count, index;
  unsigned char own[32];
  int differs = 0;
  TLclibNotCoveredSearch search;
  /* The size test must come first: it keeps the reads of the header inside the resource and the
     subtraction below from wrapping round. */
  if (size < LCLIB_DIGEST_HEADER_SIZE || memcmp(digest, "LCRD", 4) != 0 || LclibValueDecode(digest + 4) != 1)
    return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: not a digest of format version 1");
  /* With 68 bytes to an entry, a count of 2 requires exactly 12 + 136 + 32 = 180 bytes. The
     division gives (180 - 12) / 68 = 2, so that count passes, and the exact size test then also
     rules out missing or trailing bytes. */
  count = LclibValueDecode(digest + 8);
  /* Compared before multiplying: the count comes from the file. */
  if (count > (size - LCLIB_DIGEST_HEADER_SIZE) / LCLIB_DIGEST_ENTRY_SIZE ||
      size != LCLIB_DIGEST_HEADER_SIZE + count * LCLIB_DIGEST_ENTRY_SIZE + 32)
    return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: its size does not fit its entries");
  /* The size check has already guaranteed at least 44 bytes, so leaving off the final 32 cannot
     wrap round. */
  if (!LclibSha256(digest, size - 32, own)) return LclibReportEnd(report, LclibVerifyNotRead, "BCrypt SHA-256 failed");
  if (memcmp(own, digest + size - 32, 32) != 0)
    return LclibReportEnd(report, LclibVerifyDigestDamaged,
                          "RESOURCEDIGEST: is damaged: its own SHA-256 does not match");
  /* A missing or differing resource is noted and the loop goes on, so one run can report several.
     Only a malformed name or a failed hash ends it early. */
  for (index = 0; index < count; ++index) {
    const unsigned char* entry = digest + LCLIB_DIGEST_HEADER_SIZE + index * LCLIB_DIGEST_ENTRY_SIZE;
    wchar_t wide[LCLIB_DIGEST_NAME_SIZE];
    char name[LCLIB_DIGEST_NAME_SIZE];
    const unsigned char* bytes;
    unsigned long bytesSize = 0;
    unsigned char found[32];
    int state = LclibResourceMatches, unit;
    memcpy(name, entry, sizeof name);
    /* A zero in the last byte guarantees a terminator within the field, which the strcpy and the
       lookup below rely on; a usable name thus has 1 to 31 bytes. */
    if (name[0] == '\0' || name[sizeof name - 1] != '\0')
      return LclibReportEnd(report, LclibVerifyDigestDamaged, "RESOURCEDIGEST: an entry's name is empty or too long");
    /* Copies the zero padding too, so the wide name is terminated. The unsigned char cast stops
       sign extension: byte E9 becomes 00E9, not FFE9. */
    for (unit = 0; unit < LCLIB_DIGEST_NAME_SIZE; ++unit) wide[unit] = (wchar_t)(unsigned char)name[unit];
    bytes = LclibResourceFind(module, wide, &bytesSize);
    if (bytes == NULL)
      state = LclibResourceMissing;
    else if (bytesSize != LclibValueDecode(entry + LCLIB_DIGEST_NAME_SIZE))
      state = LclibResourceSizeDiffers;
    else if (!LclibSha256(bytes, bytesSize, found))
      return LclibReportEnd(report, LclibVerifyNotRead, "BCrypt SHA-256 failed");
    else if (memcmp(found, entry + LCLIB_DIGEST_NAME_SIZE + 4, 32) != 0)
      state = LclibResourceContentDiffers;
    if (report->ResourceCount < LclibVerifyResourcesMax) {
      strcpy(report->Resources[report->ResourceCount].Name, name);
      report->Resources[report->ResourceCount].State = state;
      ++report->ResourceCount;
    }
    if (state != LclibResourceMatches) {
      differs = 1;
      LclibTextAdd(report, name,
                   state == LclibResourceMissing       ? "missing; the digest lists it"
                   : state == LclibResourceSizeDiffers ? "its size differs from the digest's"
                                                       : "its bytes differ from the digest");
    }
  }
  search.Report = report;
  /* Fixed before the enumeration, because the callback appends to the same array and must compare
     names only with the digest's entries. */
  search.Listed = report->ResourceCount;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(10), LclibNameVisit, (LONG_PTR)&search);
  return LclibReportEnd(
      report, differs || report->ResourceCount > search.Listed ? LclibVerifyDiffers : LclibVerifyMatches, NULL);
}

int LclibLibraryVerify(const char* fileName, TLclibVerifyReport* report) {
  int length, result;
  wchar_t* wide;
  HMODULE module;
  const unsigned char* digest;
  unsigned long digestSize = 0;
  /* Besides clearing old results, this gives LclibTextAdd an empty, terminated Text to append to. */
  memset(report, 0, sizeof *report);
  /* The length of -1 counts the terminator as well, and invalid UTF-8 yields 0. The second
     conversion can therefore leave out the strict flag, as the name has already been checked. */
  length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, fileName, -1, NULL, 0);
  if (length == 0) return LclibReportEnd(report, LclibVerifyNotRead, "the file name is not UTF-8");
  wide = (wchar_t*)malloc((size_t)length * sizeof *wide);
  if (wide == NULL) return LclibReportEnd(report, LclibVerifyNotRead, "out of memory");
  MultiByteToWideChar(CP_UTF8, 0, fileName, -1, wide, length);
  /* As data: nothing of the file runs, and a DLL of another protocol or none opens as well. */
  module = LoadLibraryExW(wide, NULL, LOAD_LIBRARY_AS_DATAFILE);
  free(wide);
  if (module == NULL) {
    char text[96];
    sprintf(text, "LoadLibraryExW as a data file failed with Windows error %lu", (unsigned long)GetLastError());
    return LclibReportEnd(report, LclibVerifyNotRead, text);
  }
  digest = LclibResourceFind(module, L"RESOURCEDIGEST", &digestSize);
  if (digest == NULL)
    result =
        LclibReportEnd(report, LclibVerifyNoDigest, "RESOURCEDIGEST: missing: the file was not packed with its digest");
  else
    result = LclibDigestCompare(module, digest, digestSize, report);
  /* Released only now because the digest and the resource bytes lie in this mapping; the report
     holds copies and stays valid afterwards. */
  FreeLibrary(module);
  return result;
}
