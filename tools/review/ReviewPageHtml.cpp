/*
 * Renders a filled review page, or the status report as an index, into one self-contained HTML
 * document. For a page, the strings are grouped by window and area, each group becomes a table and
 * each string a row, and the header with figures, findings and filters goes before them. Nothing
 * is kept between calls: the functions return pieces of HTML that their callers join, and the
 * groups merely point into the page's strings. Text from the sources is escaped where it enters
 * the markup, so a joined piece must not be escaped again. The classes, ids and data attributes
 * are shared with the style and script in ReviewPageAssets.h.
 */
#include "tools/review/ReviewPageHtml.h"

#include <cstdio>
#include <iterator>
#include <map>

#include "base/TextPointKey.h"
#include "tools/checks/TextWidth.h"
#include "tools/common/HtmlText.h"
#include "tools/common/Utf8Text.h"
#include "tools/review/ReviewPageAssets.h"
#include "tools/review/ReviewTextHtml.h"
#include "tools/review/ReviewWordDiff.h"

namespace {

// The word is at once the visible text, the row's class, the end of the "state-" class and the
// data-state value that the filter compares. Changing one means changing the style and the options
// in FiltersHtml too. The symbol is decoration, hidden from screen readers.
struct TStateLook {
  const char* Word;
  const char* Symbol;
};

TStateLook StateLook(TReviewState state) {
  switch (state) {
    case TReviewState::Translated:
      return {"translated", "\u2713"};
    case TReviewState::Fuzzy:
      return {"fuzzy", "\u2248"};
    case TReviewState::Stale:
      return {"stale", "\u21BB"};
    case TReviewState::Untranslated:
      return {"untranslated", "\u2717"};
  }
  // Reached only by a value outside the enumeration; leaving out a default label lets compilers
  // warn about a new state without a case.
  return {"", ""};
}

// Sets the order of the states in the group counts. A state missing here would still be in a
// group's total but not be named in it.
const TReviewState AllStates[] = {TReviewState::Translated, TReviewState::Fuzzy, TReviewState::Stale,
                                  TReviewState::Untranslated};

std::string Escaped(const std::u16string& text) { return HtmlEscape(Utf8Of(text)); }

// "%g" drops trailing zeros, so 1.50 reads "1.5" and 2.0 reads "2". Its longest result for a
// finite number, such as "-1.23457e+308", fits the buffer.
std::string FactorText(double factor) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", factor);
  return text;
}

// The strings of one area of a window, and a window's areas, each in order of first appearance.
struct TAreaGroup {
  std::u16string Area;
  // Not owned: the pointers lead into the page's strings, so that vector must outlive the groups
  // and not change meanwhile.
  std::vector<const TReviewString*> Strings;
};

struct TWindowGroup {
  std::u16string Window;
  std::vector<TAreaGroup> Areas;
};

// Names are compared in normalized form, but a group shows the spelling of its first string. The
// map stores positions rather than pointers because the vector of windows moves its elements as it
// grows.
std::vector<TWindowGroup> StringsGroup(const std::vector<TReviewString>& strings) {
  std::vector<TWindowGroup> windows;
  std::map<std::u16string, std::size_t> windowIndex;
  for (const TReviewString& string : strings) {
    // For a new window the size before the push is the index its group is about to get; for a
    // known one emplace changes nothing and returns the stored index.
    const auto [window, added] = windowIndex.emplace(TextPointNormalize(string.Window), windows.size());
    if (added) windows.push_back({string.Window, {}});
    std::vector<TAreaGroup>& areas = windows[window->second].Areas;
    // A linear search keeps the areas in order of appearance. Ending at areas.size() means that
    // the area is new, and the index then fits the element pushed next.
    std::size_t area = 0;
    while (area < areas.size() && TextPointNormalize(areas[area].Area) != TextPointNormalize(string.Area)) ++area;
    if (area == areas.size()) areas.push_back({string.Area, {}});
    areas[area].Strings.push_back(&string);
  }
  return windows;
}

