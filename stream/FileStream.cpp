#include "stream/FileStream.h"

#include <algorithm>

#include "stream/StreamError.h"

TFileStream::TFileStream(const std::filesystem::path& path) : File(path, std::ios::binary) {
  if (!File) throw TStreamError("cannot open file");
  File.seekg(0, std::ios::end);
  std::streamoff end = File.tellg();
  if (!File || end < 0) throw TStreamError("cannot size file");
  FileSize = end;
  File.seekg(0);
}

std::int64_t TFileStream::Size() const { return FileSize; }

std::int64_t TFileStream::Position() const { return Offset; }

void TFileStream::Seek(std::int64_t position) {
  if (position < 0) throw TStreamError("stream position before the start");
  Offset = position;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t wanted = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(0, FileSize - Offset));
  if (wanted == 0) return 0;
  // The position is kept by us, so a seek past the end never puts the file into a failed state.
  File.clear();
  File.seekg(static_cast<std::streamoff>(Offset));
  File.read(static_cast<char*>(buffer), static_cast<std::streamsize>(wanted));
  std::int64_t delivered = File.gcount();
  if (File.bad()) throw TStreamError("file read failed");
  Offset += delivered;
  return delivered;
}
