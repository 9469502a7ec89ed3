/*
 * Lists the data resources of a library file, each with its name and bytes. LibraryResourcesRead
 * picks the format by the first four bytes. For a Windows image the path runs from the headers
 * through the section table and three directory levels to the data; for ELF it runs from the
 * section table to one named section that holds the records in sequence. Positions and sizes come
 * from the file itself, so reads are checked against its end, and a failed check gives an error
 * text and no list instead of a partial one.
 */
#include "tools/binary/LibraryResources.h"

#include <cstring>

#include "stream/StreamValueRead.h"

namespace {

// Reads an integer at `offset`; false when the file ends before it.
template <typename T>
bool ValueAt(TStream& stream, std::uint64_t offset, T& value) {
  // The type of `value` sets the width: a uint16_t reads 2 bytes. Callers' variable types are
  // therefore part of the format.
  return stream.Seek(static_cast<std::int64_t>(offset)) &&
         StreamValueRead(stream, value) == static_cast<std::int64_t>(sizeof(T));
}

bool BytesAt(TStream& stream, std::uint64_t offset, std::uint32_t count, std::vector<std::uint8_t>& bytes) {
  // The bytes left are compared before the buffer grows, so a damaged count near 4 GiB is refused
  // without allocating that much.
  if (!stream.Seek(static_cast<std::int64_t>(offset)) || stream.Remaining() < count) return false;
  bytes.resize(count);
  return stream.Read(bytes.data(), count) == count;
}

// --- PE: the resource directory's three levels (type, name, language) in the .rsrc data.

constexpr std::uint32_t RcDataType = 10;
constexpr std::uint32_t HighBit = 0x80000000u;
// Far above the five data resources of a locale library; directories that lead to more are taken
// for damage rather than walked, since entries may point at each other.
constexpr std::size_t PeResourcesMax = 4096;

// Ties a range of addresses in the loaded image to the place of its bytes in the file.
struct TPeSection {
  std::uint32_t VirtualAddress = 0;
  std::uint32_t RawSize = 0;
  std::uint32_t RawOffset = 0;
};

// Offsets inside the resource directory count from ResourceRva; they are added to it before
// PeOffsetOf turns the sum into a file offset.
struct TPeImage {
  std::vector<TPeSection> Sections;
  std::uint32_t ResourceRva = 0;
};

// The file offset of `count` bytes at `rva`, when one section's raw data holds them all.
std::optional<std::uint64_t> PeOffsetOf(const TPeImage& image, std::uint64_t rva, std::uint32_t count) {
  for (const TPeSection& section : image.Sections) {
    if (rva < section.VirtualAddress) continue;
    // 64 bits: an address made of the resource table's and an entry's offset may pass 4 GiB.
    const std::uint64_t inside = rva - section.VirtualAddress;
    // With VirtualAddress 0x3000, RawSize 0x400 and RawOffset 0x1200, 16 bytes at 0x3010 lie at
    // file offset 0x1210. The same count at 0x33F8 would end at 0x408, past the raw data, and is
    // refused.
    if (inside + count <= section.RawSize) return section.RawOffset + inside;
  }
  return std::nullopt;
}

// In both fields the high bit decides how the other 31 bits are read, so it has to be tested and
// then masked off.
struct TPeEntry {
  std::uint32_t Name = 0;    // an identifier, or HighBit plus the offset of a counted UTF-16 name
  std::uint32_t Target = 0;  // HighBit plus the offset of a subdirectory, or the offset of a data entry
};

// The entries of the directory at `offset` in the resource data.
bool PeDirectoryRead(TStream& stream, const TPeImage& image, std::uint32_t offset, std::vector<TPeEntry>& entries,
                     std::string& error) {
  std::uint16_t named = 0;
  std::uint16_t numbered = 0;
  // A directory starts with 16 bytes, the last four being the counts of named and numbered
  // entries. The entries follow directly, 8 bytes each.
  const std::optional<std::uint64_t> at = PeOffsetOf(image, std::uint64_t{image.ResourceRva} + offset, 16);
  if (!at || !ValueAt(stream, *at + 12, named) || !ValueAt(stream, *at + 14, numbered)) {
    error = "a resource directory lies outside the file";
    return false;
  }
  // Two 16-bit counts add up to 131070 at most, so the product with 8 stays within 32 bits and the
  // vector stays near 1 MiB.
  const std::uint32_t count = static_cast<std::uint32_t>(named) + numbered;
  const std::optional<std::uint64_t> first =
      PeOffsetOf(image, std::uint64_t{image.ResourceRva} + offset + 16, count * 8);
  if (!first) {
    error = "a resource directory's entries lie outside the file";
    return false;
  }
  entries.resize(count);
  for (std::uint32_t index = 0; index < count; ++index) {
    if (!ValueAt(stream, *first + index * 8, entries[index].Name) ||
        !ValueAt(stream, *first + index * 8 + 4, entries[index].Target)) {
      error = "a resource directory's entries lie outside the file";
      return false;
    }
  }
  return true;
}

// A resource's name: ASCII as the digest keeps it, anything else as "#" and its code units in hex.
bool PeNameRead(TStream& stream, const TPeImage& image, const TPeEntry& entry, std::string& name, std::string& error) {
  // An entry with a number instead of a name gets that number in decimal: 101 becomes "#101".
  if ((entry.Name & HighBit) == 0) {
    name = "#" + std::to_string(entry.Name);
    return true;
  }
  const std::uint32_t offset = entry.Name & ~HighBit;
  std::uint16_t length = 0;
  const std::optional<std::uint64_t> at = PeOffsetOf(image, std::uint64_t{image.ResourceRva} + offset, 2);
  if (!at || !ValueAt(stream, *at, length)) {
    error = "a resource name lies outside the file";
    return false;
  }
  // The length counts UTF-16 units, not bytes: a name of 5 units takes 10 bytes after the 2-byte
  // length.
  const std::optional<std::uint64_t> units =
      PeOffsetOf(image, std::uint64_t{image.ResourceRva} + offset + 2, length * 2u);
  if (!units) {
    error = "a resource name lies outside the file";
    return false;
  }
  name.clear();
  for (std::uint32_t index = 0; index < length; ++index) {
    std::uint16_t unit = 0;
    if (!ValueAt(stream, *units + index * 2, unit)) {
      error = "a resource name lies outside the file";
      return false;
    }
    // A unit outside ASCII is written as a backslash, "u" and four hex digits, highest first, so
    // 0x00E9 ends in 00E9. Zero is treated the same way, which keeps NUL bytes out of the name.
    if (unit == 0 || unit >= 0x80) {
      static constexpr char Digits[] = "0123456789ABCDEF";
      name += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) name += Digits[(unit >> shift) & 0xF];
    } else {
      name += static_cast<char>(unit);
    }
  }
  return true;
}

