#include "tools/common/Progress.h"

#include <utility>

namespace {

// One run at a time: lctool sets these when it starts a command and clears them when it ends.
std::ostream* Terminal = nullptr;
std::chrono::steady_clock::time_point Shown;  // when the first line may show

constexpr std::chrono::milliseconds Interval{100};

}  // namespace

void ProgressShow(std::ostream* terminal, std::chrono::milliseconds delay) {
  Terminal = terminal;
  Shown = std::chrono::steady_clock::now() + delay;
}

TProgress::TProgress(std::string phase, std::size_t total) : Phase(std::move(phase)), Total(total) {}

TProgress::~TProgress() {
  if (ShownOn == nullptr) return;
  *ShownOn << '\r' << std::string(Width, ' ') << '\r' << std::flush;
}

void TProgress::Show() {
  if (Terminal == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < Shown || (ShownOn != nullptr && now - LastShown < Interval)) return;
  LastShown = now;
  // The count only grows, so each line covers the one before it.
  std::string line = Phase + " " + std::to_string(Done);
  if (Total != 0) line += " of " + std::to_string(Total);
  *Terminal << '\r' << line << std::flush;
  ShownOn = Terminal;
  Width = line.size();
}
