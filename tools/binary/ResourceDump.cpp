/*
 * Turns binary resources back into source text and lists where the stored bytes are not what the
 * packer would write. Strings are walked record by record, with a text line and the findings
 * produced in the same callback. The locale and program resources take another path: their bytes
 * are copied, the library's reader loads the values, and those values are packed again and
 * compared with the copy by ResourceCompare. Damage does not stop a dump; it becomes a finding
 * next to the text that could be recovered.
 */
#include "tools/binary/ResourceDump.h"

#include <cstdint>
#include <vector>

#include "locale_info/LocaleInfoDataFormat.h"
#include "program_info/ProgramInfoDataFormat.h"
#include "stream/MemoryStream.h"
#include "stream/StreamStringRead.h"
#include "string_store/LocaleStringDataFormat.h"
#include "tools/sources/LocaleSource.h"
#include "tools/sources/ProgramSource.h"
#include "tools/sources/StringsSource.h"

namespace {

const char* const UnpairedSurrogate = "holds an unpaired surrogate, written as U+FFFD";

// The position goes into the message as a decimal byte offset, since a binary resource has no
// lines to point at.
void FindingAdd(TDumpResult& result, const std::string& fileName, std::int64_t offset, const std::string& what) {
  result.Findings.push_back({fileName, 0, "offset " + std::to_string(offset) + ": " + what, ""});
}

// Why the reader took a length-prefixed string as empty; empty when it read it as stored. `name`
// names the field, `lengthOf` the same field after "the length of".
std::string StringRefusalDescribe(const std::string& name, const std::string& lengthOf,
                                  const TStreamStringField& field) {
  const std::string length = "length " + std::to_string(field.Length);
  std::string reason;
  switch (field.Refusal) {
    case TStreamStringRefusal::None:
      return {};
    case TStreamStringRefusal::LengthCut:
      return "only " + std::to_string(field.Remaining) + " bytes left for the length of " + lengthOf +
             "; read as empty";
    case TStreamStringRefusal::LengthNegative:
      reason = length + " is negative";
      break;
    case TStreamStringRefusal::LengthOdd:
      reason = length + " is odd";
      break;
    case TStreamStringRefusal::LengthBeyondData:
      // Remaining is counted from the start of the 8-byte length field, so those 8 bytes are taken
      // off: with 20 remaining, 12 are left for the characters.
      reason = length + " exceeds the " + std::to_string(field.Remaining - 8) + " bytes left";
      break;
    case TStreamStringRefusal::LengthBeyondMemory:
      reason = length + " exceeds what a 32-bit process can address";
      break;
  }
  // Shared ending for the cases that leave the switch with a reason. A cut length returns earlier,
  // because there is no complete length after which reading could go on.
  return name + " " + reason + "; read as empty, and reading goes on after the length";
}

// A stream that fails gives no bytes.
std::vector<std::uint8_t> StreamBytesRead(TStream& stream) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
  const std::int64_t delivered = stream.Seek(0) ? stream.Read(bytes.data(), stream.Size()) : -1;
  // Shrinks the buffer to what was delivered, so that zeros from the allocation are not compared
  // as stored data.
  bytes.resize(static_cast<std::size_t>(delivered < 0 ? 0 : delivered));
  (void)stream.Seek(0);
  return bytes;
}

// The first place where the stored bytes depart from what the packer writes for the values read.
void ResourceCompare(const TResourceBytes& packed, const std::vector<std::uint8_t>& stored, TDumpResult& result,
                     const std::string& fileName) {
  const std::vector<std::uint8_t>& expected = packed.Bytes();
  // After the loop this is the length of the common prefix, and so the position of the first
  // difference if there is one.
  std::size_t offset = 0;
  while (offset < expected.size() && offset < stored.size() && expected[offset] == stored[offset]) ++offset;
  // Everything the packer would write is there. What can remain is a surplus at the end, and equal
  // lengths mean no finding.
  if (offset == expected.size()) {
    if (stored.size() > expected.size())
      FindingAdd(result, fileName, static_cast<std::int64_t>(offset),
                 std::to_string(stored.size() - offset) + " bytes after the last field are not read");
    return;
  }
  // Finds the field that holds the difference: the last one in the list that starts at or before
  // it. With fields at 0, 8 and 20, a difference at 11 belongs to the one at 8. This relies on the
  // fields being listed by rising offset and on there being at least one.
  const TResourceField* field = &packed.Fields().front();
  for (const TResourceField& candidate : packed.Fields())
    if (candidate.Offset <= offset) field = &candidate;
  const std::string where = field->Name + " (at offset " + std::to_string(field->Offset) + ")";
  std::string what;
  // Tested before the field kinds, because the Boolean case reads stored[offset], which does not
  // exist once the data has ended.
  if (offset >= stored.size()) {
    what = "the data ends inside " + where + "; what is missing reads as zero or empty";
  } else if (field->Kind == TResourceFieldKind::String) {
    // The bytes are read again as the reader read them, to say why it refused them.
    TMemoryStream rest(
        std::vector<std::uint8_t>(stored.begin() + static_cast<std::ptrdiff_t>(field->Offset), stored.end()));
    TStreamStringField string;
    TUnicodeString text;
    (void)StreamStringRead(rest, text, string);
    // Comes back empty when the string was read as stored; the general message below then takes
    // over.
    what = StringRefusalDescribe(field->Name, where, string);
  } else if (field->Kind == TResourceFieldKind::Code) {
    what = "bytes after the first zero byte of " + where + " are not zero; the code ends at that zero byte";
  } else if (field->Kind == TResourceFieldKind::Boolean) {
    what = "the Boolean byte " + std::to_string(stored[offset]) + " of " + field->Name +
           " reads as true; the packer writes 1";
  }
  // Covers the remaining field kinds as well as a string that was not refused.
  if (what.empty()) what = "the bytes of " + where + " differ from what the packer writes for the value read";
  FindingAdd(result, fileName, static_cast<std::int64_t>(offset), what);
}

}  // namespace

