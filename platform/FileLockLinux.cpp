// The folder lock on Linux: flock(2), which belongs to the open file and goes with the process,
// and a check that the path still names the locked file.
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

TFileLockState FileLockTake(const std::string& path, TFileHandle& handle, std::string& error) {
  handle = FileHandleNone;
  int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
    // A folder that takes no new file may still hold the lock file of someone who can write there.
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) return TFileLockState::Unwritable;
  }
  if (descriptor < 0) {
    error = std::strerror(errno);
    return TFileLockState::Failed;
  }
  // Not fcntl's locks: those go when the process closes any descriptor of the file, as reading it does.
  int locked = flock(descriptor, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR) locked = flock(descriptor, LOCK_EX | LOCK_NB);
  if (locked != 0) {
    const int reason = errno;
    close(descriptor);
    if (reason == EWOULDBLOCK) return TFileLockState::Busy;
    error = std::strerror(reason);
    return TFileLockState::Failed;
  }
  struct stat held {};
  struct stat named {};
  if (fstat(descriptor, &held) != 0 || stat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    close(descriptor);
    return TFileLockState::Busy;
  }
  handle = descriptor;
  return TFileLockState::Taken;
}

bool FileLockNoteWrite(TFileHandle handle, const std::string& text) {
  const int descriptor = static_cast<int>(handle);
  return ftruncate(descriptor, 0) == 0 &&
         pwrite(descriptor, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

void FileLockRelease(TFileHandle handle, const std::string& path) {
  // Removed while still held: a process waiting on this file finds it unnamed and makes a new one.
  unlink(path.c_str());
  close(static_cast<int>(handle));
}

std::string ProcessDescription() {
  std::ifstream input("/proc/self/cmdline", std::ios::binary);
  std::string command((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  while (!command.empty() && command.back() == '\0') command.pop_back();
  for (char& character : command)
    if (character == '\0' || character == '\n') character = ' ';
  const std::size_t slash =
      command.find_first_of(' ') == std::string::npos ? command.rfind('/') : command.rfind('/', command.find(' '));
  if (slash != std::string::npos) command.erase(0, slash + 1);
  return "process " + std::to_string(getpid()) + (command.empty() ? "" : " (" + command + ")");
}
