// Interrupts on Windows: a console control handler, which runs in a thread of its own, and a
// critical section that it takes before it touches what the tool holds.
#include "platform/Interrupt.h"

#include <windows.h>

#include <cstring>

#include "platform/PathWideWindows.h"

namespace {

constexpr int SignalHangUp = 1;
constexpr int SignalInterrupt = 2;

void (*Handler)(int) = nullptr;

CRITICAL_SECTION& HoldSection() {
  static CRITICAL_SECTION* const section = [] {
    static CRITICAL_SECTION made;
    InitializeCriticalSection(&made);
    return &made;
  }();
  return *section;
}

BOOL WINAPI Handle(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  EnterCriticalSection(&HoldSection());
  Handler(event == CTRL_CLOSE_EVENT ? SignalHangUp : SignalInterrupt);
  return TRUE;
}

}  // namespace

void InterruptsCatch(void (*handler)(int signal)) {
  Handler = handler;
  HoldSection();
  SetConsoleCtrlHandler(Handle, TRUE);
}

void InterruptsHold() { EnterCriticalSection(&HoldSection()); }

void InterruptsRelease() { LeaveCriticalSection(&HoldSection()); }

void InterruptFileRemove(const char* path) { DeleteFileW(PathWide(path).c_str()); }

void InterruptMessageWrite(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

const char* InterruptName(int signal) { return signal == SignalHangUp ? "the console's closing" : "Ctrl+C"; }

void InterruptEnd(int signal) { ExitProcess(static_cast<UINT>(128 + signal)); }
