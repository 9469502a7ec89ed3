// Loading a locale library the way a host does: through the operating system's loader.
#pragma once

#include <string>

using TLibraryHandle = void*;

// Null when the library cannot be loaded; LibraryLoadErrorText then says why.
TLibraryHandle LibraryLoad(const std::string& pathUtf8);
// Null when the library exports no such name.
void* LibrarySymbolFind(TLibraryHandle library, const char* name);
void LibraryUnload(TLibraryHandle library);
std::string LibraryLoadErrorText();