// The walk calls the lambda for each record it can delimit, and the state it returns tells why it
// ended. A record with findings still adds its line to the text, so the dump shows what was read
// from damaged data too.
TDumpResult StringsResourceDump(TStream& stream, const std::string& fileName) {
  TDumpResult result;
  result.Text = "# identifier<TAB>text point<TAB>text\n";
  const TLocaleStringRecordsWalkEnd end = LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
    // The identifier follows the 8-byte record size, hence the offset of 8. An identifier of
    // 0x100000005 is reported, and its low 32 bits are 5.
    if (record.Identifier >> 32 != 0)
      FindingAdd(
          result, fileName, record.Offset + 8,
          "identifier " + std::to_string(record.Identifier) + " has high bits set; only its low 32 bits are used");
    // Cleared when a string is refused. Such a string reads as empty, so the size computed below
    // would not describe the stored fields and would add a misleading second finding.
    bool sound = true;
    for (const auto& [name, field] :
         {std::pair{"text point", &record.TextPointField}, std::pair{"text", &record.TextField}}) {
      const std::string refusal = StringRefusalDescribe(name, std::string("the ") + name, *field);
      if (refusal.empty()) continue;
      sound = false;
      FindingAdd(result, fileName, field->Offset, refusal);
    }
    const TLocaleStringData& entry = record.Entry;
    // The size does not count its own field: 24 bytes for the identifier and the two string
    // lengths, then 2 bytes for each UTF-16 unit. A text point of 3 units and a text of 5 give 24
    // + 16 = 40.
    const std::int64_t fieldsSize = 24 + 2 * static_cast<std::int64_t>(entry.TextPoint.size() + entry.Text.size());
    if (sound && record.RecordSize != fieldsSize)
      FindingAdd(result, fileName, record.Offset,
                 "record size " + std::to_string(record.RecordSize) + " differs from the " +
                     std::to_string(fieldsSize) + " bytes of its fields; the loader ignores it");
    bool lossless = true;
    result.Text += StringsSourceLine(entry, lossless) + "\n";
    if (!lossless) FindingAdd(result, fileName, record.Offset, std::string("the record ") + UnpairedSurrogate);
    return true;
  });
  // The three ends tested here are the ones that leave data unread; with another end no finding is
  // added.
  if (end.End == TLocaleStringRecordsEnd::SizeCut)
    FindingAdd(result, fileName, end.Offset,
               std::to_string(end.Remaining) + " bytes left where a record should start; reading stops");
  else if (end.End == TLocaleStringRecordsEnd::Failed)
    FindingAdd(result, fileName, end.Offset, "the data could not be read from here on");
  else if (end.End == TLocaleStringRecordsEnd::RecordCut)
    FindingAdd(result, fileName, end.Offset,
               "record size " + std::to_string(end.RecordSize) + " exceeds the " + std::to_string(end.Remaining) +
                   " bytes left; reading stops");
  return result;
}

TDumpResult LocaleResourceDump(TStream& stream, const std::string& fileName) {
  TDumpResult result;
  // Taken before the loader runs, because both use the same stream. StreamBytesRead seeks back to
  // the start for the loader.
  const std::vector<std::uint8_t> stored = StreamBytesRead(stream);
  TLocaleInfoData data;
  // A failed load is noted and the dump goes on with whatever values data holds by then.
  if (!LocaleInfoDataRead(stream, data)) result.Findings.push_back({fileName, 0, "the data could not be read", ""});
  bool lossless = true;
  result.Text = LocaleSourceWrite(data, lossless);
  if (!lossless) result.Findings.push_back({fileName, 0, std::string("a name ") + UnpairedSurrogate, ""});
  // Packs the values again, not the text, so a surrogate replaced in the text does not show up as
  // a difference in the bytes.
  ResourceCompare(LocaleInfoDataWrite(data), stored, result, fileName);
  return result;
}

TDumpResult ProgramResourceDump(TStream& stream, const std::string& fileName) {
  TDumpResult result;
  const std::vector<std::uint8_t> stored = StreamBytesRead(stream);
  // Zeroed so that fields the reader does not reach have a defined value when they are written out
  // and packed again below.
  TProgramInfoData data{};
  if (!ProgramInfoDataRead(stream, data)) result.Findings.push_back({fileName, 0, "the data could not be read", ""});
  bool lossless = true;
  result.Text = ProgramSourceWrite(data, lossless);
  if (!lossless) result.Findings.push_back({fileName, 0, std::string("a text ") + UnpairedSurrogate, ""});
  ResourceCompare(ProgramInfoDataWrite(data), stored, result, fileName);
  return result;
}
