/* The host kit's library check built for Linux, over bytes in memory: its own SHA-256 at every length
 * where the padding changes (the shipped libraries' resources hit only some), and the refusals of bytes
 * that are no whole 32-bit image, from an empty file to headers without resources. */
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
  int Result;
  const char* Text;
} TBytesCase;

static const TBytesCase bytesCases[] = {
    {"an empty file", 0, 0, LclibVerifyNotRead, "not a Windows DLL: it does not start with MZ"},
    {"the signature alone", 0, 2, LclibVerifyFileDamaged, "the file is cut short: 2 bytes of 64"},
    {"cut inside the PE header", 0x14C, 80, LclibVerifyFileDamaged, "the file is cut short: 80 bytes of 88"},
    {"cut inside the optional header", 0x14C, 200, LclibVerifyFileDamaged, "the file is cut short: 200 bytes of 312"},
    {"a 64-bit image", 0x8664, 0, LclibVerifyNotRead, "not a 32-bit Windows DLL: its machine is not i386"},
    {"whole headers without resources", 0x14C, 0, LclibVerifyNoDigest,
     "RESOURCEDIGEST: missing: the file was not packed with its digest"},
};

static void BytesCheck(const TBytesCase* row) {
  unsigned char image[512];
  TLclibVerifyReport report;
  unsigned long size;
  if (row->Machine == 0) {
    memcpy(image, "MZ", 2);
    size = row->Size;
  } else {
    size = ImageMake(image, row->Machine);
    if (row->Size != 0) size = row->Size;
  }
  if (LclibLibraryBytesVerify(size == 0 ? NULL : image, size, &report) != row->Result ||
      strcmp(report.Text, row->Text) != 0) {
    fprintf(stderr, "FAIL: %s: %d \"%s\", expected %d \"%s\"\n", row->Why, report.Result, report.Text, row->Result,
            row->Text);
    ++failures;
  }
}

int main(void) {
  size_t row;
  for (row = 0; row < sizeof shaCases / sizeof *shaCases; ++row) ShaCheck(&shaCases[row]);
  for (row = 0; row < sizeof bytesCases / sizeof *bytesCases; ++row) BytesCheck(&bytesCases[row]);
  return failures != 0;
}
