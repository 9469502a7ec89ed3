// The DLL's entry point on Windows.
#include <windows.h>

#include "protocol/LocaleDLLEntry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) LocaleDLLProcessAttach();
  return TRUE;
}
