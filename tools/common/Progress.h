// Progress of long work, shown on a terminal: "checking the strings 41200 of 100000" on standard
// error, rewritten in place and cleared when the work ends, so that the lines around it read as
// if it had never been there.
//
// A command gives each long loop a TProgress and steps it once per item:
//
//   TProgress progress("checking the strings", records.size());
//   for (const TTranslationRecord& record : records) {
//     progress.Step();
//     ...
//   }
//
// Nothing is shown unless the run enabled progress (lctool does when standard error is a terminal
// and --quiet is not given), and nothing before the run has lasted its delay, about a second: a
// short run writes nothing at all. Step costs an increment and a test; the clock is read every
// ProgressClockSteps steps, and the line is rewritten at most ten times a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

inline constexpr std::size_t ProgressClockSteps = 1024;
inline constexpr std::chrono::milliseconds ProgressDelayDefault{1000};

// Where the progress of this run goes (a terminal's stream; null for nowhere) and how long the run
// lasts before the first line shows, counted from this call. Until it is called, nowhere.
void ProgressShow(std::ostream* terminal, std::chrono::milliseconds delay = ProgressDelayDefault);

class TProgress {
 public:
  // A phase of `total` steps; 0 when the count is not known, and then only the count done shows.
  TProgress(std::string phase, std::size_t total);
  // Clears the line, if one was shown.
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // One more step done.
  void Step() {
    if (++Done % ProgressClockSteps == 0) Show();
  }

 private:
  void Show();

  std::string Phase;
  std::size_t Total;
  std::size_t Done = 0;
  std::ostream* ShownOn = nullptr;  // the stream of the line shown, null while none is
  std::size_t Width = 0;            // the length of the line shown
  std::chrono::steady_clock::time_point LastShown;
};
