// The folder lock on Windows: LockFileEx on a byte far past the file's text, which stays readable,
// and a check that the file is not being deleted by its last holder.
#include "platform/FileLock.h"

#include <windows.h>

#include "platform/PathWideWindows.h"

namespace {

// The locked byte: Windows' byte-range locks are mandatory, and the holder's note must stay readable.
OVERLAPPED LockedByte() {
  OVERLAPPED overlapped{};
  overlapped.OffsetHigh = 0x40000000u;
  return overlapped;
}

std::string Utf8Of(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length - 1));
  return bytes;
}

}  // namespace

TFileLockState FileLockTake(const std::string& path, TFileHandle& handle, std::string& error) {
  handle = FileHandleNone;
  const std::wstring wide = PathWide(path);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // Either a folder that takes no new file, or a lock file whose holder is deleting it.
    file = CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code == ERROR_FILE_NOT_FOUND) return TFileLockState::Unwritable;
      if (code == ERROR_ACCESS_DENIED) return TFileLockState::Busy;
      error = "Windows error " + std::to_string(code);
      return TFileLockState::Failed;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    error = "Windows error " + std::to_string(GetLastError());
    return TFileLockState::Failed;
  }
  OVERLAPPED byte = LockedByte();
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &byte)) {
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return TFileLockState::Busy;
    error = "Windows error " + std::to_string(code);
    return TFileLockState::Failed;
  }
  FILE_STANDARD_INFO standard{};
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) || standard.DeletePending) {
    CloseHandle(file);
    return TFileLockState::Busy;
  }
  handle = reinterpret_cast<TFileHandle>(file);
  return TFileLockState::Taken;
}

bool FileLockNoteWrite(TFileHandle handle, const std::string& text) {
  const HANDLE file = reinterpret_cast<HANDLE>(handle);
  DWORD written = 0;
  return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && SetEndOfFile(file) &&
         WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

void FileLockRelease(TFileHandle handle, const std::string& path) {
  // Deleted while still held: a process waiting on this file finds it being deleted and makes a new one.
  DeleteFileW(PathWide(path).c_str());
  const HANDLE file = reinterpret_cast<HANDLE>(handle);
  OVERLAPPED byte = LockedByte();
  UnlockFileEx(file, 0, 1, 0, &byte);
  CloseHandle(file);
}

std::string ProcessDescription() {
  return "process " + std::to_string(GetCurrentProcessId()) + " (" + Utf8Of(GetCommandLineW()) + ")";
}
