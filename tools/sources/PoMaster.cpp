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
#include <unordered_map>
#include <unordered_set>

#include "tools/common/OutputFiles.h"
#include "tools/common/Progress.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/PoFormat.h"
#include "tools/sources/PoSyntax.h"
#include "tools/sources/TextEncodingGuess.h"
#include "tools/sources/TextMarks.h"

namespace {

// The library's handler takes no context, and it must not return from a fatal error: the reading
// in progress is found through these and left with a jump.
thread_local TDiagnostics* HandlerDiagnostics = nullptr;
// Points at the caller's path, so it holds only while that call lasts; each reading or writing
// sets it anew.
thread_local const std::string* HandlerFile = nullptr;
// Points into the stack frame of a guarded call; no jump may go through it once that call has
// returned.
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
  // The jump comes after HandlerReport has returned, so that its strings are already destroyed; a
  // jump from inside it would skip their destructors.
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(*HandlerFatal, 1);
}

void HandlerError2(int severity, po_message_t, const char* filename1, std::size_t line1, std::size_t, int,
                   const char* text1, po_message_t, const char* filename2, std::size_t line2, std::size_t, int,
                   const char* text2) {
  // The first half of a two-part message is recorded as a warning, and the second carries the real
  // severity. Both are pushed before a possible jump, so neither place is lost.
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

// unique_ptr does not call this for a null pointer, so a failed read needs no case of its own.
struct TPoFileFree {
  void operator()(po_file_t file) const { po_file_free(file); }
};
using TPoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, TPoFileFree>;

// The number of entries, for the progress of the reading: each has one msgid line.
std::size_t EntriesCount(const std::string& text) {
  std::size_t count = text.rfind("msgid", 0) == 0 ? 1 : 0;
  for (const char* prefix : {"\nmsgid", "\n#~ msgid"})
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) ++count;
  return count;
}

struct TMessageKey {
  const std::optional<std::u16string>* Context;
  const std::u16string* Source;
  bool operator==(const TMessageKey& other) const { return *Context == *other.Context && *Source == *other.Source; }
};

struct TMessageKeyHash {
  std::size_t operator()(const TMessageKey& key) const {
    const std::size_t context = key.Context->has_value() ? std::hash<std::u16string>()(**key.Context) : 0x9E3779B9u;
    return context * 31 + std::hash<std::u16string>()(*key.Source);
  }
};

// GNU gettext refuses a file that holds one context and source twice, obsolete or not, the
// header's empty source among them.
void DuplicatesFind(const TPoMaster& master, const std::vector<std::size_t>& lines, std::size_t headerLine,
                    TDiagnostics& diagnostics) {
  const std::optional<std::u16string> none;
  const std::u16string empty;
  std::unordered_map<TMessageKey, std::size_t, TMessageKeyHash> first;
  first.reserve(master.Messages.size() + 1);
  if (headerLine != 0) first.emplace(TMessageKey{&none, &empty}, headerLine);
  for (std::size_t index = 0; index < master.Messages.size(); ++index) {
    const TPoMessage& message = master.Messages[index];
    const auto [found, added] = first.emplace(TMessageKey{&message.Context, &message.Source}, lines[index]);
    if (!added)
      diagnostics.push_back(
          {master.Path, lines[index],
           "duplicate message definition (the first is at line " + std::to_string(found->second) + ")",
           "each msgctxt and msgid once (msguniq merges duplicates)"});
  }
}

// The charset that the header's Content-Type names, from the bytes before its first blank line;
// no value when it names none.
std::optional<std::string> CharsetScan(const std::string& text) {
  const std::string head = text.substr(0, text.find("\n\n"));
  // After "Content-Type:"; without one, the search from no place finds nothing.
  const std::size_t charset = head.find("charset=", head.find("Content-Type:"));
  if (charset == std::string::npos) return std::nullopt;
  const std::size_t start = charset + 8;
  return head.substr(start, head.find_first_of(" ;\\\"\n", start) - start);
}

// As GNU gettext names it: "UTF8" is no portable name, and it warns of such a file.
bool CharsetIsUtf8(const std::string& charset) { return AsciiUpperCase(charset) == "UTF-8"; }

