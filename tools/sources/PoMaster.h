// A language's translations as a PO file (resources/<code>/strings.po), read and written through
// GNU gettext's PO library: msgctxt the text point, msgid the source text that the translation was
// made from, msgstr the translation, "#. ID n" the identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/Diagnostic.h"
#include "tools/common/OutputFiles.h"

struct TPoMessage {
  std::size_t Line = 0;  // where its msgctxt (or msgid) stands; 0 for an obsolete one
  std::optional<std::u16string> Context;
  std::u16string Source;
  std::u16string Translation;
  std::optional<std::u16string> PreviousSource;   // "#| msgid": the source of the last translation
  std::optional<std::u16string> PreviousContext;  // "#| msgctxt": the text point it was made for
  std::string ExtractedComments;                  // "#." lines, joined by line feeds
  std::string TranslatorComments;                 // "# " lines, joined by line feeds
  std::vector<std::string> References;            // "#:" entries
  std::vector<std::string> Flags;                 // every "#," flag but fuzzy, in file order
  bool Fuzzy = false;
  bool Obsolete = false;  // "#~": kept for its translation, no longer a string of the source
};

struct TPoMaster {
  std::string Path;
  std::string Header;          // the header's msgstr, "Field: value" lines
  std::string HeaderComments;  // the translator comments above it
  std::vector<TPoMessage> Messages;
};

// The PO file at `path`; comment lines lose a carriage return that a CR LF file ends them with.
// Every fault lands in `diagnostics` once, with its line: an empty file, a byte order mark, a
// charset other than UTF-8 (alone: with the msgconv command that converts the file), gettext's
// syntax errors, invalid UTF-8 (once a message), plural forms. False when there was one.
bool PoMasterRead(const std::string& path, TPoMaster& master, TDiagnostics& diagnostics);

// Writes `master` to `path` as GNU gettext writes a PO file (LF line ends), through the durable
// writer: replaced only by a whole file that reads back as the same messages. Each message keeps
// its flags, custom ones too, and gets the format flag of its source's placeholders (qt-format
// for %1 to %9, c-format for %s and %d) unless a flag already speaks of that format, so that PO
// editors and msgfmt --check validate them. A message holding a carriage return cannot be written
// (GNU gettext refuses it). Nothing is written when the file holds those bytes already, or when a
// file of `unchanged` is no longer as it was read. False, with `error` naming the file and the
// reason, when nothing was written.
bool PoMasterWrite(const TPoMaster& master, const std::string& path, std::string& error,
                   const std::vector<TFileSnapshot>& unchanged = {});

// The text of `master` as GNU gettext's own writer makes it, read back and compared; false, with
// `error`, as for PoMasterWrite. PoMasterWrite takes a writer of lctool's that makes the same bytes
// faster, and this one where that does not know a flag of the master (wrap, no-wrap, a range).
bool PoMasterGettextText(const TPoMaster& master, const std::string& path, std::string& text, std::string& error);

// A field of a header ("Language"); empty when absent.
std::string PoHeaderField(const std::string& header, const std::string& field);
// The header with `field` set to `value`, replacing its line or appended.
std::string PoHeaderFieldSet(const std::string& header, const std::string& field, const std::string& value);

// The identifier that a message carries: an extracted comment "ID n", else a reference "#: n" (as
// translate-toolkit writes the XLIFF unit's id). No value for none.
std::optional<std::uint32_t> PoMessageIdentifier(const TPoMessage& message);

// A text point as a "#:" reference, quoted as translate-toolkit quotes a location ("+" a space,
// "%21" a "!"): po2xliff keeps it as the unit's location, where it drops msgctxt.
std::string PoReferenceOfTextPoint(const std::u16string& textPoint);

// The text point that a message carries: its msgctxt, else its first reference that is no
// identifier, unquoted. No value for none, or for a reference whose quoting is broken.
std::optional<std::u16string> PoMessageTextPoint(const TPoMessage& message);

// The first character that a translation exchanged as PO or XLIFF may not hold, as a code point: a
// control other than tab and line feed (a carriage return among them, which a PO master cannot
// carry), DEL, a C1 control, a noncharacter (U+FDD0 to U+FDEF, U+FFFE and U+FFFF of every plane) or
// a lone surrogate. No value when there is none.
std::optional<char32_t> PoTextCharacterForbidden(const std::u16string& text);
// "the character U+FFFE<where>, which a PO master cannot carry", with a carriage return named.
std::string PoTextCharacterFault(char32_t character, const std::string& where);
inline constexpr const char* PoTextCharacterExpected =
    "text without controls other than tab and line feed, noncharacters or lone surrogates";

// Whether this build can read and write PO files (the Windows lctool has no PO library).
bool PoMasterAvailable();
