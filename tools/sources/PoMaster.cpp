#include "tools/sources/PoMaster.h"

#include <gettext-po.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "tools/common/OutputFiles.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/TextMarks.h"

namespace {

// The library's handler takes no context, and it must not return from a fatal error: the reading
// in progress is found through these and left with a jump.
thread_local TDiagnostics* HandlerDiagnostics = nullptr;
thread_local const std::string* HandlerFile = nullptr;
thread_local std::jmp_buf* HandlerFatal = nullptr;

void HandlerReport(int severity, const char* filename, std::size_t lineNumber, const char* text) {
  std::string what = text == nullptr ? "an error" : text;
  while (!what.empty() && what.back() == '\n') what.pop_back();
  const std::size_t line = lineNumber == static_cast<std::size_t>(-1) ? 0 : lineNumber;
  const std::string file = filename != nullptr ? filename : *HandlerFile;
  HandlerDiagnostics->push_back(
      {file, line, what, "the PO syntax that GNU gettext reads", severity == PO_SEVERITY_WARNING});
}

void HandlerError(int severity, po_message_t, const char* filename, std::size_t lineNumber, std::size_t, int,
                  const char* text) {
  HandlerReport(severity, filename, lineNumber, text);
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(*HandlerFatal, 1);
}

void HandlerError2(int severity, po_message_t, const char* filename1, std::size_t line1, std::size_t, int,
                   const char* text1, po_message_t, const char* filename2, std::size_t line2, std::size_t, int,
                   const char* text2) {
  HandlerReport(PO_SEVERITY_WARNING, filename1, line1, text1);
  HandlerReport(severity, filename2, line2, text2);
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(*HandlerFatal, 1);
}

const po_xerror_handler Handler = {HandlerError, HandlerError2};

// Kept apart from any C++ object so that the jump out of the library skips no destructor.
po_file_t PoFileReadGuarded(const char* path) {
  std::jmp_buf fatal;
  HandlerFatal = &fatal;
  if (setjmp(fatal) != 0) return nullptr;
  return po_file_read(path, &Handler);
}

po_file_t PoFileWriteGuarded(po_file_t file, const char* path) {
  std::jmp_buf fatal;
  HandlerFatal = &fatal;
  if (setjmp(fatal) != 0) return nullptr;
  return po_file_write(file, path, &Handler);
}

struct TPoFileFree {
  void operator()(po_file_t file) const { po_file_free(file); }
};
using TPoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, TPoFileFree>;

// Where each message that the library reads starts, obsolete ones left out: its msgctxt line, or
// its msgid line when it has no context; and the flags of its "#," lines, which the library keeps
// only when they are its own. The library keeps no line of its own.
struct TMessageStart {
  std::size_t Line = 0;
  std::vector<std::string> Flags;
};

// The flags that the library reads and writes itself.
bool FlagIsGettexts(std::string_view flag) {
  const auto ends = [flag](std::string_view end) {
    return flag.size() >= end.size() && flag.compare(flag.size() - end.size(), end.size(), end) == 0;
  };
  return flag == "fuzzy" || flag == "wrap" || flag == "no-wrap" || ends("-format") || flag.rfind("range:", 0) == 0;
}

std::vector<TMessageStart> MessageStarts(const std::string& text) {
  std::vector<TMessageStart> starts;
  std::vector<std::string> flags;
  bool contextOpen = false;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.rfind("#,", 0) == 0) {
      for (std::size_t at = 2; at < line.size();) {
        std::size_t comma = line.find(',', at);
        if (comma == std::string_view::npos) comma = line.size();
        std::string_view flag = line.substr(at, comma - at);
        while (!flag.empty() && (flag.front() == ' ' || flag.front() == '\t')) flag.remove_prefix(1);
        while (!flag.empty() && (flag.back() == ' ' || flag.back() == '\t' || flag.back() == '\r'))
          flag.remove_suffix(1);
        if (!flag.empty() && !FlagIsGettexts(flag)) flags.emplace_back(flag);
        at = comma + 1;
      }
    } else if (line.rfind("#~", 0) == 0) {
      flags.clear();  // an obsolete message's own
    } else if (line.rfind("msgctxt", 0) == 0) {
      starts.push_back({lineNumber, std::move(flags)});
      flags.clear();
      contextOpen = true;
    } else if (line.rfind("msgid", 0) == 0 && line.rfind("msgid_plural", 0) != 0) {
      if (!contextOpen) starts.push_back({lineNumber, std::move(flags)});
      flags.clear();
      contextOpen = false;
    }
  }
  return starts;
}