// The charset of a header's text, up to a blank as GNU gettext takes it.
std::optional<std::string> HeaderCharset(const std::string& header) {
  const std::size_t charset = header.find("charset=");
  if (charset == std::string::npos) return std::nullopt;
  const std::size_t start = charset + 8;
  return header.substr(start, header.find_first_of(" \t\n", start) - start);
}

// Whether `charset` is none or no UTF-8, said in `diagnostics`.
bool CharsetFaultFound(const std::optional<std::string>& charset, const std::string& path, TDiagnostics& diagnostics) {
  if (!charset) {
    diagnostics.push_back({path, 0, "the header names no charset", "\"Content-Type: text/plain; charset=UTF-8\""});
    return true;
  }
  if (CharsetIsUtf8(*charset)) return false;
  diagnostics.push_back({path, 0,
                         *charset == "CHARSET" ? "the header's charset is the template's placeholder CHARSET"
                                               : "the file is in " + *charset +
                                                     " (its header's charset); convert it with: msgconv "
                                                     "--to-code=UTF-8 " +
                                                     path + " -o " + path,
                         "charset=UTF-8"});
  return true;
}

// A format that GNU gettext knows ("c-format"), which it checks and keeps.
bool FormatKnown(std::string_view format) { return po_format_pretty_name(std::string(format).c_str()) != nullptr; }

// The flags that GNU gettext keeps itself; it drops any other, a format it does not know among them.
bool FlagKnown(const std::string& flag) {
  if (flag == "fuzzy" || flag == "wrap" || flag == "no-wrap" || flag.rfind("range:", 0) == 0) return true;
  std::string_view format = flag;
  for (const std::string_view prefix : {"no-", "possible-", "impossible-"})
    if (format.substr(0, prefix.size()) == prefix) format.remove_prefix(prefix.size());
  return FormatKnown(format);
}

// The gettext format that checks the source's placeholders, or null when neither fits them all.
const char* FormatFlag(const std::u16string& source) {
  bool numbered = false;
  bool typed = false;
  for (const std::u16string& placeholder : TextPlaceholders(source))
    (placeholder[1] == u's' || placeholder[1] == u'd' ? typed : numbered) = true;
  // Equal means no placeholders or both kinds. "%1" alone gives qt-format and "%s" alone c-format,
  // while "%1 of %s" gives null, since neither format would accept both.
  if (numbered == typed) return nullptr;
  return numbered ? "qt-format" : "c-format";
}

