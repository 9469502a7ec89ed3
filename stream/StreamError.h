// The one error type that our streams raise; the loaders and the header check keep it in.
#pragma once

#include <stdexcept>

class TStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
