// SHA-256 for the tools, from the system's or a system library's implementation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

using TSha256Digest = std::array<std::uint8_t, 32>;

// The digest of `bytes`. False, with `digest` zeroed, when the system's implementation fails.
[[nodiscard]] bool Sha256DigestTry(std::span<const std::uint8_t> bytes, TSha256Digest& digest);
