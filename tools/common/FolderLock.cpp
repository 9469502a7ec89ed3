#include "tools/common/FolderLock.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/FileLock.h"
#include "tools/common/Interrupt.h"

namespace {

// What a run that found the lock taken says of its holder: the note it left, when it left one.
std::string HolderOf(const std::string& lockPath) {
  std::ifstream input(lockPath, std::ios::binary);
  std::string note;
  std::getline(input, note);
  return note.empty() ? "another process" : note;
}

// The temporaries that a killed run left: a live run's are safe, since it holds the lock.
void StaleTemporariesRemove(const std::string& folder) {
  std::error_code failure;
  for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    std::error_code ignored;
    if (FileTemporaryNameIs(entry->path().filename().string()) && entry->is_regular_file(ignored))
      FileRemove(entry->path().string());
  }
}

}  // namespace

double FolderLockWait() {
  const char* text = std::getenv("LCTOOL_LOCK_WAIT");
  if (text == nullptr || *text == '\0') return 5;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  return *end == '\0' && seconds >= 0 ? seconds : 5;
}

bool TFolderLock::Take(const std::string& folder, std::string& error, double waitSeconds) {
  Release();
  const std::string path = (std::filesystem::path(folder) / FolderLockName).string();
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(waitSeconds < 0 ? FolderLockWait() : waitSeconds);
  for (;;) {
    std::string reason;
    TFileHandle handle = FileHandleNone;
    TFileLockState state;
    {
      // The lock file is registered for an interrupt's removal as soon as it is held.
      const TInterruptHold hold;
      state = FileLockTake(path, handle, reason);
      if (state == TFileLockState::Taken) {
        Path = path;
        Handle = handle;
        Removal = std::make_unique<TInterruptRemoval>(path);
      }
    }
    switch (state) {
      case TFileLockState::Taken:
        FileLockNoteWrite(Handle, ProcessDescription() + "\n");
        StaleTemporariesRemove(folder);
        return true;
      case TFileLockState::Unwritable:
        return true;
      case TFileLockState::Failed:
        error = path + ": cannot lock the folder: " + reason;
        return false;
      case TFileLockState::Busy:
        break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error = folder + ": " + HolderOf(path) + " is writing this folder and holds its lock (" + path +
              "); nothing written: run the command again when it is done";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void TFolderLock::Release() {
  if (Handle == FileHandleNone) return;
  const TInterruptHold hold;
  FileLockRelease(Handle, Path);
  Handle = FileHandleNone;
  Removal.reset();
  Path.clear();
}

bool FolderFilesWrite(const std::string& folder, const std::vector<TOutputFile>& files, std::string& error) {
  std::error_code failure;
  if (!folder.empty()) std::filesystem::create_directories(folder, failure);
  if (failure) {
    error = folder + ": cannot create the folder: " + failure.message();
    return false;
  }
  TFolderLock lock;
  return lock.Take(folder.empty() ? "." : folder, error) && OutputFilesWrite(folder, files, error);
}