// The message's flags as written: fuzzy first, its own, and the format flag of its source unless
// one of its own speaks of that format ("no-qt-format", "possible-qt-format").
std::vector<std::string> FlagsWritten(const TPoMessage& message) {
  std::vector<std::string> flags;
  // Fuzzy comes from the field alone; an entry "fuzzy" in Flags is skipped below, so it can
  // neither appear twice nor contradict the field.
  if (message.Fuzzy) flags.push_back("fuzzy");
  for (const std::string& flag : message.Flags)
    if (flag != "fuzzy") flags.push_back(flag);
  if (const char* format = FormatFlag(message.Source)) {
    // Compares the end of each flag, so "no-c-format" and "c-format" itself both keep a second
    // c-format from being added.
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

// Comment lines as GNU gettext writes them: the mark, a space unless the line is empty, the line.
void CommentLinesWrite(std::string& text, std::string_view mark, const std::string& comments) {
  if (comments.empty()) return;
  for (std::size_t start = 0; start <= comments.size();) {
    std::size_t end = comments.find('\n', start);
    if (end == std::string::npos) end = comments.size();
    text.append(mark);
    if (end > start) text.append(" ").append(comments, start, end - start);
    text += '\n';
    start = end + 1;
  }
}

// The master as a plain PO text, every string on one line: what GNU gettext reads to write it in
// its own form.
std::string PlainPoText(const TPoMaster& master) {
  std::string text;
  CommentLinesWrite(text, "#", master.HeaderComments);
  text += "msgid \"\"\nmsgstr " + PoQuoted(master.Header) + "\n";
  for (const TPoMessage& message : master.Messages) {
    text += "\n";
    CommentLinesWrite(text, "#", message.TranslatorComments);
    CommentLinesWrite(text, "#.", message.ExtractedComments);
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
  // Counts blocks divided by blank lines. Block 0 is the header, so block n belongs to Messages[n
  // - 1]; this holds only while the library writes the messages in the master's order.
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
      // The view runs to the end of the block, not of the line, which is enough for the tests of
      // its beginning.
      const std::string_view line(block.data() + position, block.size() - position);
      if (line.rfind("#,", 0) == 0) flagLine = position;
      if (firstString == std::string::npos && (line.rfind("#|", 0) == 0 || line.rfind("#~", 0) == 0 ||
                                               line.rfind("msgctxt", 0) == 0 || line.rfind("msgid", 0) == 0))
        firstString = position;
      const std::size_t next = block.find('\n', position);
      if (next == std::string::npos) break;
      position = next + 1;
    }
    // `custom` starts with a comma: with ", x" an existing "#, fuzzy" grows to "#, fuzzy, x".
    // Without a flag line the first comma is cut and "#, x" goes in before the first previous
    // text, context or msgid, where flags belong.
    if (flagLine != std::string::npos)
      block.insert(block.find('\n', flagLine), custom);
    else
      block.insert(firstString == std::string::npos ? 0 : firstString, "#," + custom.substr(1) + "\n");
    text += block;
  }
  return text;
}

// The master in `text`, read from `path`: PoMasterRead's work once the bytes are in.
// `madeHere`: a text that lctool made of its own UTF-16 texts, which is UTF-8 throughout.
bool PoMasterParse(const std::string& text, const std::string& path, TPoMaster& master, TDiagnostics& diagnostics,
                   bool madeHere = false) {
  master = TPoMaster{path, "", "", {}};
  const std::size_t before = diagnostics.size();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    diagnostics.push_back(
        {path, 0, "the file is empty", "a PO file: a header and one message a string (lctool po update makes one)"});
    return false;
  }
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    diagnostics.push_back({path, 1, "the file begins with a UTF-8 byte order mark, which GNU gettext cannot read",
                           "UTF-8 without a byte order mark (save it so, or remove the first three bytes)"});
    return false;
  }
  // The charset is scanned in the bytes first, so that bytes of another encoding under a UTF-8
  // header (or none) are said once, not once a message.
  const std::optional<std::string> charset = CharsetScan(text);
  if (!madeHere && (!charset || CharsetIsUtf8(*charset)) && !TextUtf8Check(text, path, diagnostics)) return false;
  if (CharsetFaultFound(charset, path, diagnostics)) return false;
  std::size_t headerLine = 0;
  std::vector<std::size_t> lines;  // of every message, obsolete ones too
  const std::size_t entries = EntriesCount(text);
  master.Messages.reserve(entries);
  lines.reserve(entries);
  TProgress progress("reading " + path, entries);
  const auto entryTake = [&](TPoEntryText&& entry) {
    progress.Step();
    if (!entry.Obsolete && headerLine == 0 && !entry.Context && entry.Source.empty()) {
      headerLine = entry.Line;
      master.Header = std::move(entry.Translation);
      master.HeaderComments = std::move(entry.TranslatorComments);
      return;
    }
    TPoMessage read;
    read.Obsolete = entry.Obsolete;
    if (!read.Obsolete) read.Line = entry.Line;
    if (entry.Plural) {
      diagnostics.push_back({path, read.Line, "a message with plural forms", "one msgid and one msgstr"});
      return;
    }
    // One report a message, for the first field that is not UTF-8 (an escape may make such bytes).
    bool decoded = true;
    const auto decode = [&](const std::string& bytes, const char* field) {
      std::size_t badOffset = 0;
      auto decodedText = Utf8Decode(bytes, badOffset);
      if (!decodedText && decoded)
        diagnostics.push_back({path, read.Line,
                               std::string("invalid UTF-8 in ") + field + " at byte " + std::to_string(badOffset + 1),
                               "UTF-8 text"});
      decoded = decoded && decodedText.has_value();
      return std::move(decodedText).value_or(u"");
    };
    if (entry.Context) read.Context = decode(*entry.Context, "msgctxt");
    read.Source = decode(entry.Source, "msgid");
    read.Translation = decode(entry.Translation, "msgstr");
    if (entry.PreviousContext) read.PreviousContext = decode(*entry.PreviousContext, "#| msgctxt");
    if (entry.PreviousSource) read.PreviousSource = decode(*entry.PreviousSource, "#| msgid");
    read.ExtractedComments = std::move(entry.ExtractedComments);
    read.TranslatorComments = std::move(entry.TranslatorComments);
    read.References = std::move(entry.References);
    read.Flags = std::move(entry.Flags);
    read.Fuzzy = entry.Fuzzy;
    // A message that could not be decoded is no duplicate of another: its fault is said already.
    if (!decoded) return;
    master.Messages.push_back(std::move(read));
    lines.push_back(entry.Line);
  };
  TPoSyntaxFault fault;
  if (!PoEntriesRead(text, entryTake, fault)) {
    diagnostics.push_back({path, fault.Line, fault.What, "the PO syntax that GNU gettext reads"});
    return false;
  }
  // The header as GNU gettext reads it, escapes undone, is what names the charset.
  if (CharsetFaultFound(HeaderCharset(master.Header), path, diagnostics)) return false;
  DuplicatesFind(master, lines, headerLine, diagnostics);
  return diagnostics.size() == before;
}

