/*
 * Registers a subcommand that turns language folders into HTML pages, and runs it.
 * ReviewCommandAdd binds the command line to one shared TReviewOptions, which ReviewRun then
 * reads. ReviewRun gathers the pages in memory, one language or many, and writes them in a single
 * call at the end. PageReport sends findings straight to the error stream, while its summary lines
 * go into a buffer that is printed once the write has succeeded.
 */
#include "tools/review/ReviewCommand.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "tools/common/OutputFiles.h"
#include "tools/review/ReviewPageFill.h"
#include "tools/review/ReviewPageHtml.h"
#include "tools/sources/LanguageFolder.h"

namespace {

// Output is a file name without All and a folder with it; ReviewRun depends on that difference.
struct TReviewOptions {
  std::string Folder;
  std::string Output;
  // Empty when the option is not given; ReviewRun then builds the default itself with All, and
  // otherwise hands the empty string on to ReviewPageFill.
  std::string Reference;
  bool All = false;
  TReviewPaging Paging;
};

// Prints a page's findings and its summary line; true when the page has errors.
bool PageReport(const TReviewPage& page, const std::string& path, std::size_t files, std::ostream& out,
                std::ostream& err) {
  DiagnosticsPrint(page.Findings, err);
  // With four files the line begins "<path> and 3 pages beside it", as the first file is the one
  // that path names.
  out << path;
  // A split review: the language page and its pages of strings.
  if (files > 1) out << " and " << files - 1 << " pages beside it";
  out << ": " << ReferenceCountsText(page.Status.Counts) << "; " << page.Status.Errors
      << (page.Status.Errors == 1 ? " error, " : " errors, ") << page.Status.Warnings
      << (page.Status.Warnings == 1 ? " warning" : " warnings") << "\n";
  // Warnings alone do not count as a failure.
  return page.Status.Errors != 0;
}

int ReviewRun(const TReviewOptions& options, std::ostream& out, std::ostream& err) {
  std::filesystem::path output = options.Output;
  std::vector<TOutputFile> files;
  bool errors = false;
  // The summary lines wait until the pages are written: none may speak of a page that is not.
  std::ostringstream summaries;
  if (options.All) {
    const std::filesystem::path resources = options.Folder;
    TDiagnostics diagnostics;
    // The explicit conversion gives both branches one type: where paths are narrow strings, path
    // and std::string convert to each other and the conditional would be ambiguous.
    const std::filesystem::path reference =
        options.Reference.empty() ? resources / ReferenceCode : std::filesystem::path(options.Reference);
    const TStatusReport report = LanguageStatusCollect(resources, reference, diagnostics);
    DiagnosticsPrint(diagnostics, err);
    // Any finding here, a warning too, ends the run before a page is filled or written.
    if (!diagnostics.empty()) return LctoolExitData;
    for (const TLanguageStatus& status : report.Languages) {
      const TReviewPage page = ReviewPageFill(resources / status.Code, reference);
      std::vector<TOutputFile> pages = ReviewPageFiles(page, status.Code + ".html", options.Paging);
      // PageReport stands left of the || so that it runs for each language; the other way round,
      // the first page with errors would silence the reports of those after it. It also reads the
      // first file's name before the next statement moves the files away.
      errors = PageReport(page, (output / pages.front().first).string(), pages.size(), summaries, err) || errors;
      std::move(pages.begin(), pages.end(), std::back_inserter(files));
    }
    files.push_back(OutputTextFile("index.html", ReviewIndexHtml(report)));
  } else {
    const TReviewPage page = ReviewPageFill(options.Folder, options.Reference);
    files = ReviewPageFiles(page, output.filename().string(), options.Paging);
    errors = PageReport(page, output.string(), files.size(), summaries, err);
    // "out/0404.html" leaves the folder "out" and the file name taken above; a bare "0404.html"
    // leaves an empty path, which the write below replaces with ".".
    output = output.parent_path();
  }
  std::string error;
  if (!OutputFilesWrite(output.empty() ? "." : output, files, error)) {
    // The buffered summaries are dropped here, though the findings have already been printed.
    err << error << "\n";
    return LctoolExitData;
  }
  out << summaries.str();
  // The pages are on disk by now, so errors in a language change the exit status and nothing else.
  return errors ? LctoolExitData : 0;
}

}  // namespace

void ReviewCommandAdd(CLI::App& app, TLctoolCommandRun& run) {
  // Shared because CLI11 keeps references to these members and fills them when it parses, after
  // this function has returned.
  auto options = std::make_shared<TReviewOptions>();
  CLI::App* review = app.add_subcommand(
      "review",
      "Write a language's strings as an HTML page for a reviewer: grouped by window and area, the English source "
      "beside the translation, each string's state and warnings, the errors at the top; a large language as a "
      "page of figures that links pages of a few thousand strings. The pages are written even when the language "
      "has errors; the exit status then is 1.");
  review
      ->add_option("folder", options->Folder,
                   "a language folder such as resources/0404, checked against the 0409 beside it; with --all, the "
                   "folder of the language folders")
      ->required()
      ->check(CLI::ExistingDirectory);
  review->add_option("-o,--output", options->Output, "the page (FILE.html); with --all, the folder of the pages")
      ->required();
  review->add_flag("--all", options->All,
                   "write <code>.html for every language folder but the reference, and index.html with each one's "
                   "figures");
  review
      ->add_option("--reference", options->Reference,
                   "review against this language folder's source texts (default: the 0409 beside the folder)")
      ->check(CLI::ExistingDirectory);
  // capture_default_str puts the value that TReviewPaging starts with into the help text.
  review
      ->add_option("--page-strings", options->Paging.PageStrings,
                   "split a language of more strings than this (or of more than 3 MB of them): <page>.html gets "
                   "the figures and links <page>-1.html and on, each with whole windows (or a part of a larger "
                   "one) up to this many strings and 3 MB; 0 writes one page whatever the size")
      ->capture_default_str();
  LctoolCommandRunSet(*review, run, options, ReviewRun);
}
