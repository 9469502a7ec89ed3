// A binary resource read back into its text source, reading it the way the library does and
// saying where the data departs from what the packer writes.
#pragma once

#include <string>

#include "stream/Stream.h"
#include "tools/common/Diagnostic.h"

struct TDumpResult {
  std::string Text;       // the source text of what the library's reader takes from the data
  TDiagnostics Findings;  // damage, by byte offset; empty for data that the packer wrote
};

// Walks the records as the string store's loader does: a record whose size field is cut short or
// exceeds the bytes left stops the walk; a refused string length reads as empty and the walk goes
// on after that length. Findings also name identifiers with high bits and record sizes that do
// not match their fields, which the loader ignores.
TDumpResult StringsResourceDump(TStream& stream, const std::string& fileName);

// Loads the data with the locale description's own loader.
TDumpResult LocaleResourceDump(TStream& stream, const std::string& fileName);

// Reads the data with the library's program information reader, into a record that starts zeroed.
TDumpResult ProgramResourceDump(TStream& stream, const std::string& fileName);
