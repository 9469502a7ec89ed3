// Storage for process-wide state that is built once and never destroyed: neither exit() nor the
// unloading of a library runs its destructor, so a call still running on another thread never
// meets a freed object.
#pragma once

#include <utility>

template <typename T>
class TNoDestructor {
 public:
  template <typename... TArguments>
  constexpr explicit TNoDestructor(TArguments&&... arguments) : Value(std::forward<TArguments>(arguments)...) {}
  // Empty: a union member is destroyed only by an explicit call, and none is made.
  constexpr ~TNoDestructor() {}
  TNoDestructor(const TNoDestructor&) = delete;
  TNoDestructor& operator=(const TNoDestructor&) = delete;

  T& operator*() { return Value; }
  const T& operator*() const { return Value; }
  T* operator->() { return &Value; }
  const T* operator->() const { return &Value; }

 private:
  union {
    T Value;
  };
};
