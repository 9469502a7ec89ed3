/*
 * Renders a filled review page, and the index of the languages, as HTML with style and script
 * inline. Each string becomes a table row first; the number and the bytes of those rows decide
 * between one file and a language page with numbered part pages. Strings are grouped by window and
 * area through pointers into the page's own vector, and a pointer's distance from the first string
 * is also the index of its row. Row sizes have to be read before a table is written, because
 * writing a table moves its rows out and leaves them empty.
 */
#include "tools/review/ReviewPageHtml.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>

#include "base/TextPointKey.h"
#include "tools/checks/TextWidth.h"
#include "tools/common/HtmlText.h"
#include "tools/common/Progress.h"
#include "tools/common/Utf8Text.h"
#include "tools/review/ReviewPageAssets.h"
#include "tools/review/ReviewTextHtml.h"
#include "tools/review/ReviewWordDiff.h"

namespace {

// Word is shown to the reader and is also the row's CSS class, its data-state value and the first
// field of a MixText key. It matches the option values in FiltersHtml and holds no space, since
// MixText separates its fields with spaces.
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
    case TReviewState::Derived:
      return {"derived", "\u21C4"};
  }
  return {"", ""};
}

const TReviewState AllStates[] = {TReviewState::Translated, TReviewState::Derived, TReviewState::Fuzzy,
                                  TReviewState::Stale, TReviewState::Untranslated};

std::string Escaped(const std::u16string& text) { return HtmlEscape(Utf8Of(text)); }

// The %g format drops trailing zeros: a factor of 1.5 reads as 1.5, where std::to_string would
// give 1.500000.
std::string FactorText(double factor) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", factor);
  return text;
}

// The strings of one area of a window, and a window's areas, each in order of first appearance.
struct TAreaGroup {
  std::u16string Area;
  // Points into the vector given to StringsGroup, which must outlive the groups and not grow or be
  // reordered, or the pointers and the row indexes taken from them go wrong.
  std::vector<const TReviewString*> Strings;
};

struct TWindowGroup {
  std::u16string Window;
  std::vector<TAreaGroup> Areas;
};

// Finds a string's group by its normalized name and adds the group on first sight, under that
// string's spelling. Strings of the windows A, B, A get the window indexes 0, 1, 0, so the third
// joins the first group although B stood between them.
std::vector<TWindowGroup> StringsGroup(const std::vector<TReviewString>& strings) {
  std::vector<TWindowGroup> windows;
  std::map<std::u16string, std::size_t> windowIndex;
  // A window may have thousands of areas: each is found by its key, not by a walk over the others.
  std::map<std::pair<std::size_t, std::u16string>, std::size_t> areaIndex;
  for (const TReviewString& string : strings) {
    // emplace leaves an existing entry alone, so the size offered here becomes the index of a new
    // name only, and push_back then fills that position.
    const auto [window, added] = windowIndex.emplace(TextPointNormalize(string.Window), windows.size());
    if (added) windows.push_back({string.Window, {}});
    std::vector<TAreaGroup>& areas = windows[window->second].Areas;
    // The window's index is part of the key, so areas of the same name in two windows stay apart.
    const auto [area, areaAdded] =
        areaIndex.emplace(std::make_pair(window->second, TextPointNormalize(string.Area)), areas.size());
    if (areaAdded) areas.push_back({string.Area, {}});
    areas[area->second].Strings.push_back(&string);
  }
  return windows;
}

