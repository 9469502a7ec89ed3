// The states and the checks of a PO master against its reference that look at many strings at once:
// one source text translated several ways, and accelerators that clash in one window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/checks/TranslationStates.h"

namespace {

// Checks which strings get a warning when many are compared at once, and how the warnings are
// worded. Each test lists strings as text point, source and translation; StatesOf turns the list
// into a reference and a PO master that agree on all but the translation, and runs
// TranslationStatesCollect on them. Results come back as the diagnostics of the whole run and as
// records with warnings and clash flags of their own. The first test reads both, the second only
// the records. Both pick records by position, so they rely on records standing in the order of the
// strings.
struct TMasterString {
  std::u16string TextPoint;
  std::u16string Source;
  std::u16string Translation;
};

// A reference and a master of translated messages, one string each, in order.
TTranslationStates StatesOf(const std::vector<TMasterString>& strings, TDiagnostics& diagnostics) {
  TStringsFile reference{"0409/strings.tsv", {}};
  TPoMaster master;
  master.Path = "0404/strings.po";
  for (std::size_t index = 0; index < strings.size(); ++index) {
    const TMasterString& string = strings[index];
    reference.Entries.push_back({{static_cast<std::uint32_t>(index + 1), string.TextPoint, string.Source}, index + 1});
    TPoMessage message;
    message.Line = 10 * (index + 1);
    message.Context = string.TextPoint;
    message.Source = string.Source;
    message.Translation = string.Translation;
    master.Messages.push_back(message);
  }
  return TranslationStatesCollect(master, reference, diagnostics);
}

// Counts by exact check name, in the diagnostics of a run as well as in the warnings of a single
// record.
std::size_t WarningsOf(const TDiagnostics& diagnostics, const std::string& check) {
  std::size_t count = 0;
  for (const TDiagnostic& diagnostic : diagnostics) count += diagnostic.Check == check ? 1 : 0;
  return count;
}

TEST(TranslationStatesTest, EveryOddOneOutIsMarkedAndTheReportStaysShort) {
  std::vector<TMasterString> strings;
  // The two letters keep the text points distinct past 26 windows: window 1 is "Dialog Ba", window
  // 27 "Dialog Bb". Multiples of 4 get the rarer translation, which makes 10 against 30.
  for (int window = 1; window <= 40; ++window)
    strings.push_back(
        {u"Dialog " + std::u16string(1, u'A' + window % 26) + std::u16string(1, u'a' + window / 26) + u" - OK button",
         u"OK", window % 4 == 0 ? u"\u597D" : u"\u78BA\u5B9A"});
  // Window 3, "Box D", is the only one of four that differs, so this group has a single odd one
  // out.
  for (int window = 1; window <= 4; ++window)
    strings.push_back({u"Box " + std::u16string(1, u'A' + window) + u" - Cancel button", u"Cancel",
                       window == 3 ? u"\u653E\u68C4" : u"\u53D6\u6D88"});
  TDiagnostics diagnostics;
  const TTranslationStates states = StatesOf(strings, diagnostics);
  // Ten odd ones out of "OK": one warning for them all; one of "Cancel": a warning at it.
  EXPECT_EQ(WarningsOf(diagnostics, "consistency"), 2u);
  // Summed over the records this must give 10 for "OK" and 1 for "Cancel", although the run's own
  // diagnostics hold just two such warnings.
  std::size_t marked = 0;
  for (const TTranslationRecord& record : states.Records) {
    const std::size_t warnings = WarningsOf(record.Warnings, "consistency");
    const bool odd = record.Translation == u"\u597D" || record.Translation == u"\u653E\u68C4";
    EXPECT_EQ(warnings, odd ? 1u : 0u) << record.ID;
    marked += warnings;
    for (const TDiagnostic& warning : record.Warnings) EXPECT_LT(warning.What.size(), 600u) << warning.What;
  }
  EXPECT_EQ(marked, 11u) << "every odd one out is marked on its string, for the review";
  const TTranslationRecord& first = states.Records[3];  // the first "好"
  // The first odd one carries the summary of its group: 30 and 10 strings make the 40 places.
  EXPECT_NE(first.Warnings[0].What.find("\"OK\" is translated 2 ways in 40 places"), std::string::npos)
      << first.Warnings[0].What;
  // Index 7 is window 8, the second odd one; its warning speaks of itself and counts only the 30
  // places of the other translation.
  const TTranslationRecord& other = states.Records[7];
  EXPECT_EQ(other.Warnings[0].What,
            "8 \"Dialog Ia - OK button\": \"OK\" is translated \"\u597D\" here, but "
            "\"\u78BA\u5B9A\" in 30 places");
}

TEST(TranslationStatesTest, AcceleratorsClashOnlyWhereShownTogether) {
  const struct {
    const char* reason;
    std::vector<TMasterString> strings;
    // One flag for each string, in the order of `strings`. A string is flagged if it clashes with
    // at least one other: the two tab labels do not clash with each other, yet both do with the
    // Next button.
    std::vector<bool> clash;
    std::string what;  // a part of the first clash's warning
  } rows[] = {
      {"two buttons of one dialog",
       {{u"Options - OK button", u"OK", u"\u78BA\u5B9A(&O)"}, {u"Options - Open button", u"Open", u"\u958B\u555F(&O)"}},
       {true, true},
       "accelerator \"O\" is also 2 \"Options - Open button\"'s (line 20)"},
      {"two windows",
       {{u"Options - OK button", u"OK", u"\u78BA\u5B9A(&O)"}, {u"Print - Open button", u"Open", u"\u958B\u555F(&O)"}},
       {false, false},
       ""},
      {"two tabs of one window",
       {{u"Options - General tab - Name label", u"Name", u"\u540D\u7A31(&N)"},
        {u"Options - Fonts tab - Note label", u"Note", u"\u5099\u8A3B(&N)"}},
       {false, false},
       ""},
      {"a tab's label and the window's button beside every tab",
       {{u"Options - General tab - Name label", u"Name", u"\u540D\u7A31(&N)"},
        {u"Options - Fonts tab - Note label", u"Note", u"\u5099\u8A3B(&N)"},
        {u"Options - Next button", u"Next", u"\u4E0B\u4E00\u6B65(&N)"}},
       {true, true, true},
       "accelerator \"N\" is also 3 \"Options - Next button\"'s (line 30)"},
      {"six on one letter: three named, the rest counted",
       {{u"Tools - A button", u"A", u"a(&A)"},
        {u"Tools - B button", u"B", u"b(&A)"},
        {u"Tools - C button", u"C", u"c(&A)"},
        {u"Tools - D button", u"D", u"d(&A)"},
        {u"Tools - E button", u"E", u"e(&A)"},
        {u"Tools - F button", u"F", u"f(&A)"}},
       {true, true, true, true, true, true},
       "is also 2 \"Tools - B button\"'s (line 20), 3 \"Tools - C button\"'s (line 30), 4 \"Tools - D button\"'s "
       "(line 40) and 2 more strings'"},
  };
  for (const auto& row : rows) {
    TDiagnostics diagnostics;
    const TTranslationStates states = StatesOf(row.strings, diagnostics);
    std::vector<bool> clash;
    for (const TTranslationRecord& record : states.Records) clash.push_back(record.AcceleratorClash);
    EXPECT_EQ(clash, row.clash) << row.reason;
    // Rows without a clash have no text to look for; the flags compared above are their whole
    // check.
    if (row.what.empty()) continue;
    std::string clashes;
    // Only the first string's warnings are searched, so `what` names the others as seen from it:
    // of six strings, three are named and two counted.
    for (const TDiagnostic& warning : states.Records[0].Warnings)
      if (warning.Check == "accelerator-clash") clashes += warning.What;
    EXPECT_NE(clashes.find(row.what), std::string::npos) << row.reason << "\n" << clashes;
  }
}

}  // namespace
