/*
 * Builds HTML in one pass over the text, in two stretches: the label up to the first tab, where
 * "&" and "%" have a meaning, and the rest from the tab on, where they are plain characters.
 * TTextHtml gathers plain characters in Pending and escapes them into Html when an element is
 * about to be written, which keeps text and elements in order. Whatever writes to Html must
 * therefore flush first, and a last flush must come before Html is read.
 */
#include "tools/review/ReviewTextHtml.h"

#include "tools/common/HtmlText.h"
#include "tools/common/Utf8Text.h"

namespace {

// Characters that take no room but change how a text reads: a reviewer must see they are there.
const char* InvisibleName(char16_t character) {
  switch (character) {
    case u'\u061C':
      return "ALM";
    case u'\u200B':
      return "ZWSP";
    case u'\u200C':
      return "ZWNJ";
    case u'\u200D':
      return "ZWJ";
    case u'\u200E':
      return "LRM";
    case u'\u200F':
      return "RLM";
    case u'\u202A':
      return "LRE";
    case u'\u202B':
      return "RLE";
    case u'\u202C':
      return "PDF";
    case u'\u202D':
      return "LRO";
    case u'\u202E':
      return "RLO";
    case u'\u2066':
      return "LRI";
    case u'\u2067':
      return "RLI";
    case u'\u2068':
      return "FSI";
    case u'\u2069':
      return "PDI";
    case u'\uFEFF':
      return "ZWNBSP";
    default:
      return nullptr;
  }
}

bool SpaceIs(char16_t character) { return character == u' ' || character == u'\u00A0' || character == u'\u3000'; }

// One character after "%" decides: "%10" is marked as "%1" followed by a plain "0", and "%0" stays
// plain.
bool PlaceholderLetterIs(char16_t character) {
  return (character >= u'1' && character <= u'9') || character == u's' || character == u'd';
}

class TTextHtml {
 public:
  std::string Html;

  // `marked`: the character is a space among the text's leading or trailing ones, or one of two or
  // more in a row, which a reader would not see.
  void Plain(char16_t character, bool marked = false, bool edge = false) {
    if (marked && SpaceIs(character)) {
      Flush();
      Html += std::string("<span class=\"") + (edge ? "edge-space" : "double-space") + "\" title=\"" +
              (character == u' '        ? "space"
               : character == u'\u00A0' ? "no-break space"
                                        : "ideographic space") +
              "\">" + Utf8Of(std::u16string(1, character)) + "</span>";
    } else if (const char* name = InvisibleName(character)) {
      // The character itself stays in the span, so copied text keeps it; its name goes into the
      // attributes.
      Flush();
      Html += "<span class=\"invisible\" data-mark=\"" + std::string(name) + "\" title=\"" + name + "\">" +
              Utf8Of(std::u16string(1, character)) + "</span>";
    } else if (character == u'\n' || character == u'\r' || character == u'\t') {
      Mark("escape", character == u'\n' ? u"\\n" : character == u'\r' ? u"\\r" : u"\\t");
    } else {
      // Not converted at once: a character outside the BMP arrives as two code units in two calls,
      // and Utf8Of has to see both together.
      Pending += character;
    }
  }

  void Mark(const std::string& classes, const std::u16string& text, const char* tag = "span") {
    Flush();
    Html += "<" + std::string(tag) + " class=\"" + classes + "\">" + HtmlEscape(Utf8Of(text)) + "</" + tag + ">";
  }

  // The element is written unescaped, so it must be markup and never text of the string.
  void Open(const std::string& element) {
    Flush();
    Html += element;
  }

  void Flush() {
    Html += HtmlEscape(Utf8Of(Pending));
    Pending.clear();
  }

 private:
  std::u16string Pending;
};

}  // namespace

std::string ReviewTextHtml(const std::u16string& text, bool acceleratorClash) {
  TTextHtml html;
  // The spaces at either end, which a host shows but a reader would not see.
  std::size_t leading = 0;
  while (leading < text.size() && SpaceIs(text[leading])) ++leading;
  // Stops at `leading`, so a text of spaces alone counts as leading throughout and no index falls
  // below zero.
  std::size_t trailing = text.size();
  while (trailing > leading && SpaceIs(text[trailing - 1])) --trailing;
  const auto edge = [&](std::size_t index) { return index < leading || index >= trailing; };
  // In "a  b" both spaces are marked, since each has the other as neighbour; the single one in "a
  // b" is not. Different kinds of space next to each other count as a run too.
  const auto marked = [&](std::size_t index) {
    return edge(index) || (SpaceIs(text[index]) && ((index > 0 && SpaceIs(text[index - 1])) ||
                                                    (index + 1 < text.size() && SpaceIs(text[index + 1]))));
  };
  const std::size_t tab = text.find(u'\t');
  // An "&" or "%" right before the tab has no partner within the label and stays plain, as one at
  // the end of the text does.
  const std::size_t labelEnd = tab == std::u16string::npos ? text.size() : tab;
  bool firstAccelerator = true;
  for (std::size_t index = 0; index < labelEnd; ++index) {
    const char16_t character = text[index];
    const bool hasNext = index + 1 < labelEnd;
    // Tested before the single "&", or the second "&" of "R&&D" would be underlined as an
    // accelerator.
    if (character == u'&' && hasNext && text[index + 1] == u'&') {
      html.Plain(u'&');
      ++index;
    } else if (character == u'&' && hasNext) {
      // A letter outside the BMP is two code units.
      const std::size_t width = text[index + 1] >= 0xD800 && text[index + 1] <= 0xDBFF && index + 2 < labelEnd ? 2 : 1;
      // A clash is shown on the first accelerator only; later ones in the same label get the
      // ordinary mark.
      const bool clash = acceleratorClash && firstAccelerator;
      html.Mark(clash ? "accelerator clash" : "accelerator", text.substr(index + 1, width), "u");
      firstAccelerator = false;
      index += width;
    } else if (character == u'%' && hasNext && (PlaceholderLetterIs(text[index + 1]) || text[index + 1] == u'%')) {
      // Both characters are consumed, so "%%1" gives a percent mark and a plain "1", not the
      // placeholder "%1".
      html.Mark(text[index + 1] == u'%' ? "placeholder percent" : "placeholder", text.substr(index, 2));
      ++index;
    } else {
      html.Plain(character, marked(index), edge(index));
    }
  }
  if (tab != std::u16string::npos) {
    html.Open("<span class=\"shortcut\">");
    // Starts at the tab itself, which Plain shows as "\t".
    for (std::size_t index = tab; index < text.size(); ++index) html.Plain(text[index], marked(index), edge(index));
    html.Open("</span>");
  }
  // In "&Save" the letters "ave" still wait in Pending here and would be lost without this.
  html.Flush();
  return html.Html;
}
