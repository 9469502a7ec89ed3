// An advisory lock on a file that every process of the system respects, held for as long as a
// tool reads, merges and writes a folder; the lock file names its holder.
#pragma once

#include <string>

#include "platform/FileDurable.h"

enum class TFileLockState {
  Taken,       // `handle` holds the lock
  Busy,        // another process holds it, or its last holder is removing the file: try again
  Unwritable,  // the folder takes no new file and holds no lock file: nothing can be written there
  Failed       // `error` says why
};

// Opens `path`, creating it when missing, and takes an exclusive lock on it without waiting. A
// lock won on a file that its holder removed meanwhile is given back as Busy, so that the next try
// makes the file anew; the lock goes when the process ends, however it ends.
TFileLockState FileLockTake(const std::string& path, TFileHandle& handle, std::string& error);

// Replaces the text of a held lock file (the holder's description); false when the file was opened
// read-only, in a folder that takes no new file.
bool FileLockNoteWrite(TFileHandle handle, const std::string& text);

// Removes the lock file and gives the lock back.
void FileLockRelease(TFileHandle handle, const std::string& path);

// The running process as a holder describes itself: "process 1234 (lctool po import a.po resources/0404)".
std::string ProcessDescription();
