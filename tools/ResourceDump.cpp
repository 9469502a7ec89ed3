/*
 * Turns a binary resource back into its text source and reports where its bytes depart from what
 * the packer writes. The strings dump walks the records and checks each field as it reads it. The
 * locale and program dumps first copy the stored bytes, then let the library's reader decode the
 * stream, pass the decoded values through the packer's writer and compare the two byte sequences.
 * Text and findings gather side by side in a TDumpResult, so a damaged resource can still yield
 * text.
 */
#include "tools/ResourceDump.h"

#include <cstdint>
#include <vector>

#include "locale_info/LocaleInfoClass.h"
#include "protocol/ProgramInfoDataLoadFromRes.h"
#include "stream/StreamStringRead.h"
#include "stream/StreamValueRead.h"
#include "tools/LocaleSource.h"
#include "tools/ProgramSource.h"
#include "tools/ResourceWriter.h"
#include "tools/StringsSource.h"

namespace {

// Completes a sentence whose subject the caller supplies, such as "the record " or "a name ".
const char* const UnpairedSurrogate = "holds an unpaired surrogate, written as U+FFFD";

// A binary resource has no lines, so the line field is 0 and the position goes into the message as
// a byte offset.
void FindingAdd(TDumpResult& result, const std::string& fileName, std::int64_t offset, const std::string& what) {
  result.Findings.push_back({fileName, 0, "offset " + std::to_string(offset) + ": " + what, ""});
}

// Why the reader refuses the length-prefixed string whose length field starts at `offset`.
std::string StringRefusalDescribe(std::int64_t length, std::int64_t remainingAfterLength) {
  // The sign is tested first, so -3 is called negative rather than odd. The last return makes no
  // test of its own: whatever is neither negative nor odd is taken to be too long.
  if (length < 0) return "length " + std::to_string(length) + " is negative";
  if (length % 2 != 0) return "length " + std::to_string(length) + " is odd";
  return "length " + std::to_string(length) + " exceeds the " + std::to_string(remainingAfterLength) + " bytes left";
}

// One string with the library's reader, reporting a refusal that the reader keeps to itself.
std::u16string StringFieldRead(TStream& stream, const char* field, TDumpResult& result, const std::string& fileName, bool& sound) {
  const std::int64_t start = stream.Position();
  const std::int64_t remaining = stream.Remaining();
  if (remaining < 8) {
    sound = false;
    FindingAdd(result, fileName, start, "only " + std::to_string(remaining) + " bytes left for the length of the " + field + "; read as empty");
    // The reader is called even though the length is cut off, so the stream ends up where the
    // library's own reader leaves it.
    return StreamStringRead(stream);
  }
  // The length is looked at first: the reader gives the same empty string for a refused length
  // as for the length 0.
  std::uint64_t lengthField = 0;
  StreamValueRead(stream, lengthField);
  // StreamStringRead reads the length itself, so the stream must go back to the start of the
  // field.
  stream.Seek(start);
  const std::int64_t length = static_cast<std::int64_t>(lengthField);
  // The length counts bytes, and UTF-16 units take two, hence the test for odd values. With 20
  // bytes remaining, 12 is the longest string that fits after the 8-byte length; 14 is refused.
  if (length < 0 || length % 2 != 0 || length > remaining - 8) {
    sound = false;
    FindingAdd(result, fileName, start, std::string(field) + " " + StringRefusalDescribe(length, remaining - 8) +
                                            "; read as empty, and reading goes on after the length");
  }
  return StreamStringRead(stream);
}

// Leaves the stream at 0, where the reader that runs next has to begin. The buffer is cut to the
// count that Read returned, so a short read does not pass for trailing zero bytes.
std::vector<std::uint8_t> StreamBytesRead(TStream& stream) {
  stream.Seek(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
  bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), stream.Size())));
  stream.Seek(0);
  return bytes;
}

// The first place where the stored bytes depart from what the packer writes for the values read.
void ResourceCompare(const TResourceBytes& packed, const std::vector<std::uint8_t>& stored, TDumpResult& result, const std::string& fileName) {
  const std::vector<std::uint8_t>& expected = packed.Bytes();
  std::size_t offset = 0;
  while (offset < expected.size() && offset < stored.size() && expected[offset] == stored[offset]) ++offset;
  // Everything the packer would write is there, so only surplus bytes can be left to report.
  if (offset == expected.size()) {
    if (stored.size() > expected.size())
      FindingAdd(result, fileName, static_cast<std::int64_t>(offset),
                 std::to_string(stored.size() - offset) + " bytes after the last field are not read");
    return;
  }
  // Picks the last field that starts at or before the difference, which relies on the fields being
  // in ascending order of offset. In a locale resource ID starts at 0, TranslatedBy at 4 and
  // NameOnEnglish at 8, so a difference at offset 5 is put down to TranslatedBy.
  const TResourceField* field = &packed.Fields().front();
  for (const TResourceField& candidate : packed.Fields())
    if (candidate.Offset <= offset) field = &candidate;
  const std::string where = field->Name + " (at offset " + std::to_string(field->Offset) + ")";
  std::string what;
  // This case has to come first: the branches below index `stored` and need the offset to lie
  // inside it.
  if (offset >= stored.size()) {
    what = "the data ends inside " + where + "; what is missing reads as zero or empty";
  } else if (field->Kind == TResourceFieldKind::String) {
    // Counted from the start of the field, not from the differing byte, because the whole 8-byte
    // length is decoded again to say why it was refused.
    const std::int64_t left = static_cast<std::int64_t>(stored.size() - field->Offset);
    if (left < 8)
      what = "only " + std::to_string(left) + " bytes left for the length of " + where + "; read as empty";
    else
      what = field->Name + " " + StringRefusalDescribe(LittleEndianDecode<std::int64_t>(&stored[field->Offset]), left - 8) +
             "; read as empty, and reading goes on after the length";
  } else if (field->Kind == TResourceFieldKind::Code) {
    what = "bytes after the first zero byte of " + where + " are not zero; the code ends at that zero byte";
  } else if (field->Kind == TResourceFieldKind::Boolean) {
    what = "the Boolean byte " + std::to_string(stored[offset]) + " of " + field->Name + " reads as true; the packer writes 1";
  } else {
    what = "the bytes of " + where + " differ from what the packer writes for the value read";
  }
  FindingAdd(result, fileName, static_cast<std::int64_t>(offset), what);
}

}  // namespace

