// One finding about a source or a resource: where it is, what is wrong and what was expected.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct TDiagnostic {
  std::string File;
  std::size_t Line = 0;  // 0 when the finding concerns the whole file
  std::string What;
  std::string Expected;
  bool Warning = false;  // a likely mistake that still builds a working library
  std::string Check{};   // the named check that found it, for its flag "ignore-<check>"; empty for none
};

using TDiagnostics = std::vector<TDiagnostic>;

// "file:line: [warning: ]what; expected expected [check]" (the line, the expectation and the check
// are left out when absent).
inline std::string DiagnosticText(const TDiagnostic& diagnostic) {
  std::string text = diagnostic.File;
  if (diagnostic.Line != 0) text += ":" + std::to_string(diagnostic.Line);
  text += diagnostic.Warning ? ": warning: " : ": ";
  text += diagnostic.What;
  if (!diagnostic.Expected.empty()) text += "; expected " + diagnostic.Expected;
  if (!diagnostic.Check.empty()) text += " [" + diagnostic.Check + "]";
  return text;
}

inline void DiagnosticsPrint(const TDiagnostics& diagnostics, std::ostream& err) {
  for (const TDiagnostic& diagnostic : diagnostics) err << DiagnosticText(diagnostic) << "\n";
}

// lctool's exit statuses besides 0: faults in the data, a wrong command line.
constexpr int LctoolExitData = 1;
constexpr int LctoolExitUsage = 2;