// The master as GNU gettext's messages, built through its API; null when a message carries a
// flag that the API cannot set (wrap, no-wrap, a range, a possible format), which only its
// reader takes.
TPoFile PoFileBuild(const TPoMaster& master) {
  TPoFile file(po_file_create());
  po_message_iterator_t iterator = po_message_iterator(file.get(), nullptr);
  const auto add = [iterator](po_message_t message) { po_message_insert(iterator, message); };
  po_message_t header = po_message_create();
  po_message_set_msgid(header, "");
  po_message_set_msgstr(header, master.Header.c_str());
  if (!master.HeaderComments.empty()) po_message_set_comments(header, master.HeaderComments.c_str());
  add(header);
  bool settable = true;
  for (const TPoMessage& message : master.Messages) {
    po_message_t built = po_message_create();
    if (message.Context) po_message_set_msgctxt(built, Utf8Of(*message.Context).c_str());
    po_message_set_msgid(built, Utf8Of(message.Source).c_str());
    po_message_set_msgstr(built, Utf8Of(message.Translation).c_str());
    if (message.PreviousContext) po_message_set_prev_msgctxt(built, Utf8Of(*message.PreviousContext).c_str());
    if (message.PreviousSource) po_message_set_prev_msgid(built, Utf8Of(*message.PreviousSource).c_str());
    if (!message.TranslatorComments.empty()) po_message_set_comments(built, message.TranslatorComments.c_str());
    if (!message.ExtractedComments.empty()) po_message_set_extracted_comments(built, message.ExtractedComments.c_str());
    for (const std::string& reference : message.References)
      po_message_add_filepos(built, reference.c_str(), static_cast<std::size_t>(-1));
    for (const std::string& flag : FlagsWritten(message)) {
      if (flag == "fuzzy")
        po_message_set_fuzzy(built, 1);
      else if (FormatKnown(flag))
        po_message_set_format(built, flag.c_str(), 1);
      else if (flag.rfind("no-", 0) == 0 && FormatKnown(std::string_view(flag).substr(3)))
        po_message_set_format(built, flag.c_str() + 3, 0);
      else
        settable = settable && !FlagKnown(flag);
    }
    if (message.Obsolete) po_message_set_obsolete(built, 1);
    add(built);
  }
  po_message_iterator_free(iterator);
  if (!settable) file.reset();
  return file;
}

// The master as GNU gettext reads it from a plain PO text, every string on one line, for the flags
// that only its reader takes.
TPoFile PoFileReadPlain(const TPoMaster& master, const std::string& path, TDiagnostics& diagnostics,
                        std::string& error) {
  TScratchFile plain;
  if (!plain.Create(path, "plain", error) || !plain.Fill(PlainPoText(master), error)) return nullptr;
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &path;
  return TPoFile(PoFileReadGuarded(plain.Path().c_str()));
}

