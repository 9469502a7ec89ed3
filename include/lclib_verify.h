/* lclib_verify.h: checking a locale library file against the digest of its data resources.
 *
 * Every library carries, beside its data, the resource RESOURCEDIGEST: the name, size and SHA-256
 * of each data resource, and a SHA-256 of itself. LclibLibraryVerify reads the file as data,
 * without running it, and compares. Call it where a library arrives: in the installer, or at the
 * first start after an install or update, and keep the result; not on every load. It reads and
 * hashes every data resource (lc0404: 80 KiB), where a load reads none of the strings until they
 * are asked for. Check a file before the process loads it: for a module that is loaded already,
 * Windows may answer from the loaded image instead of the file.
 *
 *   TLclibVerifyReport report;
 *   if (LclibLibraryVerify("C:\\Program Files\\Host\\lc0404.dll", &report) != LclibVerifyMatches)
 *     ... report.Text says what differs; reinstall the file, or fall back to another language ...
 *
 * The digest covers the data that the library serves. The code, the headers and the version
 * information are covered by the release's Authenticode signature (WinVerifyTrust), not by the
 * digest: a digest inside the file cannot cover the file, and signing appends to it.
 *
 * Windows only (Vista and later: the system's CNG hashes); link bcrypt (mingw: -lbcrypt; Microsoft's
 * compiler: bcrypt.lib). Compile lclib_verify.c with the host; plain C89 and later, or C++. The
 * development build's library is checked with `lctool verify`. */
#ifndef LCLIB_VERIFY_H
#define LCLIB_VERIFY_H

#ifdef __cplusplus
extern "C" {
#endif

/* The results of LclibLibraryVerify. */
enum {
  LclibVerifyMatches = 0,       /* every data resource matches the digest, and the digest lists them all */
  LclibVerifyNotRead = 1,       /* the file cannot be opened as a 32-bit Windows DLL */
  LclibVerifyNoDigest = 2,      /* no resource RESOURCEDIGEST: the file was not packed with one */
  LclibVerifyDigestDamaged = 3, /* the digest is not whole, or its own SHA-256 does not match */
  LclibVerifyDiffers = 4        /* at least one resource below is not LclibResourceMatches */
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

/* Checks the file `fileName` (UTF-8, a full path) and fills `report`; returns report->Result. A
 * failure of the system's hashing counts as LclibVerifyNotRead, so that a file is never taken
 * for whole without having been hashed. */
int LclibLibraryVerify(const char* fileName, TLclibVerifyReport* report);

#ifdef __cplusplus
}
#endif

#endif /* LCLIB_VERIFY_H */
