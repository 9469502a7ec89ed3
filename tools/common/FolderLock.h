// The lock that a command holds on a folder while it reads, merges and writes the files there, so
// that two runs at once never lose each other's work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FileDurable.h"
#include "tools/common/Interrupt.h"
#include "tools/common/OutputFiles.h"

// The lock file in every locked folder: it holds its holder's description.
inline constexpr const char* FolderLockName = ".lctool.lock";

class TFolderLock {
 public:
  TFolderLock() = default;
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  ~TFolderLock() { Release(); }

  // Takes the lock of `folder`, trying again for up to `waitSeconds` (FolderLockWait() by default)
  // while another process holds it; then removes the temporaries that an earlier lctool killed
  // there left (names of FileTemporaryCreate's form only). False, with `error` naming the folder
  // and the holder, when the lock stayed taken or its file cannot be made. A folder that takes no
  // new file is not locked, since nothing can be written there; Take then succeeds.
  bool Take(const std::string& folder, std::string& error, double waitSeconds = -1);
  // Removes the lock file and gives the lock back; nothing for a lock not held.
  void Release();

 private:
  std::string Path;
  TFileHandle Handle = FileHandleNone;
  std::unique_ptr<TInterruptRemoval> Removal;
};

// How long a command waits for a folder's lock: LCTOOL_LOCK_WAIT seconds when it holds a number,
// else 5.
double FolderLockWait();

// Writes `files` into `folder` as OutputFilesWrite does, under the folder's lock.
bool FolderFilesWrite(const std::string& folder, const std::vector<TOutputFile>& files, std::string& error);
