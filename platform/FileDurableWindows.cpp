// Durable file replacement on Windows: CreateFileW(CREATE_NEW), WriteFile, FlushFileBuffers and
// MoveFileExW with write-through; Windows has no folder sync, and a path is always written as a
// regular file.
#include "platform/FileDurable.h"

#include <windows.h>

#include <cstdio>

#include "platform/PathWideWindows.h"

namespace {

// Reads the calling thread's last error, so it must run before any other Windows call that could
// overwrite that value. Codes without a case of their own come out as a number, such as "Windows
// error 32".
std::string ErrorText() {
  const DWORD code = GetLastError();
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return "No such file or directory";
    default:
      return "Windows error " + std::to_string(code);
  }
}

// A name of FileTemporaryCreate's form; `attempt` varies it where the first is taken.
std::string TemporaryNameMake(const std::string& folder, const std::string& name, unsigned attempt) {
  // Eight hex digits and the terminating zero take 9 of the 16 bytes.
  char suffix[16];
  // `attempt` is added after the multiplication, so while the tick count stands still, successive
  // attempts give neighbouring suffixes: 0000fffe, then 0000ffff. The arithmetic wraps at 32 bits.
  std::snprintf(suffix, sizeof suffix, "%08lx",
                static_cast<unsigned long>((GetTickCount() ^ (GetCurrentProcessId() << 16)) * 7919u + attempt));
  return folder + "/." + name + ".lctool-" + suffix + ".tmp";
}

}  // namespace

// A missing file is a successful answer: true, with the kind left at Missing. On false the facts
// also still say Missing, so the result has to be checked first.
bool FileFactsGet(const std::string& path, TFileFacts& facts, std::string& error) {
  facts = TFileFacts{TFileKind::Missing, path};
  const DWORD attributes = GetFileAttributesW(PathWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    // Only the last part of the path may be absent. A missing parent folder gives
    // ERROR_PATH_NOT_FOUND and is reported as an error.
    if (code == ERROR_FILE_NOT_FOUND) return true;
    error = ErrorText();
    return false;
  }
  facts.Kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TFileKind::Folder : TFileKind::Regular;
  return true;
}

// CREATE_NEW makes the creation itself the test for a free name, so two processes cannot both get
// the same file. The share mode of 0 keeps others from opening it until the handle is closed.
// After a failure `temporaryPath` still holds the last name tried, so only the returned handle
// tells whether a file was made.
TFileHandle FileTemporaryCreate(const std::string& folder, const std::string& name, std::string& temporaryPath,
                                std::string& error) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = TemporaryNameMake(folder, name, attempt);
    const HANDLE handle = CreateFileW(PathWide(temporaryPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return reinterpret_cast<TFileHandle>(handle);
    // Only a taken name is worth another attempt; other errors would come back under the next name
    // too.
    if (GetLastError() != ERROR_FILE_EXISTS) {
      error = ErrorText();
      return FileHandleNone;
    }
  }
  error = "no free temporary name";
  return FileHandleNone;
}

TFileHandle FileExistingOpen(const std::string& path, std::string& error) {
  const HANDLE handle =
      CreateFileW(PathWide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorText();
    return FileHandleNone;
  }
  // Emptied as a shell's ">" empties it; a device has no end to set.
  SetEndOfFile(handle);
  return reinterpret_cast<TFileHandle>(handle);
}

// This is the process's own handle, not a duplicate, so passing it to FileHandleClose closes
// standard output for the whole process.
TFileHandle FileStandardOutput() { return reinterpret_cast<TFileHandle>(GetStdHandle(STD_OUTPUT_HANDLE)); }

// Succeeds at once for a size of 0. On failure, the chunks already written stay in the file.
bool FileHandleWrite(TFileHandle handle, const std::uint8_t* bytes, std::size_t size, std::string& error) {
  while (size > 0) {
    // WriteFile counts in 32 bits, so larger buffers go out in pieces of at most 1 GiB: 2.5 GiB
    // takes pieces of 1, 1 and 0.5 GiB.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    // A call that succeeds but writes nothing counts as a failure, since the loop would otherwise
    // never end.
    if (!WriteFile(reinterpret_cast<HANDLE>(handle), bytes, chunk, &written, nullptr) || written == 0) {
      error = ErrorText();
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

bool FileHandleSync(TFileHandle handle, std::string& error) {
  if (FlushFileBuffers(reinterpret_cast<HANDLE>(handle))) return true;
  error = ErrorText();
  return false;
}

bool FileHandleAttributesSet(TFileHandle, const std::string&, bool, std::string&) { return true; }

bool FileHandleClose(TFileHandle handle, std::string& error) {
  if (CloseHandle(reinterpret_cast<HANDLE>(handle))) return true;
  error = ErrorText();
  return false;
}

// With a hard link, `path` keeps naming the file; after the fallback move it names nothing until
// something is put there. A non-empty `backupPath` on return means that a backup exists.
bool FileBackupMake(const std::string& path, std::string& backupPath, std::string& error) {
  backupPath.clear();
  // What became a folder since it was looked at is neither linked nor moved.
  const DWORD attributes = GetFileAttributesW(PathWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = attributes == INVALID_FILE_ATTRIBUTES ? ErrorText() : "Is a directory";
    return false;
  }
  // "res/a.po" splits into "res" and "a.po", and a bare "a.po" gets the folder ".". For "/a.po"
  // the folder is empty, and TemporaryNameMake's own slash makes it the root again.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    backupPath = TemporaryNameMake(folder, name, attempt);
    // Both names share one file: replacing `path` by a rename leaves the old bytes under the
    // backup name, while writing into it in place would change both.
    if (CreateHardLinkW(PathWide(backupPath).c_str(), PathWide(path).c_str(), nullptr)) return true;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) continue;
    // FAT has no hard links: the file moves aside instead.
    if (MoveFileExW(PathWide(path).c_str(), PathWide(backupPath).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    // The move has no MOVEFILE_REPLACE_EXISTING, so a taken backup name fails here and is tried
    // anew, not overwritten.
    if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
    break;
  }
  error = ErrorText();
  backupPath.clear();
  return false;
}

// A missing file returns false with `missing` set and `error` untouched; here a missing parent
// folder counts as missing too.
bool FileIdentityGet(const std::string& path, TFileIdentity& identity, bool& missing, std::string& error) {
  missing = false;
  // An access of 0 asks for metadata only, and the backup flag is what lets a folder be opened as
  // well.
  const HANDLE handle = CreateFileW(PathWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    if (!missing) error = ErrorText();
    return false;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  // The text is taken before CloseHandle, which may change the last error.
  if (!known) error = ErrorText();
  CloseHandle(handle);
  if (!known) return false;
  // The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
  // High 1 and low 2 give 0x100000002.
  const auto wide = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  identity = {information.dwVolumeSerialNumber, wide(information.nFileIndexHigh, information.nFileIndexLow),
              wide(information.nFileSizeHigh, information.nFileSizeLow),
              static_cast<std::int64_t>(
                  wide(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime))};
  return true;
}

// Without MOVEFILE_COPY_ALLOWED, a target on another volume fails and is not copied piece by
// piece.
bool FileRename(const std::string& source, const std::string& target, std::string& error) {
  if (MoveFileExW(PathWide(source).c_str(), PathWide(target).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  error = ErrorText();
  return false;
}

bool FolderSync(const std::string&, std::string&) { return true; }

// The result is dropped, so a file that is missing or cannot be deleted goes unreported.
void FileRemove(const std::string& path) { DeleteFileW(PathWide(path).c_str()); }
