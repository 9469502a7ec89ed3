// lctool po derive: a Chinese language folder made from another by conversion, each converted
// message flagged derived:<code> until a reviewer clears it.
#pragma once

#include <ostream>
#include <string>

struct TDeriveOptions {
  std::string From;       // the language folder converted, such as resources/0404
  std::string To;         // the new folder, named by its code, such as resources/0804
  std::string Reference;  // the reference's folder; empty for the 0409 beside From
  bool Update = false;    // convert again the messages of an existing master that are still derived
};

// The flag that a derived message carries until it is reviewed: "derived:0404".
std::string DerivedFlag(const std::string& code);

// Writes To/strings.po (and To/locale.toml where it has none) and says what was converted on
// `out`. Refuses, on `err` with a non-zero result, a source or target that is not a Chinese
// language of a region, a pair that no conversion joins, a target that already has a master
// (unless Update), and any fault of the sources; a folder made for the run is removed again then.
int PoDeriveRun(const TDeriveOptions& options, std::ostream& out, std::ostream& err);
