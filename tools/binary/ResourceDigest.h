// The digest of a library's data resources (resource RESOURCEDIGEST), which the packer writes beside
// them and which lctool verify and the host kit check a library file against.
//
// All integers are 32-bit unsigned, little-endian:
//   0  signature "LCRD"
//   4  format version (1)
//   8  entry count n
//  12  n entries of 68 bytes: the resource's name (ASCII, zero-padded to 32 bytes, at least one
//      zero), its size in bytes, its SHA-256
//  12 + 68n  the SHA-256 of every byte before it, so that damage to the digest itself is told
//            apart from damage to a resource
// Nothing follows. The digest covers the data resources only: the code, the headers and the
// version information are covered by the release's signature, which a digest inside the file
// cannot be, since signing appends to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Sha256.h"

inline constexpr char ResourceDigestName[] = "RESOURCEDIGEST";
inline constexpr std::uint32_t ResourceDigestVersion = 1;
inline constexpr std::size_t ResourceDigestNameSize = 32;
inline constexpr std::size_t ResourceDigestEntrySize = ResourceDigestNameSize + 4 + 32;

struct TResourceDigestEntry {
  std::string Name;
  std::uint32_t Size = 0;
  TSha256Digest Sha256{};
};

struct TResourceData {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

// The digest of `resources`, in the order given. Raises std::invalid_argument for a name that is
// empty, not ASCII or longer than 31 characters, or a resource of 4 GiB or more, and
// std::runtime_error when the system's SHA-256 fails.
std::vector<std::uint8_t> ResourceDigestWrite(const std::vector<TResourceData>& resources);

// The entries of a digest; nothing, with `error` saying what is wrong, when the bytes are not a
// whole digest of this format whose own SHA-256 matches, or when it lists a name twice (in any
// ASCII letter case).
std::optional<std::vector<TResourceDigestEntry>> ResourceDigestRead(std::span<const std::uint8_t> bytes,
                                                                    std::string& error);

// The SHA-256 of `bytes`; raises std::runtime_error when the system's SHA-256 fails.
TSha256Digest Sha256Of(std::span<const std::uint8_t> bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const TSha256Digest& digest);