// `text`, as the library wrote `master`, with each message's flags that the library left out: on
// its "#," line, or on a new one above its "#|" and msgctxt lines.
std::string FlagsRestore(const std::string& text, const TPoMaster& master) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text.data() + start, end - start);
    start = end + 1;
  }
  const std::vector<TMessageStart> starts = MessageStarts(text);
  std::map<std::size_t, std::string> flagLines;  // line index -> its new text
  std::map<std::size_t, std::string> inserted;   // a new line before this index
  std::size_t startIndex = 1;                    // the header is the first
  for (const TPoMessage& message : master.Messages) {
    if (message.Obsolete) continue;
    if (startIndex >= starts.size()) break;
    const TMessageStart& start = starts[startIndex++];
    std::vector<std::string> missing;
    for (const std::string& flag : message.Flags)
      if (std::find(start.Flags.begin(), start.Flags.end(), flag) == start.Flags.end()) missing.push_back(flag);
    if (missing.empty()) continue;
    std::string added;
    for (const std::string& flag : missing) added += ", " + flag;
    std::size_t above = start.Line - 1;  // the message's first line, as an index
    std::optional<std::size_t> flagLine;
    while (above > 0 && !lines[above - 1].empty() && lines[above - 1].front() == '#') {
      if (lines[above - 1].rfind("#,", 0) == 0) flagLine = above - 1;
      if (lines[above - 1].rfind("#|", 0) != 0 && !flagLine) break;
      --above;
    }
    if (flagLine)
      flagLines[*flagLine] = std::string(lines[*flagLine]) + added;
    else
      inserted[above] = "#," + added.substr(1);
  }
  std::string restored;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (const auto line = inserted.find(index); line != inserted.end()) restored += line->second + "\n";
    const auto changed = flagLines.find(index);
    restored += changed != flagLines.end() ? changed->second : std::string(lines[index]);
    if (index + 1 < lines.size() || (!text.empty() && text.back() == '\n')) restored += "\n";
  }
  return restored;
}

std::string CharsetOf(const std::string& header) {
  const std::string value = PoHeaderField(header, "Content-Type");
  const std::size_t charset = value.find("charset=");
  if (charset == std::string::npos) return "";
  const std::size_t start = charset + 8;
  return value.substr(start, value.find_first_of(" ;", start) - start);
}

std::string CommentTrimmed(const char* comment) {
  std::string text = comment == nullptr ? "" : comment;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The gettext format that checks the source's placeholders, or null when neither fits them all.
const char* FormatFlag(const std::u16string& source) {
  bool numbered = false;
  bool typed = false;
  for (const std::u16string& placeholder : TextPlaceholders(source))
    (placeholder[1] == u's' || placeholder[1] == u'd' ? typed : numbered) = true;
  if (numbered == typed) return nullptr;
  return numbered ? "qt-format" : "c-format";
}

bool CarriageReturnHolds(const TPoMessage& message) {
  return message.Source.find(u'\r') != std::u16string::npos || message.Translation.find(u'\r') != std::u16string::npos;
}

}  // namespace

bool PoMasterAvailable() { return true; }

