// The DLL's entry point on Windows, and the one allocator that the DLL takes from the run-time library.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "platform/LibraryEntry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) LibraryProcessAttach();
  return TRUE;
}

// The library allocates only through the non-raising operator new. The run-time library's own one
// calls the raising form inside a handler, which would bring the whole exception machinery into
// every DLL; these take the C run-time library's heap straight.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size != 0 ? size : 1); }

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t) noexcept { std::free(block); }
