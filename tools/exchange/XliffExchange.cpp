#include "tools/exchange/XliffExchange.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "base/TextPointKey.h"
#include "tools/common/Progress.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/PoMaster.h"
#include "tools/sources/StringsSource.h"
#include "tools/sources/TextEncodingGuess.h"
#include "tools/sources/TextMarks.h"

namespace {

std::string Utf8(const std::u16string& text) {
  bool lossless = true;
  return Utf16Encode(text, lossless);
}

class TXliffReader {
 public:
  TXliffReader(const std::string& text, const std::string& path, TDiagnostics& diagnostics)
      : Text(text), Path(path), Diagnostics(diagnostics) {
    for (std::size_t at = Text.find('\n'); at != std::string::npos; at = Text.find('\n', at + 1))
      LineEnds.push_back(at);
  }

  bool Read(TImportedFile& file) {
    const std::size_t before = Diagnostics.size();
    file = TImportedFile{Path, "", "", {}};
    // XLIFF files are UTF-8: one in another encoding is said once, with the command that converts it.
    if (!TextUtf8Check(Text, Path, Diagnostics) || !ReferencesScan()) return false;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        Text.data(), Text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
      Report(LineOf(parsed.offset), std::string("not well-formed XML: ") + parsed.description(), "an XLIFF 1.2 file");
      return false;
    }
    const pugi::xml_node root = document.document_element();
    const std::string version = root.attribute("version").value();
    // translate-toolkit writes 1.1, which differs from 1.2 in nothing read here.
    if (std::strcmp(root.name(), "xliff") != 0 || (version != "1.2" && version != "1.1")) {
      Report(LineOf(root.offset_debug()),
             std::string("root element <") + root.name() + "> of version \"" + root.attribute("version").value() + "\"",
             "<xliff version=\"1.2\">");
      return false;
    }
    for (const pugi::xml_node fileElement : root.children("file")) {
      if (Language.empty()) Language = fileElement.attribute("target-language").value();
      for (const pugi::xml_node body : fileElement.children("body")) UnitsRead(body, 0);
    }
    file.Language = Language;
    file.Header = Header;
    file.Messages = std::move(Messages);
    file.Refused = Refused;
    return Diagnostics.size() == before;
  }

 private:
  void Report(std::size_t line, std::string what, std::string expected) {
    Diagnostics.push_back({Path, line, std::move(what), std::move(expected)});
  }

  // The line of a byte offset, found in the table of line ends made once, not by counting. pugixml
  // knows the offset of every node that it parsed from one buffer.
  std::size_t LineOf(std::ptrdiff_t offset) const {
    const auto before = std::lower_bound(LineEnds.begin(), LineEnds.end(), static_cast<std::size_t>(offset));
    return static_cast<std::size_t>(before - LineEnds.begin()) + 1;
  }

  // Groups nest trans-units, to a depth checked before each step down.
  void UnitsRead(const pugi::xml_node parent, std::size_t depth) {
    for (const pugi::xml_node child : parent.children()) {
      if (std::strcmp(child.name(), "group") == 0) {
        if (depth == NestingDepthMost) {
          Report(LineOf(child.offset_debug()), NestingTooDeep("<group>"), NestingExpected());
          return;
        }
        UnitsRead(child, depth + 1);
      }
      if (std::strcmp(child.name(), "trans-unit") == 0) UnitRead(child);
    }
  }

  static std::string NestingTooDeep(const std::string& element) {
    return element + " nested more than " + std::to_string(NestingDepthMost) + " deep";
  }
  static std::string NestingExpected() {
    return "groups and inline markup nested at most " + std::to_string(NestingDepthMost) +
           " deep, as CAT tools write them";
  }

