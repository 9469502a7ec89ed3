#include "tools/review/ReviewPageHtml.h"

#include <cstdio>
#include <map>

#include "base/TextPointKey.h"
#include "tools/common/HtmlText.h"
#include "tools/common/Utf8Text.h"
#include "tools/review/ReviewPageAssets.h"
#include "tools/review/ReviewTextHtml.h"
#include "tools/review/ReviewWordDiff.h"

namespace {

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
  return {"", ""};
}

const TReviewState AllStates[] = {TReviewState::Translated, TReviewState::Fuzzy, TReviewState::Stale,
                                  TReviewState::Untranslated};

std::string Escaped(const std::u16string& text) { return HtmlEscape(Utf8Of(text)); }

std::string FactorText() {
  char text[16];
  std::snprintf(text, sizeof text, "%g", ReviewLengthFactor);
  return text;
}

// The strings of one area of a window, and a window's areas, each in order of first appearance.
struct TAreaGroup {
  std::u16string Area;
  std::vector<const TReviewString*> Strings;
};

struct TWindowGroup {
  std::u16string Window;
  std::vector<TAreaGroup> Areas;
};

std::vector<TWindowGroup> StringsGroup(const std::vector<TReviewString>& strings) {
  std::vector<TWindowGroup> windows;
  std::map<std::u16string, std::size_t> windowIndex;
  for (const TReviewString& string : strings) {
    const auto [window, added] = windowIndex.emplace(TextPointNormalize(string.Window), windows.size());
    if (added) windows.push_back({string.Window, {}});
    std::vector<TAreaGroup>& areas = windows[window->second].Areas;
    std::size_t area = 0;
    while (area < areas.size() && TextPointNormalize(areas[area].Area) != TextPointNormalize(string.Area)) ++area;
    if (area == areas.size()) areas.push_back({string.Area, {}});
    areas[area].Strings.push_back(&string);
  }
  return windows;
}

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

std::string LengthHtml(const TReviewString& string) {
  if (string.State == TReviewState::Untranslated) return "<td class=\"length\" data-label=\"Length\"></td>";
  const std::size_t source = ReviewTextLength(string.Source);
  const std::size_t translation = ReviewTextLength(string.Translation);
  const std::string figures = std::to_string(translation) + " / " + std::to_string(source) + " characters";
  if (source == 0) return "<td class=\"length\" data-label=\"Length\">" + figures + "</td>";
  const double ratio = static_cast<double>(translation) / static_cast<double>(source);
  const bool over = ratio > ReviewLengthFactor;
  char width[16];
  std::snprintf(width, sizeof width, "%.0f", std::min(ratio, 2.0) * 50.0);
  char share[16];
  std::snprintf(share, sizeof share, "%.0f", ratio * 100.0);
  // No line break between a share and its "%".
  // The bar spans twice the source's length: its middle line is the source, the dashed one the limit.
  return std::string("<td class=\"length") + (over ? " over" : "") + "\" data-label=\"Length\">" +
         "<span class=\"bar\" aria-hidden=\"true\"><span class=\"bar-fill\" style=\"width:" + width +
         "%\"></span><span class=\"bar-source\"></span><span class=\"bar-limit\"></span></span>" + figures + " (" +
         share + "\u00A0%)" +
         (over ? " <strong class=\"too-long\">longer than " + FactorText() + " \u00D7 the source</strong>" : "") +
         "</td>";
}

std::string SourceHtml(const TReviewString& string) {
  std::string html =
      "<td class=\"source\" data-label=\"English source\"><bdi>" + ReviewTextHtml(string.Source, false) + "</bdi>";
  // A stale translation was made from another source; a fuzzy one may record its own ("#| msgid").
  if ((string.State == TReviewState::Stale || string.State == TReviewState::Fuzzy) && !string.PreviousSource.empty()) {
    html += "<div class=\"previous\">Translated from: <bdi class=\"diff\">";
    for (const TWordDiffPart& part : WordDiff(string.PreviousSource, string.Source)) {
      const std::string text = Escaped(part.Text);
      html += part.Change == TWordChange::Kept      ? text
              : part.Change == TWordChange::Removed ? "<del>" + text + "</del>"
                                                    : "<ins>" + text + "</ins>";
    }
    html += "</bdi></div>";
  }
  return html + "</td>";
}