// Counts strings, not warnings: a string with three warnings adds one to the last figure. States
// without strings are left out, as in "3 strings, 2 translated, 1 stale, 1 with warnings".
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
  if (string.State == TReviewState::Untranslated) return "<td class=\"length\" data-label=\"Width\"></td>";
  // Characters of ambiguous width count as narrow in the source, and by the language's setting in
  // the translation.
  const std::size_t source = TextDisplayWidth(string.Source, false);
  const std::size_t translation = TextDisplayWidth(string.Translation, settings.AmbiguousWide);
  std::string figures = std::to_string(translation) + " / " + std::to_string(source) + " columns";
  const bool beyondLimit = string.MaxLength && translation > *string.MaxLength;
  const std::string limit = string.MaxLength ? ", limit " + std::to_string(*string.MaxLength) : "";
  std::string limitMark =
      beyondLimit ? " <strong class=\"too-long\">beyond its limit of " + std::to_string(*string.MaxLength) + "</strong>"
                  : "";
  // Pixels beside a limit in pixels; without a font the check takes that limit as columns.
  const bool beyondPixels = string.Pixels && string.MaxSize && *string.Pixels > *string.MaxSize;
  if (string.MaxSize)
    limitMark += string.Pixels
                     ? "; " + std::to_string(*string.Pixels) + " px of a limit of " + std::to_string(*string.MaxSize) +
                           " px" + (beyondPixels ? " <strong class=\"too-long\">beyond it</strong>" : "")
                     : "; a limit of " + std::to_string(*string.MaxSize) + " px, not measured (no UI font)";
  // A source without width gives no ratio, as the division below would be by zero. The cell then
  // shows its figures and limits without a bar.
  if (source == 0)
    return std::string("<td class=\"length") + (beyondLimit || beyondPixels ? " over" : "") +
           "\" data-label=\"Width\">" + figures + limit + limitMark + "</td>";
  // With a factor of 1.5 the bar stands for 2.5 source widths. A translation of 12 columns against
  // 10 has the ratio 1.2 and fills 1.2 / 2.5 = 48 % of the bar; the source's line stands at 1 /
  // 2.5 = 40 % and the limit's at 1.5 / 2.5 = 60 %. The text says 120 %, and the cell is not
  // marked as wide, because 1.2 is not above 1.5.
  const double ratio = static_cast<double>(translation) / static_cast<double>(source);
  const bool wide = ratio > settings.WidthFactor;
  const double span = settings.WidthFactor + 1;
  // Rounds to a whole number. The bar's fill is cut at the span, so with that factor a ratio of 4
  // fills 100 % and no more, while the figure in the text still says 400 %.
  const auto share = [](double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", value);
    return std::string(text);
  };
  // No line break between a share and its "%".
  return std::string("<td class=\"length") + (wide || beyondLimit || beyondPixels ? " over" : "") +
         "\" data-label=\"Width\">" +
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
  std::string html =
      "<td class=\"source\" data-label=\"English source\"><bdi>" + ReviewTextHtml(string.Source, false) + "</bdi>";
  // A stale translation was made from another source; a fuzzy one may record its own ("#| msgid").
  if ((string.State == TReviewState::Stale || string.State == TReviewState::Fuzzy) && !string.PreviousSource.empty()) {
    html += "<div class=\"previous\">Translated from: <bdi class=\"diff\">";
    // The old source goes first, so that what it alone has comes out as removed and what the new
    // one alone has as added. Each part is escaped by itself, since the marks around it must stay
    // HTML.
    for (const TWordDiffPart& part : WordDiff(string.PreviousSource, string.Source)) {
      const std::string text = Escaped(part.Text);
      html += part.Change == TWordChange::Kept      ? text
              : part.Change == TWordChange::Removed ? "<del title=\"removed since\">" + text + "</del>"
                                                    : "<ins title=\"added by the new source\">" + text + "</ins>";
    }
    html += "</bdi></div>";
  }
  return html + "</td>";
}

// Identical to its source: kept English on purpose, or not translated at all.
bool Unchanged(const TReviewString& string) {
  // An empty source is left out because an empty translation would equal it, and ReviewPageFill
  // marks such a string as translated, so the test of the state alone would not stop it.
  return string.State != TReviewState::Untranslated && !string.Source.empty() && string.Translation == string.Source;
}