  // Whether a DOCTYPE or an entity that XML does not define itself stands outside comments, CDATA
  // sections and processing instructions: such a file is refused whole, before it is parsed, so
  // that no entity is ever expanded or stored as text.
  bool ReferencesScan() {
    static const char* const Skipped[][2] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (std::size_t at = 0; at < Text.size(); ++at) {
      if (Text[at] == '<') {
        // A skip leaves `at` on the closing '>' or at the end, where no declaration starts.
        for (const auto& [open, close] : Skipped)
          if (Text.compare(at, std::strlen(open), open) == 0) {
            const std::size_t end = Text.find(close, at + std::strlen(open));
            at = end == std::string::npos ? Text.size() : end + std::strlen(close) - 1;
            break;
          }
        if (Text.compare(at, 2, "<!") == 0) {
          Report(LineOf(static_cast<std::ptrdiff_t>(at)), "a DOCTYPE or a declaration (entities are not read)",
                 "an XLIFF file without a DOCTYPE, as XLIFF 1.2 has none");
          return false;
        }
        continue;
      }
      if (Text[at] != '&') continue;
      const std::size_t end = Text.find(';', at);
      const std::string name = end == std::string::npos ? "" : Text.substr(at + 1, end - at - 1);
      const bool predefined = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
      const bool decimal =
          name.size() > 1 && name[0] == '#' && name.find_first_not_of("0123456789", 1) == std::string::npos;
      const bool hexadecimal = name.size() > 2 && name.compare(0, 2, "#x") == 0 &&
                               name.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
      if (!predefined && !decimal && !hexadecimal) {
        Report(LineOf(static_cast<std::ptrdiff_t>(at)),
               end == std::string::npos || name.size() > 64 ? "a \"&\" that starts no reference"
                                                            : "a reference to the undeclared entity &" + name + ";",
               "&amp; &lt; &gt; &quot; &apos; or a character reference such as &#xA0;");
        return false;
      }
    }
    return true;
  }

  static std::string UnitName(const pugi::xml_node unit) {
    std::string name = std::string("trans-unit \"") + unit.attribute("id").value() + "\"";
    if (const pugi::xml_attribute resname = unit.attribute("resname"))
      name += std::string(" (") + resname.value() + ")";
    return name;
  }

  // The native codes that the inline elements of a unit's source stand for, by their id: a <ph>,
  // <bpt>, <ept> or <it> holds its code, an <x>, <bx> or <ex> gives it as equiv-text.
  static void CodesCollect(const pugi::xml_node element, std::map<std::string, std::string>& codes,
                           std::size_t depth = 0) {
    // Deeper markup is refused when the source is flattened.
    if (depth > NestingDepthMost) return;
    // Text has no name and no children: it gives no code.
    for (const pugi::xml_node child : element.children()) {
      const std::string name = child.name();
      const std::string id = child.attribute("id").value();
      if (name == "ph" || name == "bpt" || name == "ept" || name == "it")
        codes.emplace(id, child.text().get());
      else if ((name == "x" || name == "bx" || name == "ex") && child.attribute("equiv-text"))
        codes.emplace(id, child.attribute("equiv-text").value());
      else
        CodesCollect(child, codes, depth + 1);
    }
  }

  struct TInlineFault {
    std::string What;
    std::ptrdiff_t Offset = -1;  // of the markup at fault
    bool Deep = false;           // nested too deep
  };

