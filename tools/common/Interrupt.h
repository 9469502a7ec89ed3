// What an interrupted lctool undoes before it ends: the temporaries and the lock it made are
// removed, and it says what it had written.
#pragma once

#include <string>

// Catches the interrupts for the rest of the process (SIGINT, SIGTERM, SIGHUP, SIGXFSZ; Ctrl+C on
// Windows). Each removes every registered file, says "lctool: interrupted: nothing written
// (SIGTERM)" or names the files written before it, and ends the process with 128 + the signal.
void InterruptCleanupInstall();

// A file removed when an interrupt ends the process, from its construction until it goes (which
// removes nothing itself).
class TInterruptRemoval {
 public:
  explicit TInterruptRemoval(std::string path);
  TInterruptRemoval(const TInterruptRemoval&) = delete;
  TInterruptRemoval& operator=(const TInterruptRemoval&) = delete;
  ~TInterruptRemoval();
  const std::string& Path() const { return FilePath; }

 private:
  friend void InterruptCleanup(int signal);
  const std::string FilePath;
  TInterruptRemoval* Previous = nullptr;
  TInterruptRemoval* Next = nullptr;
};

// An interrupt that comes while this lives waits until it goes: a writer holds one while it
// makes and registers a temporary, and while it renames a set of files into place.
class TInterruptHold {
 public:
  TInterruptHold();
  TInterruptHold(const TInterruptHold&) = delete;
  TInterruptHold& operator=(const TInterruptHold&) = delete;
  ~TInterruptHold();
};

// Names a file as written, for what a later interrupt says.
void InterruptWrittenNote(const std::string& path);
