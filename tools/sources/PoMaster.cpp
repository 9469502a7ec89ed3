#include "tools/sources/PoMaster.h"

#include <gettext-po.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "tools/common/OutputFiles.h"
#include "tools/common/Progress.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/TextEncodingGuess.h"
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
  // Reports name the file as the reader was given it, never a scratch copy.
  const std::string file = *HandlerFile;
  static_cast<void>(filename);
  // The library reports a line's fault once for each of its bytes, one after another.
  if (!HandlerDiagnostics->empty()) {
    const TDiagnostic& last = HandlerDiagnostics->back();
    if (last.File == file && last.Line == line && last.What == what) return;
  }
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

// Without file descriptors the library's fopen fails and it goes on writing through a null FILE:
// the two that its writer holds at once must be free when it is called (one thread, so they stay
// free).
bool DescriptorsFree() {
  std::FILE* first = std::fopen("/dev/null", "rbe");
  std::FILE* second = first == nullptr ? nullptr : std::fopen("/dev/null", "rbe");
  const int failure = errno;
  if (second != nullptr) std::fclose(second);
  if (first != nullptr) std::fclose(first);
  if (second == nullptr) {
    HandlerDiagnostics->push_back({*HandlerFile, 0, std::strerror(failure), "free file descriptors (see ulimit -n)"});
    return false;
  }
  return true;
}

// Kept apart from any C++ object so that the jump out of the library skips no destructor.
po_file_t PoFileReadGuarded(const char* path) {
  if (!DescriptorsFree()) return nullptr;
  std::jmp_buf fatal;
  HandlerFatal = &fatal;
  if (setjmp(fatal) != 0) return nullptr;
  return po_file_read(path, &Handler);
}

po_file_t PoFileWriteGuarded(po_file_t file, const char* path) {
  if (!DescriptorsFree()) return nullptr;
  std::jmp_buf fatal;
  HandlerFatal = &fatal;
  if (setjmp(fatal) != 0) return nullptr;
  return po_file_write(file, path, &Handler);
}

struct TPoFileFree {
  void operator()(po_file_t file) const { po_file_free(file); }
};
using TPoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, TPoFileFree>;

// What the library keeps of an entry only in part: the line it starts on and its flags (it knows
// no custom flag and tells no "no-c-format" from none).
struct TEntryScan {
  std::size_t Line = 0;
  std::vector<std::string> Flags;  // fuzzy included
};

std::vector<std::string> FlagsSplit(std::string_view list) {
  std::vector<std::string> flags;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view flag = list.substr(start, end - start);
    while (!flag.empty() && (flag.front() == ' ' || flag.front() == '\t')) flag.remove_prefix(1);
    while (!flag.empty() && (flag.back() == ' ' || flag.back() == '\t')) flag.remove_suffix(1);
    if (!flag.empty()) flags.emplace_back(flag);
    start = end + 1;
  }
  return flags;
}

// Every entry in file order, the header and obsolete ones included, as the library lists them: an
// entry starts at its msgctxt line, or its msgid line when it has no context.
std::vector<TEntryScan> EntriesScan(const std::string& text) {
  std::vector<TEntryScan> entries;
  std::vector<std::string> pending;
  bool contextOpen = false;
  std::size_t lineNumber = 0;
  const auto keyword = [](std::string_view line, std::string_view word) {
    return line.rfind(word, 0) == 0 && (line.size() == word.size() || line[word.size()] == ' ' ||
                                        line[word.size()] == '\t' || line[word.size()] == '"');
  };
  for (std::size_t start = 0; start < text.size();) {
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.rfind("#,", 0) == 0) {
      for (std::string& flag : FlagsSplit(line.substr(2))) pending.push_back(std::move(flag));
      continue;
    }
    if (line.rfind("#~", 0) == 0 && line.rfind("#~|", 0) != 0) {
      line.remove_prefix(2);
      line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    } else if (line.front() == '#') {
      continue;
    }
    const bool context = keyword(line, "msgctxt");
    if (!context && !keyword(line, "msgid")) continue;
    if (context || !contextOpen) entries.push_back({lineNumber, std::move(pending)});
    pending.clear();
    contextOpen = context;
  }
  return entries;
}

// The charset that the header's Content-Type names, from the bytes before its first blank line;
// no value when it names none.
std::optional<std::string> CharsetScan(const std::string& text) {
  const std::string head = text.substr(0, text.find("\n\n"));
  const std::size_t field = head.find("Content-Type:");
  if (field == std::string::npos) return std::nullopt;
  const std::size_t charset = head.find("charset=", field);
  if (charset == std::string::npos) return std::nullopt;
  const std::size_t start = charset + 8;
  return head.substr(start, head.find_first_of(" ;\\\"\n", start) - start);
}

