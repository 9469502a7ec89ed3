// The one way in which the loaders, the header check and the exports keep errors inside.
#pragma once

#include <utility>

// Runs `work` and returns what it returns; any error raised inside it, whatever its type (a
// stream of ours or a caller's, memory running out), ends the work and gives false instead.
template <typename TWork>
bool ErrorsCatch(TWork&& work) noexcept {
  try {
    return std::forward<TWork>(work)();
  } catch (...) {
    return false;
  }
}
