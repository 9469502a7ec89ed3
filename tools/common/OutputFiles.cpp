/*
 * Writes output files in two phases, so that a fault found while preparing leaves the old files as
 * they were. FileStage puts the bytes of a file into a temporary beside its target, and FileCommit
 * renames that temporary over the target once staging has succeeded for the whole list. Targets
 * that cannot be replaced, such as devices, skip the first phase and are written during the
 * second. A TStagedFile carries the state between the phases, and its Temporary field tells the
 * cleanup what is still to be removed.
 */
#include "tools/common/OutputFiles.h"

#include <set>
#include <system_error>

#include "platform/FileDurable.h"

namespace {

struct TStagedFile {
  std::string Target;     // as the caller named it, for messages
  std::string Written;    // the file that is replaced or written to: a link's target
  std::string Temporary;  // empty when the file is written in place
  // Points into the caller's list, which must outlive the staging and the commit.
  const std::vector<std::uint8_t>* Bytes = nullptr;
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

// Writes all of `bytes` to `handle` and closes it; with `durable`, syncs it first.
bool HandleFill(TFileHandle handle, const std::vector<std::uint8_t>& bytes, bool durable, std::string& reason) {
  bool sound =
      FileHandleWrite(handle, bytes.data(), bytes.size(), reason) && (!durable || FileHandleSync(handle, reason));
  std::string closeReason;
  // The handle is closed even after a failed write, and a close error is reported only when
  // nothing failed earlier, so the first reason is the one shown.
  if (!FileHandleClose(handle, closeReason) && sound) {
    reason = closeReason;
    sound = false;
  }
  return sound;
}

// The first step for one file: its bytes in a whole, synced temporary beside it, or nothing yet for
// a file that is written in place.
bool FileStage(TStagedFile& staged, std::string& error) {
  TFileFacts facts;
  std::string reason;
  if (!FileFactsGet(staged.Target, facts, reason)) return Failed(staged.Target, reason, error);
  staged.Written = facts.Path;
  if (facts.Kind == TFileKind::Folder) return Failed(staged.Target, "it is a folder", error);
  // Temporary stays empty here, which is how FileCommit knows to write in place.
  if (facts.Kind == TFileKind::Other) return true;
  const std::string name = std::filesystem::path(facts.Path).filename().string();
  // The temporary goes into the folder of the resolved path, not of the link, so that the later
  // rename stays within one folder.
  const TFileHandle handle = FileTemporaryCreate(FolderOf(facts.Path), name, staged.Temporary, reason);
  if (handle == FileHandleNone) {
    // No file was made, so the cleanup must find no name to remove.
    staged.Temporary.clear();
    return Failed(staged.Target, reason, error);
  }
  bool sound = FileHandleAttributesSet(handle, facts.Path, facts.Kind == TFileKind::Regular, reason);
  if (sound) {
    sound = HandleFill(handle, *staged.Bytes, true, reason);
  } else {
    std::string ignored;
    // HandleFill closes the handle on the other branch; here it has to be closed by hand, and the
    // reason already set is kept.
    FileHandleClose(handle, ignored);
  }
  return sound || Failed(staged.Target, reason, error);
}

bool FileCommit(const TStagedFile& staged, std::string& error) {
  std::string reason;
  if (!staged.Temporary.empty())
    return FileRename(staged.Temporary, staged.Written, reason) || Failed(staged.Target, reason, error);
  // Written in place and without a sync, since devices and pipes need not support one.
  const TFileHandle handle = FileExistingOpen(staged.Written, reason);
  if (handle == FileHandleNone || !HandleFill(handle, *staged.Bytes, false, reason))
    return Failed(staged.Target, reason, error);
  return true;
}

}  // namespace

bool OutputFilesWrite(const std::filesystem::path& directory, const std::vector<TOutputFile>& files,
                      std::string& error) {
  std::error_code failure;
  if (!directory.empty()) std::filesystem::create_directories(directory, failure);
  if (failure) {
    error = directory.string() + ": cannot create the folder: " + failure.message();
    return false;
  }
  std::vector<TStagedFile> staged;
  const auto temporariesRemove = [&staged] {
    for (const TStagedFile& file : staged)
      if (!file.Temporary.empty()) FileRemove(file.Temporary);
  };
  for (const auto& [name, bytes] : files) {
    // Added before it is staged, so that the cleanup also finds the temporary of the file that
    // fails.
    staged.push_back({(directory / name).string(), "", "", &bytes});
    if (!FileStage(staged.back(), error)) {
      temporariesRemove();
      return false;
    }
  }
  std::set<std::string> folders;
  for (TStagedFile& file : staged) {
    if (!FileCommit(file, error)) {
      temporariesRemove();
      return false;
    }
    // The folder is noted before the name is cleared; the set syncs a folder once however many
    // files went into it.
    if (!file.Temporary.empty()) folders.insert(FolderOf(file.Written));
    // The rename has used up the temporary, so a failure in a later file must not try to remove
    // it.
    file.Temporary.clear();
  }
  std::string reason;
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

TScratchFile::~TScratchFile() {
  if (!FilePath.empty()) FileRemove(FilePath);
}

bool TScratchFile::Create(const std::string& name, std::string& error) {
  std::error_code failure;
  const std::string folder = std::filesystem::temp_directory_path(failure).string();
  if (failure) {
    error = "no temporary folder: " + failure.message();
    return false;
  }
  std::string reason;
  const TFileHandle handle = FileTemporaryCreate(folder, name, FilePath, reason);
  if (handle == FileHandleNone) {
    // An empty path tells the destructor that there is nothing to remove.
    FilePath.clear();
    error = folder + ": cannot make a temporary file: " + reason;
    return false;
  }
  // If the close fails the path stays set, so the destructor still removes the file.
  return FileHandleClose(handle, error);
}