  // The element's text with the markup that CAT tools write undone: <g> and <mrk> (the segments
  // of a segmented unit among them) unwrapped, <ph>, <bpt>, <ept> and <it> replaced by the code they
  // hold, <x>, <bx> and <ex> by their equiv-text or the code of the source's element of the same
  // id. False, with `fault`, for any other markup, an element that stands for nothing or markup
  // nested too deep.
  static bool InlineFlatten(const pugi::xml_node element, const std::map<std::string, std::string>& codes,
                            std::string& bytes, std::vector<std::string>& used, TInlineFault& fault,
                            std::size_t depth = 0) {
    for (const pugi::xml_node child : element.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        bytes += child.value();
        continue;
      }
      // The rest are elements: comments and processing instructions are not parsed into the tree.
      const std::string name = child.name();
      fault.Offset = child.offset_debug();
      if (name == "g" || name == "mrk") {
        if (depth == NestingDepthMost) {
          fault.What = NestingTooDeep("<" + name + ">");
          fault.Deep = true;
          return false;
        }
        if (!InlineFlatten(child, codes, bytes, used, fault, depth + 1)) return false;
        continue;
      }
      std::string code;
      if (name == "ph" || name == "bpt" || name == "ept" || name == "it") {
        code = child.text().get();
      } else if (name == "x" || name == "bx" || name == "ex") {
        const auto found = codes.find(child.attribute("id").value());
        if (child.attribute("equiv-text")) {
          code = child.attribute("equiv-text").value();
        } else if (found != codes.end()) {
          code = found->second;
        } else {
          fault.What = "<" + name + " id=\"" + child.attribute("id").value() + "\"/> stands for no code of the source";
          return false;
        }
      } else {
        fault.What = "markup <" + name + ">";
        return false;
      }
      used.push_back(code);
      bytes += code;
    }
    return true;
  }

  // Whether a code that an inline element stands for is one of the source's own marks: a
  // placeholder, "%%", an accelerator mark, the tab or the shortcut after it.
  static bool CodeOfSource(const std::u16string& code, const std::u16string& source) {
    if (code == u"&" || code == u"&&" || code == u"%%" || code == u"\t")
      return source.find(code) != std::u16string::npos;
    for (const std::u16string& placeholder : TextPlaceholders(source))
      if (code == placeholder) return true;
    const auto shortcut = TextShortcut(source);
    return shortcut && !shortcut->empty() && (code == *shortcut || code == u"\t" + *shortcut);
  }

  // The text of a unit's <source> or <target>; no value, with a diagnostic naming the unit, when
  // it holds markup that stands for nothing of the source's, invalid UTF-8 or a forbidden character.
  // A fault is reported on the line of the element itself (a <target> may stand lines below its
  // <trans-unit>), or of the markup at fault within it.
  std::optional<std::u16string> InlineText(const pugi::xml_node element, const pugi::xml_node unit,
                                           const std::map<std::string, std::string>& codes,
                                           const std::u16string* source) {
    std::string bytes;
    std::vector<std::string> used;
    TInlineFault fault;
    const std::size_t line = LineOf(element ? element.offset_debug() : unit.offset_debug());
    const std::string where = std::string(" in the <") + element.name() + "> of " + UnitName(unit);
    if (!InlineFlatten(element, codes, bytes, used, fault)) {
      Report(LineOf(fault.Offset), fault.What + where,
             fault.Deep
                 ? NestingExpected()
                 : "plain text, or inline codes that stand for the source's placeholders, accelerators and shortcuts");
      return std::nullopt;
    }
    std::size_t badOffset = 0;
    auto text = Utf8Decode(bytes, badOffset);
    if (!text) {
      Report(line, "invalid UTF-8 or a lone surrogate" + where, "UTF-8 text");
      return std::nullopt;
    }
    if (const auto forbidden = PoTextCharacterForbidden(*text)) {
      Report(line, PoTextCharacterFault(*forbidden, where), PoTextCharacterExpected);
      return std::nullopt;
    }
    for (const std::string& code : used) {
      const std::u16string wide = Utf8DecodeLossy(code);
      if (!CodeOfSource(wide, source != nullptr ? *source : *text)) {
        Report(line,
               "an inline code \"" + code + "\"" + where +
                   " that is no placeholder, accelerator or shortcut of "
                   "the source",
               "inline codes only for the source's placeholders, accelerators and shortcuts");
        return std::nullopt;
      }
    }
    return text;
  }

  // The notes of a unit from translators, and the identifier that a developer note gives.
  void NotesRead(const pugi::xml_node unit, TImportedMessage& message) {
    for (const pugi::xml_node note : unit.children("note")) {
      const std::string from = note.attribute("from").value();
      const std::string text = note.text().get();
      if (from == "translator" || from == "po-translator") {
        message.TranslatorComments += (message.TranslatorComments.empty() ? "" : "\n") + text;
        continue;
      }
      for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.rfind("ID ", 0) == 0 && !message.ID) message.ID = StringIdentifierParse(line.substr(3));
        start = end + 1;
      }
    }
  }

  // The text point that po2xliff keeps from a "#:" reference: a location without a line number.
  bool LocationRead(const pugi::xml_node unit, std::size_t line, TImportedMessage& message) {
    for (const pugi::xml_node group : unit.children("context-group")) {
      if (std::strcmp(group.attribute("name").value(), "po-reference") != 0) continue;
      std::string file;
      bool numbered = false;
      for (const pugi::xml_node context : group.children("context")) {
        const std::string type = context.attribute("context-type").value();
        if (type == "sourcefile") file = context.text().get();
        if (type == "linenumber") numbered = true;
      }
      if (file.empty() || numbered || StringIdentifierParse(file)) continue;
      std::size_t badOffset = 0;
      const auto textPoint = Utf8Decode(file, badOffset);
      if (!textPoint) {
        Report(line, "invalid UTF-8 in a location", "UTF-8 text");
        return false;
      }
      message.TextPoint = *textPoint;
      return true;
    }
    return true;
  }

  void UnitRead(const pugi::xml_node unit) {
    Progress.Step();
    const std::size_t line = LineOf(unit.offset_debug());
    if (std::strcmp(unit.attribute("restype").value(), "x-gettext-domain-header") == 0) {
      // A PO header that po2xliff turned into a unit: its fields, such as Language.
      Header = unit.child("target").text().get();
      ConvertedPo = true;
      if (Language.empty()) Language = PoHeaderField(Header, "Language");
      return;
    }
    TImportedMessage message;
    message.Line = line;
    if (const pugi::xml_attribute resname = unit.attribute("resname")) {
      std::size_t badOffset = 0;
      const auto textPoint = Utf8Decode(resname.value(), badOffset);
      if (!textPoint) {
        Report(line, "invalid UTF-8 in resname", "UTF-8 text");
        ++Refused;
        return;
      }
      message.TextPoint = *textPoint;
    }
    if (!message.TextPoint && !LocationRead(unit, line, message)) {
      ++Refused;
      return;
    }
    NotesRead(unit, message);
    const std::string id = unit.attribute("id").value();
    // po2xliff numbers its units 1, 2, 3...: such an id would name another string.
    if (!message.ID && !ConvertedPo) message.ID = StringIdentifierParse(id);
    if (!message.ID && !message.TextPoint) {
      Report(line,
             "trans-unit id \"" + id + "\" without a resname, a note \"ID n\" or a location" +
                 (ConvertedPo ? " (the ids of a converted PO file are running numbers)" : ""),
             ConvertedPo ? "the note \"ID n\" or the location that the PO file's \"#. ID n\" and \"#:\" give"
                         : "the identifier, a decimal number from 1 to 4294967295");
      ++Refused;
      return;
    }
    if (!unit.child("source")) {
      Report(line, "a trans-unit without <source>", "<source> and <target>");
      ++Refused;
      return;
    }
    std::map<std::string, std::string> codes;
    CodesCollect(unit.child("source"), codes);
    CodesCollect(unit.child("seg-source"), codes);
    const pugi::xml_node targetElement = unit.child("target");
    if (const pugi::xml_node second = targetElement.next_sibling("target")) {
      Report(LineOf(second.offset_debug()), "a second <target> in " + UnitName(unit), "one <target> a trans-unit");
      ++Refused;
      return;
    }
    const auto source = InlineText(unit.child("source"), unit, codes, nullptr);
    // A source at fault leaves no target.
    const auto target = source ? InlineText(targetElement, unit, codes, &*source) : std::nullopt;
    if (!target) {
      ++Refused;
      return;
    }
    message.Source = *source;
    message.Target = *target;
    const std::string state = targetElement.attribute("state").value();
    const bool unapproved = std::strcmp(unit.attribute("approved").value(), "no") == 0;
    // No <target> is an empty one.
    if (message.Target.empty()) {
      message.State = TImportState::Untranslated;
    } else if (state.empty() || state == "translated" || state == "signed-off" || state == "final") {
      message.State = unapproved ? TImportState::Fuzzy : TImportState::Translated;
    } else if (state == "new" || state == "needs-translation" || state == "needs-adaptation" || state == "needs-l10n" ||
               state == "needs-review-adaptation" || state == "needs-review-l10n" ||
               state == "needs-review-translation" || state.rfind("x-", 0) == 0) {
      // A target that a tool or a translator wrote and nobody finished is a draft, never dropped.
      message.State = TImportState::Fuzzy;
    } else {
      Report(LineOf(targetElement.offset_debug()), "target state \"" + state + "\" of " + UnitName(unit),
             "a state of XLIFF 1.2");
      ++Refused;
      return;
    }
    Messages.push_back(std::move(message));
  }

  const std::string& Text;
  const std::string& Path;
  TDiagnostics& Diagnostics;
  static constexpr std::size_t NestingDepthMost = 256;
  std::vector<std::size_t> LineEnds;  // the offset of every line feed, in order
  TProgress Progress{"reading the units", 0};
  std::vector<TImportedMessage> Messages;
  std::string Language;
  std::string Header;
  std::size_t Refused = 0;   // units refused while reading
  bool ConvertedPo = false;  // po2xliff's gettext header unit was seen
};

}  // namespace