bool PoMasterRead(const std::string& path, TPoMaster& master, TDiagnostics& diagnostics) {
  master = TPoMaster{path, "", "", {}};
  const std::size_t before = diagnostics.size();
  const auto text = FileTextRead(path, diagnostics);
  if (!text) return false;
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &path;
  TPoFile file(PoFileReadGuarded(path.c_str()));
  if (!file || diagnostics.size() != before) {
    if (diagnostics.size() == before) diagnostics.push_back({path, 0, "cannot be read as a PO file", "a PO file"});
    return false;
  }
  const std::vector<TMessageStart> starts = MessageStarts(*text);
  std::size_t lineIndex = 0;
  bool headerSeen = false;
  po_message_iterator_t iterator = po_message_iterator(file.get(), nullptr);
  for (po_message_t message = po_next_message(iterator); message != nullptr; message = po_next_message(iterator)) {
    TPoMessage read;
    read.Obsolete = po_message_is_obsolete(message) != 0;
    if (!read.Obsolete && lineIndex < starts.size()) {
      read.Line = starts[lineIndex].Line;
      read.Flags = starts[lineIndex++].Flags;
    }
    const char* context = po_message_msgctxt(message);
    if (!read.Obsolete && !headerSeen && context == nullptr && po_message_msgid(message)[0] == '\0') {
      headerSeen = true;
      master.Header = po_message_msgstr(message);
      master.HeaderComments = CommentTrimmed(po_message_comments(message));
      continue;
    }
    if (po_message_msgid_plural(message) != nullptr) {
      diagnostics.push_back({path, read.Line, "a message with plural forms", "one msgid and one msgstr"});
      continue;
    }
    std::size_t badOffset = 0;
    const auto decode = [&](const char* bytes, const char* field) {
      auto decoded = Utf8Decode(bytes, badOffset);
      if (!decoded)
        diagnostics.push_back({path, read.Line,
                               std::string("invalid UTF-8 in ") + field + " at byte " + std::to_string(badOffset + 1),
                               "UTF-8 text"});
      return decoded.value_or(u"");
    };
    if (context != nullptr) read.Context = decode(context, "msgctxt");
    read.Source = decode(po_message_msgid(message), "msgid");
    read.Translation = decode(po_message_msgstr(message), "msgstr");
    if (const char* previous = po_message_prev_msgid(message)) read.PreviousSource = decode(previous, "#| msgid");
    read.ExtractedComments = CommentTrimmed(po_message_extracted_comments(message));
    read.TranslatorComments = CommentTrimmed(po_message_comments(message));
    for (int index = 0;; ++index) {
      po_filepos_t position = po_message_filepos(message, index);
      if (position == nullptr) break;
      read.References.push_back(po_filepos_file(position));
    }
    read.Fuzzy = po_message_is_fuzzy(message) != 0;
    master.Messages.push_back(std::move(read));
  }
  po_message_iterator_free(iterator);
  const std::string charset = CharsetOf(master.Header);
  if (charset != "UTF-8" && charset != "utf-8")
    diagnostics.push_back({path, 0, "the header gives charset \"" + charset + "\"", "charset=UTF-8"});
  return diagnostics.size() == before;
}

bool PoMasterWrite(const TPoMaster& master, const std::string& path, std::string& error) {
  for (const TPoMessage& message : master.Messages) {
    // GNU gettext refuses "\r" in a message, so the file could never be read back.
    if (CarriageReturnHolds(message)) {
      error = path + ": cannot be written: the text of \"" + Utf8Of(message.Context.value_or(u"")) +
              "\" holds a carriage return (\\r), which PO files cannot carry; XLIFF files can";
      return false;
    }
  }
  TPoFile file(po_file_create());
  po_message_iterator_t iterator = po_message_iterator(file.get(), nullptr);
  {
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header, master.Header.c_str());
    if (!master.HeaderComments.empty()) po_message_set_comments(header, master.HeaderComments.c_str());
    po_message_insert(iterator, header);
  }
  for (const TPoMessage& message : master.Messages) {
    po_message_t written = po_message_create();
    if (message.Context) po_message_set_msgctxt(written, Utf8Of(*message.Context).c_str());
    po_message_set_msgid(written, Utf8Of(message.Source).c_str());
    po_message_set_msgstr(written, Utf8Of(message.Translation).c_str());
    if (message.PreviousSource) po_message_set_prev_msgid(written, Utf8Of(*message.PreviousSource).c_str());
    if (!message.ExtractedComments.empty())
      po_message_set_extracted_comments(written, message.ExtractedComments.c_str());
    if (!message.TranslatorComments.empty()) po_message_set_comments(written, message.TranslatorComments.c_str());
    for (const std::string& reference : message.References)
      po_message_add_filepos(written, reference.c_str(), static_cast<std::size_t>(-1));
    if (const char* flag = FormatFlag(message.Source)) po_message_set_format(written, flag, 1);
    po_message_set_fuzzy(written, message.Fuzzy ? 1 : 0);
    po_message_set_obsolete(written, message.Obsolete ? 1 : 0);
    po_message_insert(iterator, written);
  }
  po_message_iterator_free(iterator);

  TDiagnostics diagnostics;
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &path;
  std::error_code failure;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                          ? std::filesystem::path(".")
                                          : std::filesystem::path(path).parent_path(),
                                      failure);
  const std::string temporary = path + ".tmp";
  const bool written = PoFileWriteGuarded(file.get(), temporary.c_str()) != nullptr && diagnostics.empty();
  const auto text = written ? FileTextRead(temporary, diagnostics) : std::nullopt;
  std::filesystem::remove(temporary, failure);
  if (!text) {
    error = path + ": cannot be written" + (diagnostics.empty() ? std::string() : ": " + diagnostics.front().What);
    return false;
  }
  // The library writes only the flags it knows; the others (max-length:N, ignore-<check>) go back in.
  return TextFileWrite(path, FlagsRestore(*text, master), error);
}
