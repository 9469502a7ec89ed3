// What the tools need of the file system to replace a user's file so that it is either whole or
// untouched: exclusive temporaries, checked writes, syncs, renames and the kind of a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TFileKind { Missing, Regular, Folder, Other };  // Other: a device, a FIFO, a socket

struct TFileFacts {
  TFileKind Kind = TFileKind::Missing;
  std::string Path;  // the file that a chain of symbolic links ends in; the path itself otherwise
};

// Follows symbolic links to the file they name, which may not exist yet. False, with `error`, when
// the path cannot be looked at (a loop of links, a folder on the way that cannot be searched).
bool FileFactsGet(const std::string& path, TFileFacts& facts, std::string& error);

using TFileHandle = std::intptr_t;
inline constexpr TFileHandle FileHandleNone = -1;

// A new, empty file "<folder>/.<name>.lctool-<8 hex digits>.tmp", made exclusively so that
// nothing else is overwritten; FileHandleNone, with `error`, when the folder refuses it.
TFileHandle FileTemporaryCreate(const std::string& folder, const std::string& name, std::string& temporaryPath,
                                std::string& error);
// Whether a file name has the form that FileTemporaryCreate gives, and no other program's file does.
inline bool FileTemporaryNameIs(std::string_view name) {
  constexpr std::string_view mark = ".lctool-";
  constexpr std::string_view end = ".tmp";
  constexpr std::size_t digits = 8;
  if (name.size() < 1 + 1 + mark.size() + digits + end.size() || name.front() != '.') return false;
  if (name.substr(name.size() - end.size()) != end) return false;
  const std::string_view random = name.substr(name.size() - end.size() - digits, digits);
  for (const char digit : random)
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) return false;
  return name.substr(name.size() - end.size() - digits - mark.size(), mark.size()) == mark;
}
// An existing file opened to be written in place, emptied as a shell's ">" empties it: a device, a
// FIFO, or a scratch file that a library writes by its path.
TFileHandle FileExistingOpen(const std::string& path, std::string& error);
TFileHandle FileStandardOutput();

// Every byte, or false with the system's reason ("No space left on device").
bool FileHandleWrite(TFileHandle handle, const std::uint8_t* bytes, std::size_t size, std::string& error);
bool FileHandleSync(TFileHandle handle, std::string& error);
// Gives the temporary the mode and, where the process may, the owner of `original`; a new file
// gets the mode that the process's file creation mask leaves.
bool FileHandleAttributesSet(TFileHandle handle, const std::string& original, bool originalExists, std::string& error);
// Closing reports the write errors that some file systems only give then.
bool FileHandleClose(TFileHandle handle, std::string& error);

// A second name for `path` beside it, of FileTemporaryCreate's form, with `path` unchanged: a
// hard link, or where the file system has none, the file itself moved there (`path` is then
// missing until it is replaced). False, with `error`, when neither can be made.
bool FileBackupMake(const std::string& path, std::string& backupPath, std::string& error);

// What tells a file from the one that replaced it: the file itself (device and node, or volume
// and file index), its size and the time of its last change.
struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Node = 0;
  std::uint64_t Size = 0;
  std::int64_t Changed = 0;  // nanoseconds, or the system's own unit
  bool operator==(const TFileIdentity&) const = default;
};
// The identity of the file that `path` names (links followed); false, with `missing` set when
// there is none, or with `error` when it cannot be looked at.
bool FileIdentityGet(const std::string& path, TFileIdentity& identity, bool& missing, std::string& error);

// Replaces `target` by `source` in one step.
bool FileRename(const std::string& source, const std::string& target, std::string& error);
// Makes a rename in `folder` durable; a system without folder syncs gives true.
bool FolderSync(const std::string& folder, std::string& error);
void FileRemove(const std::string& path);