// Whether `read` holds the same messages as `written`, as a PO file keeps them: a file written
// short reads back as fewer, or as a last message cut off. GNU gettext writes no obsolete message
// without a translation and no fuzzy mark on an empty one, which say nothing.
bool MessagesSame(const TPoMaster& written, const TPoMaster& read) {
  if (written.Header != read.Header) return false;
  std::size_t found = 0;
  for (const bool obsolete : {false, true})
    for (const TPoMessage& expected : written.Messages) {
      if (expected.Obsolete != obsolete || (obsolete && expected.Translation.empty())) continue;
      if (found == read.Messages.size()) return false;
      const TPoMessage& message = read.Messages[found++];
      if (expected.Context != message.Context || expected.Source != message.Source ||
          expected.Translation != message.Translation || expected.Obsolete != message.Obsolete ||
          (expected.Fuzzy && !expected.Translation.empty()) != message.Fuzzy)
        return false;
    }
  return found == read.Messages.size();
}

// "#:" lines of at most the page's 79 columns (a longer reference stands alone), each reference
// once, as gettext keeps them.
void ReferencesWrite(std::string& text, const std::vector<std::string>& references) {
  if (references.empty()) return;
  text += "#:";
  std::size_t column = 2;
  std::unordered_set<std::string_view> written;
  for (std::string_view reference : references) {
    if (!written.insert(reference).second) continue;
    while (reference.substr(0, 2) == "./") reference.remove_prefix(2);
    if (column > 2 && column + reference.size() + 1 > 79) {
      text += "\n#:";
      column = 2;
    }
    text.append(" ").append(reference);
    column += reference.size() + 1;
  }
  text += '\n';
}

// One message as GNU gettext writes it, with the flags that it drops put back at the end of its
// flag line; false where only its writer knows how.
bool MessageFormat(std::string& text, const TPoMessage& message) {
  // The one format that the message speaks of, yes or no; gettext's writer orders several itself.
  std::string format;
  bool formatYes = false;
  std::string custom;
  for (const std::string& flag : FlagsWritten(message)) {
    if (flag == "fuzzy") continue;
    const bool negated = flag.rfind("no-", 0) == 0;
    const std::string_view name = std::string_view(flag).substr(negated ? 3 : 0);
    if (FormatKnown(name)) {
      if (!format.empty() && format != name) return false;
      format = name;
      formatYes = !negated;
    } else if (FlagKnown(flag)) {
      return false;  // wrap, no-wrap, a range, a possible format: gettext's writer alone
    } else {
      custom += ", " + flag;
    }
  }
  const std::string translation = Utf8Of(message.Translation);
  CommentLinesWrite(text, "#", message.TranslatorComments);
  CommentLinesWrite(text, "#.", message.ExtractedComments);
  ReferencesWrite(text, message.References);
  // gettext marks no empty translation fuzzy.
  std::string flags = message.Fuzzy && !translation.empty() ? ", fuzzy" : "";
  if (!format.empty()) flags.append(formatYes ? ", " : ", no-").append(format);
  flags += custom;
  if (!flags.empty()) text.append("#,").append(flags, 1, std::string::npos).append("\n");
  const std::string_view previous = message.Obsolete ? "#~| " : "#| ";
  const std::string_view current = message.Obsolete ? "#~ " : "";
  return (!message.PreviousContext || PoStringWrite(text, previous, "msgctxt", Utf8Of(*message.PreviousContext))) &&
         (!message.PreviousSource || PoStringWrite(text, previous, "msgid", Utf8Of(*message.PreviousSource))) &&
         (!message.Context || PoStringWrite(text, current, "msgctxt", Utf8Of(*message.Context))) &&
         PoStringWrite(text, current, "msgid", Utf8Of(message.Source)) &&
         PoStringWrite(text, current, "msgstr", translation);
}

