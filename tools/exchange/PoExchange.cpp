#include "tools/exchange/PoExchange.h"

#include <gettext-po.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "tools/sources/LanguageFolder.h"
#include "tools/common/Utf8Text.h"

namespace {

// The library's handler takes no context, and it must not return from a fatal error: the reading
// in progress is found through these and left with a jump.
thread_local TDiagnostics* HandlerDiagnostics = nullptr;
thread_local std::string* HandlerFile = nullptr;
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

void MessageAdd(po_message_iterator_t iterator, const std::string& context, const std::string& source,
                const std::string& translation, const std::string& extracted) {
  po_message_t message = po_message_create();
  if (!context.empty()) po_message_set_msgctxt(message, context.c_str());
  po_message_set_msgid(message, source.c_str());
  po_message_set_msgstr(message, translation.c_str());
  if (!extracted.empty()) po_message_set_extracted_comments(message, extracted.c_str());
  po_message_insert(iterator, message);
}

// The line on which each message that the library reads starts, obsolete ones left out: its
// msgctxt line, or its msgid line when it has no context. The library keeps no line of its own.
std::vector<std::size_t> MessageLines(const std::string& text) {
  std::vector<std::size_t> lines;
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
    if (line.rfind("msgctxt", 0) == 0) {
      lines.push_back(lineNumber);
      contextOpen = true;
    } else if (line.rfind("msgid", 0) == 0 && line.rfind("msgid_plural", 0) != 0) {
      if (!contextOpen) lines.push_back(lineNumber);
      contextOpen = false;
    }
  }
  return lines;
}

std::string CharsetOf(const char* header) {
  if (header == nullptr) return "";
  std::unique_ptr<char, decltype(&std::free)> contentType(po_header_field(header, "Content-Type"), &std::free);
  if (!contentType) return "";
  const std::string value = contentType.get();
  const std::size_t charset = value.find("charset=");
  if (charset == std::string::npos) return "";
  const std::size_t start = charset + 8;
  return value.substr(start, value.find_first_of(" ;", start) - start);
}

}  // namespace

bool PoFileWrite(const TExchangeDocument& document, bool asTemplate, const std::string& path, std::string& error) {
  for (const TExchangeUnit& unit : document.Units) {
    // GNU gettext refuses "\r" in a message, so the file could never be read back.
    if (unit.Source.Text.View().find(u'\r') != std::u16string::npos ||
        (!asTemplate && unit.Translation && unit.Translation->find(u'\r') != std::u16string::npos)) {
      error = path + ": cannot be written: the text of \"" + Utf8Of(unit.Source.TextPoint) +
              "\" holds a carriage return (\\r), which PO files cannot carry; XLIFF files can";
      return false;
    }
  }
  TPoFile file(po_file_create());
  po_message_iterator_t iterator = po_message_iterator(file.get(), nullptr);
  std::string language = asTemplate ? std::string() : document.Tag;
  for (char& character : language)
    if (character == '-') character = '_';
  const std::string header = "Project-Id-Version: " + document.ProjectName + "\nLanguage: " + language +
                             "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                             "Content-Transfer-Encoding: 8bit\nX-Generator: lctool\n";
  std::string comment =
      document.ProjectName + " user interface" +
      (asTemplate ? std::string(", template for a new language")
                  : ": " + document.LocaleName + " (locale " + std::to_string(document.LocaleID) + ")");
  comment += "\nmsgctxt is the text point, msgid the source text; #. ID gives the identifier.\n";
  comment += ExchangeEmptyNote(document) + "\n";
  {
    po_message_t message = po_message_create();
    po_message_set_msgid(message, "");
    po_message_set_msgstr(message, header.c_str());
    po_message_set_comments(message, comment.c_str());
    po_message_insert(iterator, message);
  }
  for (const TExchangeUnit& unit : document.Units)
    MessageAdd(iterator, Utf8Of(unit.Source.TextPoint), Utf8Of(unit.Source.Text),
               asTemplate || !unit.Translation ? std::string() : Utf8Of(*unit.Translation),
               "ID " + std::to_string(unit.Source.ID));
  po_message_iterator_free(iterator);

  TDiagnostics diagnostics;
  std::string fileName = path;
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &fileName;
  const std::string temporary = path + ".tmp";
  const bool done = PoFileWriteGuarded(file.get(), temporary.c_str()) != nullptr && diagnostics.empty();
  std::error_code failure;
  if (done) std::filesystem::rename(temporary, path, failure);
  if (!done || failure) {
    std::filesystem::remove(temporary, failure);
    error = path + ": cannot be written" + (diagnostics.empty() ? std::string() : ": " + diagnostics.front().What);
    return false;
  }
  return true;
}

std::vector<TImportedMessage> PoFileRead(const std::string& path, TDiagnostics& diagnostics) {
  std::vector<TImportedMessage> messages;
  const auto text = FileTextRead(path, diagnostics);
  if (!text) return messages;
  std::string fileName = path;
  const std::size_t before = diagnostics.size();
  HandlerDiagnostics = &diagnostics;
  HandlerFile = &fileName;
  TPoFile file(PoFileReadGuarded(path.c_str()));
  if (!file || diagnostics.size() != before) {
    if (diagnostics.size() == before) diagnostics.push_back({path, 0, "cannot be read as a PO file", "a PO file"});
    return messages;
  }
  const std::string charset = CharsetOf(po_file_domain_header(file.get(), nullptr));
  if (charset != "UTF-8" && charset != "utf-8")
    diagnostics.push_back({path, 0, "the header gives charset \"" + charset + "\"", "charset=UTF-8"});

  const std::vector<std::size_t> lines = MessageLines(*text);
  std::size_t lineIndex = 0;
  po_message_iterator_t iterator = po_message_iterator(file.get(), nullptr);
  for (po_message_t message = po_next_message(iterator); message != nullptr; message = po_next_message(iterator)) {
    if (po_message_is_obsolete(message)) continue;
    const std::size_t line = lineIndex < lines.size() ? lines[lineIndex] : 0;
    ++lineIndex;
    const char* context = po_message_msgctxt(message);
    if (context == nullptr && po_message_msgid(message)[0] == '\0') continue;  // the header
    if (po_message_msgid_plural(message) != nullptr) {
      diagnostics.push_back({path, line, "a message with plural forms", "one msgid and one msgstr"});
      continue;
    }
    TImportedMessage imported;
    imported.Line = line;
    std::size_t badOffset = 0;
    const auto decode = [&](const char* bytes, const char* field) {
      auto decoded = Utf8Decode(bytes, badOffset);
      if (!decoded)
        diagnostics.push_back({path, line,
                               std::string("invalid UTF-8 in ") + field + " at byte " + std::to_string(badOffset + 1),
                               "UTF-8 text"});
      return decoded.value_or(u"");
    };
    if (context != nullptr) imported.TextPoint = decode(context, "msgctxt");
    imported.Source = decode(po_message_msgid(message), "msgid");
    imported.Target = decode(po_message_msgstr(message), "msgstr");
    imported.State = imported.Target.empty()        ? TImportState::Untranslated
                     : po_message_is_fuzzy(message) ? TImportState::Fuzzy
                                                    : TImportState::Translated;
    messages.push_back(std::move(imported));
  }
  po_message_iterator_free(iterator);
  return messages;
}