std::string StringRowHtml(const TReviewString& string) {
  const TStateLook look = StateLook(string.State);
  std::string html = "<tr id=\"string-" + std::to_string(string.ID) + "\" class=\"" + look.Word +
                     (string.AcceleratorClash ? " clash" : "") + "\" data-state=\"" + look.Word +
                     "\" data-warnings=\"" + std::to_string(string.Warnings.size()) + "\">";
  html += "<th scope=\"row\" data-label=\"ID\">" + std::to_string(string.ID) + "</th>";
  html += "<td class=\"text-point\" data-label=\"Text point\">" + Escaped(string.TextPoint) + "</td>";
  html += SourceHtml(string);
  html += "<td class=\"translation\" data-label=\"Translation\"><bdi>" +
          ReviewTextHtml(string.Translation, string.AcceleratorClash) + "</bdi></td>";
  html += std::string("<td data-label=\"State\"><span class=\"state state-") + look.Word +
          "\"><span aria-hidden=\"true\">" + look.Symbol + "</span> " + look.Word + "</span></td>";
  html += LengthHtml(string);
  html += "<td class=\"warnings\" data-label=\"Warnings\">";
  if (!string.Warnings.empty()) {
    html += "<ul>";
    for (const TReviewWarning& warning : string.Warnings)
      html += "<li><span class=\"warning\">" + HtmlEscape(warning.Text) + "</span> <span class=\"where\">" +
              HtmlEscape(warning.File) + ":" + std::to_string(warning.Line) + "</span></li>";
    html += "</ul>";
  }
  return html + "</td></tr>\n";
}

std::string StringsTableHtml(const std::vector<const TReviewString*>& strings, const std::u16string& caption) {
  std::string html = "<table class=\"strings\"><caption class=\"visually-hidden\">" + Escaped(caption) +
                     "</caption><thead><tr><th scope=\"col\">ID</th><th scope=\"col\">Text point</th>"
                     "<th scope=\"col\">English source</th><th scope=\"col\">Translation</th>"
                     "<th scope=\"col\">State</th><th scope=\"col\">Length</th><th scope=\"col\">Warnings</th>"
                     "</tr></thead><tbody>\n";
  for (const TReviewString* string : strings) html += StringRowHtml(*string);
  return html + "</tbody></table>\n";
}

std::string GroupsHtml(const std::vector<TReviewString>& strings) {
  std::string html;
  for (const TWindowGroup& window : StringsGroup(strings)) {
    std::vector<const TReviewString*> all;
    for (const TAreaGroup& area : window.Areas) all.insert(all.end(), area.Strings.begin(), area.Strings.end());
    html += "<details class=\"group window\" open data-window=\"" + Escaped(window.Window) + "\"><summary><h2>" +
            Escaped(window.Window) + "</h2> <span class=\"counts\">" + CountsText(all) + "</span></summary>\n";
    for (const TAreaGroup& area : window.Areas) {
      if (area.Area.empty()) {
        html += StringsTableHtml(area.Strings, window.Window);
        continue;
      }
      html += "<details class=\"group area\" open data-area=\"" + Escaped(area.Area) + "\"><summary><h3>" +
              Escaped(area.Area) + "</h3> <span class=\"counts\">" + CountsText(area.Strings) + "</span></summary>\n" +
              StringsTableHtml(area.Strings, window.Window + u" - " + area.Area) + "</details>\n";
    }
    html += "</details>\n";
  }
  return html;
}