std::string StringRowHtml(const TReviewString& string, const TTextCheckSettings& settings) {
  const TStateLook look = StateLook(string.State);
  const bool unchanged = Unchanged(string);
  std::string html = "<tr id=\"string-" + std::to_string(string.ID) + "\" class=\"" + look.Word +
                     (string.AcceleratorClash ? " clash" : "") + (unchanged ? " unchanged" : "") + "\" data-state=\"" +
                     look.Word + "\" data-warnings=\"" + std::to_string(string.Warnings.size()) +
                     "\" data-unchanged=\"" + (unchanged ? "1" : "0") + "\">";
  html += "<th scope=\"row\" data-label=\"ID\">" + std::to_string(string.ID) + "</th>";
  html += "<td class=\"text-point\" data-label=\"Text point\">" + Escaped(string.TextPoint) + "</td>";
  html += SourceHtml(string);
  html += "<td class=\"translation\" data-label=\"Translation\"><bdi>" +
          ReviewTextHtml(string.Translation, string.AcceleratorClash) + "</bdi></td>";
  // A translation with an error (a limit passed) is not done, though its message is translated.
  const bool failed = (string.State == TReviewState::Translated || string.State == TReviewState::Derived) &&
                      std::any_of(string.Warnings.begin(), string.Warnings.end(),
                                  [](const TReviewWarning& warning) { return warning.Error; });
  // Changes the visible mark alone. The row's class and data-state keep the string's own state, so
  // the row agrees with CountsText and MixText, which know no error state.
  const TStateLook shown = failed ? TStateLook{"error", "\u26A0"} : look;
  const auto stateHtml = [](const TStateLook& state) {
    return std::string("<span class=\"state state-") + state.Word + "\"><span aria-hidden=\"true\">" + state.Symbol +
           "</span> " + state.Word + "</span>";
  };
  // An error does not hide that a derived translation still waits for its reviewer.
  html += "<td data-label=\"State\">" + stateHtml(shown) +
          (failed && string.State == TReviewState::Derived ? " " + stateHtml(look) : std::string()) +
          (unchanged ? " <span class=\"unchanged-mark\">= source</span>" : "") + "</td>";
  html += LengthHtml(string, settings);
  html += "<td class=\"warnings\" data-label=\"Warnings\">";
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

// Joins rows that StringRowHtml made beforehand and empties them on the way, so a string may go
// into a table just once; a second time its row would be missing.
std::string StringsTableHtml(const std::vector<const TReviewString*>& strings, const std::u16string& caption,
                             std::vector<std::string>& rows, const TReviewString* first) {
  std::string html = "<table class=\"strings\"><caption class=\"visually-hidden\">" + Escaped(caption) +
                     "</caption><thead><tr><th scope=\"col\">ID</th><th scope=\"col\">Text point</th>"
                     "<th scope=\"col\">English source</th><th scope=\"col\">Translation</th>"
                     "<th scope=\"col\">State</th><th scope=\"col\">Width</th><th scope=\"col\">Warnings</th>"
                     "</tr></thead><tbody>\n";
  // Each row's HTML goes into the page once, and is freed there: a page holds its own rows only.
  for (const TReviewString* string : strings) {
    // The pointer's distance from the first string is its index in page.Strings, and rows has the
    // same order: first + 7 takes rows[7].
    std::string& row = rows[static_cast<std::size_t>(string - first)];
    html += row;
    // Swapping with a temporary gives the row's memory back; clear() would keep the capacity
    // allocated.
    std::string().swap(row);
  }
  return html + "</tbody></table>\n";
}

// A window on one page: all its strings, or, where the window is larger than a page, a run of
// them, part `Part` of `Parts`.
struct TWindowPart {
  std::size_t Window = 0;  // its index in the grouped windows, the page's anchor "window-<index>"
  std::size_t Part = 1;
  // Known once the whole window is laid out; until then PagesPlan leaves 1 here.
  std::size_t Parts = 1;
  std::vector<const TReviewString*> Strings;  // in the window's order, area by area
};

// The strings come as one flat list, so the areas are found again here from runs of equal names.
// An area cut by a page's end thus gets its heading on both pages, each with the counts of its own
// strings.
std::string WindowPartHtml(const TWindowGroup& window, const TWindowPart& part, std::vector<std::string>& rows,
                           const TReviewString* first) {
  const std::string partText =
      part.Parts == 1 ? "" : ", part " + std::to_string(part.Part) + " of " + std::to_string(part.Parts);
  // The id is unique on a page because PagesPlan puts at most one part of a window on it. The
  // parts of one window on several pages share the id, and LanguagePageHtml tells them apart by
  // the page's file name in the link.
  std::string html = "<details class=\"group window\" open id=\"window-" + std::to_string(part.Window) +
                     "\" data-window=\"" + Escaped(window.Window) + "\"><summary><h2>" + Escaped(window.Window) +
                     "</h2> <span class=\"counts\">" + CountsText(part.Strings) + partText + "</span></summary>\n";
  // The part's strings stand area by area; a run of one area is one table.
  for (std::size_t start = 0; start < part.Strings.size();) {
    // Compared by the normalized key, as in StringsGroup; comparing the raw names would split an
    // area whose strings spell it differently.
    const std::u16string area = TextPointNormalize(part.Strings[start]->Area);
    std::size_t end = start + 1;
    while (end < part.Strings.size() && TextPointNormalize(part.Strings[end]->Area) == area) ++end;
    const std::vector<const TReviewString*> strings(part.Strings.begin() + static_cast<std::ptrdiff_t>(start),
                                                    part.Strings.begin() + static_cast<std::ptrdiff_t>(end));
    const std::u16string& name = strings.front()->Area;
    if (name.empty())
      html += StringsTableHtml(strings, window.Window, rows, first);
    else
      html += "<details class=\"group area\" open data-area=\"" + Escaped(name) + "\"><summary><h3>" + Escaped(name) +
              "</h3> <span class=\"counts\">" + CountsText(strings) + "</span></summary>\n" +
              StringsTableHtml(strings, window.Window + u" - " + name, rows, first) + "</details>\n";
    start = end;
  }
  return html + "</details>\n";
}

// The figures of lctool status and check, in the order of their columns.
const char* const FigureNames[] = {
    "Strings", "Translated", "Fuzzy",  "Stale", "Untranslated", "Empty in every language",
    "Derived", "Warnings",   "Errors", "Done"};

std::string FiguresHead() {
  std::string head;
  for (const char* name : FigureNames) head += std::string("<th scope=\"col\">") + name + "</th>";
  return head;
}

std::string FiguresCells(const TLanguageStatus& status) {
  const TReferenceCounts& counts = status.Counts;
  // Same order as FigureNames, which labels each cell by index. There are nine numbers for ten
  // names: Done, the last, is a percentage and is added after the loop. A new figure has to go to
  // the same place in both lists, before Done.
  const std::size_t figures[] = {counts.Strings(), counts.Translated,   counts.Fuzzy,
                                 counts.Stale,     counts.Untranslated, counts.AlwaysEmpty,
                                 counts.Derived,   status.Warnings,     status.Errors};
  std::string cells;
  for (std::size_t index = 0; index < std::size(figures); ++index)
    cells += std::string("<td data-label=\"") + FigureNames[index] + "\">" + std::to_string(figures[index]) + "</td>";
  return cells + "<td data-label=\"Done\">" + std::to_string(LanguageStatusPercent(status)) + "\u00A0%</td>";
}

std::string FiguresHtml(const TLanguageStatus& status) {
  // Where the page is narrow, the one row of figures wraps as labelled figures (see the style).
  return std::string("<div class=\"figures-scroll\" tabindex=\"0\"><table class=\"figures\"><thead><tr>") +
         FiguresHead() + "</tr></thead><tbody><tr>" + FiguresCells(status) + "</tr></tbody></table></div>\n";
}

std::string FindingsHtml(const TDiagnostics& findings) {
  if (findings.empty()) return "";
  std::size_t errors = 0;
  // One error and two warnings give the heading "1 error and other findings"; two warnings alone
  // give "0 errors and other findings".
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

// The option values are the words of StateLook, and the empty value stands for no choice. The form
// is hidden in the markup, so a page whose script does not run shows no filters that do nothing.
// The error mark has no option, because StringRowHtml does not put it in data-state.
const char* const FiltersHtml =
    "<form class=\"filters\" role=\"search\" aria-label=\"Filters\" hidden>"
    "<label>State <select id=\"filter-state\"><option value=\"\">any</option>"
    "<option value=\"translated\">translated</option><option value=\"fuzzy\">fuzzy</option>"
    "<option value=\"stale\">stale</option><option value=\"untranslated\">untranslated</option>"
    "<option value=\"derived\">derived, not reviewed</option></select></label>"
    "<label><input type=\"checkbox\" id=\"filter-warnings\"> with warnings only</label>"
    "<label><input type=\"checkbox\" id=\"filter-unchanged\"> identical to the source only</label>"
    "<label>Text <input type=\"search\" id=\"filter-text\" size=\"24\"></label>"
    "<output id=\"filter-shown\" aria-live=\"polite\"></output></form>\n";

// Puts title and body in as they are, so callers escape their texts first. Style and script are
// written into the document itself, with no link to a separate file.
std::string DocumentHtml(const std::string& title, const std::string& body, bool script) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         title + "</title><style>" + ReviewPageStyle + "</style></head>\n<body>\n" + body +
         (script ? std::string("<script>") + ReviewPageScript + "</script>\n" : std::string()) + "</body></html>\n";
}

// Each string's filter keys (state, warned, identical to its source) with its count, as the
// language page's script reads them: "translated 1 0 12,untranslated 0 0 3".
std::string MixText(const std::vector<const TReviewString*>& strings) {
  // The map is sorted, so the same strings give the same text whatever their order. Two stale
  // strings with warnings, one of them identical to its source, give "stale 1 0 1,stale 1 1 1".
  std::map<std::string, std::size_t> counts;
  for (const TReviewString* string : strings)
    ++counts[std::string(StateLook(string->State).Word) + (string->Warnings.empty() ? " 0" : " 1") +
             (Unchanged(*string) ? " 1" : " 0")];
  std::string text;
  for (const auto& [key, count] : counts) text += (text.empty() ? "" : ",") + key + " " + std::to_string(count);
  return text;
}

// Consecutive windows share a page up to its bounds; a window that does not fit where the page
// stands starts a page of its own, and one larger than a page runs on over several.
std::vector<std::vector<TWindowPart>> PagesPlan(const std::vector<TWindowGroup>& windows,
                                                const std::vector<std::string>& rows, const TReviewString* first,
                                                const TReviewPaging& paging) {
  // An example with PageStrings at 100 and the bytes within bounds: windows of 60, 50, 250 and 40
  // strings. 60 + 50 passes 100, so the second window opens page 2; the third opens page 3 and
  // runs over pages 3, 4 and 5 with 100, 100 and 50 strings. The fourth joins page 5, as 50 + 40 =
  // 90 fits.
  std::vector<std::vector<TWindowPart>> pages(1);
  std::size_t strings = 0;
  std::size_t bytes = 0;
  // An empty page is never full, so a single row larger than PageBytes takes a page alone instead
  // of leaving an empty one before it. The bytes are those of the rows; headings, style and script
  // come on top.
  const auto full = [&](std::size_t moreStrings, std::size_t moreBytes) {
    return strings != 0 && (strings + moreStrings > paging.PageStrings || bytes + moreBytes > paging.PageBytes);
  };
  const auto pageClose = [&] {
    pages.emplace_back();
    strings = bytes = 0;
  };
  for (std::size_t index = 0; index < windows.size(); ++index) {
    std::vector<const TReviewString*> all;
    for (const TAreaGroup& area : windows[index].Areas) all.insert(all.end(), area.Strings.begin(), area.Strings.end());
    std::size_t windowBytes = 0;
    for (const TReviewString* string : all) windowBytes += rows[static_cast<std::size_t>(string - first)].size();
    // Asks for the whole window at once, so one that does not fit in the space left begins on a
    // new page. After this, the test in the loop below closes a page just for a window too large
    // for one page.
    if (full(all.size(), windowBytes)) pageClose();
    std::vector<std::size_t> partPages;
    for (const TReviewString* string : all) {
      const std::size_t rowBytes = rows[static_cast<std::size_t>(string - first)].size();
      if (full(1, rowBytes)) pageClose();
      // A new part begins with the window's first string and after each page closed in this loop.
      // The size of partPages gives the next part's number.
      if (partPages.empty() || partPages.back() != pages.size() - 1) {
        pages.back().push_back({index, partPages.size() + 1, 1, {}});
        partPages.push_back(pages.size() - 1);
      }
      pages.back().back().Strings.push_back(string);
      ++strings;
      bytes += rowBytes;
    }
    // The window's part is still the last on each of its pages, because the next window has not
    // been laid out. Done after the outer loop, back() could be a part of another window.
    for (const std::size_t page : partPages) pages[page].back().Parts = partPages.size();
  }
  return pages;
}

std::string PagesCountText(std::size_t pages) { return std::to_string(pages) + (pages == 1 ? " page" : " pages"); }

std::string IntroductionHtml(const TReviewPage& page) {
  return "<p>Against the English source texts of <code>" + HtmlEscape(page.ReferencePath) +
         "</code>: " + HtmlEscape(ReferenceCountsText(page.Status.Counts)) +
         ". Widths are in columns: a Chinese, Japanese or Korean character takes two" +
         (page.Settings.AmbiguousWide ? std::string(", and so does a character of ambiguous width") : std::string()) +
         ". A translation wider than " + FactorText(page.Settings.WidthFactor) +
         " \u00D7 its source is marked on its bar, whose solid line is the source's width and dashed line that "
         "limit; \u2423 marks a leading or trailing space and each space of two or more in a row.</p>\n";
}

// The index counts from 0 and the file name from 1: page 0 of the stem "de" is "de-1.html".
std::string PartName(const std::string& stem, std::size_t page) {
  return stem + "-" + std::to_string(page + 1) + ".html";
}

// A link that the script gives the filters of the page it stands on.
std::string CarriedLinkHtml(const std::string& href, const std::string& text) {
  // Escapes the address but not the text, which may hold markup such as the bdi element around a
  // window's name; callers escape what they put into it.
  return "<a data-carry href=\"" + HtmlEscape(href) + "\">" + text + "</a>";
}

std::string PartNavigationHtml(const std::string& stem, const std::string& name, std::size_t page, std::size_t pages) {
  std::string html =
      "<nav class=\"pages\" aria-label=\"Pages\">" + CarriedLinkHtml(name, "All pages, the figures and the errors");
  // An index used as it is gives the one-based number of the page before. For index 2, the third
  // page, this links page 2, and the condition below links page 4 if there is one.
  if (page != 0) html += " \u00B7 " + CarriedLinkHtml(PartName(stem, page - 1), "\u2190 page " + std::to_string(page));
  if (page + 1 != pages)
    html += " \u00B7 " + CarriedLinkHtml(PartName(stem, page + 1), "page " + std::to_string(page + 2) + " \u2192");
  return html + "</nav>\n";
}

// The language page of a split review: the figures, the errors, and a row per window (or part
// of one) that links its page and counts its strings by the filters' keys.
std::string LanguagePageHtml(const TReviewPage& page, const std::string& heading, const std::string& title,
                             const std::string& stem, const std::vector<TWindowGroup>& windows,
                             const std::vector<std::vector<TWindowPart>>& pages) {
  std::string body = "<header><h1>" + heading + "</h1>\n" + IntroductionHtml(page);
  body += FiguresHtml(page.Status) + FindingsHtml(page.Findings);
  body += "<p>The strings stand on " + PagesCountText(pages.size()) +
          ", a window to a page or a page to a part of a window. The filters below count the strings of each "
          "window and go with a link to its page; the text is searched on the page itself.</p>\n";
  body += std::string(FiltersHtml) + "</header>\n<main>\n";
  body +=
      "<table class=\"pages\"><thead><tr><th scope=\"col\">Window</th><th scope=\"col\">Page</th>"
      "<th scope=\"col\">Strings</th><th scope=\"col\">Shown</th></tr></thead><tbody>\n";
  for (std::size_t index = 0; index < pages.size(); ++index)
    for (const TWindowPart& part : pages[index]) {
      const std::string partText =
          part.Parts == 1 ? "" : " (part " + std::to_string(part.Part) + " of " + std::to_string(part.Parts) + ")";
      // The anchor matches the id that WindowPartHtml writes. data-mix carries the counts by
      // filter key, as the strings themselves stand in other files, and the last cell starts with
      // the full number, which is right while no filter is set.
      body += "<tr data-mix=\"" + MixText(part.Strings) + "\"><th scope=\"row\">" +
              CarriedLinkHtml(PartName(stem, index) + "#window-" + std::to_string(part.Window),
                              "<bdi>" + Escaped(windows[part.Window].Window) + "</bdi>") +
              partText + "</th><td>" + std::to_string(index + 1) + "</td><td class=\"counts\">" +
              CountsText(part.Strings) + "</td><td class=\"shown\">" + std::to_string(part.Strings.size()) +
              "</td></tr>\n";
    }
  body += "</tbody></table>\n</main>\n";
  return DocumentHtml(title, body, true);
}

// Empties the rows of its page, so ReviewPageFiles calls it once for each page. The findings are
// not repeated here: a language with errors gets their number and a link to the language page.
std::string PartPageHtml(const TReviewPage& page, const std::string& heading, const std::string& title,
                         const std::string& stem, const std::string& name, const std::vector<TWindowGroup>& windows,
                         const std::vector<std::vector<TWindowPart>>& pages, std::size_t index,
                         std::vector<std::string>& rows) {
  const std::string ofPages = ", page " + std::to_string(index + 1) + " of " + std::to_string(pages.size());
  const std::string navigation = PartNavigationHtml(stem, name, index, pages.size());
  std::string body = "<header><h1>" + heading + ofPages + "</h1>\n" + navigation + IntroductionHtml(page);
  if (page.Status.Errors != 0)
    body += "<p class=\"findings\">" + std::to_string(page.Status.Errors) +
            (page.Status.Errors == 1 ? " error" : " errors") + " in this language: see " +
            CarriedLinkHtml(name, "the language page") + ".</p>\n";
  body += std::string(FiltersHtml) + "</header>\n<main>\n";
  for (const TWindowPart& part : pages[index])
    body += WindowPartHtml(windows[part.Window], part, rows, page.Strings.data());
  body += "</main>\n<footer>" + navigation + "</footer>\n";
  return DocumentHtml(title + ofPages, body, true);
}

}  // namespace

