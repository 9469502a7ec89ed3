// The table through which a Linux build finds the resource files embedded into its binary.
#pragma once

#include <cstddef>
#include <cstdint>

struct TEmbeddedResource {
  const char16_t* Name;  // zero-terminated
  const std::uint8_t* Bytes;
  std::size_t Size;
};

// Defined by the source that the build generates for each binary. Hidden, so that a host's own
// symbols can never take the place of a library's table.
extern const TEmbeddedResource EmbeddedResources[] __attribute__((visibility("hidden")));
extern const std::size_t EmbeddedResourceCount __attribute__((visibility("hidden")));
