// A read-only stream over a file.
#pragma once

#include <filesystem>
#include <fstream>

#include "stream/Stream.h"

class TFileStream : public TStream {
 public:
  // When the file cannot be opened or sized, Opened() is false, the stream is empty and every
  // read fails.
  explicit TFileStream(const std::filesystem::path& path);

  bool Opened() const { return IsOpened; }

  std::int64_t Size() const override;
  std::int64_t Position() const override;
  bool Seek(std::int64_t position) override;
  std::int64_t Read(void* buffer, std::int64_t count) override;

 private:
  std::ifstream File;
  bool IsOpened = false;
  std::int64_t FileSize = 0;
  std::int64_t Offset = 0;
};
