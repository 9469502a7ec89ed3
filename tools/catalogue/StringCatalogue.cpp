#include "tools/catalogue/StringCatalogue.h"

#include <map>

#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"

namespace {

bool AlphaNumeric(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char Lower(char16_t c) { return static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c); }

char Upper(char16_t c) { return static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c); }

// The English text on one comment line: escapes for tab and line ends, and nothing that ends the
// comment early.
std::string CommentText(const std::u16string& text, TCatalogueLanguage language) {
  std::string line = TextEscape(Utf8Of(text));
  if (language == TCatalogueLanguage::C) {
    for (std::size_t at = line.find("*/"); at != std::string::npos; at = line.find("*/", at))
      line.replace(at, 2, "* /");
  }
  return line.empty() ? std::string("(empty)") : line;
}

// A text point as a literal: ASCII, by the strings source's rules; anything else escaped.
std::string Literal(const std::u16string& text, TCatalogueLanguage language) {
  std::string out = language == TCatalogueLanguage::C ? "\"" : "'";
  for (const char16_t c : text) {
    if (language == TCatalogueLanguage::C && (c == u'"' || c == u'\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (language == TCatalogueLanguage::Pascal && c == u'\'') {
      out += "''";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += '?';  // never in a sound source: text points are ASCII
    }
  }
  return out + (language == TCatalogueLanguage::C ? "\"" : "'");
}

}  // namespace

std::string StringCatalogueName(const std::u16string& textPoint) {
  std::string name = "LclibString";
  std::size_t index = 0;
  bool partStarts = true;
  while (index < textPoint.size()) {
    if (textPoint.compare(index, 3, u" - ") == 0) {
      partStarts = true;
      index += 3;
      continue;
    }
    if (!AlphaNumeric(textPoint[index])) {
      ++index;
      continue;
    }
    if (partStarts) name += '_';
    partStarts = false;
    name += Upper(textPoint[index++]);
    while (index < textPoint.size() && AlphaNumeric(textPoint[index])) name += Lower(textPoint[index++]);
  }
  return name;
}

std::string StringCatalogueWrite(const std::vector<TLocaleStringData>& strings, TCatalogueLanguage language) {
  std::map<std::string, int> uses;
  for (const TLocaleStringData& entry : strings) ++uses[StringCatalogueName(entry.TextPoint)];
  const bool c = language == TCatalogueLanguage::C;
  std::string out;
  if (c) {
    out +=
        "/* lclib_strings.h: the host program's strings, one constant each: its identifier and its text point,\n"
        " * its English source text as the comment. Written by `lctool catalogue` from the reference\n"
        " * language; do not edit. A host asks by identifier (LocaleDataGet with the ID) or by text point\n"
        " * (ID 0); a typo in a name fails at compile time.\n"
        " *   TLocaleDataRecord record = {0}; record.ID = LclibString_About_OkButton.ID; */\n"
        "#ifndef LCLIB_STRINGS_H\n#define LCLIB_STRINGS_H\n\n#include \"lclib.h\"\n\n"
        "typedef struct TLclibStringName {\n  TLocaleDLLUInt32 ID;\n  const char* TextPoint; /* ASCII */\n"
        "} TLclibStringName;\n\n"
        "#if defined(__GNUC__)\n#define LCLIB_STRINGS_UNUSED __attribute__((unused))\n#else\n"
        "#define LCLIB_STRINGS_UNUSED\n#endif\n\n";
  } else {
    out +=
        "{ lclib_strings.pas: the host program's strings, one constant each: its identifier and its text\n"
        "  point, its English source text as the comment. Written by `lctool catalogue` from the reference\n"
        "  language; do not edit. A host asks by identifier or by text point; a typo in a name fails at\n"
        "  compile time:  Library.TextById(LclibString_About_OkButton.ID, Text) }\n"
        "unit lclib_strings;\n\n{$IFDEF FPC}\n  {$IFNDEF FPC_DELPHI}\n    {$MODE OBJFPC}\n  {$ENDIF}\n  {$H+}\n"
        "{$ENDIF}\n\ninterface\n\nuses\n  lclib;\n\ntype\n  TLclibStringName = record\n"
        "    ID: TLocaleDLLUInt32;\n    TextPoint: string;  // ASCII\n  end;\n\nconst\n";
  }
  for (const TLocaleStringData& entry : strings) {
    std::string name = StringCatalogueName(entry.TextPoint);
    if (uses[name] > 1) name += "_" + std::to_string(entry.ID);
    const std::string comment = CommentText(entry.Text, language);
    const std::string textPoint = Literal(entry.TextPoint, language);
    if (c) {
      out += "/* " + comment + " */\nstatic const TLclibStringName " + name + " LCLIB_STRINGS_UNUSED = {" +
             std::to_string(entry.ID) + "u, " + textPoint + "};\n";
    } else {
      out += "  // " + comment + "\n  " + name + ": TLclibStringName = (ID: " + std::to_string(entry.ID) +
             "; TextPoint: " + textPoint + ");\n";
    }
  }
  out += c ? "\n#undef LCLIB_STRINGS_UNUSED\n\n#endif /* LCLIB_STRINGS_H */\n" : "\nimplementation\n\nend.\n";
  return out;
}