// Starts at the stream's current position, while the other two dumps rewind first. The heading
// begins with "#", so StringsSourceParse skips it when the text is read back.
TDumpResult StringsResourceDump(TStream& stream, const std::string& fileName) {
  TDumpResult result;
  result.Text = "# identifier<TAB>text point<TAB>text\n";
  while (stream.Position() < stream.Size()) {
    const std::int64_t start = stream.Position();
    if (stream.Remaining() < 8) {
      FindingAdd(result, fileName, start, std::to_string(stream.Remaining()) + " bytes left where a record should start; reading stops");
      break;
    }
    std::uint64_t sizeField = 0;
    StreamValueRead(stream, sizeField);
    const std::int64_t recordSize = static_cast<std::int64_t>(sizeField);
    // The size does not count its own 8 bytes, so it is held against what remains after them.
    if (stream.Remaining() < recordSize) {
      FindingAdd(result, fileName, start,
                 "record size " + std::to_string(recordSize) + " exceeds the " + std::to_string(stream.Remaining()) + " bytes left; reading stops");
      break;
    }
    std::uint64_t identifier = 0;
    StreamValueRead(stream, identifier);
    // The field is 64 bits wide but an identifier has 32: a stored 0x100000005 is listed as 5 and
    // reported.
    if (identifier >> 32 != 0)
      FindingAdd(result, fileName, start + 8,
                 "identifier " + std::to_string(identifier) + " has high bits set; only its low 32 bits are used");
    bool sound = true;
    TLocaleStringData entry;
    entry.ID = static_cast<std::uint32_t>(identifier);
    entry.TextPoint = StringFieldRead(stream, "text point", result, fileName, sound);
    entry.Text = StringFieldRead(stream, "text", result, fileName, sound);
    const std::int64_t fieldsSize = 24 + 2 * static_cast<std::int64_t>(entry.TextPoint.size() + entry.Text.size());
    if (sound && recordSize != fieldsSize)
      FindingAdd(result, fileName, start,
                 "record size " + std::to_string(recordSize) + " differs from the " + std::to_string(fieldsSize) + " bytes of its fields; the loader ignores it");
    // Reset for each record, so that the finding points at the record concerned.
    bool lossless = true;
    result.Text += StringsSourceLine(entry, lossless) + "\n";
    if (!lossless) FindingAdd(result, fileName, start, std::string("the record ") + UnpairedSurrogate);
  }
  return result;
}

// The bytes are copied before the library's reader gets the stream, since the comparison at the
// end needs them. When loading fails, the result holds one finding and no text.
TDumpResult LocaleResourceDump(TStream& stream, const std::string& fileName) {
  TDumpResult result;
  const std::vector<std::uint8_t> stored = StreamBytesRead(stream);
  TLocaleInfo info;
  if (!info.LoadFromStream(stream)) {
    result.Findings.push_back({fileName, 0, "the locale description could not be read", ""});
    return result;
  }
  // The values are passed by position, so their order must follow TLocalOptions.
  const LocaleInfoClassHeaders::TLocalOptions options{info.ID(), info.NameOnEnglish(), info.NameOnLocal(), info.MicrosoftName(), info.TranslatedBy()};
  bool lossless = true;
  result.Text = LocaleSourceWrite(options, lossless);
  if (!lossless) result.Findings.push_back({fileName, 0, std::string("a name ") + UnpairedSurrogate, ""});
  ResourceCompare(LocaleResourceWrite(options), stored, result, fileName);
  return result;
}

TDumpResult ProgramResourceDump(TStream& stream, const std::string& fileName) {
  TDumpResult result;
  const std::vector<std::uint8_t> stored = StreamBytesRead(stream);
  // Value-initialised, so a field that the reader leaves untouched holds a defined value when it
  // is written out and compared.
  TProgramInfoData data{};
  ProgramInfoDataRead(stream, data);
  bool lossless = true;
  result.Text = ProgramSourceWrite(data, lossless);
  if (!lossless) result.Findings.push_back({fileName, 0, std::string("a text ") + UnpairedSurrogate, ""});
  ResourceCompare(ProgramResourceWrite(data), stored, result, fileName);
  return result;
}
