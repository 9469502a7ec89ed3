// A 32-bit DLL with a resource table, made from a fuzzer's input for the readers of resource
// tables. First a table as a resource compiler writes it: the resources that the input picks under
// RCDATA, one language each, and their digest. Then the input's bends of it: an entry led anywhere
// (back at a directory, at another's data entry, at any offset), directories widened to 65,535
// entries or chained thousands deep, data entries of any size and offset, names of any length,
// sections moved or added, the table's address moved, the file cut, a digest that lists one
// resource thousands of times. Without a bend the file is a library whose resources match their
// digest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "tools/binary/ResourceDigest.h"

struct TPeGenerated {
  std::vector<std::uint8_t> Bytes;
  std::vector<TResourceData> Resources;  // what the table holds before any bend, the digest last
  bool Whole = true;                     // no bend: every reader must find Resources, matching
};

class TPeGenerator {
 public:
  explicit TPeGenerator(TFuzzInput& input) : Input(input) {}

  TPeGenerated Generate() {
    TPeGenerated made;
    TableWrite(made);
    for (int bends = 0; bends < BendsMax && !Input.Empty(); ++bends) {
      made.Whole = false;
      BendApply();
    }
    made.Bytes = FileOf();
    return made;
  }

 private:
  static constexpr std::uint32_t SectionRva = 0x1000;
  static constexpr std::size_t HeadersSize = 0x400;  // room for the headers and SectionsMax sections
  static constexpr std::size_t SectionsMax = 8;
  static constexpr std::size_t OptionalHeader = 0x58;
  static constexpr std::uint32_t Directory = 0x80000000u;
  static constexpr int BendsMax = 32;
  // Large enough for every attack on the readers' work, small enough for thousands of runs a second.
  static constexpr std::size_t TableMax = 2u << 20;

  struct TSection {
    std::uint32_t VirtualSize, VirtualAddress, RawSize, RawOffset;
  };

