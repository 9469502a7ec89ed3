// The lctool command line: pack, check, dump and query.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Runs one command line (the arguments after the program name). Results go to `out`, findings
// and usage messages to `err`. Returns the exit status: 0 done, 1 faults in the data or an error
// that no command foresaw (said on `err`, such as memory running out), 2 a wrong command line.
// With `progress`, `err` is a terminal: long work shows its progress there once the run has lasted
// that long, unless the command line says --quiet.
int LctoolRun(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              std::optional<std::chrono::milliseconds> progress = std::nullopt);
