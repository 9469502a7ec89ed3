#include "tools/common/OutputFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>

#include "tools/common/Interrupt.h"

namespace {

struct TStagedFile {
  std::string Target;     // as the caller named it, for messages
  std::string Written;    // the file that is replaced or written to: a link's target
  std::string Temporary;  // empty when the file is written in place or left alone
  std::string Backup;     // the replaced file's second name while the set goes in
  const std::vector<std::uint8_t>* Bytes = nullptr;
  bool Existed = false;                        // a regular file stood there
  bool Same = false;                           // it holds the bytes already
  bool Replaced = false;                       // renamed into place
  std::unique_ptr<TInterruptRemoval> Removal;  // of the temporary
};

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path; "." makes the temporary land in the working folder.
  return folder.empty() ? "." : folder;
}

bool Failed(const std::string& target, const std::string& reason, std::string& error) {
  // Returns false so that a caller can report and fail in one expression, as in `sound ||
  // Failed(...)`.
  error = target + ": cannot be written: " + reason;
  return false;
}

// The bytes of `path`; no value, with the system's reason in `reason`, when it cannot be read.
std::optional<std::vector<std::uint8_t>> BytesRead(const std::string& path, std::string& reason) {
  errno = 0;
  std::ifstream input(path, std::ios::binary);
  if (input) {
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    if (!input.bad()) return bytes;
  }
  reason = errno != 0 ? std::strerror(errno) : "a read failed";
  return std::nullopt;
}

// Whether the regular file at `path` holds exactly `bytes`; the sizes first, so that a file that
// differs is rarely read.
bool BytesSame(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  if (failure || size != bytes.size()) return false;
  std::string ignored;
  const auto held = BytesRead(path, ignored);
  return held && *held == bytes;
}

// Writes all of `bytes` to `handle` and closes it; with `durable`, syncs it first.
bool HandleFill(TFileHandle handle, const std::uint8_t* bytes, std::size_t size, bool durable, std::string& reason) {
  bool sound = FileHandleWrite(handle, bytes, size, reason) && (!durable || FileHandleSync(handle, reason));
  std::string closeReason;
  if (!FileHandleClose(handle, closeReason) && sound) {
    reason = closeReason;
    sound = false;
  }
  return sound;
}

// A new temporary in `folder`, registered for an interrupt's removal before anything can interrupt.
TFileHandle TemporaryCreate(const std::string& folder, const std::string& name, std::string& path,
                            std::unique_ptr<TInterruptRemoval>& removal, std::string& reason) {
  const TInterruptHold hold;
  const TFileHandle handle = FileTemporaryCreate(folder, name, path, reason);
  if (handle == FileHandleNone)
    path.clear();
  else
    removal = std::make_unique<TInterruptRemoval>(path);
  return handle;
}

void TemporaryRemove(TStagedFile& staged) {
  if (!staged.Temporary.empty()) FileRemove(staged.Temporary);
  staged.Temporary.clear();
  staged.Removal.reset();
}

// The first step for one file: its bytes in a whole, synced temporary beside it, or nothing yet for
// a file that is written in place or already holds them.
bool FileStage(TStagedFile& staged, std::string& error) {
  TFileFacts facts;
  std::string reason;
  if (!FileFactsGet(staged.Target, facts, reason)) return Failed(staged.Target, reason, error);
  staged.Written = facts.Path;
  if (facts.Kind == TFileKind::Folder) return Failed(staged.Target, "it is a folder", error);
  if (facts.Kind == TFileKind::Other) return true;
  staged.Existed = facts.Kind == TFileKind::Regular;
  staged.Same = staged.Existed && BytesSame(facts.Path, *staged.Bytes);
  if (staged.Same) return true;
  const std::string name = std::filesystem::path(facts.Path).filename().string();
  const TFileHandle handle = TemporaryCreate(FolderOf(facts.Path), name, staged.Temporary, staged.Removal, reason);
  if (handle == FileHandleNone) return Failed(staged.Target, reason, error);
  bool sound = FileHandleAttributesSet(handle, facts.Path, staged.Existed, reason);
  if (sound) {
    sound = HandleFill(handle, staged.Bytes->data(), staged.Bytes->size(), true, reason);
  } else {
    std::string ignored;
    FileHandleClose(handle, ignored);
  }
  return sound || Failed(staged.Target, reason, error);
}

bool SnapshotHolds(const TFileSnapshot& snapshot, std::string& error) {
  TFileSnapshot now;
  if (!FileSnapshotTake(snapshot.Path, now, error)) return false;
  if (now.Exists == snapshot.Exists && now.Identity == snapshot.Identity && now.Digest == snapshot.Digest) return true;
  error = snapshot.Path + ": " + (now.Exists ? "changed" : "removed") +
          " by another program since this command read it; nothing written: run the command again";
  return false;
}

// Puts the old bytes back where a set's renames already replaced them.
void SetUndo(std::vector<TStagedFile>& staged) {
  for (auto file = staged.rbegin(); file != staged.rend(); ++file) {
    if (!file->Backup.empty()) {
      // Over the new file, or back where the backup moved the file from, on a file system without
      // hard links, when its own rename then failed. A backup that is a second link to the file
      // itself: renaming it over that file does nothing, and the removal takes the second name.
      std::string ignored;
      FileRename(file->Backup, file->Written, ignored);
      FileRemove(file->Backup);
    } else if (file->Replaced) {
      FileRemove(file->Written);
    }
    file->Backup.clear();
    TemporaryRemove(*file);
  }
}

