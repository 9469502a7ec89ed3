// Loading a locale library the way a host does: through the operating system's loader.
#pragma once

#include <string>

using TLibraryHandle = void*;

// Null when the library cannot be loaded; LibraryLoadErrorText then says why.
TLibraryHandle LibraryLoad(const std::string& pathUtf8);
// Null when the library exports no such name.
void* LibrarySymbolFind(TLibraryHandle library, const char* name);
void LibraryUnload(TLibraryHandle library);
// In words: "file not found", "not a 32-bit Windows DLL" and the like.
std::string LibraryLoadErrorText();
// A hint when `path` names a library of the other platform, which this build's loader cannot load;
// empty otherwise.
std::string LibraryOtherPlatformHint(const std::string& path);
