// The string query answered straight from the resource bytes, when the library carries an index
// made from its string data: no load, no copy of the strings, nothing allocated per entry.
#pragma once

#include <cstdint>

#include "string_store/LocaleStringIndexFormat.h"

class TLocaleDataIndexAnswer {
 public:
  // Finds the string data and its index among the library's own resources. True when both exist
  // and the index's header matches the data; then every string query can be answered here. Reads
  // no record.
  [[nodiscard]] bool Open();
  // Frees what lookups took; the index stays open over the resources, which outlive it.
  void Release();

  // Looks the record's identifier or text point up as the store would and delivers the text through
  // the record's size and buffer pair. False on a miss, with nothing written.
  [[nodiscard]] bool Answer(std::uint8_t* record);
  // The same without memory of its own, for several threads at once while the index is open:
  // NeedsMemory, with nothing written, where only Answer can answer.
  [[nodiscard]] TLocaleStringIndexFind AnswerShared(std::uint8_t* record) const;

 private:
  TLocaleStringIndex Index;
};
