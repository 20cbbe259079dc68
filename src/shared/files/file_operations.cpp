/*
 * Looks up, compares, copies, links, renames and moves files by name, words their failures for the
 * user and makes short names. Copies, and links that replace a file, are first made under a
 * temporary name and then renamed, so the target's name does not show a half-written file. A move
 * tries the rename first and falls back to a copy and an erase between file systems. Failures of
 * calls with two paths go through the local LastErrorFor, which picks the path to blame and needs
 * errno as the call left it.
 */
#include "shared/files/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "shared/files/file.h"
#include "shared/files/last_error.h"
#include "shared/files/own_temporary.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

std::optional<DirEntry> FirstMatch(std::string_view pathMask, Entries kinds) {
  // A plain name is looked up directly, and `kinds` plays no part: a hidden file or a directory is
  // found too. A mask gives the first match in name order.
  if (FileNameOf(pathMask).find_first_of("*?") == std::string::npos) return FindEntry(pathMask);
  std::vector<DirEntry> entries = FindFiles(pathMask, kinds);
  if (entries.empty()) return std::nullopt;
  return std::move(entries.front());
}

IoResult LastErrorFor(const Path& from, const Path& to) {
  // The lookup below may change errno, so it is saved and put back for the error that is made from
  // it. The target is blamed only when the source exists.
  const int error = errno;
  const bool sourceExists = NameExists(from);
  errno = error;
  return LastErrorFor(sourceExists ? to : from);
}

IoResult Rename(const Path& from, const Path& to, IfTaken ifTaken) {
  return ifTaken == IfTaken::Replace ? RenameReplacing(from, to) : RenameFileIO(from, to);
}

bool IsLink(const Path& path) {
  const std::optional<DirEntry> entry = FindEntry(path);
  return entry && entry->IsLink;
}

IoResult CopyContents(const File& source, File& target, Durability durability) {
  // One byte more than the file holds lets a single read come back short and end the loop: 1000
  // bytes get a block of 1001. Larger files go in blocks of 262144 bytes, and an empty one still
  // gets a block of 1.
  std::vector<char> block(std::clamp<std::int64_t>(source.Size() + 1, 1, 256 * 1024));
  for (std::int64_t offset = 0;; offset += block.size()) {
    const Result<std::size_t> got = source.ReadSomeAt(offset, block);
    if (!got) return got.Error();
    if (IoResult written = target.WriteAt(offset, {block.data(), *got}); !written) return written;
    if (*got < block.size()) break;
  }
  // The time is set after the last write, which would change it, and before the sync, so that the
  // sync covers it.
  IoResult result = target.SetFileTime(source.GetFileTime());
  if (result && durability == Durability::Synced) result = target.Sync();
  return result ? target.Close() : result;
}

IoResult Copy(const Path& from, const Path& to, IfTaken ifTaken, Durability durability) {
  const Result<File> source = File::Open(from, OpenMode::Read);
  if (!source) return source.Error();
  if (IsSameEntry(from, to)) return {};
  if (ifTaken == IfTaken::Fail && NameExists(to)) return IoResult::NameTaken().In(to);

  File copy;
  const Result<Path> temporary = ClaimOwnTemporaryName(to, [&](const Path& name) {
    Result<File> created = File::CreateExclusive(name);
    if (created) copy = std::move(*created);
    return created.Error();
  });
  if (!temporary) return temporary.Error();
  IoResult result = CopyContents(*source, copy, durability);
  if (result) result = Rename(*temporary, to, ifTaken);
  if (!result) DiscardFile(*temporary);
  return result;
}

IoResult LinkReplacing(const Path& from, const Path& to) {
  // A rename between two names of one file does nothing and would leave the temporary name behind,
  // so an existing hard link is accepted as it is. A symbolic link to the source passes IsSameFile
  // too, but has to be replaced.
  if (IsSameFile(from, to) && !IsLink(to)) return {};
  const Result<Path> temporary = ClaimOwnTemporaryName(to, [&](const Path& name) { return LinkFileIO(from, name); });
  if (!temporary) return temporary.Error();
  IoResult renamed = RenameReplacing(*temporary, to);
  if (!renamed) DiscardFile(*temporary);
  return renamed;
}

std::string WithUnderscores(std::string text, std::string_view replaced) {
  std::replace_if(
      text.begin(), text.end(), [&](char c) { return replaced.find(c) != std::string_view::npos; }, '_');
  return text;
}

}  // namespace

bool NameExists(const Path& path) {
  struct stat status {};
  // lstat does not follow links, so the name of a dangling link counts as taken.
  return ::lstat(path.CStr(), &status) == 0;
}

bool FileExistsShort(const Path& path) { return static_cast<bool>(File::Open(path, OpenMode::Read)); }

bool FileCanBeOpened(const Path& path) { return static_cast<bool>(File::Open(path, OpenMode::ReadWrite)); }