// Gathers just what address translation needs: the sections and the address of the resource table.
std::optional<TPeImage> PeImageRead(TStream& stream, std::string& error) {
  std::uint32_t peOffset = 0;
  std::uint32_t peSignature = 0;
  std::uint16_t sectionCount = 0;
  std::uint16_t optionalSize = 0;
  std::uint16_t magic = 0;
  // The order matters, as each read may depend on the one before: the field at 0x3C gives the
  // place of the signature "PE" with two zero bytes, and the later offsets count from there.
  if (!ValueAt(stream, 0x3C, peOffset) || !ValueAt(stream, peOffset, peSignature) || peSignature != 0x00004550 ||
      !ValueAt(stream, std::uint64_t{peOffset} + 6, sectionCount) ||
      !ValueAt(stream, std::uint64_t{peOffset} + 20, optionalSize) ||
      !ValueAt(stream, std::uint64_t{peOffset} + 24, magic)) {
    error = "has no PE header";
    return std::nullopt;
  }
  // The offsets 92 and 96 used below hold for the PE32 layout only; a 64-bit image has its
  // directories elsewhere.
  if (magic != 0x10B) {
    error = "is not a 32-bit Windows image";
    return std::nullopt;
  }
  const std::uint64_t optionalHeader = std::uint64_t{peOffset} + 24;
  // The directory count and the declared header size must both reach the third entry, which ends
  // at 96 + 3 * 8 = 120.
  std::uint32_t directoryCount = 0;
  TPeImage image;
  // The resource table is the third data directory, at 96 + 2 * 8 in a PE32 optional header.
  if (!ValueAt(stream, optionalHeader + 92, directoryCount) || directoryCount < 3 || optionalSize < 96 + 3 * 8 ||
      !ValueAt(stream, optionalHeader + 96 + 16, image.ResourceRva)) {
    error = "has no resource table";
    return std::nullopt;
  }
  // The section table follows the optional header, whose length is taken from the file. Its
  // entries are 40 bytes long.
  const std::uint64_t sectionTable = optionalHeader + optionalSize;
  image.Sections.resize(sectionCount);
  for (std::uint32_t index = 0; index < sectionCount; ++index) {
    TPeSection& section = image.Sections[index];
    const std::uint64_t at = sectionTable + index * 40u;
    if (!ValueAt(stream, at + 12, section.VirtualAddress) || !ValueAt(stream, at + 16, section.RawSize) ||
        !ValueAt(stream, at + 20, section.RawOffset)) {
      error = "its section table lies outside the file";
      return std::nullopt;
    }
  }
  // The directory slot can exist and still be unused, which an address of 0 marks.
  if (image.ResourceRva == 0) {
    error = "has no resources";
    return std::nullopt;
  }
  return image;
}

