#include "tools/binary/LibraryResources.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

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
// for damage rather than walked.
constexpr std::size_t PeResourcesMax = 4096;
// A name is kept with each of its languages: a longer one, which no digest can list, is kept
// shortened, so that a name of 65,535 characters in many languages does not fill the memory.
constexpr std::uint32_t PeNameUnitsShown = 64;

// Ties a range of addresses in the loaded image to the place of its bytes in the file.
struct TPeSection {
  std::uint32_t VirtualAddress = 0;
  std::uint32_t RawSize = 0;
  std::uint32_t RawOffset = 0;
};

struct TPeImage {
  std::vector<TPeSection> Sections;  // in ascending order of their addresses
  std::uint32_t ResourceRva = 0;
};

// The file offset of `count` bytes at `rva`, when the section that holds the address holds them all.
std::optional<std::uint64_t> PeOffsetOf(const TPeImage& image, std::uint64_t rva, std::uint64_t count) {
  const auto after = std::upper_bound(
      image.Sections.begin(), image.Sections.end(), rva,
      [](std::uint64_t address, const TPeSection& section) { return address < section.VirtualAddress; });
  if (after == image.Sections.begin()) return std::nullopt;
  const TPeSection& section = *std::prev(after);
  // 64 bits: an address made of the resource table's and an entry's offset may pass 4 GiB.
  const std::uint64_t inside = rva - section.VirtualAddress;
  if (inside + count <= section.RawSize) return section.RawOffset + inside;
  return std::nullopt;
}

// In both fields the high bit decides how the other 31 bits are read, so it has to be tested and
// then masked off.
struct TPeEntry {
  std::uint32_t Name = 0;    // an identifier, or HighBit plus the offset of a counted UTF-16 name
  std::uint32_t Target = 0;  // HighBit plus the offset of a subdirectory, or the offset of a data entry
};

std::string FileOffsetText(std::uint64_t offset) { return "at file offset " + std::to_string(offset); }

// One walk of the resource table. The directories, names and data entries of a table that a
// resource compiler wrote never share bytes, and neither do the resources' data: so what the walk
// reads is bounded by the file's size, whatever the entries point at.
class TPeResourceWalk {
 public:
  TPeResourceWalk(TStream& stream, const TPeImage& image, std::string& error)
      : Stream(stream),
        Image(image),
        Error(error),
        FileSize(static_cast<std::uint64_t>(stream.Size())),
        TableBytesLeft(FileSize) {}

  // The entries of the directory at `offset` in the resource table; false, with the error set,
  // when it lies outside the file, was reached before, or its entries exceed what the file holds.
  bool DirectoryRead(std::uint32_t offset, std::vector<TPeEntry>& entries) {
    const std::optional<std::uint64_t> at = TableOffsetOf(offset, 16);
    std::uint8_t header[16];
    if (!at || !BytesRead(*at, header, sizeof header)) return Refuse("a resource directory lies outside the file");
    if (!DirectoriesReached.insert(offset).second)
      return Refuse("the resource directory " + FileOffsetText(*at) + " is reached a second time: entries lead " +
                    "back to it");
    const std::uint32_t count =
        std::uint32_t{LittleEndianDecode<std::uint16_t>(header + 12)} + LittleEndianDecode<std::uint16_t>(header + 14);
    const std::optional<std::uint64_t> first = TableOffsetOf(std::uint64_t{offset} + 16, count * 8);
    if (!first || *first + count * 8 > FileSize)
      return Refuse("the entries of the resource directory " + FileOffsetText(*at) + " lie outside the file");
    if (!TableCharge(16 + std::uint64_t{count} * 8,
                     "the resource directory " + FileOffsetText(*at) + " of " + std::to_string(count) + " entries"))
      return false;
    std::vector<std::uint8_t> bytes(count * 8);
    if (!BytesRead(*first, bytes.data(), bytes.size()))
      return Refuse("the entries of the resource directory " + FileOffsetText(*at) + " lie outside the file");
    entries.resize(count);
    for (std::uint32_t index = 0; index < count; ++index) {
      entries[index].Name = LittleEndianDecode<std::uint32_t>(bytes.data() + index * 8);
      entries[index].Target = LittleEndianDecode<std::uint32_t>(bytes.data() + index * 8 + 4);
    }
    return true;
  }

