// The display width of a text and the named checks of a translation against its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/checks/ChineseScript.h"
#include "tools/checks/TextChecks.h"
#include "tools/checks/TextWidth.h"

namespace {

TEST(TextWidthTest, ColumnsAsAHostShowsTheText) {
  // Each row counts columns and not characters. The accelerator row adds up to 8 for four
  // ideographs, 3 for "(A)" and 3 for the dots, which makes 14; the & adds nothing.
  const struct {
    const char* reason;
    std::u16string text;
    bool ambiguousWide;
    std::size_t columns;
  } rows[] = {
      {"Latin letters take one column each", u"Overwrite", false, 9},
      {"an ideograph takes two", u"\u8986\u5BEB\u6A21\u5F0F\u5DF2\u7D93\u958B\u555F\u4E2D\u7684\u72C0\u614B", false,
       24},
      {"the accelerator's & takes none, its bracket and letter do", u"\u53E6\u5B58\u65B0\u6A94(&A)...", false, 14},
      {"\"&&\" draws one ampersand", u"Fish && Chips", false, 12},
      {"\"%%\" writes one percent sign", u"100%%", false, 4},
      {"the shortcut after the tab is drawn apart", u"&Save\tCtrl+S", false, 4},
      {"a combining accent adds nothing to its letter", u"Caf\u0065\u0301", false, 4},
      {"zero-width and direction marks take nothing", u"\u200FA\u200BB\uFEFF", false, 2},
      {"full-width punctuation takes two", u"\uFF08\u9078\u7528\uFF09", false, 8},
      {"an ambiguous character is narrow outside East Asia", u"\u2026\u00B7", false, 2},
      {"and wide in Chinese, Japanese and Korean", u"\u2026\u00B7", true, 4},
      {"half-width katakana take one", u"\uFF71\uFF72", false, 2},
      {"a Hangul syllable takes two", u"\uD55C\uAE00", false, 4},
      {"an ideograph beyond the BMP takes two", u"\U00020000", false, 2},
      {"an unassigned code point of the ideograph blocks is wide", u"\U0002FFFC", false, 2},
      {"of several lines the widest counts", u"ab\ncdef\r\ngh", false, 4},
      {"an unpaired surrogate takes one", std::u16string(1, u'\xD800'), false, 1},
      {"an empty text takes none", u"", true, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(TextDisplayWidth(row.text, row.ambiguousWide), row.columns) << row.reason;
}

TEST(TextWidthTest, AmbiguousCharactersAreWideInEastAsianLanguagesOnly) {
  const struct {
    std::uint32_t locale;
    bool wide;
  } rows[] = {{0x0404, true}, {0x0804, true},  {0x0C04, true},  {0x0411, true},
              {0x0412, true}, {0x0407, false}, {0x0409, false}, {0x0501, false}};
  for (const auto& row : rows) EXPECT_EQ(LocaleAmbiguousWide(row.locale), row.wide) << std::hex << row.locale;
}

// Runs the comparison and keeps the check names in the order of the findings, repeats included. A
// row that expects "newlines" twice therefore needs two separate findings, and a row with an empty
// list needs none at all.
std::vector<std::string> ChecksFound(const std::u16string& source, const std::u16string& text,
                                     const TTextCheckSettings& settings = {}, const TStringCheckFlags& flags = {}) {
  std::vector<std::string> names;
  // Storing the name as a std::string makes the later comparisons work on the text and not on the
  // address of a C string.
  for (const TTextFinding& finding : TextMarksCompare(source, text, settings, flags)) names.push_back(finding.Check);
  return names;
}

// Settings for the general checks on Chinese text. The Chinese variant and the bracketed
// accelerators stay at their defaults here; LanguageOf sets those for the tests that need them.
TTextCheckSettings Chinese() {
  TTextCheckSettings settings;
  settings.AmbiguousWide = true;
  // The factor is an inclusive bound: "OK" takes 2 columns and its translation 4, which passes,
  // while "Overwrite" takes 9 and its translation 24, which is beyond 18 and gives "width".
  settings.WidthFactor = 2.0;
  return settings;
}

TEST(TextChecksTest, EachCheckFindsItsFaultAndPassesTheConvention) {
  using Names = std::vector<std::string>;
  const struct {
    const char* reason;
    std::u16string source;
    std::u16string text;
    Names checks;
  } rows[] = {
      {"a faithful Chinese menu item", u"Save &As...\tF12", u"\u53E6\u5B58\u65B0\u6A94(&A)...\tF12", {}},
      {"a translation left as the source", u"Insert", u"Insert", {"unchanged"}},
      {"unchanged in any letter case, accelerator moved", u"&Insert", u"insert(&I)", {"unchanged"}},
      {"a code in capitals stays as it is", u"OK", u"OK", {}},
      {"a full stop dropped", u"Document saved.", u"\u6587\u4EF6\u5DF2\u5132\u5B58", {"end-punctuation"}},
      {"a full stop added", u"Document saved", u"\u6587\u4EF6\u5DF2\u5132\u5B58\u3002", {"end-punctuation"}},
      {"\u3002 ends as . does", u"Document saved.", u"\u6587\u4EF6\u5DF2\u5132\u5B58\u3002", {}},
      {"\u2026\u2026 ends as ... does", u"Loading...", u"\u8F09\u5165\u4E2D\u2026\u2026", {}},
      {"\uFF1F ends as ? does, after the placeholder too", u"Delete %1?", u"\u522A\u9664 %1\uFF1F", {}},
      {"a double space added", u"Page %1 of %2", u"\u7B2C %1 \u9801\uFF0C\u5171  %2 \u9801", {"double-space"}},
      {"a line break added in a status bar text", u"Ready", u"\u5C31\n\u7DD2", {"newlines"}},
      {"a line break at the end dropped", u"Done\n", u"\u5B8C\u6210", {"newlines", "newlines"}},
      {"the accelerator's brackets are the rule", u"&Open", u"\u958B\u555F(&O)", {}},
      {"full-width brackets for the source's", u"(Modified)", u"\uFF08\u5DF2\u4FEE\u6539\uFF09", {}},
      {"a bracket left open", u"(Modified)", u"\uFF08\u5DF2\u4FEE\u6539", {"brackets"}},
      {"brackets the source lacks",
       u"To continue, click Next.",
       u"\u8ACB\u6309 [\u4E0B\u4E00\u6B65] \u7E7C\u7E8C\u3002",
       {"brackets"}},
      {"a quotation bracket left open", u"Name", u"\u300C\u540D\u7A31", {"brackets"}},
      {"a half-width colon after Chinese text", u"Words: %1", u"\u5B57\u6578: %1", {"cjk-punctuation"}},
      {"a half-width comma between Chinese words",
       u"Line %1, Column %2",
       u"\u7B2C %1 \u884C,\u7B2C %2 \u6B04",
       {"cjk-punctuation"}},
      {"a half-width full stop at the end of Chinese text", u"Done.", u"\u5B8C\u6210.", {"cjk-punctuation"}},
      {"an ellipsis after Chinese text is the menu's", u"Print...", u"\u5217\u5370...", {}},
      {"full-width brackets around an accelerator", u"&Save", u"\u5132\u5B58\uFF08&S\uFF09", {"cjk-punctuation"}},
      {"a version number beside Chinese text", u"Version 1.2", u"\u7248\u672C 1.2", {}},
      {"much wider on screen than the source",
       u"Overwrite",
       u"\u8986\u5BEB\u6A21\u5F0F\u5DF2\u7D93\u958B\u555F\u4E2D\u7684\u72C0\u614B",
       {"width"}},
      {"twice as wide is within the factor", u"OK", u"\u78BA\u5B9A", {}},
      {"the accelerator's brackets do not make a text too wide", u"&Up", u"\u5411\u4E0A(&U)", {}},
      {"a dropped trailing space", u"Name ", u"\u540D\u7A31", {"spaces"}},
      {"a full-width colon holds the room of \": \"", u"Name: ", u"\u540D\u7A31\uFF1A", {}},
      {"an added placeholder, accelerator and shortcut",
       u"Save",
       u"%1 &\u5132\u5B58\tCtrl+S",
       {"placeholders", "accelerators", "shortcut"}},
  };
  // Whole lists are compared, so the order of the checks counts too, as in the last row with
  // placeholders, accelerators and shortcut.
  for (const auto& row : rows) EXPECT_EQ(ChecksFound(row.source, row.text, Chinese()), row.checks) << row.reason;
}

// The settings that a language of this locale identifier gets.
TTextCheckSettings LanguageOf(std::uint32_t localeIdentifier) {
  TTextCheckSettings settings;
  settings.AmbiguousWide = LocaleAmbiguousWide(localeIdentifier);
  // The bracket convention follows the same set of locales as the wide ambiguous characters. It
  // thus reaches Japanese, where a kana accelerator is a fault, and leaves German alone, where
  // "Ö&ffnen" passes.
  settings.AcceleratorBracketed = LocaleAmbiguousWide(localeIdentifier);
  // The variant decides which script and which regional terms are judged. Under the German locale
  // the same "设置" that is a fault for Taiwan raises nothing.
  settings.Chinese = ChineseVariantOf(localeIdentifier);
  return settings;
}

// What a Taiwanese reviewer catches by eye: each planted fault with the check that must raise it,
// and the texts of the convention that must pass.
TEST(TextChecksTest, PlantedFaultsOfScriptVocabularyAndAccelerators) {
  using Names = std::vector<std::string>;
  // The same text can appear under several locales with different results: "軟件更新" is a fault in
  // Taiwan and passes in Hong Kong. Regional terms give one finding for each term, so "打印到屏幕"
  // expects the name twice.
  const struct {
    const char* reason;
    std::uint32_t locale;
    std::u16string source;
    std::u16string text;
    Names checks;
  } rows[] = {
      {"a Simplified word in a Taiwan text", 0x0404, u"Options", u"设置", {"chinese-script"}},
      {"one Simplified character among Traditional ones", 0x0404, u"&Open", u"开啟(&O)", {"chinese-script"}},
      {"游 and 制 are Traditional characters too", 0x0404, u"Cursor", u"游標", {}},
      {"群 is Taiwan's form of 羣", 0x0404, u"&Credits", u"製作群(&C)", {}},
      {"a Simplified word in a Hong Kong text", 0x0C04, u"Options", u"设置", {"chinese-script"}},
      {"a Traditional word in a Mainland text", 0x0804, u"Options", u"設定", {"chinese-script"}},
      {"a Simplified Mainland text", 0x0804, u"&Software update", u"软件更新(&S)", {}},
      {"Chinese characters in a German text are no script fault", 0x0407, u"Options", u"设置", {}},
      {"a Mainland term in Taiwan", 0x0404, u"Software update", u"軟件更新", {"regional-terms"}},
      {"two Mainland terms in Taiwan", 0x0404, u"Print to screen", u"打印到屏幕", {"regional-terms", "regional-terms"}},
      {"Taiwan's own term", 0x0404, u"Software update", u"軟體更新", {}},
      {"an ambiguous term is not listed", 0x0404, u"Untitled document", u"未命名文件", {}},
      {"a Taiwan term in a Mainland text", 0x0804, u"Software update", u"软体更新", {"regional-terms"}},
      {"a Taiwan term is not judged in Hong Kong", 0x0C04, u"Software update", u"軟件更新", {}},
      {"an accelerator on a Chinese character", 0x0404, u"&Open...", u"開&啟舊檔...", {"cjk-accelerator"}},
      {"a bracketed accelerator in the middle", 0x0404, u"&Open file", u"開啟(&O)舊檔", {"cjk-accelerator"}},
      {"a bare Latin accelerator among Chinese words", 0x0404, u"&PDF file", u"&PDF 檔案", {"cjk-accelerator"}},
      {"a bracketed accelerator on a Chinese character", 0x0404, u"&Open", u"開啟(&開)", {"cjk-accelerator"}},
      {"the convention before an ellipsis and a shortcut", 0x0404, u"Save &As...\tF12", u"另存新檔(&A)...\tF12", {}},
      {"the convention before a colon", 0x0404, u"&Name:", u"名稱(&N)：", {}},
      {"the convention before a wizard's arrow", 0x0404, u"&Next >", u"下一步(&N) >", {}},
      {"a label kept in English keeps its accelerator", 0x0404, u"&Vellumtide", u"&Vellumtide", {"unchanged"}},
      {"an accelerator on a kana in Japanese", 0x0411, u"&Open", u"開&く", {"cjk-accelerator"}},
      {"the convention in Japanese", 0x0411, u"&Open", u"開く(&O)", {}},
      {"an accelerator on a letter in German is German's", 0x0407, u"&Open", u"Ö&ffnen", {}},
      {"。 ends the sentence after a colon and a placeholder",
       0x0404,
       u"A new version, %1, is available for download.",
       u"已有新版本可供下載，版本：%1。",
       {}},
      {"a colon for a full stop is still a fault", 0x0404, u"Document saved.", u"文件已儲存：", {"end-punctuation"}},
      {"a colon before a placeholder still ends as a colon", 0x0404, u"Version: %1", u"版本：%1", {}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ChecksFound(row.source, row.text, LanguageOf(row.locale)), row.checks) << row.reason;
}

// Checks the wording of the warnings, which a translator reads to mend the text. A script warning
// gathers its characters into one finding and names a repeated character once: "发送头发" gives "发"
// and "头", although "发" stands there twice.
TEST(TextChecksTest, ScriptAndTermWarningsNameTheLanguagesForm) {
  const struct {
    const char* reason;
    std::uint32_t locale;
    std::u16string text;
    std::string what;
    // An empty value means that the suggestion is not compared. The row that uses it looks at the
    // shortening of the list: of eight different Simplified characters five are named and three
    // are counted, with the repeated "关" counted once.
    std::string expected;
  } rows[] = {
      {"the Traditional form", 0x0404, u"设置", "Simplified character \"设\" in a Traditional text",
       "in Traditional script \"設\", or the flag ignore-chinese-script"},
      {"each form where the meaning decides, each character once", 0x0404, u"发送头发",
       "Simplified characters \"发\", \"头\" in a Traditional text",
       "in Traditional script \"發\" or \"髮\" for \"发\", \"頭\" for \"头\", or the flag ignore-chinese-script"},
      {"the Simplified form", 0x0804, u"設定", "Traditional character \"設\" in a Simplified text",
       "in Simplified script \"设\", or the flag ignore-chinese-script"},
      {"Hong Kong's form where it differs from Taiwan's", 0x0C04, u"说明",
       "Simplified character \"说\" in a Traditional text",
       "in Traditional script \"説\", or the flag ignore-chinese-script"},
      {"and Taiwan's", 0x0404, u"说明", "Simplified character \"说\" in a Traditional text",
       "in Traditional script \"說\", or the flag ignore-chinese-script"},
      {"a few characters named, the rest counted", 0x0404, u"这个设置为什么会关闭开关",
       "Simplified characters \"这\", \"个\", \"设\", \"为\", \"会\" and 3 more in a Traditional text", ""},
      {"the region's usual term", 0x0404, u"軟件更新", "軟件: in Taiwan usually 軟體",
       "軟體, or the flag ignore-regional-terms"},
      {"the Mainland's", 0x0804, u"软体", "软体: in the Mainland usually 软件",
       "软件, or the flag ignore-regional-terms"},
      {"the label as the convention writes it", 0x0404, u"開&啟舊檔...",
       "accelerator mark \"&\" on \"啟\", which is no Latin letter or digit",
       "\"開啟舊檔(&O)...\": a Latin letter or digit in brackets at the end of the label, before \"...\", a colon or "
       "the shortcut"},
  };
  for (const auto& row : rows) {
    // All rows share one source text, which fits only the accelerator row. The other texts may
    // therefore raise further findings, such as one for the missing ellipsis.
    const std::vector<TTextFinding> findings = TextMarksCompare(u"&Open...", row.text, LanguageOf(row.locale));
    // Picks the first finding of the three checks under test and passes over whatever else the
    // mismatched source brings up. A row whose text broke two of the three would be judged by the
    // one found first.
    const auto found = std::find_if(findings.begin(), findings.end(), [&](const TTextFinding& finding) {
      return std::string(finding.Check) == "chinese-script" || std::string(finding.Check) == "regional-terms" ||
             std::string(finding.Check) == "cjk-accelerator";
    });
    // This has to stop the test, since the lines below dereference the iterator.
    ASSERT_NE(found, findings.end()) << row.reason;
    EXPECT_EQ(found->What, row.what) << row.reason;
    if (!row.expected.empty()) {
      EXPECT_EQ(found->Expected, row.expected) << row.reason;
    }
  }
}

// Covers the flags that a single string can carry: a limit in columns adds a check, and an ignored
// name removes one, without touching the settings of the language.
TEST(TextChecksTest, FlagsSilenceAndLimitOneString) {
  const std::u16string wide = u"\u8986\u5BEB\u6A21\u5F0F\u5DF2\u7D93\u958B\u555F";  // 16 columns
  TStringCheckFlags limited;
  limited.MaxLength = 12;
  // The source takes 14 columns and the text 16, well within the factor of 2, so the limit of 12
  // is the one thing left to report.
  const std::vector<TTextFinding> findings = TextMarksCompare(u"Overwrite mode", wide, Chinese(), limited);
  // The size is asserted first because the lines below read element 0.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_STREQ(findings[0].Check, "max-length");
  EXPECT_TRUE(findings[0].Error) << "a limit passed is an error";
  EXPECT_NE(findings[0].What.find("16 columns wide, beyond the string's limit of 12"), std::string::npos);
  // Now the limit equals the width of the text, which pins the comparison: a text is at fault when
  // it is wider than the limit, not when it reaches it.
  limited.MaxLength = 16;
  EXPECT_TRUE(TextMarksCompare(u"Overwrite mode", wide, Chinese(), limited).empty()) << "the limit itself fits";

  TStringCheckFlags silenced;
  silenced.Ignored = {"unchanged"};
  EXPECT_TRUE(ChecksFound(u"Vellumtide", u"Vellumtide", {}, silenced).empty());
  // The two texts differ by the full stop, and that difference must still be reported while
  // "unchanged" is silenced.
  EXPECT_EQ(ChecksFound(u"Vellumtide.", u"Vellumtide", {}, silenced), std::vector<std::string>{"end-punctuation"})
      << "only the check named";

  // One text breaks all three checks at once: "设" is Simplified, "軟件" is a Mainland term and the
  // accelerator stands on "啟". Each round silences one of them.
  for (const char* check : {"chinese-script", "regional-terms", "cjk-accelerator"}) {
    TStringCheckFlags ignored;
    ignored.Ignored = {check};
    const std::vector<std::string> found =
        ChecksFound(u"&Open software settings", u"開&啟軟件设置", LanguageOf(0x0404), ignored);
    EXPECT_EQ(std::count(found.begin(), found.end(), check), 0) << check;
    // Exactly two findings must remain. This catches a flag that silences too much, and also any
    // further check that would speak on this text.
    EXPECT_EQ(found.size(), 2u) << "the other two still warn: " << check;
  }

  // In a pseudo-locale the added square brackets and the altered letters go unreported, while the
  // lost %1 is still a fault. The flags are left at their defaults, so the silence comes from this
  // setting alone.
  TTextCheckSettings pseudo;
  pseudo.Pseudo = true;
  EXPECT_EQ(ChecksFound(u"Save %1", u"[\u0160\u00E0\u1E7D\u00E9 ]", pseudo), std::vector<std::string>{"placeholders"})
      << "a pseudo-locale keeps the marks, its wording is made by rule";
}

TEST(TextChecksTest, APixelLimitWithoutAFontIsTakenAsColumnsAndSaidOnce) {
  const std::u16string wide = u"\u8986\u5BEB\u6A21\u5F0F\u5DF2\u7D93\u958B\u555F";  // 16 columns
  // The same settings object serves all the comparisons below. The second call depends on that: it
  // shows that the note about pixels is not repeated for a language that has already had it.
  TTextCheckSettings settings = Chinese();
  // The reason why pixels cannot be measured. Its text is set into the note word for word, and
  // limits in pixels are then converted to columns.
  settings.PixelsFault = "the UI font /fonts/none.ttc is missing";
  TStringCheckFlags limited;
  limited.MaxSize = 72;  // 12 columns of 6 pixels
  const std::vector<TTextFinding> first = TextMarksCompare(u"Overwrite mode", wide, settings, limited);
  // Two findings are expected, first the note and then the broken limit. The order matters to the
  // indexes used below.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].What,
            "limits in pixels are not measured: the UI font /fonts/none.ttc is missing; each is taken as columns of 6 "
            "pixels");
  // The note is no error, since it says something about the measuring and not about the
  // translation. The broken limit beside it remains an error.
  EXPECT_FALSE(first[0].Error);
  EXPECT_EQ(first[1].What, "16 columns wide, beyond the string's limit of 72 pixels (12 columns)");
  EXPECT_STREQ(first[1].Check, "max-size");
  EXPECT_TRUE(first[1].Error);
  const std::vector<TTextFinding> again = TextMarksCompare(u"Overwrite mode", wide, settings, limited);
  ASSERT_EQ(again.size(), 1u) << "the note comes once for the language";
  EXPECT_TRUE(again[0].Error);
  // 96 pixels at 6 a column are 16 columns, exactly the width of the text. The empty result shows
  // both that the limit itself fits and that the note stays away.
  limited.MaxSize = 96;
  EXPECT_TRUE(TextMarksCompare(u"Overwrite mode", wide, settings, limited).empty()) << "16 columns fit";
  // Both readings below append to this one list. The final comparison with a single message
  // therefore also proves that the well-formed flag left no fault behind.
  std::vector<std::string> faults;
  EXPECT_EQ(StringCheckFlagsRead({"max-size:120"}, faults).MaxSize, 120u);
  // A number followed by other characters is refused as a whole and not read as 12, so the limit
  // stays unset.
  EXPECT_FALSE(StringCheckFlagsRead({"max-size:12px"}, faults).MaxSize);
  EXPECT_EQ(faults, std::vector<std::string>{"flag \"max-size:12px\" gives no limit"});
}

// Reads flags as they stand on a string. An unknown flag such as "qt-format" passes without a
// fault, but a malformed limit or an "ignore-" flag for a check that does not exist is counted as
// one.
TEST(TextChecksTest, FlagsAreReadAndTheirFaultsNamed) {
  const struct {
    const char* reason;
    std::vector<std::string> flags;
    std::optional<std::size_t> maxLength;
    // The names as stored, without the "ignore-" before them, since they are compared with the
    // names of the checks.
    std::vector<std::string> ignored;
    std::size_t faults;
  } rows[] = {
      {"gettext's own flags pass", {"fuzzy", "qt-format"}, std::nullopt, {}, 0},
      {"a limit and two silenced checks",
       {"max-length:20", "ignore-unchanged", "ignore-width"},
       20,
       {"unchanged", "width"},
       0},
      {"a limit that is no number", {"max-length:wide"}, std::nullopt, {}, 1},
      {"a limit of nothing", {"max-length:0"}, std::nullopt, {}, 1},
      {"a check that does not exist", {"ignore-spelling"}, std::nullopt, {}, 1},
  };
  for (const auto& row : rows) {
    // A fresh list for each row, because the reader adds to what it is given and the count must
    // belong to this row alone.
    std::vector<std::string> faults;
    const TStringCheckFlags flags = StringCheckFlagsRead(row.flags, faults);
    EXPECT_EQ(flags.MaxLength, row.maxLength) << row.reason;
    EXPECT_EQ(flags.Ignored, row.ignored) << row.reason;
    EXPECT_EQ(faults.size(), row.faults) << row.reason;
  }
  // The addresses are compared, so the lookup must return the entry of the table itself and not a
  // copy. Two checks with the same name could not both pass.
  for (const TCheck& check : TextChecksAll()) EXPECT_EQ(TextCheckFind(check.Name), &check);
}

// Runs of one source text translated one way, laid out in order as "line 1 (1 \"P\")", "line 2 (2 \"P\")", ...
struct TConsistencyRun {
  std::u16string Source;
  std::u16string Translation;
  // How many items in a row carry this pair of texts. The same pair may come back in a later run,
  // and its places are then counted together.
  std::size_t Places;
};

std::vector<TConsistencyItem> ConsistencyItemsOf(const std::vector<TConsistencyRun>& runs) {
  std::vector<TConsistencyItem> items;
  for (const TConsistencyRun& run : runs)
    for (std::size_t place = 0; place < run.Places; ++place) {
      // Taken from the size of the whole list and not from the place within the run, so that the
      // numbering goes on from one run to the next.
      const std::size_t line = items.size() + 1;
      items.push_back({run.Source, run.Translation, line, static_cast<std::uint32_t>(line), u"P"});
    }
  return items;
}

// Reduces the findings to the indexes of their items and keeps their order, so that a test can
// compare which places were warned and in what order.
std::vector<std::size_t> ConsistencyItemsAt(const std::vector<TConsistencyFinding>& findings) {
  std::vector<std::size_t> at;
  for (const TConsistencyFinding& finding : findings) at.push_back(finding.Item);
  return at;
}

TEST(TextChecksTest, ConsistencyWarnsTheTranslationsOtherThanTheCommonOne) {
  const std::u16string Confirm = u"\u78BA\u5B9A";
  const std::u16string Good = u"\u597D";
  const std::u16string Check = u"\u78BA\u8A8D";
  // The translation with the most places is the common one, and every item with another
  // translation is an odd one out. Up to ConsistencyOddPlacesWarned of them are reported one by
  // one; beyond that a single report stands at the first. The expected texts spell out 26 and 6
  // places for one more than the limit, so they hold for a limit of 5 and must change with it.
  const struct {
    const char* reason;
    std::vector<TConsistencyRun> runs;
    std::vector<std::size_t> reported;  // the items warned in a report
    // Compared with the length of the Marked list, which goes on counting where the reports stop.
    // In the row with 600 places, 120 and 80 odd ones out make 200 marks but one report, at index
    // 300.
    std::size_t marked;                 // the odd ones out
    std::string what;                   // the start of the first reported warning
  } rows[] = {
      {"one odd one out among eight: warned at its place, naming the first places of the common one",
       {{u"OK", Confirm, 8}, {u"OK", Good, 1}},
       {8},
       1,
       "\"OK\" is translated \"\u597D\" here, but \"\u78BA\u5B9A\" in 8 places: line 1 (1 \"P\"), line 2 (2 \"P\"), "
       "line 3 (3 \"P\") and 5 more"},
      {"accelerators and their brackets are no other translation",
       {{u"&Open", u"\u958B\u555F(&O)", 1}, {u"Open", u"\u958B\u555F", 1}},
       {},
       0,
       ""},
      {"one source text translated one way is consistent", {{u"OK", Confirm, 400}}, {}, 0, ""},
      {"of two, one each, neither is the common one: both are warned",
       {{u"Normal", u"\u5167\u6587", 1}, {u"Normal", u"\u6A19\u6E96", 1}},
       {0, 1},
       2,
       "\"Normal\" is translated \"\u5167\u6587\" here, but \"\u6A19\u6E96\" at line 2 (2 \"P\")"},
      {"as many odd ones out as are warned at their places",
       {{u"OK", Confirm, 20}, {u"OK", Good, ConsistencyOddPlacesWarned}},
       {20, 21, 22, 23, 24},
       ConsistencyOddPlacesWarned,
       "\"OK\" is translated \"\u597D\" here, but \"\u78BA\u5B9A\" in 20 places: line 1 (1 \"P\"), line 2 (2 \"P\"), "
       "line 3 (3 \"P\") and 17 more"},
      {"one more: a single warning for the source text, at its first odd one out",
       {{u"OK", Confirm, 20}, {u"OK", Good, ConsistencyOddPlacesWarned + 1}},
       {20},
       ConsistencyOddPlacesWarned + 1,
       "\"OK\" is translated 2 ways in 26 places: \"\u78BA\u5B9A\" in 20 places: line 1 (1 \"P\"), line 2 (2 \"P\"), "
       "line 3 (3 \"P\") and 17 more; \"\u597D\" in 6 places: line 21 (21 \"P\"), line 22 (22 \"P\"), line 23 "
       "(23 \"P\") and 3 more"},
      {"hundreds of places: one warning at the first odd one out names every translation with its count",
       {{u"OK", Confirm, 300}, {u"OK", Good, 120}, {u"OK", Check, 80}, {u"OK", Confirm, 100}},
       {300},
       200,
       "\"OK\" is translated 3 ways in 600 places: \"\u78BA\u5B9A\" in 400 places: line 1 (1 \"P\"), line 2 (2 \"P\"), "
       "line 3 (3 \"P\") and 397 more; \"\u597D\" in 120 places: line 301 (301 \"P\"), line 302 (302 \"P\"), line "
       "303 (303 \"P\") and 117 more; \"\u78BA\u8A8D\" in 80 places: line 421 (421 \"P\"), line 422 (422 \"P\"), "
       "line 423 (423 \"P\") and 77 more"},
      {"two source texts are judged apart",
       {{u"OK", Confirm, 3}, {u"Cancel", u"\u53D6\u6D88", 3}, {u"OK", Good, 1}, {u"Cancel", u"\u653E\u68C4", 1}},
       {6, 7},
       2,
       "\"OK\" is translated \"\u597D\" here, but \"\u78BA\u5B9A\" in 3 places"},
      {"a translation in each place: the warning names five and counts the rest",
       {{u"Label", u"a", 1},
        {u"Label", u"b", 1},
        {u"Label", u"c", 1},
        {u"Label", u"d", 1},
        {u"Label", u"e", 1},
        {u"Label", u"f", 1},
        {u"Label", u"g", 1}},
       {0},
       7,
       "\"Label\" is translated 7 ways in 7 places: \"a\" at line 1 (1 \"P\"); \"b\" at line 2 (2 \"P\"); \"c\" at "
       "line 3 (3 \"P\"); \"d\" at line 4 (4 \"P\"); \"e\" at line 5 (5 \"P\"); and 2 other translations in 2 "
       "places"},
  };
  for (const auto& row : rows) {
    const std::vector<TConsistencyItem> items = ConsistencyItemsOf(row.runs);
    // One call yields both lists: Reported, which is kept short for a reader of the report, and
    // Marked, which has an entry for each odd one out.
    const TConsistencyFindings findings = ConsistencyFind(items);
    EXPECT_EQ(ConsistencyItemsAt(findings.Reported), row.reported) << row.reason;
    EXPECT_EQ(findings.Marked.size(), row.marked) << row.reason;
    // A consistent row has no first report to look at, so the checks of the wording are passed
    // over.
    if (findings.Reported.empty()) continue;
    // With a start position of 0, rfind can match at the beginning of the text and nowhere else.
    // Each row thus gives the start of the warning and may leave out its end.
    EXPECT_EQ(findings.Reported[0].Finding.What.rfind(row.what, 0), 0u) << row.reason << "\n"
                                                                        << findings.Reported[0].Finding.What;
    for (const auto* list : {&findings.Reported, &findings.Marked})
      for (const TConsistencyFinding& finding : *list) {
        EXPECT_STREQ(finding.Finding.Check, "consistency") << row.reason;
        // However many the places, a warning names a few of them.
        EXPECT_LT(finding.Finding.What.size(), 600u) << row.reason << "\n" << finding.Finding.What;
      }
  }
}

// The runs make 53 items: "A" at 0 and 1, "B" from 2 to 41, "C" from 42 to 51 and "A" again at 52.
// "B" is the common one, which leaves 13 odd ones out, too many to be reported singly.
TEST(TextChecksTest, ConsistencyMarksEveryOddOneOutWithTheCounts) {
  // The items view the runs' texts, which must outlive them.
  const std::vector<TConsistencyRun> runs = {{u"OK", u"A", 2}, {u"OK", u"B", 40}, {u"OK", u"C", 10}, {u"OK", u"A", 1}};
  const std::vector<TConsistencyItem> items = ConsistencyItemsOf(runs);
  const TConsistencyFindings findings = ConsistencyFind(items);
  ASSERT_EQ(findings.Reported.size(), 1u);
  // The report goes to the lowest index among the odd ones out, even though "C" has more places
  // than "A".
  EXPECT_EQ(findings.Reported[0].Item, 0u) << "the first odd one out carries the report";
  // The report speaks for the whole source text and so names all 53 places. A mark speaks for its
  // own place, and its advice, checked further down, carries no count.
  EXPECT_EQ(findings.Reported[0].Finding.Expected,
            "\"B\", the translation of most places, in all 53, or the flag ignore-consistency");
  const std::vector<std::size_t> marked = ConsistencyItemsAt(findings.Marked);
  std::vector<std::size_t> odd = {0, 1};
  // 42 is where the run of "C" begins, after 2 items of "A" and 40 of "B". The loop runs to the
  // end and so takes in the last "A" as well.
  for (std::size_t item = 42; item < 53; ++item) odd.push_back(item);
  EXPECT_EQ(marked, odd) << "each odd one out, in order";
  EXPECT_EQ(findings.Marked[1].Finding.Expected,
            "\"B\", the translation of most places, or the flag ignore-consistency");
  // Where no translation is shared most, none is the one to follow.
  const std::vector<TConsistencyRun> tied = {{u"OK", u"A", 1}, {u"OK", u"B", 1}};
  // The list of items is a temporary that lasts for this call. The texts it views belong to the
  // named vector above, and the findings are read afterwards through their own strings.
  const TConsistencyFindings tie = ConsistencyFind(ConsistencyItemsOf(tied));
  ASSERT_EQ(tie.Reported.size(), 2u);
  // With one place each, no translation can be recommended, so the advice asks for a single
  // translation without naming one.
  EXPECT_EQ(tie.Reported[1].Finding.Expected, "one translation of one source text, or the flag ignore-consistency");
  // However many the translations, a mark names five and counts the rest, its own aside.
  const std::vector<TConsistencyRun> each = {{u"Label", u"a", 1}, {u"Label", u"b", 1}, {u"Label", u"c", 1},
                                             {u"Label", u"d", 1}, {u"Label", u"e", 1}, {u"Label", u"f", 1},
                                             {u"Label", u"g", 1}};
  const TConsistencyFindings eachOwn = ConsistencyFind(ConsistencyItemsOf(each));
  // Seven translations with one place each are all odd ones out. The assertion guards the reading
  // of index 6 below.
  ASSERT_EQ(eachOwn.Marked.size(), 7u);
  // "g" is left out of its own list, so six others remain: five are named in the order of their
  // places and "f" falls into the count.
  EXPECT_EQ(eachOwn.Marked[6].Finding.What,
            "\"Label\" is translated \"g\" here, but \"a\" in 1 place; \"b\" in 1 place; \"c\" in 1 place; \"d\" in "
            "1 place; \"e\" in 1 place; and 1 other translation in 1 place");
  // Seen from "a", the five named are "b" to "f" and the one counted is "g". The list is thus
  // built anew for each translation and not cut from a common one.
  EXPECT_EQ(eachOwn.Marked[0].Finding.What,
            "\"Label\" is translated \"a\" here, but \"b\" in 1 place; \"c\" in 1 place; \"d\" in 1 place; \"e\" in "
            "1 place; \"f\" in 1 place; and 1 other translation in 1 place");
  // A mark counts the other translations and names no place.
  EXPECT_EQ(findings.Marked[0].Finding.What,
            "\"OK\" is translated \"A\" here, but \"B\" in 40 places; \"C\" in 10 places");
  // Index 2 of the marks is item 42, the first "C". The others come by falling number of places,
  // "B" with 40 before "A" with 3, where the two runs of "A" are added together.
  EXPECT_EQ(findings.Marked[2].Finding.What,
            "\"OK\" is translated \"C\" here, but \"B\" in 40 places; \"A\" in 3 places");
}

}  // namespace
