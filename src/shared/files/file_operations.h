// Testing, erasing, renaming, moving and copying files by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/files/directory.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

// There is an entry of that name, of whatever kind and whether or not it can be opened.
bool NameExists(const Path& path);
// It is a regular file that can be opened for reading.
bool FileExistsShort(const Path& path);
// It is a regular file that can be opened for reading and writing.
bool FileCanBeOpened(const Path& path);
// Both names lead to one file or directory.
bool IsSameFile(const Path& a, const Path& b);
// They are one entry of one directory, and not two hard links or a symbolic link and its target.
bool IsSameEntry(const Path& a, const Path& b);
// Of the entry itself, also when it is a symbolic link; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const Path& path);
// What shows that a file has been written, cut, replaced or erased since it was last looked at, as another program may
// do to a file that it shares with this one.
struct FileState {
  FileIdentity Identity;
  std::int64_t Size = 0;
  // In nanoseconds. A write changes the status time even where the modification time is set back.
  std::int64_t Modified = 0;
  std::int64_t StatusChanged = 0;
  bool operator==(const FileState&) const = default;
};
// Of the entry itself; nothing when there is none.
std::optional<FileState> StateOf(const Path& path);
// Both can be read and hold the same bytes, as when an earlier run has put a copy there already.
bool HaveSameContents(const Path& a, const Path& b);

// Of the first regular file that matches the name or mask; 0 when there is none.
std::int64_t FileSizeOf(std::string_view pathMask);
// The modification time; 0 when there is no such file.
FileTime FileTimeOf(const Path& path);
[[nodiscard]] bool SetFileTimeOf(const Path& path, FileTime time);

IoResult EraseFileEx(const Path& path);
// Erases a file of our own where a failure changes nothing for the caller, as when cleaning up after another failure.
void DiscardFile(const Path& path);
// Cuts an existing file to that length.
IoResult TruncateFile(const Path& path, std::int64_t size = 0);

// A further name for a file, within one file system. It never replaces a file: a taken name IsNameTaken.
IoResult LinkFileIO(const Path& from, const Path& to);
// Renames within one file system. It never replaces a file: a taken name gives code 5, and that result IsNameTaken.
IoResult RenameFileIO(const Path& from, const Path& to);
// Renames within one file system, replacing a file of the new name.
IoResult RenameReplacing(const Path& from, const Path& to);

enum class IfTaken { Fail, Replace };

// In these three the target appears whole or not at all and keeps the source's modification time. Nothing happens when
// both names are one directory entry.
IoResult CopyFileTo(const Path& from, const Path& to, IfTaken ifTaken);
// A second name for the same file where the file system allows it, otherwise a copy. Only for a file that will not be
// changed in place under either name.
IoResult LinkOrCopyFileTo(const Path& from, const Path& to, IfTaken ifTaken);
// Across file systems the source is erased only when its copy is on the disk.
IoResult MoveFileTo(const Path& from, const Path& to, IfTaken ifTaken);

enum class [[nodiscard]] MoveErrorType{
    SuccesMove, UnknownError, FileNotFound, ShareViolation, FileAccessDenied, PathNotFound, InsufficientSpace,
};

enum class Transfer { Move, Copy };

// Empty for SuccesMove.
std::string_view MoveErrorText(MoveErrorType error);
// The text of the reason why a move, copy or rename failed, with what the system said: "File access denied
// (Read-only file system)". A failure that has no text of its own is named by the system's words alone.
std::string MoveErrorText(const IoResult& failure);
// How a log line names a failed operation on a file: "Unable to <action> <path>: <reason>".
std::string UnableText(std::string_view action, const Path& path, const IoResult& failure);
// The same for an action on a record, named by the file that the failure was met on where the file layer named one:
// "Unable to save the invoice number in <path>: <reason>".
std::string UnableText(std::string_view action, const IoResult& failure);

// A DOS 8.3 form of a name. A base that has to be shortened gets the first number from 00 to 99 under which the
// directory holds no file; any other result may be taken.
std::string MakeShortName(const Path& directory, std::string_view name);

}  // namespace gorvan