  // A resource's name: ASCII as the digest keeps it, anything else as "\u" and its code unit in
  // hex; past PeNameUnitsShown characters, the count of them instead.
  bool NameRead(const TPeEntry& entry, std::string& name) {
    if ((entry.Name & HighBit) == 0) {
      name = "#" + std::to_string(entry.Name);
      return true;
    }
    const std::uint32_t offset = entry.Name & ~HighBit;
    const std::optional<std::uint64_t> at = TableOffsetOf(offset, 2);
    std::uint8_t length[2];
    if (!at || !BytesRead(*at, length, sizeof length)) return Refuse("a resource name lies outside the file");
    const std::uint32_t units = LittleEndianDecode<std::uint16_t>(length);
    const std::optional<std::uint64_t> text = TableOffsetOf(std::uint64_t{offset} + 2, units * 2);
    if (!text || *text + units * 2 > FileSize)
      return Refuse("the resource name " + FileOffsetText(*at) + " lies outside the file");
    if (!TableCharge(2 + std::uint64_t{units} * 2, "the resource name " + FileOffsetText(*at))) return false;
    std::vector<std::uint8_t> bytes(units * 2);
    if (!BytesRead(*text, bytes.data(), bytes.size()))
      return Refuse("the resource name " + FileOffsetText(*at) + " lies outside the file");
    name.clear();
    for (std::uint32_t index = 0; index < units && index < PeNameUnitsShown; ++index) {
      const std::uint16_t unit = LittleEndianDecode<std::uint16_t>(bytes.data() + index * 2);
      if (unit == 0 || unit >= 0x80) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        name += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) name += Digits[(unit >> shift) & 0xF];
      } else {
        name += static_cast<char>(unit);
      }
    }
    if (units > PeNameUnitsShown) name += "... (" + std::to_string(units) + " characters)";
    return true;
  }

  // The bytes of the data entry that `language` points at, into `resource`.
  bool DataRead(const TPeEntry& language, TResourceData& resource) {
    const std::string& name = resource.Name;
    const std::optional<std::uint64_t> entry =
        (language.Target & HighBit) == 0 ? TableOffsetOf(language.Target, 16) : std::nullopt;
    std::uint8_t fields[8];
    if (!entry || !BytesRead(*entry, fields, sizeof fields))
      return Refuse("resource " + name + ": its data entry lies outside the file");
    if (!TableCharge(16, "the data entry of resource " + name + " " + FileOffsetText(*entry))) return false;
    const std::uint32_t dataRva = LittleEndianDecode<std::uint32_t>(fields);
    const std::uint32_t size = LittleEndianDecode<std::uint32_t>(fields + 4);
    const std::optional<std::uint64_t> data = PeOffsetOf(Image, dataRva, size);
    const std::string what = "resource " + name + ": its " + std::to_string(size) + " bytes";
    if (!data || *data + size > FileSize) return Refuse(what + " lie outside the file");
    // Checked before anything is allocated: entries may all point at the same large data.
    if (DataBytes + size > FileSize)
      return Refuse(what + " " + FileOffsetText(*data) + " bring the data resources to more than the file's " +
                    std::to_string(FileSize) + " bytes");
    if (size != 0) {
      // The one range that starts at or before this one's end and ends after its start, if any:
      // the ranges kept never overlap each other, so checking the last that starts before the
      // end suffices.
      const auto next = DataRanges.lower_bound(*data + size);
      if (next != DataRanges.begin() && std::prev(next)->second.End > *data)
        return Refuse(what + " " + FileOffsetText(*data) + " overlap the data of resource " +
                      std::prev(next)->second.Name);
      DataRanges.emplace(*data, TDataRange{*data + size, name});
    }
    DataBytes += size;
    resource.Bytes.resize(size);
    if (!BytesRead(*data, resource.Bytes.data(), size)) return Refuse(what + " lie outside the file");
    return true;
  }

  bool Refuse(std::string error) {
    Error = std::move(error);
    return false;
  }

 private:
  struct TDataRange {
    std::uint64_t End;
    std::string Name;
  };

  std::optional<std::uint64_t> TableOffsetOf(std::uint64_t offset, std::uint64_t count) const {
    return PeOffsetOf(Image, std::uint64_t{Image.ResourceRva} + offset, count);
  }

  bool BytesRead(std::uint64_t offset, std::uint8_t* bytes, std::uint64_t count) {
    return Stream.Seek(static_cast<std::int64_t>(offset)) &&
           Stream.Read(bytes, static_cast<std::int64_t>(count)) == static_cast<std::int64_t>(count);
  }

  // Counts `count` bytes of the tables read; false, with the error set, past the file's size.
  bool TableCharge(std::uint64_t count, const std::string& what) {
    if (count <= TableBytesLeft) {
      TableBytesLeft -= count;
      return true;
    }
    return Refuse("its resource tables overlap: with " + what + " they take more than the file's " +
                  std::to_string(FileSize) + " bytes");
  }

  TStream& Stream;
  const TPeImage& Image;
  std::string& Error;
  const std::uint64_t FileSize;
  std::uint64_t TableBytesLeft;
  std::uint64_t DataBytes = 0;
  std::set<std::uint32_t> DirectoriesReached;
  std::map<std::uint64_t, TDataRange> DataRanges;  // by the file offset where each starts
};

