/*
 * Reads a file while keeping size and position itself, so the ifstream is placed anew before each
 * read. The size is measured once, in the constructor, and IsOpened is set last, after every step
 * has succeeded.
 */
#include "stream/FileStream.h"

#include <algorithm>

TFileStream::TFileStream(const std::filesystem::path& path) : File(path, std::ios::binary) {
  if (!File) return;
  File.seekg(0, std::ios::end);
  std::streamoff end = File.tellg();
  // tellg gives -1 on failure, which must not become the size.
  if (!File || end < 0) return;
  FileSize = end;
  File.seekg(0);
  IsOpened = true;
}

std::int64_t TFileStream::Size() const { return FileSize; }

std::int64_t TFileStream::Position() const { return Offset; }

bool TFileStream::Seek(std::int64_t position) {
  if (!IsOpened || position < 0) return false;
  Offset = position;
  return true;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (!IsOpened) return -1;
  // At offset 90 of 100 bytes, a count of 20 becomes 10; at offset 120 the inner max turns -20
  // into 0.
  std::int64_t wanted = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(0, FileSize - Offset));
  if (wanted == 0) return 0;
  // The position is kept by us, so a seek past the end never puts the file into a failed state.
  File.clear();
  File.seekg(static_cast<std::streamoff>(Offset));
  File.read(static_cast<char*>(buffer), static_cast<std::streamsize>(wanted));
  std::int64_t delivered = File.gcount();
  // Reaching the end early sets only the eof and fail bits, so it counts as a short read, not a
  // failure.
  if (File.bad()) return -1;
  Offset += delivered;
  return delivered;
}
