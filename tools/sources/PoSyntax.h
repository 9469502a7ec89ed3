// The PO syntax, read as GNU gettext's reader reads it, over a whole file's bytes in one pass: its
// tokens, its grammar, its escapes, its comment kinds and its file positions. GNU gettext's own
// reader takes three times as long (it converts every character through iconv), and its tools
// judge this one in the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry as its bytes stand, strings unescaped.
struct TPoEntryText {
  std::size_t Line = 0;  // where its msgctxt stands, else its msgid
  bool Obsolete = false;
  bool Plural = false;  // a msgid_plural with msgstr[N]: Translation is then empty
  bool Fuzzy = false;
  std::optional<std::string> Context;
  std::string Source;
  std::string Translation;
  std::optional<std::string> PreviousContext;  // "#| msgctxt"
  std::optional<std::string> PreviousSource;   // "#| msgid"
  std::string TranslatorComments;              // "# " lines, joined by line feeds
  std::string ExtractedComments;               // "#." lines, joined by line feeds
  std::vector<std::string> References;         // the file of each "#:" position, each position once
  std::vector<std::string> Flags;              // the words of "#," lines in file order but fuzzy
};

struct TPoSyntaxFault {
  std::size_t Line = 0;
  std::string What;  // in GNU gettext's words where it has them ("syntax error")
};

// Hands each entry, the header included, to `entry` in file order; the comments after the last
// one belong to none. False at the first fault, with `fault` saying where and what: the entries
// before it were handed on. Bytes outside strings and comments are ASCII; the caller checks the
// encoding.
bool PoEntriesRead(std::string_view text, const std::function<void(TPoEntryText&&)>& entry, TPoSyntaxFault& fault);