std::optional<TPeImage> PeImageRead(TStream& stream, std::string& error) {
  std::uint32_t peOffset = 0;
  std::uint32_t peSignature = 0;
  std::uint16_t sectionCount = 0;
  std::uint16_t optionalSize = 0;
  std::uint16_t magic = 0;
  if (!ValueAt(stream, 0x3C, peOffset) || !ValueAt(stream, peOffset, peSignature) || peSignature != 0x00004550 ||
      !ValueAt(stream, std::uint64_t{peOffset} + 6, sectionCount) ||
      !ValueAt(stream, std::uint64_t{peOffset} + 20, optionalSize) ||
      !ValueAt(stream, std::uint64_t{peOffset} + 24, magic)) {
    error = "has no PE header";
    return std::nullopt;
  }
  if (magic != 0x10B) {
    error = "is not a 32-bit Windows image";
    return std::nullopt;
  }
  const std::uint64_t optionalHeader = std::uint64_t{peOffset} + 24;
  std::uint32_t directoryCount = 0;
  TPeImage image;
  // The resource table is the third data directory, at 96 + 2 * 8 in a PE32 optional header.
  if (!ValueAt(stream, optionalHeader + 92, directoryCount) || directoryCount < 3 || optionalSize < 96 + 3 * 8 ||
      !ValueAt(stream, optionalHeader + 96 + 16, image.ResourceRva)) {
    error = "has no resource table";
    return std::nullopt;
  }
  std::vector<std::uint8_t> table;
  if (!BytesAt(stream, optionalHeader + optionalSize, sectionCount * 40u, table)) {
    error = "its section table lies outside the file";
    return std::nullopt;
  }
  image.Sections.resize(sectionCount);
  for (std::uint32_t index = 0; index < sectionCount; ++index) {
    TPeSection& section = image.Sections[index];
    const std::uint8_t* at = table.data() + index * 40u;
    section.VirtualAddress = LittleEndianDecode<std::uint32_t>(at + 12);
    section.RawSize = LittleEndianDecode<std::uint32_t>(at + 16);
    section.RawOffset = LittleEndianDecode<std::uint32_t>(at + 20);
    // As the loader requires, and what lets an address find its section by halving.
    if (index > 0 && section.VirtualAddress <= image.Sections[index - 1].VirtualAddress) {
      error = "its section " + std::to_string(index + 1) + " does not follow section " + std::to_string(index) +
              " in address order";
      return std::nullopt;
    }
  }
  if (image.ResourceRva == 0) {
    error = "has no resources";
    return std::nullopt;
  }
  return image;
}

std::optional<std::vector<TResourceData>> PeResourcesRead(TStream& stream, std::string& error) {
  const std::optional<TPeImage> image = PeImageRead(stream, error);
  if (!image) return std::nullopt;
  TPeResourceWalk walk(stream, *image, error);
  std::vector<TPeEntry> types;
  if (!walk.DirectoryRead(0, types)) return std::nullopt;
  std::vector<TResourceData> resources;
  for (const TPeEntry& type : types) {
    if (type.Name != RcDataType) continue;
    std::vector<TPeEntry> names;
    if ((type.Target & HighBit) == 0) {
      walk.Refuse("the RCDATA entry is not a directory");
      return std::nullopt;
    }
    if (!walk.DirectoryRead(type.Target & ~HighBit, names)) return std::nullopt;
    for (const TPeEntry& named : names) {
      std::string name;
      if (!walk.NameRead(named, name)) return std::nullopt;
      std::vector<TPeEntry> languages;
      if ((named.Target & HighBit) == 0) {
        walk.Refuse("resource " + name + " has no language directory");
        return std::nullopt;
      }
      if (!walk.DirectoryRead(named.Target & ~HighBit, languages)) return std::nullopt;
      for (const TPeEntry& language : languages) {
        TResourceData resource{name, {}};
        if (!walk.DataRead(language, resource)) return std::nullopt;
        resources.push_back(std::move(resource));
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
