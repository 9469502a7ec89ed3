// The DLL's entry point on Windows.
#include <windows.h>

#include "platform/LibraryEntry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) LibraryProcessAttach();
  return TRUE;
}
