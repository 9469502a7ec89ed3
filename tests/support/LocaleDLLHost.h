// A test host: loads a locale library through the loader and calls its exports as a host does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host/LocaleDLLFunctions.h"
#include "platform/GuardedMemory.h"
#include "platform/LibraryLoad.h"

// Bytes placed right before an inaccessible page, prefilled with a pattern.
class TGuardedBytes {
 public:
  TGuardedBytes(std::size_t size, std::uint8_t pattern) : Size(size), Bytes(GuardedBytesAllocate(size)) {
    if (Bytes != nullptr) std::memset(Bytes, pattern, size);
  }
  ~TGuardedBytes() { GuardedBytesFree(Bytes, Size); }
  TGuardedBytes(const TGuardedBytes&) = delete;
  TGuardedBytes& operator=(const TGuardedBytes&) = delete;

  std::uint8_t* Data() const { return Bytes; }
  std::uint32_t Address() const { return HostAddressOf(Bytes); }
  std::uint32_t Field(std::size_t offset) const {
    std::uint32_t value;
    std::memcpy(&value, Bytes + offset, 4);
    return value;
  }
  void FieldSet(std::size_t offset, std::uint32_t value) { std::memcpy(Bytes + offset, &value, 4); }
  // True when every byte in [begin, end) still holds the pattern.
  bool Untouched(std::size_t begin, std::size_t end, std::uint8_t pattern) const {
    for (std::size_t index = begin; index < end; ++index)
      if (Bytes[index] != pattern) return false;
    return true;
  }

 private:
  std::size_t Size;
  std::uint8_t* Bytes;
};

// Loads the library before each test and unloads it after, so that every test starts in the
// state a freshly loaded library has.
class LocaleDLLHostTest : public testing::Test {
 public:
  static std::int32_t Query(TLocaleDLLQueryFunction function, std::uint32_t mode, std::uint32_t recordAddress,
                            std::uint32_t recordSize, std::uint32_t& errorCode) {
    return LocaleDLLQueryCall(function, mode, recordAddress, recordSize, errorCode);
  }

 protected:
  static constexpr std::uint8_t Pattern = 0xAA;

  explicit LocaleDLLHostTest(const char* path = LCLIB_LIBRARY_PATH) : Path(path) {}

  void SetUp() override {
    Library = LibraryLoad(Path);
    ASSERT_NE(Library, nullptr) << Path << ": " << LibraryLoadErrorText();
    ASSERT_EQ(LocaleDLLFunctionsFind(Library, Functions), "") << "missing exports";
  }

  void TearDown() override {
    if (Library == nullptr) return;
    if (Functions.UnInitialize != nullptr) Functions.UnInitialize();
    LibraryUnload(Library);
  }

  std::string Path;
  TLibraryHandle Library = nullptr;
  TLocaleDLLFunctions Functions;
};
