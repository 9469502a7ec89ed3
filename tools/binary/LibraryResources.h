// The data resources of a locale library file, read from the file itself without loading it: the
// RCDATA resources of a 32-bit Windows DLL, or the resource array that the development build puts
// into the ELF section "lclib_resources" of its shared library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stream/Stream.h"
#include "tools/binary/ResourceDigest.h"

// Every data resource, by name (upper-cased for a DLL, as the resource compiler stores it), in the
// file's order; a DLL resource present in several languages counts once per language. Nothing, with
// `error` saying what is wrong, when the file is neither format or a table in it points outside
// the file.
std::optional<std::vector<TResourceData>> LibraryResourcesRead(TStream& stream, std::string& error);
