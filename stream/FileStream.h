// A read-only stream over a file.
#pragma once

#include <filesystem>
#include <fstream>

#include "stream/Stream.h"

class TFileStream : public TStream {
 public:
  // Raises TStreamError when the file cannot be opened.
  explicit TFileStream(const std::filesystem::path& path);

  std::int64_t Size() const override;
  std::int64_t Position() const override;
  void Seek(std::int64_t position) override;
  std::int64_t Read(void* buffer, std::int64_t count) override;

 private:
  std::ifstream File;
  std::int64_t FileSize = 0;
  std::int64_t Offset = 0;
};