// Each language version of a resource becomes an entry of its own, so one name can occur several
// times. An image without RCDATA entries gives an empty list, not an error.
std::optional<std::vector<TResourceData>> PeResourcesRead(TStream& stream, std::string& error) {
  const std::optional<TPeImage> image = PeImageRead(stream, error);
  if (!image) return std::nullopt;
  std::vector<TPeEntry> types;
  if (!PeDirectoryRead(stream, *image, 0, types, error)) return std::nullopt;
  std::vector<TResourceData> resources;
  for (const TPeEntry& type : types) {
    // A type with a name has the high bit set and so cannot equal this number.
    if (type.Name != RcDataType) continue;
    std::vector<TPeEntry> names;
    if ((type.Target & HighBit) == 0 || !PeDirectoryRead(stream, *image, type.Target & ~HighBit, names, error)) {
      // PeDirectoryRead does not run when the high bit is missing, and then `error` is still
      // empty. A text it did set is more exact and is kept.
      if (error.empty()) error = "the RCDATA entry is not a directory";
      return std::nullopt;
    }
    for (const TPeEntry& named : names) {
      std::string name;
      if (!PeNameRead(stream, *image, named, name, error)) return std::nullopt;
      std::vector<TPeEntry> languages;
      if ((named.Target & HighBit) == 0 ||
          !PeDirectoryRead(stream, *image, named.Target & ~HighBit, languages, error)) {
        if (error.empty()) error = "resource " + name + " has no language directory";
        return std::nullopt;
      }
      for (const TPeEntry& language : languages) {
        std::uint32_t dataRva = 0;
        std::uint32_t size = 0;
        // At the third level the high bit must be clear, because the target is a 16-byte data
        // entry that begins with the address and the size.
        const std::optional<std::uint64_t> entry =
            (language.Target & HighBit) == 0
                ? PeOffsetOf(*image, std::uint64_t{image->ResourceRva} + language.Target, 16)
                : std::nullopt;
        if (!entry || !ValueAt(stream, *entry, dataRva) || !ValueAt(stream, *entry + 4, size)) {
          error = "resource " + name + ": its data entry lies outside the file";
          return std::nullopt;
        }
        // This address is relative to the image, not to the resource directory, so ResourceRva is
        // not added.
        const std::optional<std::uint64_t> data = PeOffsetOf(*image, dataRva, size);
        TResourceData resource{name, {}};
        if (!data || !BytesAt(stream, *data, size, resource.Bytes)) {
          error = "resource " + name + ": its " + std::to_string(size) + " bytes lie outside the file";
          return std::nullopt;
        }
        resources.push_back(std::move(resource));
        // Checked after each addition in the innermost loop, so 4096 resources pass and the next
        // one ends the walk, however the directories are linked.
        if (resources.size() > PeResourcesMax) {
          error = "has more than " + std::to_string(PeResourcesMax) + " data resources";
          return std::nullopt;
        }
      }
    }
  }
  return resources;
}

// --- ELF: the development build's section "lclib_resources".

constexpr char ElfSectionName[] = "lclib_resources";

