// GNU gettext's own reading of a PO file, as the judge of lctool's reader: the messages that its
// library finds in the same bytes, or none when it reports anything at all.
#pragma once

#include <gettext-po.h>

#include <csetjmp>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/common/Utf8Text.h"
#include "tools/sources/PoMaster.h"

// What GNU gettext keeps of a message, in its own words.
struct TGettextMessage {
  bool Obsolete = false;
  bool Fuzzy = false;
  // No value when the message has no msgctxt, which differs from an empty one.
  std::optional<std::string> Context;
  std::string Source;
  std::string Translation;
  std::optional<std::string> PreviousContext;
  std::optional<std::string> PreviousSource;
  std::string TranslatorComments;  // as lctool keeps them: lines joined by line feeds, no carriage return
  std::string ExtractedComments;
  // File names only; the line number that the library keeps beside each is not read.
  std::vector<std::string> References;
  // Compares member by member, so references in another order make two messages unequal.
  bool operator==(const TGettextMessage&) const = default;
};

// The header entry is kept apart: its msgstr and comments stand here, and it does not appear among
// the messages.
struct TGettextFile {
  std::string Header;
  std::string HeaderComments;
  std::vector<TGettextMessage> Messages;
  bool operator==(const TGettextFile&) const = default;
};

namespace gettext_judge {

// Raised by the handlers and by a plural message, and lowered only when GettextPoRead starts. The
// handlers have no parameter for a caller's own data, so the flag has to be shared state.
inline bool& Reported() {
  static bool reported = false;
  return reported;
}

// The library must not return from a fatal error's handler.
inline std::jmp_buf& Fatal() {
  // Set by FileRead; a jump is valid only while that call is still running, which holds as the
  // handlers are passed to po_file_read alone.
  static std::jmp_buf fatal;
  return fatal;
}

// A warning counts as much as an error, but only a fatal error ends the reading; after others the
// library goes on and the flag stays raised.
inline void Error(int severity, po_message_t, const char*, std::size_t, std::size_t, int, const char*) {
  Reported() = true;
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(Fatal(), 1);
}
// The same for a report that concerns two places at once.
inline void Error2(int severity, po_message_t, const char*, std::size_t, std::size_t, int, const char*, po_message_t,
                   const char*, std::size_t, std::size_t, int, const char*) {
  Reported() = true;
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(Fatal(), 1);
}

// Gives null after a fatal error as well as when po_file_read itself gives null. The setjmp sits
// in a function of its own without C++ objects, because a longjmp past objects with destructors is
// undefined.
inline po_file_t FileRead(const char* path, const po_xerror_handler* handler) {
  if (setjmp(Fatal()) != 0) return nullptr;
  return po_file_read(path, handler);
}

// Null becomes empty text. Carriage returns go first, so that line feeds at the end are found and
// cut: "a\r\nb\r\n" becomes "a\nb".
inline std::string Comments(const char* comments) {
  std::string text;
  for (const char character : std::string(comments == nullptr ? "" : comments))
    if (character != '\r') text += character;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Copies the text, so the value outlives the library's file; null gives no value, while "" stays a
// present, empty string.
inline std::optional<std::string> Optional(const char* text) {
  return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace gettext_judge

// The file at `path` as GNU gettext reads it; no value when it reports an error or a warning, or
// when a message has plural forms (which lctool refuses).
inline std::optional<TGettextFile> GettextPoRead(const std::string& path) {
  static const po_xerror_handler handler = {gettext_judge::Error, gettext_judge::Error2};
  // The flag outlives a call, so without this one rejected file would make later ones fail too.
  gettext_judge::Reported() = false;
  po_file_t file = gettext_judge::FileRead(path.c_str(), &handler);
  if (file == nullptr) return std::nullopt;
  std::optional<TGettextFile> read = TGettextFile{};
  bool headerSeen = false;
  po_message_iterator_t iterator = po_message_iterator(file, nullptr);
  for (po_message_t message = po_next_message(iterator); message != nullptr; message = po_next_message(iterator)) {
    TGettextMessage found;
    found.Obsolete = po_message_is_obsolete(message) != 0;
    found.Context = gettext_judge::Optional(po_message_msgctxt(message));
    found.Source = po_message_msgid(message);
    // The header is the first live message with no context and an empty msgid; a further one like
    // it would be kept as an ordinary message. Context and source must be read before this test.
    if (!found.Obsolete && !headerSeen && !found.Context && found.Source.empty()) {
      headerSeen = true;
      read->Header = po_message_msgstr(message);
      read->HeaderComments = gettext_judge::Comments(po_message_comments(message));
      continue;
    }
    // Raises the flag instead of returning, so that the loop ends normally and the iterator and
    // the file are still released.
    if (po_message_msgid_plural(message) != nullptr) gettext_judge::Reported() = true;
    found.Fuzzy = po_message_is_fuzzy(message) != 0;
    found.Translation = po_message_msgstr(message);
    found.PreviousContext = gettext_judge::Optional(po_message_prev_msgctxt(message));
    found.PreviousSource = gettext_judge::Optional(po_message_prev_msgid(message));
    found.TranslatorComments = gettext_judge::Comments(po_message_comments(message));
    found.ExtractedComments = gettext_judge::Comments(po_message_extracted_comments(message));
    // The library gives no count; a null position marks the end.
    for (int index = 0; po_message_filepos(message, index) != nullptr; ++index) {
      std::string reference = po_filepos_file(po_message_filepos(message, index));
      // In a file with CRLF line ends the last reference of a line can keep the carriage return.
      if (!reference.empty() && reference.back() == '\r') reference.pop_back();
      found.References.push_back(reference);
    }
    read->Messages.push_back(found);
  }
  po_message_iterator_free(iterator);
  po_file_free(file);
  // Tested after the release, so a rejected file is freed as well. The messages gathered by then
  // are dropped.
  if (gettext_judge::Reported()) return std::nullopt;
  return read;
}

// lctool's reading of a master in GNU gettext's words, for a comparison with GettextPoRead.
inline TGettextFile GettextFileOf(const TPoMaster& master) {
  // The header and its comments are copied as they stand; only the UTF-16 texts below are
  // converted.
  TGettextFile file{master.Header, master.HeaderComments, {}};
  for (const TPoMessage& message : master.Messages) {
    const auto utf8 = [](const std::optional<std::u16string>& text) {
      return text ? std::optional<std::string>(Utf8Of(*text)) : std::nullopt;
    };
    // Filled by position: the order must follow the members of TGettextMessage. Swapping the two
    // flags, for one, would still compile.
    file.Messages.push_back({message.Obsolete, message.Fuzzy, utf8(message.Context), Utf8Of(message.Source),
                             Utf8Of(message.Translation), utf8(message.PreviousContext), utf8(message.PreviousSource),
                             message.TranslatorComments, message.ExtractedComments, message.References});
  }
  return file;
}

// GoogleTest finds this by its name and prints both files with it when a comparison fails.
inline void PrintTo(const TGettextFile& file, std::ostream* out) {
  // Quotes tell an empty text, shown as "", from a missing one, shown as none.
  const auto optional = [](const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "none"; };
  *out << "header \"" << file.Header << "\" comments \"" << file.HeaderComments << "\"";
  for (const TGettextMessage& message : file.Messages) {
    *out << "\n  " << (message.Obsolete ? "obsolete " : "") << (message.Fuzzy ? "fuzzy " : "") << "context "
         << optional(message.Context) << " source \"" << message.Source << "\" translation \"" << message.Translation
         << "\" previous " << optional(message.PreviousContext) << " " << optional(message.PreviousSource)
         << " comments \"" << message.TranslatorComments << "\" extracted \"" << message.ExtractedComments
         << "\" references";
    for (const std::string& reference : message.References) *out << " \"" << reference << "\"";
  }
}