bool IsSameFile(const Path& a, const Path& b) {
  struct stat first {};
  struct stat second {};
  // stat follows links, so a link is the same file as its target, unlike in IdentityOf, which
  // looks at the link itself.
  return ::stat(a.CStr(), &first) == 0 && ::stat(b.CStr(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::optional<FileIdentity> IdentityOf(const Path& path) {
  struct stat status {};
  if (::lstat(path.CStr(), &status) != 0) return std::nullopt;
  return FileIdentity{.Device = static_cast<std::uint64_t>(status.st_dev), .Inode = status.st_ino};
}

std::optional<FileState> StateOf(const Path& path) {
  struct stat status {};
  if (::lstat(path.CStr(), &status) != 0) return std::nullopt;
  constexpr std::int64_t kNanoseconds = 1'000'000'000;
  return FileState{
      .Identity = {.Device = static_cast<std::uint64_t>(status.st_dev), .Inode = status.st_ino},
      .Size = status.st_size,
      .Modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec,
      .StatusChanged = static_cast<std::int64_t>(status.st_ctim.tv_sec) * kNanoseconds + status.st_ctim.tv_nsec};
}

bool IsSameEntry(const Path& a, const Path& b) {
  // Hard links with different names are different entries. The '.' makes an empty directory part
  // mean the current directory.
  return a.Name() == b.Name() && IsSameFile(Path::Exact(a.Directory() + '.'), Path::Exact(b.Directory() + '.'));
}

bool HaveSameContents(const Path& a, const Path& b) {
  constexpr std::int64_t kBlock = 256 * 1024;
  const Result<File> first = File::Open(a, OpenMode::Read);
  const Result<File> second = File::Open(b, OpenMode::Read);
  // Files of different length are told apart without reading them. What cannot be opened counts as
  // different.
  if (!first || !second || first->Size() != second->Size()) return false;
  for (std::int64_t offset = 0; offset < first->Size(); offset += kBlock) {
    const Result<std::string> one = first->ReadUpTo(offset, kBlock);
    const Result<std::string> other = second->ReadUpTo(offset, kBlock);
    if (!one || !other || *one != *other) return false;
  }
  return true;
}

std::int64_t FileSizeOf(std::string_view pathMask) {
  const std::optional<DirEntry> entry = FirstMatch(pathMask, Entries::Files);
  // 0 stands for a missing file or a directory as well as for an empty file.
  return entry && entry->IsRegularFile() ? entry->Size : 0;
}

FileTime FileTimeOf(const Path& path) {
  const std::optional<DirEntry> entry = FindEntry(path);
  return entry && entry->IsRegularFile() ? entry->Time : 0;
}

bool SetFileTimeOf(const Path& path, FileTime time) {
  Result<File> file = File::Open(path, OpenMode::Read);
  return file && file->SetFileTime(time);
}

IoResult EraseFileEx(const Path& path) { return ::unlink(path.CStr()) == 0 ? IoResult() : LastErrorFor(path); }

void DiscardFile(const Path& path) { ::unlink(path.CStr()); }

IoResult TruncateFile(const Path& path, std::int64_t size) {
  Result<File> file = File::Open(path, OpenMode::ReadWrite);
  if (!file) return file.Error();
  const IoResult emptied = file->Truncate(size);
  return emptied ? file->Close() : emptied;
}

IoResult LinkFileIO(const Path& from, const Path& to) {
  // Without flags, linkat makes a second name of a symbolic link itself and does not follow it.
  return ::linkat(AT_FDCWD, from.CStr(), AT_FDCWD, to.CStr(), 0) == 0 ? IoResult() : LastErrorFor(from, to);
}

// Where the system has a rename that refuses a taken name, it is one call; a link is the one portable way to claim a
// name and fail when it is taken.
IoResult RenameFileIO(const Path& from, const Path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.CStr(), AT_FDCWD, to.CStr(), RENAME_NOREPLACE) == 0) return {};
  // Some file systems know no such rename.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastErrorFor(from, to);
#endif
  IoResult linked = LinkFileIO(from, to);
  if (linked) {
    IoResult erased = EraseFileEx(from);
    // A source that is already gone has in effect been moved. When it cannot be erased, the new
    // name is taken back, so that the file is not left under both.
    if (erased || erased.IsMissing()) return {};
    DiscardFile(to);
    return erased;
  }
  // A taken name has to stop here, since the rename at the end would replace what holds it.
  if (linked.IsNameTaken() || linked.IsMissing() || linked.IsOtherFileSystem() || linked.IsDiskFull()) return linked;
  // Directories, other users' files and file systems from DOS cannot be linked.
  if (NameExists(to)) return IoResult::NameTaken().In(to);
  return RenameReplacing(from, to);
}

IoResult RenameReplacing(const Path& from, const Path& to) {
  return ::rename(from.CStr(), to.CStr()) == 0 ? IoResult() : LastErrorFor(from, to);
}

IoResult CopyFileTo(const Path& from, const Path& to, IfTaken ifTaken) {
  return Copy(from, to, ifTaken, Durability::Cached);
}

IoResult LinkOrCopyFileTo(const Path& from, const Path& to, IfTaken ifTaken) {
  // A second name of a symbolic link would lead nowhere from another directory.
  if (IsLink(from)) return CopyFileTo(from, to, ifTaken);
  // A hard link needs no copying of contents. A failure other than a taken name, such as another
  // file system, leads to the copy at the end.
  IoResult linked = LinkFileIO(from, to);
  if (linked.IsNameTaken()) {
    if (IsSameEntry(from, to)) return {};
    if (ifTaken == IfTaken::Fail) return linked;
    linked = LinkReplacing(from, to);
  }
  // The caller is likely to erase the source next.
  return linked ? linked : Copy(from, to, ifTaken, Durability::Synced);
}

IoResult MoveFileTo(const Path& from, const Path& to, IfTaken ifTaken) {
  // This also holds for hard links and for a symbolic link from one to the other. Erasing the
  // source then leaves the file under the target's name; with IfTaken::Fail the rename below
  // refuses the taken name instead.
  if (IsSameFile(to, from)) {
    if (IsSameEntry(from, to)) return {};
    // Between two hard links a rename does nothing, and a symbolic link must not replace what it points to.
    if (ifTaken == IfTaken::Replace && !IsLink(to)) return EraseFileEx(from);
  }
  IoResult renamed = Rename(from, to, ifTaken);
  if (!renamed.IsOtherFileSystem()) return renamed;
  const IoResult copied = Copy(from, to, ifTaken, Durability::Synced);
  // The source goes only after its copy is synced and named. If erasing fails, the copy stays and
  // the error is returned.
  return copied ? EraseFileEx(from) : copied;
}

namespace {

MoveErrorType MoveErrorTypeOf(const IoResult& failure) {
  if (failure.IsDiskFull()) return MoveErrorType::InsufficientSpace;
  switch (failure.Code()) {
    case IoResult::kFileNotFound:
      return MoveErrorType::FileNotFound;
    case IoResult::kPathNotFound:
      return MoveErrorType::PathNotFound;
    case IoResult::kAccessDenied:
      return MoveErrorType::FileAccessDenied;
    case IoResult::kInUse:
      return MoveErrorType::ShareViolation;
    default:
      return MoveErrorType::UnknownError;
  }
}

}  // namespace

std::string_view MoveErrorText(MoveErrorType error) {
  // The value of the type is the index, so the texts must keep the order of MoveErrorType, and a
  // new type needs its text here.
  constexpr std::string_view kTexts[] = {"",
                                         "Unknown error",
                                         "File not found",
                                         "Share violation",
                                         "File access denied",
                                         "Path not found",
                                         "Insufficient disk space"};
  return kTexts[static_cast<std::size_t>(error)];
}

std::string MoveErrorText(const IoResult& failure) {
  const MoveErrorType type = MoveErrorTypeOf(failure);
  // The system's own words say more than "Unknown error".
  if (type == MoveErrorType::UnknownError) return failure.Reason();
  return failure.WithSystemReason(MoveErrorText(type));
}

std::string UnableText(std::string_view action, const Path& path, const IoResult& failure) {
  return Concat("Unable to ", action, ' ', path.Text(), ": ", MoveErrorText(failure));
}

std::string UnableText(std::string_view action, const IoResult& failure) {
  const std::string& file = failure.Location().Text();
  return Concat("Unable to ", action, file.empty() ? "" : " in ", file, ": ", MoveErrorText(failure));
}

std::string MakeShortName(const Path& directory, std::string_view name) {
  constexpr std::size_t kLongestBase = 8;
  constexpr std::size_t kLongestExtension = 4;
  constexpr std::size_t kLongestUnnumberedBase = 5;
  constexpr int kLastNumber = 99;

  // Without a dot rfind gives npos, which min turns into the full length: the whole name is then
  // the base and the extension is empty.
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  // The dot counts in the extension: "readme.txt" has its dot at 6 and 10 - 6 = 4, so it fits and
  // is kept.
  if (dot <= kLongestBase && name.size() - dot <= kLongestExtension) return WithUnderscores(std::string(name), " ");

  // Dots inside the base go too: "a.b.html" becomes "a_b" with ".htm", and at 3 characters it
  // needs no number.
  const std::string base = WithUnderscores(std::string(name.substr(0, dot)), " .");
  const std::string extension(name.substr(dot, kLongestExtension));
  if (base.size() <= kLongestUnnumberedBase) return base + extension;

  const NameIndex taken(directory);
  for (int number = 0;; ++number) {
    std::string candidate = Concat(base.substr(0, 4), '~', IntStr2(number), extension);
    // Numbers 0 to 98 are looked up, ignoring case, in the one listing made above. 99 is returned
    // without a lookup, which ends the loop, so a caller must still expect the name to be taken.
    if (number == kLastNumber || !taken.Find(candidate)) return candidate;
  }
}

}  // namespace gorvan