// Gives, for example, "3 strings, 2 translated, 1 stale, 1 with warnings". The states add up to
// the total; the last figure overlaps them and counts strings, not warnings. States that do not
// occur are left out.
std::string CountsText(const std::vector<const TReviewString*>& strings) {
  std::map<TReviewState, std::size_t> byState;
  std::size_t warned = 0;
  for (const TReviewString* string : strings) {
    ++byState[string->State];
    warned += string->Warnings.empty() ? 0 : 1;
  }
  std::string text = std::to_string(strings.size()) + (strings.size() == 1 ? " string" : " strings");
  for (const TReviewState state : AllStates)
    if (byState[state] != 0) text += ", " + std::to_string(byState[state]) + " " + StateLook(state).Word;
  if (warned != 0) text += ", " + std::to_string(warned) + " with warnings";
  return text;
}

// The translation's width on screen against its source's: the bar spans the source's width times
// the factor plus one; its solid line is the source, its dashed line the factor's limit.
std::string LengthHtml(const TReviewString& string, const TTextCheckSettings& settings) {
  // The cell is still written, though empty, so that the row keeps its seven columns.
  if (string.State == TReviewState::Untranslated) return "<td class=\"length\" data-label=\"Width\"></td>";
  // The source is measured with ambiguous characters narrow, the translation by the language's own
  // setting. The same text can therefore be wider as a translation than as a source.
  const std::size_t source = TextDisplayWidth(string.Source, false);
  const std::size_t translation = TextDisplayWidth(string.Translation, settings.AmbiguousWide);
  std::string figures = std::to_string(translation) + " / " + std::to_string(source) + " columns";
  // A translation exactly at its limit still fits. This limit is independent of the width factor:
  // either one can mark the cell as over.
  const bool beyondLimit = string.MaxLength && translation > *string.MaxLength;
  const std::string limit = string.MaxLength ? ", limit " + std::to_string(*string.MaxLength) : "";
  const std::string limitMark =
      beyondLimit ? " <strong class=\"too-long\">beyond its limit of " + std::to_string(*string.MaxLength) + "</strong>"
                  : "";
  // An empty source, or one that takes no columns, has no ratio and would divide by zero. The
  // figures and the string's own limit are still shown, without a bar.
  if (source == 0)
    return std::string("<td class=\"length") + (beyondLimit ? " over" : "") + "\" data-label=\"Width\">" + figures +
           limit + limitMark + "</td>";
  const double ratio = static_cast<double>(translation) / static_cast<double>(source);
  const bool wide = ratio > settings.WidthFactor;
  // With factor 1.5, a source of 10 columns and a translation of 18, the ratio is 1.8 and the span
  // 2.5: the fill reaches 72%, the source line stands at 40% and the limit line at 60%. A ratio
  // beyond the span is cut to a full bar, while the figures still give the true percentage.
  const double span = settings.WidthFactor + 1;
  // Whole numbers suffice for the bar, and without a decimal point the style values cannot pick up
  // a decimal comma from the C locale.
  const auto share = [](double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", value);
    return std::string(text);
  };
  // No line break between a share and its "%".
  return std::string("<td class=\"length") + (wide || beyondLimit ? " over" : "") + "\" data-label=\"Width\">" +
         "<span class=\"bar\" aria-hidden=\"true\"><span class=\"bar-fill\" style=\"width:" +
         share(std::min(ratio, span) / span * 100) +
         "%\"></span><span class=\"bar-source\" style=\"left:" + share(100 / span) +
         "%\"></span><span class=\"bar-limit\" style=\"left:" + share(settings.WidthFactor / span * 100) +
         "%\"></span></span>" + figures + " (" + share(ratio * 100) + "\u00A0%" + limit + ")" +
         (wide ? " <strong class=\"too-long\">wider than " + FactorText(settings.WidthFactor) +
                     " \u00D7 the source</strong>"
               : "") +
         limitMark + "</td>";
}

std::string SourceHtml(const TReviewString& string) {
  // The bdi element keeps a right-to-left text from reordering what surrounds it. The clash flag
  // is false here because a clash concerns the translation's accelerator, not the source's.
  std::string html =
      "<td class=\"source\" data-label=\"English source\"><bdi>" + ReviewTextHtml(string.Source, false) + "</bdi>";
  // A stale translation was made from another source; a fuzzy one may record its own ("#| msgid").
  if ((string.State == TReviewState::Stale || string.State == TReviewState::Fuzzy) && !string.PreviousSource.empty()) {
    html += "<div class=\"previous\">Translated from: <bdi class=\"diff\">";
    // The older source comes first, so removed parts are words it alone had and inserted parts are
    // words that came in since. Swapping the arguments would turn the marks round.
    for (const TWordDiffPart& part : WordDiff(string.PreviousSource, string.Source)) {
      // Escaped before the tags are put around it; doing it afterwards would show the tags as
      // text.
      const std::string text = Escaped(part.Text);
      html += part.Change == TWordChange::Kept      ? text
              : part.Change == TWordChange::Removed ? "<del>" + text + "</del>"
                                                    : "<ins>" + text + "</ins>";
    }
    html += "</bdi></div>";
  }
  return html + "</td>";
}

