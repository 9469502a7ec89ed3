// Durable file replacement on Linux: open(O_EXCL), write, fsync, fchmod/fchown, rename, and an
// fsync of the folder.
#include "platform/FileDurable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

std::string ErrorText() { return std::strerror(errno); }

std::string TemporaryNameMake(const std::string& folder, const std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
  return folder + "/." + name + ".lctool-" + suffix + ".tmp";
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool FileFactsGet(const std::string& path, TFileFacts& facts, std::string& error) {
  facts = TFileFacts{TFileKind::Missing, path};
  // What is not a regular file is written in place through the path itself, which also serves the
  // links of /proc that name no file ("/dev/stdout" on a pipe).
  struct stat followed {};
  if (stat(path.c_str(), &followed) == 0 && !S_ISREG(followed.st_mode)) {
    facts.Kind = S_ISDIR(followed.st_mode) ? TFileKind::Folder : TFileKind::Other;
    return true;
  }
  // A link names a file relative to its own folder; a chain longer than the system's own limit is a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (lstat(facts.Path.c_str(), &status) != 0) {
      if (errno == ENOENT) return true;
      error = ErrorText();
      return false;
    }
    if (!S_ISLNK(status.st_mode)) {
      facts.Kind = S_ISREG(status.st_mode)   ? TFileKind::Regular
                   : S_ISDIR(status.st_mode) ? TFileKind::Folder
                                             : TFileKind::Other;
      return true;
    }
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
    const ssize_t length = readlink(facts.Path.c_str(), target.data(), target.size());
    if (length < 0) {
      error = ErrorText();
      return false;
    }
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = facts.Path.rfind('/');
    facts.Path =
        target.front() == '/' || slash == std::string::npos ? target : facts.Path.substr(0, slash + 1) + target;
  }
  error = std::strerror(ELOOP);
  return false;
}

TFileHandle FileTemporaryCreate(const std::string& folder, const std::string& name, std::string& temporaryPath,
                                std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = TemporaryNameMake(folder, name);
    const int handle = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle >= 0) return handle;
    if (errno != EEXIST) {
      error = ErrorText();
      return FileHandleNone;
    }
  }
  error = std::strerror(EEXIST);
  return FileHandleNone;
}

TFileHandle FileExistingOpen(const std::string& path, std::string& error) {
  // O_TRUNC as a shell's ">" gives it; a device or a FIFO ignores it.
  const int handle = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (handle < 0) error = ErrorText();
  return handle < 0 ? FileHandleNone : handle;
}

TFileHandle FileStandardOutput() { return STDOUT_FILENO; }

bool FileHandleWrite(TFileHandle handle, const std::uint8_t* bytes, std::size_t size, std::string& error) {
  while (size > 0) {
    const ssize_t written = write(static_cast<int>(handle), bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that stops short without an error is a full disk that the next write would report.
      error = written < 0 ? ErrorText() : std::strerror(ENOSPC);
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileHandleSync(TFileHandle handle, std::string& error) {
  if (fsync(static_cast<int>(handle)) == 0) return true;
  error = ErrorText();
  return false;
}

bool FileHandleAttributesSet(TFileHandle handle, const std::string& original, bool originalExists, std::string& error) {
  const int descriptor = static_cast<int>(handle);
  struct stat status {};
  if (originalExists && stat(original.c_str(), &status) == 0) {
    // Only root may give a file away; anyone else keeps the file as their own.
    const bool owned = fchown(descriptor, status.st_uid, status.st_gid) == 0 ||
                       fchown(descriptor, static_cast<uid_t>(-1), status.st_gid) == 0;
    static_cast<void>(owned);
    if (fchmod(descriptor, status.st_mode & 07777) == 0) return true;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(descriptor, 0666 & ~mask) == 0) return true;
  }
  error = ErrorText();
  return false;
}

bool FileHandleClose(TFileHandle handle, std::string& error) {
  // Not retried on EINTR: the descriptor is gone either way.
  if (close(static_cast<int>(handle)) == 0) return true;
  error = ErrorText();
  return false;
}

bool FileBackupMake(const std::string& path, std::string& backupPath, std::string& error) {
  backupPath.clear();
  // What became a folder or a device since it was looked at is neither linked nor moved.
  struct stat original {};
  if (lstat(path.c_str(), &original) != 0 || !S_ISREG(original.st_mode)) {
    error = S_ISDIR(original.st_mode) ? std::strerror(EISDIR) : ErrorText();
    return false;
  }
  const std::string name = path.substr(path.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    backupPath = TemporaryNameMake(FolderOf(path), name);
    if (link(path.c_str(), backupPath.c_str()) == 0) return true;
    if (errno == EEXIST) continue;
    // A file system without hard links (FAT, some network ones): the file moves aside instead.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) break;
    struct stat status {};
    if (lstat(backupPath.c_str(), &status) == 0) continue;
    if (rename(path.c_str(), backupPath.c_str()) == 0) return true;
    break;
  }
  error = ErrorText();
  backupPath.clear();
  return false;
}

bool FileIdentityGet(const std::string& path, TFileIdentity& identity, bool& missing, std::string& error) {
  struct stat status {};
  missing = false;
  if (stat(path.c_str(), &status) != 0) {
    missing = errno == ENOENT;
    if (!missing) error = ErrorText();
    return false;
  }
  identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
              static_cast<std::uint64_t>(status.st_size),
              static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
  return true;
}

bool FileRename(const std::string& source, const std::string& target, std::string& error) {
  if (rename(source.c_str(), target.c_str()) == 0) return true;
  error = ErrorText();
  return false;
}

bool FolderSync(const std::string& folder, std::string& error) {
  const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) {
    error = ErrorText();
    return false;
  }
  const bool synced = fsync(handle) == 0 || errno == EINVAL;
  if (!synced) error = ErrorText();
  close(handle);
  return synced;
}

void FileRemove(const std::string& path) { unlink(path.c_str()); }
