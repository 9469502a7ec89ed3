// The parts of a PO master that need no PO library: header fields and the identifier comment.
#include "tools/sources/PoMaster.h"

#include "tools/sources/StringsSource.h"

namespace {

// The offset of the line "field: ..." in `header`, or npos.
std::size_t FieldLine(const std::string& header, const std::string& field) {
  const std::string prefix = field + ":";
  for (std::size_t start = 0; start < header.size();) {
    if (header.compare(start, prefix.size(), prefix) == 0) return start;
    const std::size_t end = header.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::string::npos;
}

}  // namespace

std::string PoHeaderField(const std::string& header, const std::string& field) {
  const std::size_t line = FieldLine(header, field);
  if (line == std::string::npos) return "";
  std::size_t start = line + field.size() + 1;
  const std::size_t end = std::min(header.find('\n', start), header.size());
  while (start < end && header[start] == ' ') ++start;
  return header.substr(start, end - start);
}

std::string PoHeaderFieldSet(const std::string& header, const std::string& field, const std::string& value) {
  const std::string line = field + ": " + value + "\n";
  const std::size_t start = FieldLine(header, field);
  if (start == std::string::npos)
    return header + (header.empty() || header.back() == '\n' ? "" : "\n") + line;
  const std::size_t end = header.find('\n', start);
  return header.substr(0, start) + line + (end == std::string::npos ? "" : header.substr(end + 1));
}

std::optional<std::uint32_t> PoMessageIdentifier(const TPoMessage& message) {
  for (std::size_t start = 0; start < message.ExtractedComments.size();) {
    std::size_t end = message.ExtractedComments.find('\n', start);
    if (end == std::string::npos) end = message.ExtractedComments.size();
    const std::string_view line(message.ExtractedComments.data() + start, end - start);
    if (line.rfind("ID ", 0) == 0)
      if (const auto identifier = StringIdentifierParse(line.substr(3))) return identifier;
    start = end + 1;
  }
  for (const std::string& reference : message.References)
    if (const auto identifier = StringIdentifierParse(reference)) return identifier;
  return std::nullopt;
}