std::vector<TOutputFile> ReviewPageFiles(const TReviewPage& page, const std::string& name,
                                         const TReviewPaging& paging) {
  const std::string language = HtmlEscape(page.Status.Name.empty() ? page.Status.Code : page.Status.Name);
  const std::string heading = "Review of <bdi>" + language + "</bdi> (" + HtmlEscape(page.Status.Code) + ")";
  // The heading's words without its bdi element, since a title element holds plain text.
  const std::string title = "Review of " + language + " (" + HtmlEscape(page.Status.Code) + ")";
  const std::vector<TWindowGroup> windows = StringsGroup(page.Strings);
  std::vector<std::string> rows;
  rows.reserve(page.Strings.size());
  TProgress progress("writing the review", page.Strings.size());
  for (const TReviewString& string : page.Strings) {
    progress.Step();
    rows.push_back(StringRowHtml(string, page.Settings));
  }
  const TReviewString* first = page.Strings.data();

  std::vector<TOutputFile> files;
  std::size_t bytes = 0;
  for (const std::string& row : rows) bytes += row.size();
  // PageStrings of 0 turns splitting off. A review exactly at both bounds stays whole: with
  // PageStrings at 100, 100 strings within PageBytes give one file and 101 are split. A review
  // without strings goes this way too, so PagesPlan gets at least one string.
  if (paging.PageStrings == 0 || (page.Strings.size() <= paging.PageStrings && bytes <= paging.PageBytes)) {
    std::string body = "<header><h1>" + heading + "</h1>\n" + IntroductionHtml(page);
    body += FiguresHtml(page.Status) + FindingsHtml(page.Findings) + FiltersHtml + "</header>\n<main>\n";
    for (std::size_t index = 0; index < windows.size(); ++index) {
      TWindowPart whole{index, 1, 1, {}};
      for (const TAreaGroup& area : windows[index].Areas)
        whole.Strings.insert(whole.Strings.end(), area.Strings.begin(), area.Strings.end());
      body += WindowPartHtml(windows[index], whole, rows, first);
    }
    files.push_back(OutputTextFile(name, DocumentHtml(title, body + "</main>\n", true)));
    return files;
  }
  const std::string stem = std::filesystem::path(name).stem().string();
  // Has to come before the part pages: the plan reads the size of each row, and rows already
  // written would count as 0 bytes.
  const std::vector<std::vector<TWindowPart>> pages = PagesPlan(windows, rows, first, paging);
  files.push_back(OutputTextFile(name, LanguagePageHtml(page, heading, title, stem, windows, pages)));
  for (std::size_t index = 0; index < pages.size(); ++index)
    files.push_back(OutputTextFile(PartName(stem, index),
                                   PartPageHtml(page, heading, title, stem, name, windows, pages, index, rows)));
  return files;
}

// Each language links to its code with .html after it, so its review has to be saved under that
// name for the link to work. No script goes in, as this page has no filters.
std::string ReviewIndexHtml(const TStatusReport& report) {
  std::string body = "<h1>Review pages</h1>\n<p>Every language against the English source texts of <code>" +
                     HtmlEscape(report.Reference) + "</code>, " + std::to_string(report.Strings.Strings()) +
                     " strings, " + std::to_string(report.Strings.AlwaysEmpty) +
                     " of them empty in every language.</p>\n";
  body += std::string(
              "<div class=\"figures-scroll\" tabindex=\"0\"><table class=\"languages figures\"><thead><tr>"
              "<th scope=\"col\">Language</th><th scope=\"col\">Name</th>") +
          FiguresHead() + "</tr></thead><tbody>\n";
  for (const TLanguageStatus& status : report.Languages)
    body += "<tr><th scope=\"row\"><a href=\"" + HtmlEscape(status.Code) + ".html\">" + HtmlEscape(status.Code) +
            "</a></th><td class=\"name\"><bdi>" + HtmlEscape(status.Name) + "</bdi></td>" + FiguresCells(status) +
            "</tr>\n";
  body += "</tbody></table></div>\n";
  return DocumentHtml("Review pages", body, false);
}
