/* lclib_verify.h: checking a locale library file against the digest of its data resources.
 *
 * Every library carries, beside its data, the resource RESOURCEDIGEST: the name, size and SHA-256
 * of each data resource, and a SHA-256 of itself. LclibLibraryVerify reads the file's bytes, without
 * loading or running it, and compares. Call it where a library arrives: in the installer, or at the
 * first start after an install or update, and keep the result; not on every load. It reads and
 * hashes every data resource (lc0404: 80 KiB), where a load reads none of the strings until they
 * are asked for.
 *
 *   TLclibVerifyReport report;
 *   if (LclibLibraryVerify("C:\\Program Files\\Host\\lc0404.dll", &report) != LclibVerifyMatches)
 *     ... report.Text says what differs; reinstall the file, or fall back to another language ...
 *
 * Nothing of the file is read outside the bounds that its size and its headers give: a file cut
 * short (a half-done download or copy) or one whose headers or resource directory point past its
 * end is LclibVerifyFileDamaged, never a fault.
 *
 * The digest covers the data that the library serves. The code, the headers and the version
 * information are covered by the release's Authenticode signature (WinVerifyTrust), not by the
 * digest: a digest inside the file cannot cover the file, and signing appends to it.
 *
 * Compile lclib_verify.c with the host; plain C89 and later, or C++, and no library to link: it
 * hashes with its own SHA-256. LclibLibraryVerify is for Windows; LclibLibraryBytesVerify, the same
 * check over bytes in memory, builds anywhere. The development build's library is checked with
 * `lctool verify`. */
#ifndef LCLIB_VERIFY_H
#define LCLIB_VERIFY_H

#ifdef __cplusplus
extern "C" {
#endif

/* The results of LclibLibraryVerify. */
enum {
  LclibVerifyMatches = 0,       /* every data resource matches the digest, and the digest lists them all */
  LclibVerifyNotRead = 1,       /* the file cannot be opened or read, is larger than 64 MiB, or is no 32-bit
                                   Windows DLL (no MZ or PE header, another machine, or not PE32) */
  LclibVerifyNoDigest = 2,      /* no resource RESOURCEDIGEST: the file was not packed with one */
  LclibVerifyDigestDamaged = 3, /* the digest is not whole, or its own SHA-256 does not match */
  LclibVerifyDiffers = 4,       /* at least one resource below is not LclibResourceMatches */
  LclibVerifyFileDamaged = 5    /* the file is shorter than its headers say ("the file is cut short: N bytes of
                                   M"), or its resource directory points outside itself or a resource's data
                                   outside its section's bytes; nothing was compared */
};

/* The state of one resource. */
enum {
  LclibResourceMatches = 0,
  LclibResourceMissing = 1,        /* the digest lists it, the file lacks it */
  LclibResourceSizeDiffers = 2,    /* its size is not the digest's */
  LclibResourceContentDiffers = 3, /* its SHA-256 is not the digest's */
  LclibResourceNotCovered = 4      /* a data resource that the digest does not list */
};

#define LclibVerifyResourcesMax 16

typedef struct TLclibVerifyResource {
  char Name[32]; /* ASCII, zero-terminated, as the digest or the file names it */
  int State;     /* LclibResource... */
} TLclibVerifyResource;

typedef struct TLclibVerifyReport {
  int Result;        /* what LclibLibraryVerify returned */
  int ResourceCount; /* the digest's entries, then the resources it does not list; at most LclibVerifyResourcesMax */
  TLclibVerifyResource Resources[LclibVerifyResourcesMax];
  char Text[512]; /* in English, for a log or a message: "LOCALEAXISSINGLE: its bytes differ" or why nothing
                     was compared; "" when everything matches */
} TLclibVerifyReport;

/* Checks the library whose whole file is the `size` bytes at `bytes` (null when `size` is 0) and fills
 * `report`; returns report->Result. It reads no byte outside them, whatever they hold. A
 * resource directory of more than 1024 data resources is LclibVerifyFileDamaged, a digest of more
 * than 1024 entries LclibVerifyDigestDamaged: a locale library has five. */
int LclibLibraryBytesVerify(const unsigned char* bytes, unsigned long size, TLclibVerifyReport* report);

#ifdef _WIN32
/* Checks the file `fileName` (UTF-8, a full path) as LclibLibraryBytesVerify checks its bytes. A file
 * that cannot be opened or read, or one larger than 64 MiB, is LclibVerifyNotRead. */
int LclibLibraryVerify(const char* fileName, TLclibVerifyReport* report);
#endif

#ifdef __cplusplus
}
#endif

#endif /* LCLIB_VERIFY_H */