// Builds one row, with its cells in the order of the head in StringsTableHtml. Each cell repeats
// its column's name as data-label, because the narrow layout hides that head.
std::string StringRowHtml(const TReviewString& string, const TTextCheckSettings& settings) {
  const TStateLook look = StateLook(string.State);
  // Identical to its source: kept English on purpose, or not translated at all.
  const bool unchanged =
      string.State != TReviewState::Untranslated && !string.Source.empty() && string.Translation == string.Source;
  // The script reads these attributes as strings: it compares data-state with the chosen option,
  // data-warnings with "0" and data-unchanged with "1". A row without data-state would be neither
  // filtered nor counted.
  std::string html = "<tr id=\"string-" + std::to_string(string.ID) + "\" class=\"" + look.Word +
                     (string.AcceleratorClash ? " clash" : "") + (unchanged ? " unchanged" : "") + "\" data-state=\"" +
                     look.Word + "\" data-warnings=\"" + std::to_string(string.Warnings.size()) +
                     "\" data-unchanged=\"" + (unchanged ? "1" : "0") + "\">";
  html += "<th scope=\"row\" data-label=\"ID\">" + std::to_string(string.ID) + "</th>";
  html += "<td class=\"text-point\" data-label=\"Text point\">" + Escaped(string.TextPoint) + "</td>";
  html += SourceHtml(string);
  html += "<td class=\"translation\" data-label=\"Translation\"><bdi>" +
          ReviewTextHtml(string.Translation, string.AcceleratorClash) + "</bdi></td>";
  html += std::string("<td data-label=\"State\"><span class=\"state state-") + look.Word +
          "\"><span aria-hidden=\"true\">" + look.Symbol + "</span> " + look.Word + "</span>" +
          (unchanged ? " <span class=\"unchanged-mark\">= source</span>" : "") + "</td>";
  html += LengthHtml(string, settings);
  html += "<td class=\"warnings\" data-label=\"Warnings\">";
  // Without warnings the list is left out, as an empty one would be markup with nothing to read
  // out.
  if (!string.Warnings.empty()) {
    html += "<ul>";
    for (const TReviewWarning& warning : string.Warnings)
      html += std::string("<li") + (warning.Error ? " class=\"error\"" : "") + ">" +
              (warning.Check.empty() ? "" : "<span class=\"check\">" + HtmlEscape(warning.Check) + "</span> ") +
              "<span class=\"warning\">" + HtmlEscape(warning.Text) + "</span> <span class=\"where\">" +
              HtmlEscape(warning.File) + ":" + std::to_string(warning.Line) + "</span></li>";
    html += "</ul>";
  }
  return html + "</td></tr>\n";
}

// The caption is hidden from sight but read by screen readers, which otherwise could not tell the
// many tables with the same head apart.
std::string StringsTableHtml(const std::vector<const TReviewString*>& strings, const std::u16string& caption,
                             const TTextCheckSettings& settings) {
  std::string html = "<table class=\"strings\"><caption class=\"visually-hidden\">" + Escaped(caption) +
                     "</caption><thead><tr><th scope=\"col\">ID</th><th scope=\"col\">Text point</th>"
                     "<th scope=\"col\">English source</th><th scope=\"col\">Translation</th>"
                     "<th scope=\"col\">State</th><th scope=\"col\">Width</th><th scope=\"col\">Warnings</th>"
                     "</tr></thead><tbody>\n";
  for (const TReviewString* string : strings) html += StringRowHtml(*string, settings);
  return html + "</tbody></table>\n";
}

