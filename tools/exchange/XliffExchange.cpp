#include "tools/exchange/XliffExchange.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "tools/sources/StringsSource.h"
#include "tools/common/Utf8Text.h"

namespace {

std::string Utf8(const std::u16string& text) {
  bool lossless = true;
  return Utf16Encode(text, lossless);
}

class TXliffReader {
 public:
  TXliffReader(const std::string& text, const std::string& path, TDiagnostics& diagnostics)
      : Text(text), Path(path), Diagnostics(diagnostics) {}

  std::vector<TImportedMessage> Read() {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        Text.data(), Text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
      Report(LineOf(parsed.offset), std::string("not well-formed XML: ") + parsed.description(), "an XLIFF 1.2 file");
      return {};
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "xliff") != 0 || std::strcmp(root.attribute("version").value(), "1.2") != 0) {
      Report(LineOf(root.offset_debug()),
             std::string("root element <") + root.name() + "> of version \"" + root.attribute("version").value() + "\"",
             "<xliff version=\"1.2\">");
      return {};
    }
    for (const pugi::xml_node file : root.children("file"))
      for (const pugi::xml_node body : file.children("body")) UnitsRead(body);
    return std::move(Messages);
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

  void UnitRead(const pugi::xml_node unit) {
    const std::size_t line = LineOf(unit.offset_debug());
    TImportedMessage message;
    message.Line = line;
    const std::string id = unit.attribute("id").value();
    const std::optional<std::uint32_t> identifier = StringIdentifierParse(id);
    if (!identifier) {
      Report(line, "trans-unit id \"" + id + "\"", "the identifier, a decimal number from 1 to 4294967295");
      return;
    }
    message.ID = *identifier;
    if (const pugi::xml_attribute resname = unit.attribute("resname")) {
      std::size_t badOffset = 0;
      const auto textPoint = Utf8Decode(resname.value(), badOffset);
      if (!textPoint) {
        Report(line, "invalid UTF-8 in resname", "UTF-8 text");
        return;
      }
      message.TextPoint = *textPoint;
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
    if (!targetElement || message.Target.empty() || state == "new" || state == "needs-translation")
      message.State = TImportState::Untranslated;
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
};

}  // namespace

std::string XliffText(const TExchangeDocument& document) {
  pugi::xml_document xml;
  pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = xml.append_child("xliff");
  root.append_attribute("version") = "1.2";
  root.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
  pugi::xml_node file = root.append_child("file");
  file.append_attribute("original") = "strings.tsv";
  file.append_attribute("datatype") = "plaintext";
  file.append_attribute("source-language") = document.SourceTag.c_str();
  if (!document.Tag.empty()) file.append_attribute("target-language") = document.Tag.c_str();
  file.append_attribute("product-name") = document.ProjectName.c_str();
  file.append_child("header").append_child("note").text() = ExchangeEmptyNote(document).c_str();
  pugi::xml_node body = file.append_child("body");
  for (const TExchangeUnit& unit : document.Units) {
    pugi::xml_node transUnit = body.append_child("trans-unit");
    transUnit.append_attribute("id") = std::to_string(unit.Source.ID).c_str();
    transUnit.append_attribute("resname") = Utf8(unit.Source.TextPoint).c_str();
    // Leading and trailing spaces belong to the texts.
    transUnit.append_attribute("xml:space") = "preserve";
    // Without approval a CAT tool takes the shipped translations for drafts.
    if (unit.Translation) transUnit.append_attribute("approved") = "yes";
    transUnit.append_child("source").text() = Utf8(unit.Source.Text).c_str();
    pugi::xml_node target = transUnit.append_child("target");
    target.append_attribute("state") = unit.Translation ? "translated" : "needs-translation";
    if (unit.Translation) target.text() = Utf8(*unit.Translation).c_str();
  }
  std::ostringstream saved;
  xml.save(saved, "  ", pugi::format_default, pugi::encoding_utf8);
  // pugixml writes a carriage return as it is, and every reader turns it into a line feed; the
  // writer's own line ends are line feeds, so a carriage return can only come from a text.
  std::string text;
  for (const char character : saved.str()) text += character == '\r' ? std::string("&#13;") : std::string(1, character);
  return text;
}

std::vector<TImportedMessage> XliffRead(const std::string& text, const std::string& path, TDiagnostics& diagnostics) {
  return TXliffReader(text, path, diagnostics).Read();
}
