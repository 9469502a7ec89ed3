// The program information source: a TOML file with the host program's identity.
#pragma once

#include <string>
#include <string_view>

#include "program_info/ProgramInfoClass.h"
#include "tools/common/Diagnostic.h"

// Fills `data` from the top-level keys ProgramInfoVersion and the three codes (12 upper-case
// letters and digits each) and the tables [ProgramVersion] (four parts and their digit widths,
// 0 to 255), [Release] and [Names]. Adds a diagnostic for every fault and returns false when
// there was one.
bool ProgramSourceParse(std::string_view text, const std::string& fileName, TProgramInfoData& data,
                        TDiagnostics& diagnostics);

// The source text of an identity. `lossless` is set to false when a string holds an unpaired
// surrogate, which TOML cannot carry.
std::string ProgramSourceWrite(const TProgramInfoData& data, bool& lossless);

// Windows keeps each version part in 16 bits: a version information block cannot carry larger ones.
bool VersionPartsFit(const TProgramVersionData& version);
