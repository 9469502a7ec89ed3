/* A DLL that does nothing, built three ways to tell what a DLL's imports cost the loader (bench/README.md):
 * LOADER_PROBE_USER32 imports CharUpperBuffW, as the locale library did for upper-casing keys;
 * LOADER_PROBE_CRT links the C run-time library's start-up (msvcrt); without either the DLL has
 * its own entry and imports KERNEL32 alone. */
#include <string.h>
#include <windows.h>

#ifdef LOADER_PROBE_USER32
__declspec(dllexport) DWORD LoaderProbeUpper(LPWSTR text, DWORD count) { return CharUpperBuffW(text, count); }
#endif

#ifdef LOADER_PROBE_CRT
__declspec(dllexport) size_t LoaderProbeLength(const char* text) { return strlen(text); }
#else
BOOL WINAPI LoaderProbeEntry(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
#endif