std::string XliffText(const TLanguageMaster& language) {
  pugi::xml_document xml;
  pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = xml.append_child("xliff");
  root.append_attribute("version") = "1.2";
  root.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
  pugi::xml_node file = root.append_child("file");
  file.append_attribute("original") = "strings.po";
  file.append_attribute("datatype") = "plaintext";
  file.append_attribute("source-language") = language.SourceTag.c_str();
  if (!language.Tag.empty()) file.append_attribute("target-language") = language.Tag.c_str();
  file.append_attribute("product-name") = language.ProjectName.c_str();
  file.append_child("header").append_child("note").text() = ExchangeEmptyNote(language).c_str();
  pugi::xml_node body = file.append_child("body");
  std::map<std::u16string, const TPoMessage*> messageOf;
  for (const TPoMessage& message : language.Master.Messages)
    if (!message.Obsolete && message.Context) messageOf.emplace(TextPointNormalize(*message.Context), &message);
  for (const TStringsSourceEntry& entry : language.Reference.Entries) {
    const auto found = messageOf.find(TextPointNormalize(entry.Data.TextPoint));
    if (found == messageOf.end()) continue;
    const TPoMessage& message = *found->second;
    const bool translated = !message.Translation.empty();
    pugi::xml_node transUnit = body.append_child("trans-unit");
    transUnit.append_attribute("id") = std::to_string(entry.Data.ID).c_str();
    transUnit.append_attribute("resname") = Utf8(entry.Data.TextPoint).c_str();
    // Leading and trailing spaces belong to the texts.
    transUnit.append_attribute("xml:space") = "preserve";
    // Without approval a CAT tool takes the shipped translations for drafts.
    if (translated) transUnit.append_attribute("approved") = message.Fuzzy ? "no" : "yes";
    transUnit.append_child("source").text() = Utf8(message.Source).c_str();
    pugi::xml_node target = transUnit.append_child("target");
    target.append_attribute("state") =
        !translated ? "needs-translation" : (message.Fuzzy ? "needs-review-translation" : "translated");
    if (translated) target.text() = Utf8(message.Translation).c_str();
    // The identifier again where translate-toolkit keeps it: its converters drop resname.
    pugi::xml_node developer = transUnit.append_child("note");
    developer.append_attribute("from") = "developer";
    developer.text() = ("ID " + std::to_string(entry.Data.ID)).c_str();
    if (!message.TranslatorComments.empty()) {
      pugi::xml_node note = transUnit.append_child("note");
      note.append_attribute("from") = "translator";
      note.text() = message.TranslatorComments.c_str();
    }
  }
  std::ostringstream saved;
  xml.save(saved, "  ", pugi::format_default, pugi::encoding_utf8);
  // pugixml writes a carriage return as it is, and every reader turns it into a line feed; the
  // writer's own line ends are line feeds, so a carriage return can only come from a text.
  std::string text;
  for (const char character : saved.str()) text += character == '\r' ? std::string("&#13;") : std::string(1, character);
  return text;
}

bool XliffRead(const std::string& text, const std::string& path, TImportedFile& file, TDiagnostics& diagnostics) {
  return TXliffReader(text, path, diagnostics).Read(file);
}