// Every staged temporary renamed into place, or none of them.
bool SetCommit(std::vector<TStagedFile>& staged, std::string& error) {
  std::size_t renames = 0;
  for (const TStagedFile& file : staged) renames += file.Temporary.empty() ? 0 : 1;
  for (TStagedFile& file : staged) {
    if (file.Temporary.empty()) continue;
    std::string reason;
    if ((renames > 1 && file.Existed && !FileBackupMake(file.Written, file.Backup, reason)) ||
        !FileRename(file.Temporary, file.Written, reason)) {
      SetUndo(staged);
      return Failed(file.Target, reason, error);
    }
    file.Replaced = true;
    file.Temporary.clear();
    file.Removal.reset();
  }
  for (TStagedFile& file : staged)
    if (!file.Backup.empty()) FileRemove(file.Backup);
  return true;
}

}  // namespace

bool FileSnapshotTake(const std::string& path, TFileSnapshot& snapshot, std::string& error) {
  snapshot = TFileSnapshot();
  snapshot.Path = path;
  bool missing = false;
  std::string reason;
  if (!FileIdentityGet(path, snapshot.Identity, missing, reason)) {
    if (missing) return true;
    error = path + ": cannot be read: " + reason;
    return false;
  }
  snapshot.Exists = true;
  // What is no regular file (a folder where the master should be) is known by its identity alone.
  std::error_code failure;
  if (!std::filesystem::is_regular_file(path, failure)) return true;
  const auto bytes = BytesRead(path, reason);
  if (!bytes) {
    error = path + ": cannot be read: " + reason;
    return false;
  }
  if (!Sha256DigestTry(*bytes, snapshot.Digest)) {
    error = path + ": cannot be read: its digest cannot be made";
    return false;
  }
  return true;
}

bool OutputFilesWrite(const std::filesystem::path& directory, const std::vector<TOutputFile>& files, std::string& error,
                      const TOutputChecks& checks) {
  std::error_code failure;
  if (!directory.empty()) std::filesystem::create_directories(directory, failure);
  if (failure) {
    error = directory.string() + ": cannot create the folder: " + failure.message();
    return false;
  }
  std::vector<TStagedFile> staged;
  staged.reserve(files.size());
  for (const auto& [name, bytes] : files) {
    staged.emplace_back();
    staged.back().Target = (directory / name).string();
    staged.back().Bytes = &bytes;
    if (!FileStage(staged.back(), error)) {
      SetUndo(staged);
      return false;
    }
  }
  if (checks.BeforeRename) checks.BeforeRename();
  std::set<std::string> folders;
  {
    // An interrupt waits for the renames, so that it never finds half a set in place.
    const TInterruptHold hold;
    for (const TFileSnapshot& snapshot : checks.Unchanged) {
      if (!SnapshotHolds(snapshot, error)) {
        SetUndo(staged);
        return false;
      }
    }
    if (!SetCommit(staged, error)) return false;
    for (const TStagedFile& file : staged) {
      if (!file.Replaced) continue;
      folders.insert(FolderOf(file.Written));
      InterruptWrittenNote(file.Target);
    }
  }
  std::string reason;
  // A device or a FIFO last, and not held: its reader may keep it waiting, and an interrupt must
  // still end that.
  for (TStagedFile& file : staged) {
    if (file.Same || file.Replaced) continue;
    const TFileHandle handle = FileExistingOpen(file.Written, reason);
    if (handle == FileHandleNone || !HandleFill(handle, file.Bytes->data(), file.Bytes->size(), false, reason))
      return Failed(file.Target, reason, error);
    InterruptWrittenNote(file.Target);
  }
  for (const std::string& folder : folders)
    if (!FolderSync(folder, reason)) return Failed(folder, reason, error);
  return true;
}

bool OutputFileWrite(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (path == "-") {
    std::string reason;
    return FileHandleWrite(FileStandardOutput(), bytes.data(), bytes.size(), reason) ||
           Failed("standard output", reason, error);
  }
  // An empty parent path creates no folder, and the name alone then resolves against the working
  // folder.
  return OutputFilesWrite(path.parent_path(), {{path.filename().string(), bytes}}, error);
}

bool TextFileWrite(const std::filesystem::path& path, const std::string& text, std::string& error) {
  return OutputFileWrite(path, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

TScratchFile::TScratchFile() = default;

TScratchFile::~TScratchFile() {
  if (!FilePath.empty()) FileRemove(FilePath);
}

bool TScratchFile::Create(const std::string& besidePath, const std::string& name, std::string& error) {
  TFileFacts facts;
  std::string reason;
  const bool beside = besidePath != "-" && FileFactsGet(besidePath, facts, reason) &&
                      (facts.Kind == TFileKind::Regular || facts.Kind == TFileKind::Missing);
  const std::string file = beside ? std::filesystem::path(facts.Path).filename().string() + "." + name : name;
  TFileHandle handle = beside ? TemporaryCreate(FolderOf(facts.Path), file, FilePath, Removal, reason) : FileHandleNone;
  if (handle == FileHandleNone) {
    std::error_code failure;
    const std::string folder = std::filesystem::temp_directory_path(failure).string();
    if (failure) {
      error = "no temporary folder: " + failure.message();
      return false;
    }
    handle = TemporaryCreate(folder, file, FilePath, Removal, reason);
    if (handle == FileHandleNone) {
      error = folder + ": cannot make a temporary file: " + reason;
      return false;
    }
  }
  return FileHandleClose(handle, error);
}

bool TScratchFile::Fill(const std::string& text, std::string& error) {
  std::string reason;
  const TFileHandle handle = FileExistingOpen(FilePath, reason);
  if (handle == FileHandleNone ||
      !HandleFill(handle, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), false, reason))
    return Failed(FilePath, reason, error);
  return true;
}
