// Interrupts on Linux: sigaction with the four signals masked while one is handled, and
// pthread_sigmask for a hold.
#include "platform/Interrupt.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

// The mask, the handlers and the holds all work from this list; a signal added here also needs a
// case in InterruptName, or it is called "a signal".
constexpr int Caught[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

void (*Handler)(int) = nullptr;
int HoldDepth = 0;

sigset_t CaughtSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : Caught) sigaddset(&set, signal);
  return set;
}

void Handle(int signal) { Handler(signal); }

}  // namespace

void InterruptsCatch(void (*handler)(int signal)) {
  // Set before the first sigaction, since a signal may arrive right after it and Handle calls
  // through this pointer unchecked.
  Handler = handler;
  struct sigaction action {};
  action.sa_handler = Handle;
  action.sa_mask = CaughtSet();
  for (const int signal : Caught) {
    struct sigaction previous {};
    // A signal ignored from the start stays so, as `nohup` and a background job expect.
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void InterruptsHold() {
  // Only the outermost hold changes the mask: hold, hold, release, release takes the depth through
  // 1, 2, 1, 0, blocking at the first step and unblocking at the last.
  if (HoldDepth++ > 0) return;
  const sigset_t set = CaughtSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void InterruptsRelease() {
  if (--HoldDepth > 0) return;
  const sigset_t set = CaughtSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void InterruptFileRemove(const char* path) { unlink(path); }

void InterruptMessageWrite(const char* text) {
  for (std::size_t size = std::strlen(text); size > 0;) {
    const ssize_t written = write(STDERR_FILENO, text, size);
    // A short write goes on with the rest; a failed one drops the remaining text.
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

const char* InterruptName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGXFSZ:
      return "SIGXFSZ, the file size limit";
    default:
      return "a signal";
  }
}

void InterruptEnd(int signal) {
  if (signal != SIGXFSZ) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // Inside the handler this signal is still masked, so without the unblocking raise would only
    // leave it pending.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
  }
  // Unlike exit, _exit runs no exit handlers and flushes no streams, which a signal handler could
  // not do reliably.
  _exit(128 + signal);
}