std::string GroupsHtml(const std::vector<TReviewString>& strings, const TTextCheckSettings& settings) {
  std::string html;
  for (const TWindowGroup& window : StringsGroup(strings)) {
    // The window's summary counts the strings of all its areas, so they are gathered before the
    // areas are written.
    std::vector<const TReviewString*> all;
    for (const TAreaGroup& area : window.Areas) all.insert(all.end(), area.Strings.begin(), area.Strings.end());
    html += "<details class=\"group window\" open data-window=\"" + Escaped(window.Window) + "\"><summary><h2>" +
            Escaped(window.Window) + "</h2> <span class=\"counts\">" + CountsText(all) + "</span></summary>\n";
    for (const TAreaGroup& area : window.Areas) {
      // Strings with a two-part text point have no area: their table stands directly in the
      // window's block, without a nested one. Its place among the named areas follows its first
      // string.
      if (area.Area.empty()) {
        html += StringsTableHtml(area.Strings, window.Window, settings);
        continue;
      }
      // Groups start open, so that the strings can be read at once and also without the script.
      html += "<details class=\"group area\" open data-area=\"" + Escaped(area.Area) + "\"><summary><h3>" +
              Escaped(area.Area) + "</h3> <span class=\"counts\">" + CountsText(area.Strings) + "</span></summary>\n" +
              StringsTableHtml(area.Strings, window.Window + u" - " + area.Area, settings) + "</details>\n";
    }
    html += "</details>\n";
  }
  return html;
}

// The figures of lctool status and check, in the order of their columns.
const char* const FigureNames[] = {
    "Strings", "Translated", "Fuzzy", "Stale", "Untranslated", "Empty in every language", "Warnings", "Errors", "Done"};

std::string FiguresHead() {
  std::string head;
  for (const char* name : FigureNames) head += std::string("<th scope=\"col\">") + name + "</th>";
  return head;
}

// The array must follow FigureNames, since both the column and the data-label are found by
// position. It has eight figures for nine names: "Done" comes last and is written apart because of
// its percent sign. A new figure belongs before "Done" in both.
std::string FiguresCells(const TLanguageStatus& status) {
  const TReferenceCounts& counts = status.Counts;
  const std::size_t figures[] = {counts.Strings(),    counts.Translated,  counts.Fuzzy,    counts.Stale,
                                 counts.Untranslated, counts.AlwaysEmpty, status.Warnings, status.Errors};
  std::string cells;
  for (std::size_t index = 0; index < std::size(figures); ++index)
    cells += std::string("<td data-label=\"") + FigureNames[index] + "\">" + std::to_string(figures[index]) + "</td>";
  return cells + "<td data-label=\"Done\">" + std::to_string(LanguageStatusPercent(status)) + "\u00A0%</td>";
}

// The tabindex lets a keyboard user focus the box and scroll it sideways when the table is wider
// than the page.
std::string FiguresHtml(const TLanguageStatus& status) {
  // Where the page is narrow, the one row of figures wraps as labelled figures (see the style).
  return std::string("<div class=\"figures-scroll\" tabindex=\"0\"><table class=\"figures\"><thead><tr>") +
         FiguresHead() + "</tr></thead><tbody><tr>" + FiguresCells(status) + "</tr></tbody></table></div>\n";
}

// Without findings there is no section at all. Otherwise the heading counts the errors and only
// hints at the rest: two errors and a warning give "2 errors and other findings", though all three
// are listed.
std::string FindingsHtml(const TDiagnostics& findings) {
  if (findings.empty()) return "";
  std::size_t errors = 0;
  for (const TDiagnostic& finding : findings) errors += finding.Warning ? 0 : 1;
  std::string html =
      "<section class=\"findings\" id=\"findings\" aria-labelledby=\"findings-title\"><h2 "
      "id=\"findings-title\">" +
      std::to_string(errors) + (errors == 1 ? " error" : " errors") +
      (findings.size() > errors ? " and other findings" : "") + "</h2><ul>\n";
  for (const TDiagnostic& finding : findings)
    html += "<li class=\"" + std::string(finding.Warning ? "warning" : "error") + "\">" +
            HtmlEscape(DiagnosticText(finding)) + "</li>\n";
  return html + "</ul></section>\n";
}

