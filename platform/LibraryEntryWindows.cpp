// The DLL's entry point on Windows, and what the DLL needs of the static run-time library kept small.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "platform/LibraryEntry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) LibraryProcessAttach();
  return TRUE;
}

// The run-time library keeps all its throw helpers in one object, whose error types bring its whole
// string machinery with them: 200 KB for the few that the library's containers call. Every error
// inside an export is caught and turned into the result 0 whatever its type, so these raise types
// that the DLL holds anyway: bad_alloc where a container would grow, exception for a bad range.
namespace std {
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_alloc(); }
void __throw_length_error(const char*) { throw std::bad_alloc(); }
void __throw_out_of_range_fmt(const char*, ...) { throw std::exception(); }
void __throw_logic_error(const char*) { throw std::exception(); }
}  // namespace std

// No error leaves an export, so nothing can reach the terminate handler; the run-time library's
// own one would bring its demangler and printf into the DLL only to describe that.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
