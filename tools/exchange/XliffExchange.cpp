#include "tools/exchange/XliffExchange.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

#include <map>

#include "base/TextPointKey.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/PoMaster.h"
#include "tools/sources/StringsSource.h"

namespace {

std::string Utf8(const std::u16string& text) {
  bool lossless = true;
  return Utf16Encode(text, lossless);
}

class TXliffReader {
 public:
  TXliffReader(const std::string& text, const std::string& path, TDiagnostics& diagnostics)
      : Text(text), Path(path), Diagnostics(diagnostics) {}

  bool Read(TImportedFile& file) {
    const std::size_t before = Diagnostics.size();
    file = TImportedFile{Path, "", "", {}};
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
      for (const pugi::xml_node body : fileElement.children("body")) UnitsRead(body);
    }
    file.Language = Language;
    file.Header = Header;
    file.Messages = std::move(Messages);
    return Diagnostics.size() == before;
  }

 private:
  void Report(std::size_t line, std::string what, std::string expected) {
    Diagnostics.push_back({Path, line, std::move(what), std::move(expected)});
  }

  std::size_t LineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto end = Text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(Text.size()));
    return static_cast<std::size_t>(std::count(Text.begin(), end, '\n')) + 1;
  }

  // Groups may nest trans-units at any depth.
  void UnitsRead(const pugi::xml_node parent) {
    for (const pugi::xml_node child : parent.children()) {
      if (std::strcmp(child.name(), "group") == 0) UnitsRead(child);
      if (std::strcmp(child.name(), "trans-unit") == 0) UnitRead(child);
    }
  }

  // The element's text; no value, with a diagnostic, when it holds markup or invalid UTF-8.
  std::optional<std::u16string> PlainText(const pugi::xml_node element, std::size_t line) {
    std::string bytes;
    for (const pugi::xml_node child : element.children()) {
      if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) {
        Report(line, std::string("markup <") + child.name() + "> inside <" + element.name() + ">", "plain text");
        return std::nullopt;
      }
      bytes += child.value();
    }
    std::size_t badOffset = 0;
    auto text = Utf8Decode(bytes, badOffset);
    if (!text) Report(line, std::string("invalid UTF-8 in <") + element.name() + ">", "UTF-8 text");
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
        return;
      }
      message.TextPoint = *textPoint;
    }
    if (!message.TextPoint && !LocationRead(unit, line, message)) return;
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
      return;
    }
    if (!unit.child("source")) {
      Report(line, "a trans-unit without <source>", "<source> and <target>");
      return;
    }
    const auto source = PlainText(unit.child("source"), line);
    const pugi::xml_node targetElement = unit.child("target");
    const auto target = PlainText(targetElement, line);
    if (!source || !target) return;
    message.Source = *source;
    message.Target = *target;
    const std::string state = targetElement.attribute("state").value();
    const bool unapproved = std::strcmp(unit.attribute("approved").value(), "no") == 0;
    if (!targetElement || message.Target.empty())
      message.State = TImportState::Untranslated;
    else if (state == "new" || state == "needs-translation")
      message.State = unapproved ? TImportState::Fuzzy : TImportState::Untranslated;
    else if (state.empty() || state == "translated" || state == "signed-off" || state == "final")
      message.State = TImportState::Translated;
    else if (state == "needs-adaptation" || state == "needs-l10n" || state == "needs-review-adaptation" ||
             state == "needs-review-l10n" || state == "needs-review-translation" || state.rfind("x-", 0) == 0)
      message.State = TImportState::Fuzzy;
    else {
      Report(line, "target state \"" + state + "\"", "a state of XLIFF 1.2");
      return;
    }
    Messages.push_back(std::move(message));
  }

  const std::string& Text;
  const std::string& Path;
  TDiagnostics& Diagnostics;
  std::vector<TImportedMessage> Messages;
  std::string Language;
  std::string Header;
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
