// lctool: the command-line tool for translators and host developers.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "tools/LctoolCommands.h"
#include "tools/common/Interrupt.h"
#include "tools/common/Progress.h"

// Passes the arguments after the program name to LctoolRun and returns its status as the exit
// status. Progress gets a delay only when standard error is a terminal, so redirected findings
// stay free of it.
int main(int argc, char** argv) {
  ConsoleOutputPrepare();
  InterruptCleanupInstall();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::optional<std::chrono::milliseconds> progress;
  if (ConsoleErrorIsTerminal()) progress = ProgressDelayDefault;
  return LctoolRun(arguments, std::cout, std::cerr, progress);
}
