// What the tools need of the file system to replace a user's file so that it is either whole or
// untouched: exclusive temporaries, checked writes, syncs, renames and the kind of a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// A new, empty file "<folder>/.<name>.<random>.tmp", made exclusively so that nothing else is
// overwritten; FileHandleNone, with `error`, when the folder refuses it.
TFileHandle FileTemporaryCreate(const std::string& folder, const std::string& name, std::string& temporaryPath,
                                std::string& error);
// An existing file that is not a regular one, opened to be written in place as a shell does.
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

// Replaces `target` by `source` in one step.
bool FileRename(const std::string& source, const std::string& target, std::string& error);
// Makes a rename in `folder` durable; a system without folder syncs gives true.
bool FolderSync(const std::string& folder, std::string& error);
void FileRemove(const std::string& path);
