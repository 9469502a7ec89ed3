// The one error type that our streams raise; the loaders and the header check keep it in.
#pragma once

#include <exception>

// Carries a fixed text: std::runtime_error would pull the run-time library's string machinery
// into every locale library for the sake of a message that no host sees.
class TStreamError : public std::exception {
 public:
  explicit TStreamError(const char* what) noexcept : What(what) {}
  const char* what() const noexcept override { return What; }

 private:
  const char* What;
};
