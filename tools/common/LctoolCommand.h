// How each lctool command joins the command line: it adds its subcommand to the app and, once the
// command line names it, sets the run that gives the exit status.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include <CLI/CLI.hpp>

using TLctoolCommandRun = std::function<int(std::ostream& out, std::ostream& err)>;

// The parsed subcommand sets `run` from its callback; the others leave it alone.
template <typename TOptions, typename TRun>
void LctoolCommandRunSet(CLI::App& command, TLctoolCommandRun& run, std::shared_ptr<TOptions> options, TRun body) {
  command.callback([&run, options, body] {
    run = [options, body](std::ostream& out, std::ostream& err) { return body(*options, out, err); };
  });
}
