/*
 * Turns a finished report into one string, either lines for a person or a JSON object for a
 * program. Both forms carry the same identity, locale description and strings, so a new report
 * field has to be added to each by hand. Neither asks the library anything; they work on the
 * report's copies alone. An entry with a nonzero ID is shown by its identifier, any other by its
 * text point.
 */
#include "tools/query/QueryReport.h"

#include <cstdio>

#include "tools/common/JsonText.h"
#include "tools/common/TextEscape.h"
#include "tools/common/Utf8Text.h"

namespace {

// For the text report only. The JSON report quotes the raw texts itself, and escaping them here
// first would put these escapes into its data.
std::string Readable(const std::u16string& text) { return TextEscape(Utf8Of(text)); }

std::string VersionText(const TQueriedProgram& program) {
  return std::to_string(program.ProgramVersion[0]) + "." + std::to_string(program.ProgramVersion[1]) + "." +
         std::to_string(program.ProgramVersion[2]) + "." + std::to_string(program.ProgramVersion[3]);
}

}  // namespace

// Builds the report for reading, one value a line, with indentation showing what belongs to the
// program and to the locale.
std::string QueryReportText(const std::string& library, const TLocaleLibraryReport& report) {
  const TQueriedProgram& program = report.Program;
  const TQueriedLocale& locale = report.Locale;
  char hexID[16];
  // Pads to at least four digits, so 1028 is shown as 0x0404 beside its decimal form. A 32-bit
  // value needs at most 11 characters with the prefix and the terminator, which fits the 16 here.
  std::snprintf(hexID, sizeof hexID, "0x%04X", static_cast<unsigned>(locale.ID));
  std::string text =
      "Library: " + library + "\n" + "Protocol version: " + std::to_string(report.ProtocolVersion) + "\n" +
      "Program:\n" + "  Product code: " + program.QuorvaneProductCode + "\n" +
      "  Program code: " + program.QuorvaneProgramCode + "\n" + "  Binary code: " + program.QuorvaneBinaryCode + "\n" +
      "  Version: " + VersionText(program) + "\n" + "  Status: " + Readable(program.ProgramStatus) + "\n" +
      "  Engineering release: " + (program.IngerearingRelease ? "yes" : "no") + "\n" +
      "  Date: " + program.ProgramDate + "\n" + "  Manufacturer: " + Readable(program.ManufactorName) + "\n" +
      "  Name: " + Readable(program.ProgramName) + "\n" + "  Code name: " + Readable(program.ProgramCodeName) + "\n" +
      "  Type: " + Readable(program.ProgramType) + "\n" + "Locale:\n" + "  ID: " + std::to_string(locale.ID) + " (" +
      hexID + ")\n" + "  English name: " + Readable(locale.NameOnEnglish) + "\n" +
      "  Local name: " + Readable(locale.NameOnLocal) + "\n" + "  Windows name: " + Readable(locale.MicrosoftName) +
      "\n" + "  Translator code: " + std::to_string(locale.TranslatedBy) + "\n";
  // Without requests the heading is left out altogether, unlike the JSON report, which keeps an
  // empty array.
  if (!report.Strings.empty()) text += "Strings:\n";
  for (const TQueriedString& entry : report.Strings) {
    // The quotes tell a text point made of digits from an identifier: "12" in quotes was asked as
    // text, 12 without them as a number.
    const std::string asked = entry.ID != 0 ? std::to_string(entry.ID) : "\"" + Readable(entry.TextPoint) + "\"";
    // A string that was found but is empty leaves nothing after the colon, which keeps it apart
    // from a missing one.
    text += "  " + asked + ": " + (entry.Found ? Readable(entry.Text) : "(no such string)") + "\n";
  }
  return text;
}

// Builds the JSON by hand, so commas, braces and line breaks are part of the literals and must be
// kept in step when a member is added. The keys are literals too: renaming a struct field leaves
// the output alone, while changing a key changes what readers of the JSON have to look for. UTF-8
// values go through JsonQuoteUtf8, UTF-16 ones through JsonQuote.
std::string QueryReportJson(const std::string& library, const TLocaleLibraryReport& report) {
  const TQueriedProgram& program = report.Program;
  const TQueriedLocale& locale = report.Locale;
  std::string json =
      "{\n  \"library\": " + JsonQuoteUtf8(library) +
      ",\n  \"protocolVersion\": " + std::to_string(report.ProtocolVersion) + ",\n" + "  \"program\": {\n" +
      "    \"QuorvaneProductCode\": " + JsonQuoteUtf8(program.QuorvaneProductCode) + ",\n" +
      "    \"QuorvaneProgramCode\": " + JsonQuoteUtf8(program.QuorvaneProgramCode) + ",\n" +
      "    \"QuorvaneBinaryCode\": " + JsonQuoteUtf8(program.QuorvaneBinaryCode) + ",\n" +
      "    \"ProgramVersion\": {\"Main\": " + std::to_string(program.ProgramVersion[0]) +
      ", \"Second\": " + std::to_string(program.ProgramVersion[1]) +
      ", \"Third\": " + std::to_string(program.ProgramVersion[2]) +
      ", \"Fourth\": " + std::to_string(program.ProgramVersion[3]) + "},\n" +
      "    \"ProgramStatus\": " + JsonQuote(program.ProgramStatus) + ",\n" +
      "    \"IngerearingRelease\": " + (program.IngerearingRelease ? "true" : "false") + ",\n" +
      "    \"ProgramDate\": " + JsonQuoteUtf8(program.ProgramDate) + ",\n" +
      "    \"ManufactorName\": " + JsonQuote(program.ManufactorName) + ",\n" +
      "    \"ProgramName\": " + JsonQuote(program.ProgramName) + ",\n" +
      "    \"ProgramCodeName\": " + JsonQuote(program.ProgramCodeName) + ",\n" +
      "    \"ProgramType\": " + JsonQuote(program.ProgramType) + "\n" + "  },\n" + "  \"locale\": {\n" +
      "    \"ID\": " + std::to_string(locale.ID) + ",\n" + "    \"NameOnEnglish\": " + JsonQuote(locale.NameOnEnglish) +
      ",\n" + "    \"NameOnLocal\": " + JsonQuote(locale.NameOnLocal) + ",\n" +
      "    \"MicrosoftName\": " + JsonQuote(locale.MicrosoftName) + ",\n" +
      "    \"TranslatedBy\": " + std::to_string(locale.TranslatedBy) + "\n" + "  },\n" + "  \"strings\": [";
  for (std::size_t index = 0; index < report.Strings.size(); ++index) {
    const TQueriedString& entry = report.Strings[index];
    // The separator goes before each entry, a plain line break for the first and a comma with one
    // for the rest, so no comma is left after the last.
    json += std::string(index == 0 ? "\n" : ",\n") + "    {" +
            (entry.ID != 0 ? "\"ID\": " + std::to_string(entry.ID) : "\"TextPoint\": " + JsonQuote(entry.TextPoint)) +
            ", \"found\": " + (entry.Found ? "true" : "false") +
            (entry.Found ? ", \"Text\": " + JsonQuote(entry.Text) : "") + "}";
  }
  // The opening bracket is already written: no entries give "[]" on one line, while after entries
  // the closing bracket goes on a line of its own.
  json += report.Strings.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}
