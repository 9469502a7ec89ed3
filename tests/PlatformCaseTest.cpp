// Upper-casing through the platform seam: every row holds for CharUpperBuffW and for the Linux table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace {

using namespace std::string_view_literals;

// Code units as hex, so that a failure shows which unit went wrong whatever the console prints.
std::string UnitsHex(std::u16string_view units) {
  std::string hex;
  for (char16_t unit : units) {
    // Holds the longest cell: one space, four digits and the closing zero make 6 of the 8 bytes.
    char cell[8];
    // The separator depends on whether anything is written yet, so the units 0061 0000 give "0061
    // 0000" with no space at either end.
    std::snprintf(cell, sizeof cell, "%s%04X", hex.empty() ? "" : " ", static_cast<unsigned>(unit));
    hex += cell;
  }
  return hex;
}

// The texts are views with their own length, so a row can hold a zero unit. Such a row needs the
// sv suffix, since a view built from a plain literal would end at the first zero.
struct TCaseCase {
  const char* reason;
  std::u16string_view text;
  std::u16string_view expected;
};

// GoogleTest finds this overload by argument lookup and names the parameter by its reason; without
// it the struct would be printed as raw bytes.
void PrintTo(const TCaseCase& row, std::ostream* out) { *out << row.reason; }

class PlatformCaseTest : public testing::TestWithParam<TCaseCase> {};

TEST_P(PlatformCaseTest, UpperCasesUnitForUnitInPlace) {
  const TCaseCase& row = GetParam();
  // The call writes in place and the row views a literal, so it gets a copy.
  std::u16string buffer(row.text);
  CodeUnitsUpperCase(buffer.data(), buffer.size());
  // Comparing the hex texts also catches a difference in a zero unit or a surrogate, which would
  // be hard to see in the raw text.
  EXPECT_EQ(UnitsHex(buffer), UnitsHex(row.expected)) << row.reason;
}

// The rows share one rule: a unit changes only if its capital is a single unit that lower-cases
// back to it. U+00FF becomes U+0178, which leads back to U+00FF. The micro sign U+00B5 would
// become U+039C, which lower-cases to U+03BC, so it stays. The same test keeps dotless i, long s,
// final sigma, the titlecase digraph and the Greek symbol forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformCaseTest,
    testing::Values(
        TCaseCase{"ASCII small letters, both ends of the range", u"abmnyz", u"ABMNYZ"},
        TCaseCase{"ASCII capitals stay", u"ABMNYZ", u"ABMNYZ"},
        TCaseCase{"the neighbours of both letter ranges and other ASCII stay", u"@[`{09 -_~\t", u"@[`{09 -_~\t"},
        TCaseCase{"Latin-1 small letters, both ends of the two runs around the division sign",
                  u"\u00E0\u00E9\u00F6\u00F8\u00FE", u"\u00C0\u00C9\u00D6\u00D8\u00DE"},
        TCaseCase{"y with diaeresis leaves Latin-1 for U+0178", u"\u00FF", u"\u0178"},
        TCaseCase{"sharp s has no one-unit capital", u"\u00DF", u"\u00DF"},
        TCaseCase{"the division and multiplication signs sit among the letters but stay", u"\u00F7\u00D7",
                  u"\u00F7\u00D7"},
        TCaseCase{"the micro sign stays: its capital lower-cases to mu", u"\u00B5", u"\u00B5"},
        TCaseCase{"Latin Extended-A alternates capital and small", u"\u0101\u0142\u017E", u"\u0100\u0141\u017D"},
        TCaseCase{"dotless i and long s stay: their capitals lower-case to i and s", u"\u0131\u017F", u"\u0131\u017F"},
        TCaseCase{"Latin Extended-B: b with stroke moves far, dz with caron to its capital", u"\u0180\u01C6",
                  u"\u0243\u01C4"},
        TCaseCase{"the titlecase digraph stays", u"\u01C5", u"\u01C5"},
        TCaseCase{"Greek small letters, accented and plain", u"\u03B1\u03C3\u03C9\u03AC", u"\u0391\u03A3\u03A9\u0386"},
        TCaseCase{"final sigma stays: sigma's capital lower-cases to the medial form", u"\u03C2", u"\u03C2"},
        TCaseCase{"Greek symbol forms stay", u"\u03D0\u03D1\u03F5", u"\u03D0\u03D1\u03F5"},
        TCaseCase{"Cyrillic basic, the Ie block above it, and the historic yat", u"\u0430\u044F\u0451\u0463",
                  u"\u0410\u042F\u0401\u0462"},
        TCaseCase{"the Cyrillic variant letters of Extended-C stay", u"\u1C80\u1C88", u"\u1C80\u1C88"},
        TCaseCase{"Armenian, both ends of the range", u"\u0561\u0586", u"\u0531\u0556"},
        TCaseCase{"fullwidth Latin", u"\uFF41\uFF5A", u"\uFF21\uFF3A"},
        TCaseCase{"CJK ideographs and fullwidth capitals stay", u"\u50B3\u7D71\uFF21", u"\u50B3\u7D71\uFF21"},
        TCaseCase{"lone surrogates stay, and do not stop the letter after them",
                  u"\xD801"
                  u"a\xDC28"
                  u"b",
                  u"\xD801"
                  u"A\xDC28"
                  u"B"},
        TCaseCase{"a low surrogate before a high one is no pair", u"\xDC28\xD801", u"\xDC28\xD801"},
        TCaseCase{"a zero code unit is a unit like any other, not the end", u"a\0b"sv, u"A\0B"sv}));

// Here the text is fixed and the count varies, so expected is always the full six units, including
// those the call must leave alone.
struct TCountCase {
  const char* reason;
  std::size_t count;
  std::u16string_view expected;
};

void PrintTo(const TCountCase& row, std::ostream* out) { *out << row.reason; }

class PlatformCaseCountTest : public testing::TestWithParam<TCountCase> {};

TEST_P(PlatformCaseCountTest, TouchesExactlyCountUnits) {
  const TCountCase& row = GetParam();
  // Longer than the largest count in the rows, so that a write past the count lands inside the
  // buffer and shows up in the comparison.
  std::u16string buffer(u"abcdef");
  CodeUnitsUpperCase(buffer.data(), row.count);
  EXPECT_EQ(UnitsHex(buffer), UnitsHex(row.expected)) << row.reason;
}

// With count 4 the units a to d change and e and f stay. Count 0 must leave even the first unit
// alone.
INSTANTIATE_TEST_SUITE_P(Counts, PlatformCaseCountTest,
                         testing::Values(TCountCase{"nothing to do", 0, u"abcdef"},
                                         TCountCase{"the first unit only", 1, u"Abcdef"},
                                         TCountCase{"a prefix: the units after count stay", 4, u"ABCDef"}));

}  // namespace
