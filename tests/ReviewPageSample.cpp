// Writes the review page of a small hand-made language whose strings have every state, fuzzy and
// stale too, which no strings.tsv records: the page test opens it in a browser.
#include <fstream>
#include <iostream>

#include "tools/review/ReviewPageHtml.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ReviewPageSample PAGE.html\n";
    return 2;
  }
  TReviewPage page;
  page.Status = {"0407", "German", 2, 2, 1, 0};
  page.ReferencePath = "resources/0409";
  page.ReferenceStrings = 4;
  page.Strings = {
      {1,
       u"Main window - Status bar - Ready",
       u"Main window",
       u"Status bar",
       u"Ready",
       u"Bereit",
       TReviewState::Translated,
       u"",
       {},
       false},
      {2,
       u"Main window - Status bar - Saving",
       u"Main window",
       u"Status bar",
       u"Saving document...",
       u"Dokument wird gespeichert...",
       TReviewState::Fuzzy,
       u"",
       {},
       false},
      {3,
       u"Main window - Status bar - Loading",
       u"Main window",
       u"Status bar",
       u"Loading document now",
       u"Dokument wird geladen",
       TReviewState::Stale,
       u"Loading the document",
       {{"a translation of another source text", "0407/strings.po", 12}},
       false},
      {4, u"About - OK button", u"About", u"", u"OK", u"", TReviewState::Untranslated, u"", {}, false},
  };
  std::ofstream(argv[1], std::ios::binary) << ReviewPageHtml(page);
  return 0;
}
