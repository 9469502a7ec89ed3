/* The sample host's loader on Windows: LoadLibraryW and GetProcAddress. */
#include "platform/HostLibrary.h"

#include <stdio.h>
#include <windows.h>

/* Opens libraries by UTF-8 name; a failure is read back from the thread's last-error code, so ask
   for the text before another Windows call changes it. */
void* HostLibraryLoad(const char* fileName) {
  wchar_t wide[MAX_PATH];
  if (MultiByteToWideChar(CP_UTF8, 0, fileName, -1, wide, MAX_PATH) == 0) return NULL;
  return (void*)LoadLibraryW(wide);
}

THostFunction HostLibraryFunctionFind(void* library, const char* name) {
  return (THostFunction)GetProcAddress((HMODULE)library, name);
}

void HostLibraryUnload(void* library) { FreeLibrary((HMODULE)library); }

/* The text sits in one static buffer, which the next call overwrites. */
const char* HostLibraryErrorText(void) {
  static char text[32];
  snprintf(text, sizeof text, "Windows error %lu", (unsigned long)GetLastError());
  return text;
}