bool CharsetIsUtf8(const std::string& charset) {
  const std::string name = AsciiUpperCase(charset);
  return name == "UTF-8" || name == "UTF8";
}

// The library's comment text, one line a line, without the carriage returns of a CR LF file.
std::string CommentTrimmed(const char* comment) {
  std::string text;
  for (const char character : std::string_view(comment == nullptr ? "" : comment)) {
    if (character == '\r') continue;
    text += character;
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool FlagFormatIs(const std::string& flag) {
  return flag.size() > 7 && flag.compare(flag.size() - 7, 7, "-format") == 0;
}

// The flags that GNU gettext keeps itself; it drops any other.
bool FlagKnown(const std::string& flag) {
  return flag == "fuzzy" || flag == "wrap" || flag == "no-wrap" || flag.rfind("range:", 0) == 0 || FlagFormatIs(flag);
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

// The message's flags as written: fuzzy first, its own, and the format flag of its source unless
// one of its own speaks of that format ("no-qt-format", "possible-qt-format").
std::vector<std::string> FlagsWritten(const TPoMessage& message) {
  std::vector<std::string> flags;
  if (message.Fuzzy) flags.push_back("fuzzy");
  for (const std::string& flag : message.Flags)
    if (flag != "fuzzy") flags.push_back(flag);
  if (const char* format = FormatFlag(message.Source)) {
    bool spoken = false;
    for (const std::string& flag : message.Flags)
      spoken = spoken || (flag.size() >= std::strlen(format) &&
                          flag.compare(flag.size() - std::strlen(format), std::string::npos, format) == 0);
    if (!spoken) flags.push_back(format);
  }
  return flags;
}

bool CarriageReturnHolds(const TPoMessage& message) {
  return message.Source.find(u'\r') != std::u16string::npos || message.Translation.find(u'\r') != std::u16string::npos;
}

// A PO string: the escapes of strings.tsv, which are PO's, and the quote.
std::string PoQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char character : TextEscape(text))
    quoted += character == '"' ? std::string("\\\"") : std::string(1, character);
  return quoted + "\"";
}

void CommentLinesAdd(std::string& text, const char* prefix, const std::string& comment) {
  if (comment.empty()) return;
  for (std::size_t start = 0; start <= comment.size();) {
    std::size_t end = comment.find('\n', start);
    if (end == std::string::npos) end = comment.size();
    const std::string line = comment.substr(start, end - start);
    text += line.empty() ? std::string(prefix) + "\n" : std::string(prefix) + " " + line + "\n";
    start = end + 1;
  }
}

// The master as a plain PO text, every string on one line: what GNU gettext reads to write it in
// its own form.
std::string PlainPoText(const TPoMaster& master) {
  std::string text;
  CommentLinesAdd(text, "#", master.HeaderComments);
  text += "msgid \"\"\nmsgstr " + PoQuoted(master.Header) + "\n";
  for (const TPoMessage& message : master.Messages) {
    text += "\n";
    CommentLinesAdd(text, "#", message.TranslatorComments);
    CommentLinesAdd(text, "#.", message.ExtractedComments);
    for (const std::string& reference : message.References) text += "#: " + reference + "\n";
    std::string flags;
    for (const std::string& flag : FlagsWritten(message))
      if (FlagKnown(flag)) flags += (flags.empty() ? "" : ", ") + flag;
    if (!flags.empty()) text += "#, " + flags + "\n";
    const std::string previous = message.Obsolete ? "#~| " : "#| ";
    if (message.PreviousContext) text += previous + "msgctxt " + PoQuoted(Utf8Of(*message.PreviousContext)) + "\n";
    if (message.PreviousSource) text += previous + "msgid " + PoQuoted(Utf8Of(*message.PreviousSource)) + "\n";
    const std::string current = message.Obsolete ? "#~ " : "";
    if (message.Context) text += current + "msgctxt " + PoQuoted(Utf8Of(*message.Context)) + "\n";
    text += current + "msgid " + PoQuoted(Utf8Of(message.Source)) + "\n";
    text += current + "msgstr " + PoQuoted(Utf8Of(message.Translation)) + "\n";
  }
  return text;
}

// gettext's own writing with the custom flags that it dropped put back on each entry's flag line.
std::string CustomFlagsRestore(const std::string& written, const TPoMaster& master) {
  std::string text;
  std::size_t entry = 0;
  for (std::size_t start = 0; start < written.size(); ++entry) {
    std::size_t end = written.find("\n\n", start);
    end = end == std::string::npos ? written.size() : end + 2;
    std::string block = written.substr(start, end - start);
    start = end;
    if (entry == 0 || entry > master.Messages.size()) {
      text += block;
      continue;
    }
    std::string custom;
    for (const std::string& flag : master.Messages[entry - 1].Flags)
      if (!FlagKnown(flag)) custom += ", " + flag;
    if (custom.empty()) {
      text += block;
      continue;
    }
    std::size_t flagLine = std::string::npos;
    std::size_t firstString = std::string::npos;
    for (std::size_t position = 0; position < block.size();) {
      const std::string_view line(block.data() + position, block.size() - position);
      if (line.rfind("#,", 0) == 0) flagLine = position;
      if (firstString == std::string::npos && (line.rfind("#|", 0) == 0 || line.rfind("#~", 0) == 0 ||
                                               line.rfind("msgctxt", 0) == 0 || line.rfind("msgid", 0) == 0))
        firstString = position;
      const std::size_t next = block.find('\n', position);
      if (next == std::string::npos) break;
      position = next + 1;
    }
    if (flagLine != std::string::npos)
      block.insert(block.find('\n', flagLine), custom);
    else
      block.insert(firstString == std::string::npos ? 0 : firstString, "#," + custom.substr(1) + "\n");
    text += block;
  }
  return text;
}

// Whether `read` holds the same messages as `written`: a file that the library wrote short reads
// back as fewer, or as a last message cut off.
bool MessagesSame(const TPoMaster& written, const TPoMaster& read) {
  if (written.Messages.size() != read.Messages.size() || written.Header != read.Header) return false;
  for (std::size_t index = 0; index < written.Messages.size(); ++index) {
    const TPoMessage& expected = written.Messages[index];
    const TPoMessage& found = read.Messages[index];
    if (expected.Context != found.Context || expected.Source != found.Source ||
        expected.Translation != found.Translation || expected.Obsolete != found.Obsolete ||
        expected.Fuzzy != found.Fuzzy)
      return false;
  }
  return true;
}

// The master in GNU gettext's form, read back and compared before it may replace anything. GNU
// gettext reads and writes by path only: its scratch files lie beside `path`, dot-named.
bool PoMasterText(const TPoMaster& master, const std::string& path, std::string& text, std::string& error) {
  // A scratch file's fault is the master's: the message names the master, with the reason.
  const auto scratchFailed = [&error, &path] {
    const std::string marker = ": cannot be written: ";
    const std::size_t reason = error.find(marker);
    error = path + marker + (reason == std::string::npos ? error : error.substr(reason + marker.size())) +
            " (in a scratch copy, which GNU gettext writes first)";
    return false;
  };
  TScratchFile plain;
  TScratchFile written;
  if (!plain.Create(path, "plain", error) || !written.Create(path, "written", error) ||
      !plain.Fill(PlainPoText(master), error))
    return scratchFailed();
  TDiagnostics diagnostics;
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &path;
  TPoFile file(PoFileReadGuarded(plain.Path().c_str()));
  const bool done = file && diagnostics.empty() && PoFileWriteGuarded(file.get(), written.Path().c_str()) != nullptr &&
                    diagnostics.empty();
  if (!done) {
    error = path + ": cannot be written" + (diagnostics.empty() ? std::string() : ": " + diagnostics.front().What);
    return false;
  }
  TDiagnostics readBack;
  const auto bytes = FileTextRead(written.Path(), readBack);
  if (!bytes) {
    error = path + ": cannot be written: " + DiagnosticText(readBack.front());
    return false;
  }
  text = CustomFlagsRestore(*bytes, master);
  TPoMaster check;
  const bool same = !text.empty() && text.back() == '\n' && written.Fill(text, error) &&
                    PoMasterRead(written.Path(), check, readBack) && MessagesSame(master, check);
  if (!same) {
    if (!error.empty()) return scratchFailed();
    error = path + ": cannot be written: GNU gettext's PO writer left an incomplete file (" +
            std::to_string(bytes->size()) + " bytes; is the disk full?)";
    return false;
  }
  return true;
}

}  // namespace