// The form starts hidden and the script reveals it, so a reader without scripts sees no controls
// that do nothing. The option values must equal the words of StateLook, and the empty value stands
// for any state. The script finds the controls by these ids.
const char* const FiltersHtml =
    "<form class=\"filters\" role=\"search\" aria-label=\"Filters\" hidden>"
    "<label>State <select id=\"filter-state\"><option value=\"\">any</option>"
    "<option value=\"translated\">translated</option><option value=\"fuzzy\">fuzzy</option>"
    "<option value=\"stale\">stale</option><option value=\"untranslated\">untranslated</option></select></label>"
    "<label><input type=\"checkbox\" id=\"filter-warnings\"> with warnings only</label>"
    "<label><input type=\"checkbox\" id=\"filter-unchanged\"> identical to the source only</label>"
    "<label>Text <input type=\"search\" id=\"filter-text\" size=\"24\"></label>"
    "<output id=\"filter-shown\" aria-live=\"polite\"></output></form>\n";

// Title and body go in as they are, so callers must have escaped them. The script stands at the
// end of the body because it looks for its elements as soon as it runs.
std::string DocumentHtml(const std::string& title, const std::string& body, bool script) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         title + "</title><style>" + ReviewPageStyle + "</style></head>\n<body>\n" + body +
         (script ? std::string("<script>") + ReviewPageScript + "</script>\n" : std::string()) + "</body></html>\n";
}

}  // namespace

std::string ReviewPageHtml(const TReviewPage& page) {
  // A language without a name is shown by its code, as on the page of a folder without a
  // reference. The value is escaped once here and then used in both the heading and the title.
  const std::string language = HtmlEscape(page.Status.Name.empty() ? page.Status.Code : page.Status.Name);
  std::string body = "<header><h1>Review of <bdi>" + language + "</bdi> (" + HtmlEscape(page.Status.Code) + ")</h1>\n";
  body += "<p>Against the English source texts of <code>" + HtmlEscape(page.ReferencePath) +
          "</code>: " + HtmlEscape(ReferenceCountsText(page.Status.Counts)) +
          ". Widths are in columns: a Chinese, Japanese or Korean character takes two" +
          (page.Settings.AmbiguousWide ? std::string(", and so does a character of ambiguous width") : std::string()) +
          ". A translation wider than " + FactorText(page.Settings.WidthFactor) +
          " \u00D7 its source is marked on its bar, whose solid line is the source's width and dashed line that "
          "limit; \u2423 marks a leading or trailing space.</p>\n";
  // The filter form is included even when there are no strings, because the script that goes with
  // this page expects it.
  body += FiguresHtml(page.Status) + FindingsHtml(page.Findings) + FiltersHtml + "</header>\n";
  body += "<main>\n" + GroupsHtml(page.Strings, page.Settings) + "</main>\n";
  return DocumentHtml("Review of " + language + " (" + HtmlEscape(page.Status.Code) + ")", body, true);
}

// The figures come from the status report, not from the pages. Each link is the language's code
// with ".html", relative to the index, and so must match the file names that ReviewRun gives the
// pages.
std::string ReviewIndexHtml(const TStatusReport& report) {
  std::string body = "<h1>Review pages</h1>\n<p>Every language against the English source texts of <code>" +
                     HtmlEscape(report.Reference) + "</code>, " + std::to_string(report.Strings.Strings()) +
                     " strings, " + std::to_string(report.Strings.AlwaysEmpty) +
                     " of them empty in every language.</p>\n";
  // The class "languages" exempts this table from the narrow layout that breaks a row into
  // labelled figures: it stays a table, and its box scrolls sideways.
  body += std::string(
              "<div class=\"figures-scroll\" tabindex=\"0\"><table class=\"languages figures\"><thead><tr>"
              "<th scope=\"col\">Language</th><th scope=\"col\">Name</th>") +
          FiguresHead() + "</tr></thead><tbody>\n";
  for (const TLanguageStatus& status : report.Languages)
    body += "<tr><th scope=\"row\"><a href=\"" + HtmlEscape(status.Code) + ".html\">" + HtmlEscape(status.Code) +
            "</a></th><td class=\"name\"><bdi>" + HtmlEscape(status.Name) + "</bdi></td>" + FiguresCells(status) +
            "</tr>\n";
  body += "</tbody></table></div>\n";
  // No script here: the index has no filter form, and the script would fail on the missing
  // elements.
  return DocumentHtml("Review pages", body, false);
}
