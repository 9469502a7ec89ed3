// The table through which a Linux build finds the resource files embedded into its binary.
#pragma once

#include <cstddef>
#include <cstdint>

struct TEmbeddedResource {
  const char16_t* Name;  // zero-terminated
  const std::uint8_t* Bytes;
  std::size_t Size;
};

// Called once, during static initialisation, by the table that the build generates for a binary
// with embedded resources; a binary without any generates no table and has no resources. The
// registry is the binary's own (a library keeps its symbols local), so a host's table can never
// take the place of a library's.
void EmbeddedResourcesRegister(const TEmbeddedResource* resources, std::size_t count);
