#include "tools/common/Interrupt.h"

#include "platform/Interrupt.h"

namespace {

// Changed only under a hold, so that the handler finds them whole; never destroyed, so that an
// interrupt during the process's exit still finds them.
TInterruptRemoval* Registered = nullptr;
std::string* Written = nullptr;

}  // namespace

// Runs in a signal handler on Linux: it reads what the holds kept whole, and calls only what is
// safe there.
void InterruptCleanup(int signal) {
  // The newest first: the lock, registered before its folder's temporaries, goes last.
  for (const TInterruptRemoval* removal = Registered; removal != nullptr; removal = removal->Next)
    InterruptFileRemove(removal->FilePath.c_str());
  InterruptMessageWrite("lctool: interrupted: ");
  if (Written == nullptr || Written->empty()) {
    InterruptMessageWrite("nothing written");
  } else {
    InterruptMessageWrite("written before it: ");
    InterruptMessageWrite(Written->c_str());
  }
  InterruptMessageWrite(" (");
  InterruptMessageWrite(InterruptName(signal));
  InterruptMessageWrite(")\n");
  InterruptEnd(signal);
}

void InterruptCleanupInstall() { InterruptsCatch(InterruptCleanup); }

TInterruptRemoval::TInterruptRemoval(std::string path) : FilePath(std::move(path)) {
  const TInterruptHold hold;
  Next = Registered;
  if (Next != nullptr) Next->Previous = this;
  Registered = this;
}

TInterruptRemoval::~TInterruptRemoval() {
  const TInterruptHold hold;
  (Previous == nullptr ? Registered : Previous->Next) = Next;
  if (Next != nullptr) Next->Previous = Previous;
}

TInterruptHold::TInterruptHold() { InterruptsHold(); }

TInterruptHold::~TInterruptHold() { InterruptsRelease(); }

void InterruptWrittenNote(const std::string& path) {
  const TInterruptHold hold;
  if (Written == nullptr) Written = new std::string;
  *Written += (Written->empty() ? "" : ", ") + path;
}
