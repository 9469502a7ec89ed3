// SHA-256 on Linux: OpenSSL's libcrypto.
#include "platform/Sha256.h"

#include <openssl/evp.h>

// Hashes in one call and accepts only a full 32-byte digest.
bool Sha256DigestTry(std::span<const std::uint8_t> bytes, TSha256Digest& digest) {
  digest.fill(0);
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) == 1 &&
      length == digest.size())
    return true;
  // A failed call may have left bytes in the digest.
  digest.fill(0);
  return false;
}
