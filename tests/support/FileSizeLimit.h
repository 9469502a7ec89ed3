// A file size limit, with SIGXFSZ ignored so that a write past it fails with "File too large"
// instead of ending the process: a full disk that needs no privilege.
#pragma once

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Saved);
    SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, Saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, SavedHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit Saved{};
  void (*SavedHandler)(int) = nullptr;
};