bool PoMasterAvailable() { return true; }

bool PoMasterRead(const std::string& path, TPoMaster& master, TDiagnostics& diagnostics) {
  master = TPoMaster{path, "", "", {}};
  const std::size_t before = diagnostics.size();
  const auto text = FileTextRead(path, diagnostics);
  if (!text) return false;
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
    diagnostics.push_back(
        {path, 0, "the file is empty", "a PO file: a header and one message a string (lctool po update makes one)"});
    return false;
  }
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) {
    diagnostics.push_back({path, 1, "the file begins with a UTF-8 byte order mark, which GNU gettext cannot read",
                           "UTF-8 without a byte order mark (save it so, or remove the first three bytes)"});
    return false;
  }
  const std::optional<std::string> charset = CharsetScan(*text);
  // Bytes in another encoding under a UTF-8 header (or none) are said once, not once a message.
  if ((!charset || CharsetIsUtf8(*charset)) && !TextUtf8Check(*text, path, diagnostics)) return false;
  if (!charset) {
    diagnostics.push_back({path, 0, "the header names no charset", "\"Content-Type: text/plain; charset=UTF-8\""});
    return false;
  }
  if (!CharsetIsUtf8(*charset)) {
    diagnostics.push_back({path, 0,
                           *charset == "CHARSET" ? "the header's charset is the template's placeholder CHARSET"
                                                 : "the file is in " + *charset +
                                                       " (its header's charset); convert it with: msgconv "
                                                       "--to-code=UTF-8 " +
                                                       path + " -o " + path,
                           "charset=UTF-8"});
    return false;
  }
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &path;
  TPoFile file(PoFileReadGuarded(path.c_str()));
  if (!file || diagnostics.size() != before) {
    if (diagnostics.size() == before) diagnostics.push_back({path, 0, "cannot be read as a PO file", "a PO file"});
    return false;
  }
  const std::vector<TEntryScan> entries = EntriesScan(*text);
  std::size_t entryIndex = 0;
  bool headerSeen = false;
  po_message_iterator_t iterator = po_message_iterator(file.get(), nullptr);
  TProgress progress("reading " + path, entries.size());
  for (po_message_t message = po_next_message(iterator); message != nullptr; message = po_next_message(iterator)) {
    progress.Step();
    const TEntryScan entry = entryIndex < entries.size() ? entries[entryIndex++] : TEntryScan{};
    TPoMessage read;
    read.Obsolete = po_message_is_obsolete(message) != 0;
    if (!read.Obsolete) read.Line = entry.Line;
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
    // One report a message, for the first field that is not UTF-8.
    bool decoded = true;
    const auto decode = [&](const char* bytes, const char* field) {
      std::size_t badOffset = 0;
      auto text = Utf8Decode(bytes, badOffset);
      if (!text && decoded)
        diagnostics.push_back({path, read.Line,
                               std::string("invalid UTF-8 in ") + field + " at byte " + std::to_string(badOffset + 1),
                               "UTF-8 text"});
      decoded = decoded && text.has_value();
      return text.value_or(u"");
    };
    if (context != nullptr) read.Context = decode(context, "msgctxt");
    read.Source = decode(po_message_msgid(message), "msgid");
    read.Translation = decode(po_message_msgstr(message), "msgstr");
    if (const char* previous = po_message_prev_msgctxt(message)) read.PreviousContext = decode(previous, "#| msgctxt");
    if (const char* previous = po_message_prev_msgid(message)) read.PreviousSource = decode(previous, "#| msgid");
    read.ExtractedComments = CommentTrimmed(po_message_extracted_comments(message));
    read.TranslatorComments = CommentTrimmed(po_message_comments(message));
    for (int index = 0;; ++index) {
      po_filepos_t position = po_message_filepos(message, index);
      if (position == nullptr) break;
      std::string reference = po_filepos_file(position);
      if (!reference.empty() && reference.back() == '\r') reference.pop_back();
      read.References.push_back(std::move(reference));
    }
    for (const std::string& flag : entry.Flags)
      if (flag != "fuzzy") read.Flags.push_back(flag);
    read.Fuzzy = po_message_is_fuzzy(message) != 0;
    master.Messages.push_back(std::move(read));
  }
  po_message_iterator_free(iterator);
  return diagnostics.size() == before;
}

bool PoMasterWrite(const TPoMaster& master, const std::string& path, std::string& error,
                   const std::vector<TFileSnapshot>& unchanged) {
  for (const TPoMessage& message : master.Messages) {
    // GNU gettext refuses "\r" in a message, so the file could never be read back.
    if (CarriageReturnHolds(message)) {
      error = path + ": cannot be written: the text of \"" + Utf8Of(message.Context.value_or(u"")) +
              "\" holds a carriage return (\\r), which PO files cannot carry; XLIFF files can";
      return false;
    }
  }
  std::string text;
  if (!PoMasterText(master, path, text, error)) return false;
  if (path == "-") return TextFileWrite(path, text, error);
  const std::filesystem::path file(path);
  TOutputChecks checks;
  checks.Unchanged = unchanged;
  return OutputFilesWrite(file.parent_path(), {OutputTextFile(file.filename().string(), text)}, error, checks);
}
