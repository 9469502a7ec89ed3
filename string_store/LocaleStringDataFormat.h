// The locale string data: one record per entry (record size, identifier, text point, text), one
// after another with no header and no terminator. The store's load and the tools' dump walk it
// with the same walk; the packer writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "stream/ResourceBytes.h"
#include "stream/Stream.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"
#include "string_store/LocaleAxisSingleClassHeaders.h"

// One record as the walk read it.
struct TLocaleStringRecord {
  std::int64_t Offset = 0;       // of its record size field
  std::int64_t RecordSize = 0;   // as stored; it only guards against a record cut short
  std::uint64_t Identifier = 0;  // all 64 bits as stored; the entry's ID is the low 32
  TStreamStringField TextPointField;
  TStreamStringField TextField;
  TLocaleStringData Entry;  // the text point as stored, not yet a key
};

enum class TLocaleStringRecordsEnd {
  Complete,   // the data was read to its end
  SizeCut,    // 1 to 7 bytes were left where a record should start
  RecordCut,  // a record size exceeds the bytes left after its size field
  Stopped,    // the visitor asked to stop
  Failed      // the stream failed, or memory for a string ran out
};

struct TLocaleStringRecordsWalkEnd {
  TLocaleStringRecordsEnd End = TLocaleStringRecordsEnd::Complete;
  std::int64_t Offset = 0;      // where the record that ended the walk starts
  std::int64_t Remaining = 0;   // bytes left at the failed check
  std::int64_t RecordSize = 0;  // of a record cut short
};

// Reads the records from the stream's position to its end and hands each to `visit`, which
// returns false to stop; it may take the record's strings. The fields are read one by one; the record size is not used
// to skip. A refused string length reads as empty and reading goes on after that length. A stream that fails, or
// memory that runs out, ends the walk with Failed.
template <typename TVisit>
TLocaleStringRecordsWalkEnd LocaleStringRecordsWalk(TStream& Stream, TVisit&& visit) {
  TLocaleStringRecord record;
  while (Stream.Position() < Stream.Size()) {
    record.Offset = Stream.Position();
    const TLocaleStringRecordsWalkEnd failed{TLocaleStringRecordsEnd::Failed, record.Offset, Stream.Remaining(), 0};
    std::uint64_t recordSize = 0;
    const std::int64_t sizeDelivered = Stream.Remaining() < 8 ? 0 : StreamValueRead(Stream, recordSize);
    if (sizeDelivered < 0) return failed;
    if (sizeDelivered < 8) return {TLocaleStringRecordsEnd::SizeCut, record.Offset, Stream.Size() - record.Offset, 0};
    record.RecordSize = static_cast<std::int64_t>(recordSize);
    if (Stream.Remaining() < record.RecordSize)
      return {TLocaleStringRecordsEnd::RecordCut, record.Offset, Stream.Remaining(), record.RecordSize};
    record.Identifier = 0;
    if (StreamValueRead(Stream, record.Identifier) < 0) return failed;
    record.Entry.ID = static_cast<std::uint32_t>(record.Identifier);
    if (!StreamStringRead(Stream, record.Entry.TextPoint, record.TextPointField) ||
        !StreamStringRead(Stream, record.Entry.Text, record.TextField))
      return failed;
    if (!visit(record)) return {TLocaleStringRecordsEnd::Stopped, record.Offset, Stream.Remaining(), record.RecordSize};
  }
  return {TLocaleStringRecordsEnd::Complete, Stream.Position(), 0, 0};
}

// One record per entry, in ascending order of the text point keys whatever the order given, so
// that the loader appends each one at the end of its list; entries with equal keys keep their
// order. The identifier is written as 64 bits with the high half zero, the text points as given.
TResourceBytes LocaleStringDataWrite(const std::vector<TLocaleStringData>& entries);