std::optional<std::vector<TResourceData>> ElfResourcesRead(TStream& stream, std::string& error) {
  std::uint8_t ident[6] = {};
  // LibraryResourcesRead has already matched the four magic bytes. Here byte 4 must say 32-bit and
  // byte 5 little-endian, which the offsets and integer reads below depend on.
  if (!stream.Seek(0) || stream.Read(ident, 6) != 6 || ident[4] != 1 || ident[5] != 1) {
    error = "is not a 32-bit little-endian ELF file";
    return std::nullopt;
  }
  std::uint32_t sectionTable = 0;
  std::uint16_t entrySize = 0;
  std::uint16_t sectionCount = 0;
  std::uint16_t namesIndex = 0;
  std::uint32_t namesOffset = 0;
  std::uint32_t namesSize = 0;
  // The header gives the section table's offset, entry size, entry count and the index of the
  // section holding the names. In an entry, the file offset is at 16 and the size at 20. An index
  // below the count also rules out an empty table.
  if (!ValueAt(stream, 0x20, sectionTable) || !ValueAt(stream, 0x2E, entrySize) ||
      !ValueAt(stream, 0x30, sectionCount) || !ValueAt(stream, 0x32, namesIndex) || entrySize < 40 ||
      namesIndex >= sectionCount ||
      !ValueAt(stream, sectionTable + std::uint64_t{namesIndex} * entrySize + 16, namesOffset) ||
      !ValueAt(stream, sectionTable + std::uint64_t{namesIndex} * entrySize + 20, namesSize)) {
    error = "has no section table";
    return std::nullopt;
  }
  std::vector<std::uint8_t> names;
  if (!BytesAt(stream, namesOffset, namesSize, names)) {
    error = "its section names lie outside the file";
    return std::nullopt;
  }
  std::uint32_t resourcesOffset = 0;
  std::uint32_t resourcesSize = 0;
  bool found = false;
  // The loop must stop at the match, because each turn overwrites the offset and size that are
  // used afterwards.
  for (std::uint32_t index = 0; index < sectionCount && !found; ++index) {
    const std::uint64_t at = sectionTable + std::uint64_t{index} * entrySize;
    std::uint32_t nameOffset = 0;
    if (!ValueAt(stream, at, nameOffset) || !ValueAt(stream, at + 16, resourcesOffset) ||
        !ValueAt(stream, at + 20, resourcesSize)) {
      error = "its section table lies outside the file";
      return std::nullopt;
    }
    // The name with its terminator, inside the names.
    found = nameOffset <= names.size() && names.size() - nameOffset >= sizeof ElfSectionName &&
            std::memcmp(names.data() + nameOffset, ElfSectionName, sizeof ElfSectionName) == 0;
  }
  if (!found) {
    error = std::string("has no section ") + ElfSectionName + ", where the development build keeps its resources";
    return std::nullopt;
  }
  std::uint8_t signature[4] = {};
  std::uint32_t count = 0;
  // The count is read from where the signature ended, so the two reads must stay in this order.
  // Together they take 8 bytes, and the first record follows.
  if (!stream.Seek(resourcesOffset) || stream.Read(signature, 4) != 4 || std::memcmp(signature, "LCRS", 4) != 0 ||
      StreamValueRead(stream, count) != 4) {
    error = std::string("its section ") + ElfSectionName + " does not begin with the signature LCRS";
    return std::nullopt;
  }
  const std::uint64_t end = std::uint64_t{resourcesOffset} + resourcesSize;
  std::uint64_t position = std::uint64_t{resourcesOffset} + 8;
  std::vector<TResourceData> resources;
  for (std::uint32_t index = 0; index < count; ++index) {
    std::uint32_t nameLength = 0;
    std::vector<std::uint8_t> name;
    std::uint32_t size = 0;
    TResourceData resource;
    // Each length is checked against the section's end before the bytes it covers are read, and
    // the sums are 64 bits wide, so large lengths cannot wrap round.
    const bool read = ValueAt(stream, position, nameLength) && position + 8 + nameLength <= end &&
                      BytesAt(stream, position + 4, nameLength, name) &&
                      ValueAt(stream, position + 4 + nameLength, size) && position + 8 + nameLength + size <= end &&
                      BytesAt(stream, position + 8 + nameLength, size, resource.Bytes);
    if (!read) {
      error = "resource " + std::to_string(index + 1) + " of " + std::to_string(count) + " runs past its section";
      return std::nullopt;
    }
    resource.Name.assign(name.begin(), name.end());
    // Two 4-byte lengths, the name and the data: a name of 5 bytes with 100 bytes of data moves
    // the position by 113.
    position += 8 + std::uint64_t{nameLength} + size;
    resources.push_back(std::move(resource));
  }
  return resources;
}

}  // namespace

std::optional<std::vector<TResourceData>> LibraryResourcesRead(TStream& stream, std::string& error) {
  // The PE reader tells by an empty `error` that no more exact message was set, so a text left
  // over from an earlier call has to go.
  error.clear();
  std::uint8_t magic[4] = {};
  if (!stream.Seek(0) || stream.Read(magic, 4) != 4) {
    error = "is too short for a library";
    return std::nullopt;
  }
  // Two letters suffice here; PeImageRead goes on to look for the PE signature.
  if (magic[0] == 'M' && magic[1] == 'Z') return PeResourcesRead(stream, error);
  if (std::memcmp(magic,
                  "\x7f"
                  "ELF",
                  4) == 0)
    return ElfResourcesRead(stream, error);
  error = "is neither a Windows DLL nor an ELF shared library";
  return std::nullopt;
}