// The master as GNU gettext's writer writes it, current messages first, then the obsolete ones
// (of which it drops those without a translation); no value where only its writer knows how.
std::optional<std::string> PoMasterFormat(const TPoMaster& master) {
  std::string text;
  CommentLinesWrite(text, "#", master.HeaderComments);
  if (!PoStringWrite(text, "", "msgid", "") || !PoStringWrite(text, "", "msgstr", master.Header)) return std::nullopt;
  for (const bool obsolete : {false, true})
    for (const TPoMessage& message : master.Messages) {
      if (message.Obsolete != obsolete || (obsolete && message.Translation.empty())) continue;
      text += '\n';
      if (!MessageFormat(text, message)) return std::nullopt;
    }
  return text;
}

// Whether `text` reads back as the messages of `master`. When it does not because a message
// cannot stand in a PO file as it is (a duplicate), `error` says so; otherwise it stays empty.
bool TextReadsBack(const TPoMaster& master, const std::string& path, const std::string& text, bool madeHere,
                   std::string& error) {
  TDiagnostics readBack;
  TPoMaster check;
  if (!text.empty() && text.back() == '\n' && PoMasterParse(text, path, check, readBack, madeHere) &&
      MessagesSame(master, check))
    return true;
  for (const TDiagnostic& fault : readBack)
    if (fault.What.rfind("duplicate", 0) == 0 || fault.What.find("within string") != std::string::npos) {
      error = path + ": cannot be written: " + DiagnosticText(fault);
      break;
    }
  return false;
}

// The master as GNU gettext writes it, by lctool's own writer where it knows every flag and format
// of the master, else by gettext's; read back and compared before it may replace anything.
bool PoMasterText(const TPoMaster& master, const std::string& path, std::string& text, std::string& error) {
  std::optional<std::string> formatted = PoMasterFormat(master);
  if (!formatted) return PoMasterGettextText(master, path, text, error);
  text = std::move(*formatted);
  if (TextReadsBack(master, path, text, true, error)) return true;
  if (error.empty()) error = path + ": cannot be written: lctool's PO writer made a text that reads back otherwise";
  return false;
}

}  // namespace

// GNU gettext writes by path only: its scratch file lies beside `path`, dot-named.
bool PoMasterGettextText(const TPoMaster& master, const std::string& path, std::string& text, std::string& error) {
  // A scratch file's fault is the master's: the message names the master, with the reason.
  const auto scratchFailed = [&error, &path] {
    const std::string marker = ": cannot be written: ";
    const std::size_t reason = error.find(marker);
    error = path + marker + (reason == std::string::npos ? error : error.substr(reason + marker.size())) +
            " (in a scratch copy, which GNU gettext writes first)";
    return false;
  };
  TScratchFile written;
  if (!written.Create(path, "written", error)) return scratchFailed();
  TDiagnostics diagnostics;
  TPoFile file = PoFileBuild(master);
  if (!file && !(file = PoFileReadPlain(master, path, diagnostics, error)) && !error.empty()) return scratchFailed();
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &path;
  const bool done = file && diagnostics.empty() && PoFileWriteGuarded(file.get(), written.Path().c_str()) != nullptr &&
                    diagnostics.empty();
  if (!done) {
    error = path + ": cannot be written" + (diagnostics.empty() ? std::string() : ": " + diagnostics.front().What);
    return false;
  }
  file.reset();
  TDiagnostics readBack;
  auto bytes = FileTextRead(written.Path(), readBack);
  if (!bytes) {
    error = path + ": cannot be written: " + DiagnosticText(readBack.front());
    return false;
  }
  const std::size_t writtenSize = bytes->size();
  text = CustomFlagsRestore(*bytes, master);
  bytes.reset();
  if (TextReadsBack(master, path, text, false, error)) return true;
  if (!error.empty()) return false;
  // GNU gettext's writer says nothing of a failed write: one more byte than it managed says why.
  if (!written.Fill(std::string(writtenSize + 1, '\n'), error)) return scratchFailed();
  error = path + ": cannot be written: GNU gettext's PO writer left an incomplete file (" +
          std::to_string(writtenSize) + " bytes)";
  return false;
}

bool PoMasterAvailable() { return true; }

bool PoMasterRead(const std::string& path, TPoMaster& master, TDiagnostics& diagnostics) {
  master = TPoMaster{path, "", "", {}};
  const auto text = FileTextRead(path, diagnostics);
  return text && PoMasterParse(*text, path, master, diagnostics);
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
