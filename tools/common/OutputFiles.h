// The one writer of the files that lctool makes: a file is replaced only by a whole, synced file,
// or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using TOutputFile = std::pair<std::string, std::vector<std::uint8_t>>;  // file name, bytes

// A text file's output: its UTF-8 bytes as they stand.
inline TOutputFile OutputTextFile(const std::string& name, const std::string& text) {
  return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Creates `directory` if needed and writes every file: first each into a new temporary beside the
// file it replaces (every write, the sync and the close checked; the mode and owner of the file it
// replaces given to it), then, when all were whole, each renamed over its file and the folder
// synced. A symbolic link is written through to the file it names and stays a link; an existing
// device, FIFO or socket is written to in place, never replaced; a folder is refused. False, with
// `error` naming the file and the reason, when anything fails: no file has then been replaced
// unless a rename itself failed, and no temporary is left.
bool OutputFilesWrite(const std::filesystem::path& directory, const std::vector<TOutputFile>& files,
                      std::string& error);

// One file at `path` (in the working folder when it names no folder), written as above; "-" is
// standard output.
bool OutputFileWrite(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error);
bool TextFileWrite(const std::filesystem::path& path, const std::string& text, std::string& error);

// A scratch file for a library that only writes to a path of its own: created empty in the
// system's temporary folder, removed when this goes.
class TScratchFile {
 public:
  TScratchFile() = default;
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  ~TScratchFile();
  // False, with `error`, when the temporary folder refuses a new file.
  bool Create(const std::string& name, std::string& error);
  const std::string& Path() const { return FilePath; }

 private:
  std::string FilePath;
};
