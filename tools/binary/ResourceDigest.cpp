/*
 * Writes and reads back a table of resource names, sizes and SHA-256 hashes that ends with a hash
 * of itself. The writer appends everything to one byte vector and hashes that last. The reader
 * goes from header to exact total size to the table's own hash before it parses an entry, and each
 * step relies on those before it. Bad input raises an exception when writing but gives an error
 * text and no result when reading; a failing system hash raises in both.
 */
#include "tools/binary/ResourceDigest.h"

#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "stream/MemoryStream.h"
#include "stream/StreamValueRead.h"
#include "tools/common/Utf8Text.h"

namespace {

constexpr char Signature[4] = {'L', 'C', 'R', 'D'};
constexpr std::size_t HeaderSize = 12;

// Shifts the value out lowest byte first, whatever the machine's byte order: 0x0102 becomes 02 01
// 00 00.
void ValueAppend(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads exactly `count` bytes, or says that the digest ends early.
bool BytesRead(TStream& stream, void* buffer, std::int64_t count) { return stream.Read(buffer, count) == count; }

}  // namespace

TSha256Digest Sha256Of(std::span<const std::uint8_t> bytes) {
  TSha256Digest digest;
  if (!Sha256DigestTry(bytes, digest)) throw std::runtime_error("the system's SHA-256 failed");
  return digest;
}

std::vector<std::uint8_t> ResourceDigestWrite(const std::vector<TResourceData>& resources) {
  std::vector<std::uint8_t> bytes(Signature, Signature + sizeof Signature);
  ValueAppend(bytes, ResourceDigestVersion);
  ValueAppend(bytes, static_cast<std::uint32_t>(resources.size()));
  for (const TResourceData& resource : resources) {
    // The name must stay below the field's 32 bytes so that at least one zero follows it; the
    // reader finds the name's end by that zero.
    if (resource.Name.empty() || resource.Name.size() >= ResourceDigestNameSize)
      throw std::invalid_argument("resource name \"" + resource.Name + "\": expected 1 to 31 characters");
    // The cast matters where char is signed: a byte such as 0xC3 would compare as negative and
    // pass. An embedded zero would cut the name short on reading.
    for (const char character : resource.Name)
      if (static_cast<unsigned char>(character) >= 0x80 || character == 0)
        throw std::invalid_argument("resource name \"" + resource.Name + "\": expected ASCII");
    if (resource.Bytes.size() > 0xFFFFFFFFu)
      throw std::invalid_argument("resource " + resource.Name + ": expected less than 4 GiB");
    bytes.insert(bytes.end(), resource.Name.begin(), resource.Name.end());
    // Fills the fixed field: LOCALEINFO has 10 characters and gets 22 zeros.
    bytes.insert(bytes.end(), ResourceDigestNameSize - resource.Name.size(), 0);
    ValueAppend(bytes, static_cast<std::uint32_t>(resource.Bytes.size()));
    const TSha256Digest digest = Sha256Of(resource.Bytes);
    bytes.insert(bytes.end(), digest.begin(), digest.end());
  }
  // Taken before it is appended, so it covers the header and the entries but not itself. With four
  // entries that is 12 + 4 * 68 = 284 bytes, and the whole digest has 316.
  const TSha256Digest own = Sha256Of(bytes);
  bytes.insert(bytes.end(), own.begin(), own.end());
  return bytes;
}

std::optional<std::vector<TResourceDigestEntry>> ResourceDigestRead(std::span<const std::uint8_t> bytes,
                                                                    std::string& error) {
  TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  char signature[4] = {};
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  if (!BytesRead(stream, signature, 4) || StreamValueRead(stream, version) != 4 ||
      StreamValueRead(stream, count) != 4) {
    error = "is " + std::to_string(bytes.size()) + " bytes; expected a header of " + std::to_string(HeaderSize);
    return std::nullopt;
  }
  if (std::memcmp(signature, Signature, 4) != 0) {
    error = "does not begin with the signature LCRD";
    return std::nullopt;
  }
  if (version != ResourceDigestVersion) {
    error = "is of format version " + std::to_string(version) + "; expected " + std::to_string(ResourceDigestVersion);
    return std::nullopt;
  }
  // Compared before multiplying: the count comes from the file.
  const std::uint64_t entriesSize = static_cast<std::uint64_t>(count) * ResourceDigestEntrySize;
  // In 64 bits even the largest count, about 4.29 billion entries of 68 bytes, does not wrap. The
  // size must match exactly, which refuses trailing bytes and also bounds the count before the
  // entries are allocated.
  const std::uint64_t expectedSize = HeaderSize + entriesSize + 32;
  if (bytes.size() != expectedSize) {
    error = "is " + std::to_string(bytes.size()) + " bytes; " + std::to_string(count) + " entries take " +
            std::to_string(expectedSize);
    return std::nullopt;
  }
  // Cannot underflow: the size check has just established at least 12 + 32 bytes.
  const std::size_t coveredSize = bytes.size() - 32;
  const TSha256Digest own = Sha256Of(bytes.first(coveredSize));
  if (std::memcmp(own.data(), bytes.data() + coveredSize, own.size()) != 0) {
    error = "is damaged: its own SHA-256 does not match";
    return std::nullopt;
  }
  std::vector<TResourceDigestEntry> entries(count);
  // A name listed twice would have its resource compared, and hashed, once per entry.
  std::unordered_set<std::string> names;
  for (TResourceDigestEntry& entry : entries) {
    char name[ResourceDigestNameSize] = {};
    if (!BytesRead(stream, name, sizeof name) || StreamValueRead(stream, entry.Size) != 4 ||
        !BytesRead(stream, entry.Sha256.data(), static_cast<std::int64_t>(entry.Sha256.size()))) {
      error = "ends inside an entry";
      return std::nullopt;
    }
    // Without a zero in the field, strnlen stops at 32, so a length equal to the field size means
    // an unterminated name.
    entry.Name.assign(name, strnlen(name, sizeof name));
    if (entry.Name.empty() || entry.Name.size() == sizeof name) {
      error = "has an entry whose name is empty or not terminated";
      return std::nullopt;
    }
    // Only the key is upper-cased, so names that differ in ASCII case collide while the entry
    // keeps its own spelling.
    if (!names.insert(AsciiUpperCase(entry.Name)).second) {
      error = "lists the resource " + entry.Name + " twice";
      return std::nullopt;
    }
  }
  return entries;
}

std::string Sha256Hex(const TSha256Digest& digest) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += Digits[byte >> 4];
    text += Digits[byte & 0xF];
  }
  return text;
}