  void Put(std::size_t offset, std::uint64_t value, int width) {
    if (Table.size() < offset + width) Table.resize(offset + width);
    for (int index = 0; index < width; ++index) Table[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
  }

  std::size_t DirectoryAppend(std::size_t count) {
    const std::size_t offset = Table.size();
    Put(offset + 12, 0, 2);
    Put(offset + 14, count, 2);
    Table.resize(offset + 16 + 8 * count);
    Directories.push_back(offset);
    return offset;
  }

  // The entry `index` of the directory at `directory`: its name or identifier and its target.
  void EntryPut(std::size_t directory, std::size_t index, std::uint32_t name, std::uint32_t target) {
    const std::size_t at = directory + 16 + 8 * index;
    Put(at, name, 4);
    Put(at + 4, target, 4);
    Entries.push_back(at);
  }

  std::size_t DataEntryAppend(std::size_t data, std::size_t size) {
    const std::size_t offset = Table.size();
    Put(offset, SectionRva + data, 4);
    Put(offset + 4, size, 4);
    Put(offset + 8, 0, 8);
    DataEntries.push_back(offset);
    return offset;
  }

  std::size_t BlobAppend(const std::vector<std::uint8_t>& bytes) {
    Table.resize((Table.size() + 7) / 8 * 8);
    const std::size_t offset = Table.size();
    Table.insert(Table.end(), bytes.begin(), bytes.end());
    Blobs.emplace_back(offset, bytes.size());
    return offset;
  }

  // The resources the input picks, in the order a resource compiler sorts them, and the digest.
  void TableWrite(TPeGenerated& made) {
    static const char* const Names[] = {"EXTRA", "LOCALEAXISSINGLE", "LOCALEAXISSINGLEINDEX", "LOCALEINFO",
                                        "PROGRAMINFO"};
    const std::uint8_t picked = Input.Take<std::uint8_t>();
    for (std::size_t index = 0; index < std::size(Names); ++index) {
      if (((picked >> index) & 1) == 0) continue;
      // Up to 255 bytes from the input, or up to a megabyte of which the input gives the start.
      const std::uint8_t length = Input.Take<std::uint8_t>();
      const std::size_t size = length % 8 == 7 ? length * 4096u : length % 4 == 3 ? length * 64u : length;
      std::vector<std::uint8_t> bytes = Input.Bytes(size < 64 ? size : 64);
      bytes.resize(size);
      made.Resources.push_back({Names[index], std::move(bytes)});
    }
    made.Resources.push_back({ResourceDigestName, ResourceDigestWrite(made.Resources)});
    std::sort(made.Resources.begin(), made.Resources.end(),
              [](const TResourceData& left, const TResourceData& right) { return left.Name < right.Name; });
    const bool versionToo = (picked & 0x80) != 0;  // another type, which the readers pass over
    Resources = made.Resources;
    for (std::size_t index = 0; index < Resources.size(); ++index)
      if (Resources[index].Name == ResourceDigestName) DigestIndex = index;

    const std::size_t count = made.Resources.size();
    const std::size_t root = DirectoryAppend(versionToo ? 2 : 1);
    const std::size_t names = DirectoryAppend(count);
    EntryPut(root, 0, 10, Directory | names);
    std::size_t versions = 0;
    if (versionToo) {
      versions = DirectoryAppend(1);
      EntryPut(root, 1, 16, Directory | versions);
    }
    std::vector<std::size_t> languages;
    for (std::size_t index = 0; index < count + (versionToo ? 1 : 0); ++index) languages.push_back(DirectoryAppend(1));
    std::vector<std::size_t> entries;
    for (std::size_t index = 0; index < languages.size(); ++index) entries.push_back(DataEntryAppend(0, 0));
    std::vector<std::size_t> strings;
    for (const TResourceData& resource : made.Resources) {
      strings.push_back(Table.size());
      NameStrings.push_back(Table.size());
      Put(Table.size(), resource.Name.size(), 2);
      for (const char character : resource.Name) Put(Table.size(), static_cast<std::uint8_t>(character), 2);
    }
    for (std::size_t index = 0; index < languages.size(); ++index) {
      const bool version = index == count;
      const std::vector<std::uint8_t> bytes = version ? std::vector<std::uint8_t>(52, 0) : made.Resources[index].Bytes;
      const std::size_t data = BlobAppend(bytes);
      Put(entries[index], SectionRva + data, 4);
      Put(entries[index] + 4, bytes.size(), 4);
      EntryPut(languages[index], 0, 0x404, static_cast<std::uint32_t>(entries[index]));
      if (version)
        EntryPut(versions, 0, 1, Directory | languages[index]);
      else
        EntryPut(names, index, Directory | static_cast<std::uint32_t>(strings[index]), Directory | languages[index]);
    }
    Sections.push_back({0, SectionRva, 0, static_cast<std::uint32_t>(HeadersSize)});
  }

  template <typename T>
  std::size_t Pick(const std::vector<T>& items) {
    return items.empty() ? 0 : Input.Take<std::uint16_t>() % items.size();
  }

  // A value that readers meet at their bounds, or any.
  std::uint32_t Interesting() {
    const std::uint32_t values[] = {0,
                                    1,
                                    2,
                                    8,
                                    16,
                                    0x7FFF,
                                    0xFFFF,
                                    0x10000,
                                    0x7FFFFFFF,
                                    0x80000000u,
                                    0xFFFFFFF0u,
                                    0xFFFFFFFFu,
                                    4u << 20,
                                    static_cast<std::uint32_t>(Table.size()),
                                    static_cast<std::uint32_t>(Table.size() + HeadersSize)};
    const std::uint8_t choice = Input.Take<std::uint8_t>();
    return choice < std::size(values) ? values[choice] : Input.Take<std::uint32_t>();
  }

  // Where an entry may lead: a directory, a data entry, or anywhere.
  std::uint32_t TargetPick() {
    switch (Input.Take<std::uint8_t>() % 4) {
      case 0:
        return Directories.empty() ? 0 : Directory | static_cast<std::uint32_t>(Directories[Pick(Directories)]);
      case 1:
        return DataEntries.empty() ? 0 : static_cast<std::uint32_t>(DataEntries[Pick(DataEntries)]);
      case 2:
        return Directory | Interesting();
      default:
        return Interesting();
    }
  }

  void EntryLead(std::uint32_t target) {
    if (!Entries.empty()) Put(Entries[Pick(Entries)] + 4, target, 4);
  }

  void BendApply() {
    switch (Input.Take<std::uint8_t>() % 14) {
      case 0:
        return EntryLead(TargetPick());
      case 1: {  // a name: RCDATA's identifier, another's string, any
        if (Entries.empty()) return;
        const std::size_t entry = Entries[Pick(Entries)];
        const std::uint8_t choice = Input.Take<std::uint8_t>() % 3;
        return Put(entry,
                   choice == 0   ? 10
                   : choice == 1 ? Directory | static_cast<std::uint32_t>(NameStrings[Pick(NameStrings)])
                                 : Interesting(),
                   4);
      }
      case 2: {  // a directory that claims other counts than it holds
        const std::size_t directory = Directories[Pick(Directories)];
        Put(directory + 12, Input.Take<std::uint16_t>(), 2);
        return Put(directory + 14, Input.Take<std::uint16_t>(), 2);
      }
      case 3: {  // a wide directory, all of whose entries lead to one place
        const std::size_t count = Input.Take<std::uint16_t>();
        if (Table.size() + 16 + 8 * count > TableMax) return;
        const std::uint32_t target = TargetPick();
        const bool rcData = Input.Take<std::uint8_t>() % 2 == 0;
        const std::size_t directory = DirectoryAppend(count);
        // Only the first few entries can be bent later: the list of entries stays short.
        for (std::size_t index = 0; index < count && index < 16; ++index) Entries.push_back(directory + 16 + 8 * index);
        std::uint8_t* entry = Table.data() + directory + 16;
        for (std::size_t index = 0; index < count; ++index, entry += 8) {
          const std::uint32_t name = rcData ? 10 : static_cast<std::uint32_t>(index);
          std::memcpy(entry, &name, 4);  // little-endian, as the fuzz build's machine is
          std::memcpy(entry + 4, &target, 4);
        }
        return EntryLead(Directory | static_cast<std::uint32_t>(directory));
      }
      case 4: {  // a chain of directories of one entry each, deep
        const std::size_t depth = 1 + Input.Take<std::uint16_t>() % 4096;
        if (Table.size() + 24 * depth > TableMax) return;
        const std::uint32_t last = TargetPick();
        const std::size_t first = Table.size();
        for (std::size_t level = 0; level < depth; ++level) {
          const std::size_t directory = DirectoryAppend(1);
          EntryPut(directory, 0, 10,
                   level + 1 == depth ? last : Directory | static_cast<std::uint32_t>(directory + 24));
        }
        return EntryLead(Directory | static_cast<std::uint32_t>(first));
      }
      case 5: {  // a data entry of any address and size: another's data, shifted, a table's, any
        if (DataEntries.empty()) return;
        const std::size_t entry = DataEntries[Pick(DataEntries)];
        const std::pair<std::size_t, std::size_t> blob =
            Blobs.empty() ? std::pair<std::size_t, std::size_t>{0, 0} : Blobs[Pick(Blobs)];
        switch (Input.Take<std::uint8_t>() % 3) {
          case 0:
            Put(entry, SectionRva + blob.first + Input.Take<std::uint8_t>() % 16, 4);
            break;
          case 1:
            Put(entry, SectionRva + Directories[Pick(Directories)], 4);
            break;
          default:
            Put(entry, Interesting(), 4);
        }
        return Put(entry + 4, Input.Take<std::uint8_t>() % 2 == 0 ? blob.second : Interesting(), 4);
      }
      case 6: {  // a large blob, which a data entry covers
        const std::size_t size = (1 + std::size_t{Input.Take<std::uint8_t>()}) * 4096;
        if (Table.size() + size > TableMax || DataEntries.empty()) return;
        const std::size_t data = BlobAppend(std::vector<std::uint8_t>(size, Input.Take<std::uint8_t>()));
        const std::size_t entry = DataEntries[Pick(DataEntries)];
        Put(entry, SectionRva + data, 4);
        return Put(entry + 4, size, 4);
      }
      case 7:  // a name's length
        if (NameStrings.empty()) return;
        return Put(NameStrings[Pick(NameStrings)], Input.Take<std::uint8_t>() % 2 == 0 ? 0xFFFF : Interesting(), 2);
      case 8: {  // four bytes anywhere in the table
        if (Table.empty()) return;
        return Put(Input.Take<std::uint32_t>() % Table.size(), Interesting(), 4);
      }
      case 9: {  // a field of a section
        TSection& section = Sections[Pick(Sections)];
        std::uint32_t* const fields[] = {&section.VirtualSize, &section.VirtualAddress, &section.RawSize,
                                         &section.RawOffset};
        *fields[Input.Take<std::uint8_t>() % 4] = Interesting();
        return;
      }
      case 10:  // another section, anywhere
        if (Sections.size() < SectionsMax)
          Sections.push_back({Interesting(), Interesting(), Interesting(), Interesting()});
        return;
      case 11:
        ResourceRva = Interesting();
        return;
      case 12:
        CutAt = Input.Take<std::uint32_t>();
        return;
      default: {  // a digest, whole in itself, that lists one resource up to 2,048 times
        if (Resources.size() < 2) return;
        const std::size_t count = 1 + Input.Take<std::uint16_t>() % 2048;
        const TResourceData& listed = Resources[Pick(Resources)];
        // As ResourceDigestWrite lays a digest out, with the one entry repeated.
        std::vector<std::uint8_t> digest = {'L', 'C', 'R', 'D', 1, 0, 0, 0};
        const auto valueAppend = [&digest](std::uint32_t value) {
          for (int shift = 0; shift < 32; shift += 8) digest.push_back(static_cast<std::uint8_t>(value >> shift));
        };
        valueAppend(static_cast<std::uint32_t>(count));
        std::vector<std::uint8_t> entry(listed.Name.begin(), listed.Name.end());
        entry.resize(ResourceDigestNameSize);
        for (int shift = 0; shift < 32; shift += 8)
          entry.push_back(static_cast<std::uint8_t>(listed.Bytes.size() >> shift));
        const TSha256Digest hash = Sha256Of(listed.Bytes);
        entry.insert(entry.end(), hash.begin(), hash.end());
        for (std::size_t index = 0; index < count; ++index) digest.insert(digest.end(), entry.begin(), entry.end());
        const TSha256Digest own = Sha256Of(digest);
        digest.insert(digest.end(), own.begin(), own.end());
        if (Table.size() + digest.size() > TableMax) return;
        const std::size_t data = BlobAppend(digest);
        Put(DataEntries[DigestIndex], SectionRva + data, 4);
        return Put(DataEntries[DigestIndex] + 4, digest.size(), 4);
      }
    }
  }

  std::vector<std::uint8_t> FileOf() {
    std::vector<std::uint8_t> file(HeadersSize, 0);
    const auto put = [&file](std::size_t offset, std::uint64_t value, int width) {
      for (int index = 0; index < width; ++index)
        file[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
    };
    // The first section is the table's unless a bend set its sizes.
    if (Sections[0].RawSize == 0) Sections[0].RawSize = static_cast<std::uint32_t>(Table.size());
    if (Sections[0].VirtualSize == 0) Sections[0].VirtualSize = static_cast<std::uint32_t>(Table.size());
    file[0] = 'M';
    file[1] = 'Z';
    put(0x3C, 0x40, 4);
    put(0x40, 0x4550, 4);
    put(0x44, 0x14C, 2);
    put(0x46, Sections.size(), 2);
    put(0x54, 224, 2);
    put(0x56, 0x2102, 2);  // an executable DLL for a 32-bit machine
    put(OptionalHeader, 0x10B, 2);
    put(OptionalHeader + 56, SectionRva + Table.size(), 4);  // the image's size
    put(OptionalHeader + 60, HeadersSize, 4);
    put(OptionalHeader + 92, 16, 4);
    put(OptionalHeader + 96 + 16, ResourceRva, 4);
    put(OptionalHeader + 96 + 20, Table.size(), 4);
    for (std::size_t index = 0; index < Sections.size(); ++index) {
      const std::size_t at = OptionalHeader + 224 + 40 * index;
      std::copy_n(".rsrc", 5, file.begin() + static_cast<std::ptrdiff_t>(at));
      put(at + 8, Sections[index].VirtualSize, 4);
      put(at + 12, Sections[index].VirtualAddress, 4);
      put(at + 16, Sections[index].RawSize, 4);
      put(at + 20, Sections[index].RawOffset, 4);
      put(at + 36, 0x40000040, 4);  // initialised data, readable
    }
    file.insert(file.end(), Table.begin(), Table.end());
    if (CutAt < file.size()) file.resize(CutAt);
    return file;
  }

  TFuzzInput& Input;
  std::vector<std::uint8_t> Table;
  std::vector<std::size_t> Directories;
  std::vector<std::size_t> Entries;  // where each entry written lies in the table
  std::vector<std::size_t> DataEntries;
  std::vector<std::size_t> NameStrings;
  std::vector<std::pair<std::size_t, std::size_t>> Blobs;  // offset and size of each resource's data
  std::vector<TSection> Sections;
  std::vector<TResourceData> Resources;  // as the table holds them, in its order
  std::size_t DigestIndex = 0;           // the digest's among them, and among the data entries
  std::uint32_t ResourceRva = SectionRva;
  std::size_t CutAt = SIZE_MAX;
};
