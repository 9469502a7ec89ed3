#include "tools/catalogue/StringCatalogue.h"

#include <map>

#include "tools/common/Utf8Text.h"

namespace {

bool AlphaNumeric(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char Lower(char16_t c) { return static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c); }

char Upper(char16_t c) { return static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c); }

// A C literal of UTF-8 bytes that every C and C++ dialect reads alike: printable ASCII as it is,
// anything else as a three-digit octal escape (a hex escape would swallow the digits after it),
// and "?" escaped so that no trigraph forms.
std::string CLiteral(const std::string& bytes) {
  static const char digits[] = "01234567";
  std::string out = "\"";
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += '\\';
      out += digits[byte >> 6];
      out += digits[(byte >> 3) & 7];
      out += digits[byte & 7];
    }
  }
  return out + "\"";
}

// A Pascal literal of UTF-8 bytes: printable ASCII quoted, anything else as #$XX, so that no
// compiler's source code page changes a byte.
std::string PascalLiteral(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  bool quoted = false;
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool printable = byte >= 0x20 && byte < 0x7F;
    if (printable != quoted) {
      out += '\'';
      quoted = printable;
    }
    if (printable) {
      out += c == '\'' ? std::string("''") : std::string(1, c);
    } else {
      out += "#$";
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  if (quoted) out += '\'';
  return out.empty() ? std::string("''") : out;
}

// Each entry's name, made unique as StringCatalogueWrite promises.
std::vector<std::string> Names(const std::vector<TLocaleStringData>& strings) {
  std::map<std::string, int> uses;
  std::vector<std::string> names;
  names.reserve(strings.size());
  for (const TLocaleStringData& entry : strings) names.push_back(StringCatalogueName(entry.TextPoint));
  for (const std::string& name : names) ++uses[name];
  for (std::size_t index = 0; index < names.size(); ++index)
    if (uses[names[index]] > 1) names[index] += "_" + std::to_string(strings[index].ID);
  return names;
}

std::string CWrite(const std::vector<TLocaleStringData>& strings, const std::vector<std::string>& names) {
  const std::string count = std::to_string(strings.size());
  std::string out =
      "/* lclib_strings.h: the host program's strings. Written by `lctool catalogue` from the reference\n"
      " * language; do not edit. LclibStrings holds every string in the reference's order: its\n"
      " * identifier, its text point (ASCII) and its English text (UTF-8), the text to show when a\n"
      " * library lacks it. Each string also has a name, so that a typo fails at compile time:\n"
      " *   TLocaleDataRecord record = {0}; record.ID = LclibString_About_OkButton.ID; */\n"
      "#ifndef LCLIB_STRINGS_H\n#define LCLIB_STRINGS_H\n\n#include \"lclib.h\"\n\n"
      "#if defined(__GNUC__)\n#define LCLIB_STRINGS_UNUSED __attribute__((unused))\n#else\n"
      "#define LCLIB_STRINGS_UNUSED\n#endif\n\n"
      "enum { LclibStringCount = " +
      count + " };\n\nstatic const TLclibStringName LclibStrings[" + (strings.empty() ? "1" : count) +
      "] LCLIB_STRINGS_UNUSED = {\n";
  for (const TLocaleStringData& entry : strings) {
    out += "    {" + std::to_string(entry.ID) + "u, " + CLiteral(Utf8Of(entry.TextPoint)) + ", " +
           CLiteral(Utf8Of(entry.Text)) + "},\n";
  }
  if (strings.empty()) out += "    {0u, \"\", \"\"}, /* C has no empty array */\n";
  out += "};\n\n";
  for (std::size_t index = 0; index < strings.size(); ++index)
    out += "#define " + names[index] + " (LclibStrings[" + std::to_string(index) + "])\n";
  out += "\n#undef LCLIB_STRINGS_UNUSED\n\n#endif /* LCLIB_STRINGS_H */\n";
  return out;
}

// Pascal has no per-name data: a unit with tens of thousands of typed constants is beyond Free
// Pascal (it stops at about 65,000), so the texts are one constant table, and each name is an
// index into it that a type helper gives the fields of a TLclibStringName.
std::string PascalWrite(const std::vector<TLocaleStringData>& strings, const std::vector<std::string>& names) {
  std::string out =
      "{ lclib_strings.pas: the host program's strings. Written by `lctool catalogue` from the reference\n"
      "  language; do not edit. LclibStrings holds every string in the reference's order: its\n"
      "  identifier, its text point (ASCII) and its English text (UTF-8), the text to show when a library\n"
      "  lacks it. Each string also has a name, so that a typo fails at compile time; a name is an index\n"
      "  into LclibStrings whose fields read as a record's:\n"
      "    Lib.TextById(LclibString_About_OkButton.ID, Text);\n"
      "    Caption := Lib.TextOrEnglish(LclibString_About_OkButton.Entry);\n"
      "  The table is data alone: the unit has no initialisation code at any size. }\n"
      "unit lclib_strings;\n\n{$IFDEF FPC}\n  {$IFNDEF FPC_DELPHI}\n    {$MODE OBJFPC}\n"
      "    {$MODESWITCH TYPEHELPERS}\n  {$ENDIF}\n  {$H+}\n{$ENDIF}\n\ninterface\n\nuses\n  lclib;\n\n"
      "type\n  { A string of the catalogue: its index in LclibStrings. }\n  TLclibString = type LongInt;\n"
      "{$IF DEFINED(FPC) AND NOT DEFINED(FPC_DELPHI)}\n  TLclibStringHelper = type helper for TLclibString\n"
      "{$ELSE}\n  TLclibStringHelper = record helper for TLclibString\n{$IFEND}\n  private\n"
      "    function EntryGet: TLclibStringName; inline;\n    function IDGet: TLocaleDLLUInt32; inline;\n"
      "    function TextPointGet: PAnsiChar; inline;\n    function EnglishGet: PAnsiChar; inline;\n  public\n"
      "    property Entry: TLclibStringName read EntryGet;\n    property ID: TLocaleDLLUInt32 read IDGet;\n"
      "    property TextPoint: PAnsiChar read TextPointGet;\n    property English: PAnsiChar read EnglishGet;\n"
      "  end;\n\nconst\n  LclibStringCount = " +
      std::to_string(strings.size()) + ";\n\n  LclibStrings: array[0.." +
      std::to_string(strings.empty() ? 0 : strings.size() - 1) + "] of TLclibStringName = (\n";
  for (std::size_t index = 0; index < strings.size(); ++index) {
    const TLocaleStringData& entry = strings[index];
    out += "    (ID: " + std::to_string(entry.ID) + "; TextPoint: " + PascalLiteral(Utf8Of(entry.TextPoint)) +
           "; English: " + PascalLiteral(Utf8Of(entry.Text)) + (index + 1 < strings.size() ? "),\n" : "));\n");
  }
  if (strings.empty()) out += "    (ID: 0; TextPoint: ''; English: ''));  { Pascal has no empty array }\n";
  out += "\n";
  for (std::size_t index = 0; index < strings.size(); ++index)
    out += "  " + names[index] + " = TLclibString(" + std::to_string(index) + ");\n";
  out +=
      "\nimplementation\n\n"
      "function TLclibStringHelper.EntryGet: TLclibStringName;\nbegin\n  Result := LclibStrings[Self];\nend;\n\n"
      "function TLclibStringHelper.IDGet: TLocaleDLLUInt32;\nbegin\n  Result := LclibStrings[Self].ID;\nend;\n\n"
      "function TLclibStringHelper.TextPointGet: PAnsiChar;\nbegin\n  Result := LclibStrings[Self].TextPoint;\nend;\n\n"
      "function TLclibStringHelper.EnglishGet: PAnsiChar;\nbegin\n  Result := LclibStrings[Self].English;\nend;\n\n"
      "end.\n";
  return out;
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
  const std::vector<std::string> names = Names(strings);
  return language == TCatalogueLanguage::C ? CWrite(strings, names) : PascalWrite(strings, names);
}
