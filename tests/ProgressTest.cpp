// The progress line of long work: written only to a terminal, only after the delay, cleared at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "tools/common/Progress.h"

namespace {

using namespace std::chrono_literals;

struct TProgressCase {
  const char* reason;
  bool terminal;
  std::chrono::milliseconds delay;
  std::size_t total;
  std::size_t steps;
  std::string first;  // the first line shown; empty for none at all
};

TEST(ProgressTest, ShowsOnATerminalAfterTheDelayAndClearsItsLine) {
  const TProgressCase rows[] = {
      {"a terminal, past the delay: the count of the total", true, 0ms, 5000, 5000, "\rchecking 1024 of 5000"},
      {"a count without a total", true, 0ms, 0, 2000, "\rchecking 1024"},
      {"no terminal (a pipe, a file, --quiet): nothing", false, 0ms, 5000, 5000, ""},
      {"a run shorter than the delay: nothing", true, 1h, 5000, 5000, ""},
      {"fewer steps than the clock is read after: nothing", true, 0ms, 1000, ProgressClockSteps - 1, ""},
  };
  for (const TProgressCase& row : rows) {
    std::ostringstream terminal;
    ProgressShow(row.terminal ? &terminal : nullptr, row.delay);
    {
      TProgress progress("checking", row.total);
      for (std::size_t step = 0; step < row.steps; ++step) progress.Step();
    }
    ProgressShow(nullptr);
    const std::string written = terminal.str();
    if (row.first.empty()) {
      EXPECT_EQ(written, "") << row.reason;
      continue;
    }
    EXPECT_EQ(written.rfind(row.first, 0), 0u) << row.reason << ": " << written;
    // Rewritten in place and blanked at the end: no line feed, and the last "\r" leaves the cursor
    // at the start of an empty line.
    EXPECT_EQ(written.find('\n'), std::string::npos) << row.reason;
    const std::string cleared = "\r" + std::string(row.first.size() - 1, ' ') + "\r";
    ASSERT_GE(written.size(), cleared.size()) << row.reason;
    EXPECT_EQ(written.substr(written.size() - cleared.size()), cleared) << row.reason;
  }
}

}  // namespace