std::string FiguresHtml(const TLanguageStatus& status, std::size_t strings) {
  return "<table class=\"figures\"><thead><tr><th scope=\"col\">Translated</th><th scope=\"col\">Fuzzy or "
         "stale</th><th scope=\"col\">Untranslated</th><th scope=\"col\">Warnings</th><th scope=\"col\">Errors</th>"
         "<th scope=\"col\">Done</th></tr></thead><tbody><tr><td>" +
         std::to_string(status.Translated) + "</td><td>" + std::to_string(status.FuzzyOrStale) + "</td><td>" +
         std::to_string(status.Untranslated) + "</td><td>" + std::to_string(status.Warnings) + "</td><td>" +
         std::to_string(status.Errors) + "</td><td>" + std::to_string(LanguageStatusPercent(status, strings)) +
         " %</td></tr></tbody></table>\n";
}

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

const char* const FiltersHtml =
    "<form class=\"filters\" role=\"search\" aria-label=\"Filters\" hidden>"
    "<label>State <select id=\"filter-state\"><option value=\"\">any</option>"
    "<option value=\"translated\">translated</option><option value=\"fuzzy\">fuzzy</option>"
    "<option value=\"stale\">stale</option><option value=\"untranslated\">untranslated</option></select></label>"
    "<label><input type=\"checkbox\" id=\"filter-warnings\"> with warnings only</label>"
    "<label>Text <input type=\"search\" id=\"filter-text\" size=\"24\"></label>"
    "<output id=\"filter-shown\" aria-live=\"polite\"></output></form>\n";

std::string DocumentHtml(const std::string& title, const std::string& body, bool script) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         title + "</title><style>" + ReviewPageStyle + "</style></head>\n<body>\n" + body +
         (script ? std::string("<script>") + ReviewPageScript + "</script>\n" : std::string()) + "</body></html>\n";
}

}  // namespace

std::string ReviewPageHtml(const TReviewPage& page) {
  const std::string language = HtmlEscape(page.Status.Name.empty() ? page.Status.Code : page.Status.Name);
  std::string body = "<header><h1>Review of <bdi>" + language + "</bdi> (" + HtmlEscape(page.Status.Code) + ")</h1>\n";
  body += "<p>Against the English source texts of <code>" + HtmlEscape(page.ReferencePath) + "</code>, " +
          std::to_string(page.ReferenceStrings) + " strings. A translation longer than " + FactorText() +
          " \u00D7 its source's characters is marked on its length bar; the bar's middle line is the source's "
          "length.</p>\n";
  body += FiguresHtml(page.Status, page.ReferenceStrings) + FindingsHtml(page.Findings) + FiltersHtml + "</header>\n";
  body += "<main>\n" + GroupsHtml(page.Strings) + "</main>\n";
  return DocumentHtml("Review of " + language + " (" + HtmlEscape(page.Status.Code) + ")", body, true);
}

std::string ReviewIndexHtml(const TStatusReport& report) {
  std::string body = "<h1>Review pages</h1>\n<p>Every language against the English source texts of <code>" +
                     HtmlEscape(report.Reference) + "</code>, " + std::to_string(report.Strings) + " strings.</p>\n";
  body +=
      "<table class=\"languages\"><thead><tr><th scope=\"col\">Language</th><th scope=\"col\">Name</th>"
      "<th scope=\"col\">Translated</th><th scope=\"col\">Fuzzy or stale</th><th scope=\"col\">Untranslated</th>"
      "<th scope=\"col\">Warnings</th><th scope=\"col\">Errors</th><th scope=\"col\">Done</th></tr></thead><tbody>\n";
  for (const TLanguageStatus& status : report.Languages)
    body += "<tr><th scope=\"row\"><a href=\"" + HtmlEscape(status.Code) + ".html\">" + HtmlEscape(status.Code) +
            "</a></th><td><bdi>" + HtmlEscape(status.Name) + "</bdi></td><td>" + std::to_string(status.Translated) +
            "</td><td>" + std::to_string(status.FuzzyOrStale) + "</td><td>" + std::to_string(status.Untranslated) +
            "</td><td>" + std::to_string(status.Warnings) + "</td><td>" + std::to_string(status.Errors) + "</td><td>" +
            std::to_string(LanguageStatusPercent(status, report.Strings)) + " %</td></tr>\n";
  body += "</tbody></table>\n";
  return DocumentHtml("Review pages", body, false);
}
