// The one writer of the files that lctool makes: a file is replaced only by a whole, synced file,
// or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileDurable.h"
#include "platform/Sha256.h"
#include "tools/common/Interrupt.h"

using TOutputFile = std::pair<std::string, std::vector<std::uint8_t>>;  // file name, bytes

// A text file's output: its UTF-8 bytes as they stand.
inline TOutputFile OutputTextFile(const std::string& name, const std::string& text) {
  return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// What a file was when a command read it, to find out before replacing it that nothing else has
// replaced or changed it since: its identity and the SHA-256 of its bytes.
struct TFileSnapshot {
  std::string Path;
  bool Exists = false;
  TFileIdentity Identity;
  TSha256Digest Digest{};
};
// False, with `error` naming the file, when it exists but cannot be read.
bool FileSnapshotTake(const std::string& path, TFileSnapshot& snapshot, std::string& error);

struct TOutputChecks {
  std::vector<TFileSnapshot> Unchanged;  // files that must still be as they were read
  std::function<void()> BeforeRename;    // for tests: runs when every file is staged, before any rename
};

// Creates `directory` if needed and writes every file: first each into a new temporary beside the
// file it replaces (every write, the sync and the close checked; the mode and owner of the file it
// replaces given to it), then, when all were whole and every file of `checks.Unchanged` is still
// as it was read, each renamed over its file and the folder synced. A file that already holds the
// bytes is left alone, its folder need not take a new file. Several files are replaced as one set:
// when a rename fails, the files renamed before it get their old bytes back (kept under a second
// name until the set is in). A symbolic link is written through to the file it names and stays a
// link; an existing device, FIFO or socket is written to in place, never replaced; a folder is
// refused. An interrupt meanwhile removes the temporaries; one during the renames waits for them.
// False, with `error` naming the file and the reason, when anything fails: no file has then been
// replaced (but where only the folder's sync failed, or a device was written), and no temporary is
// left.
bool OutputFilesWrite(const std::filesystem::path& directory, const std::vector<TOutputFile>& files, std::string& error,
                      const TOutputChecks& checks = {});

// One file at `path` (in the working folder when it names no folder), written as above; "-" is
// standard output.
bool OutputFileWrite(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error);
bool TextFileWrite(const std::filesystem::path& path, const std::string& text, std::string& error);

// A scratch file for a library that only writes to a path of its own, removed when this goes or
// an interrupt ends the process.
class TScratchFile {
 public:
  TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  ~TScratchFile();
  // Creates it empty beside `besidePath` (".<file>.<name>.lctool-<8 hex digits>.tmp" in the folder
  // of the file that a link names), or in the system's temporary folder when that folder takes no
  // new file or `besidePath` is no file of a folder ("-", a device). False, with `error`, when
  // neither takes it.
  bool Create(const std::string& besidePath, const std::string& name, std::string& error);
  // Replaces its bytes; false, with `error` naming it and the reason, when a write fails.
  bool Fill(const std::string& text, std::string& error);
  const std::string& Path() const { return FilePath; }

 private:
  std::string FilePath;
  std::unique_ptr<TInterruptRemoval> Removal;
};
