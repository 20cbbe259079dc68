/*
 * Wraps a file descriptor in the movable File class and builds whole-file helpers on it. Opening
 * goes through OpenWithFlags, to which Open adds a check for a regular file, the size seen then
 * and the lock of the mode. Reads and writes pass their own offsets to the system, except that a
 * file opened for appending is written at its end. The helpers below the class make missing
 * directories and try again, or fill a temporary file before a rename gives it the final name.
 */
#include "shared/files/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/files/last_error.h"
#include "shared/files/own_temporary.h"

namespace gorvan {
namespace {

IoResult ResultOf(int returned) { return returned == 0 ? IoResult() : IoResult::FromSystemError(errno); }

// Hands the bytes to `write` until it has taken them all or fails, and leaves in `bytes` what it did not take.
template <typename Write>
IoResult WriteAll(std::string_view& bytes, Write write) {
  while (!bytes.empty()) {
    const ssize_t taken = write(bytes);
    if (taken < 0 && errno == EINTR) continue;
    // A write that takes nothing without failing leaves errno alone, so it is reported as a full
    // disk; trying again could loop for ever.
    if (taken <= 0) return IoResult::FromSystemError(taken < 0 ? errno : ENOSPC);
    bytes.remove_prefix(taken);
  }
  return {};
}

// Tries an open again after making the directories that it missed.
template <typename Open>
Result<File> WithDirectories(const Path& path, Open open) {
  Result<File> file = open();
  // Only a missing directory leads to a second open. When the directories cannot be made, the
  // first error is returned.
  if (file.Error().Code() == IoResult::kPathNotFound && MakeDirPath(Path::Exact(path.Directory()))) return open();
  return file;
}

}  // namespace

File::File(File&& other) noexcept { *this = std::move(other); }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) ::close(descriptor_);
    // The source is left not open, so its destructor does not close the descriptor that this file
    // now owns.
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    appending_ = other.appending_;
    sizeAtOpen_ = other.sizeAtOpen_;
  }
  return *this;
}

File::~File() {
  if (IsOpen()) ::close(descriptor_);
}

Result<File> File::OpenWithFlags(const Path& path, int flags, Readers readers) {
  // The permission bits count only when O_CREAT is among the flags, and the umask still takes bits
  // away: 0666 under umask 022 gives 0644.
  const int descriptor = ::open(path.CStr(), flags | O_CLOEXEC | O_NOCTTY, readers == Readers::OwnerOnly ? 0600 : 0666);
  if (descriptor < 0) return LastErrorFor(path);
  return File(descriptor, path, (flags & O_APPEND) != 0);
}

Result<File> File::Open(const Path& path, OpenMode mode) {
  const bool readOnly = mode == OpenMode::Read || mode == OpenMode::ReadDenyWrite;
  const bool locks = mode == OpenMode::ReadDenyWrite || mode == OpenMode::Exclusive;
  for (;;) {
    // Without O_NONBLOCK, opening a named pipe would wait for ever.
    Result<File> file = OpenWithFlags(path, (readOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK);
    if (!file) return file;
    struct stat status {};
    if (::fstat(file->descriptor_, &status) != 0) return IoResult::FromSystemError(errno).In(path);
    // A directory can be opened for reading, so the kind is checked here, on the descriptor,
    // because the name might stand for something else by now.
    if (!S_ISREG(status.st_mode)) return IoResult(IoResult::kAccessDenied).In(path);
    file->sizeAtOpen_ = status.st_size;
    if (!locks) return file;
    // The lock belongs to the file and not to its name, so a locked file is returned only when the
    // name still leads to it. Otherwise this File is closed, which drops its lock, and the name is
    // opened anew.
    if (IoResult locked = file->Lock(mode); !locked) return locked;
    // The last holder of the lock may have replaced the file after we opened it.
    if (file->IsStillAtItsName()) return file;
  }
}

Result<File> File::CreateExclusive(const Path& path, Readers readers) {
  return OpenWithFlags(path, O_RDWR | O_CREAT | O_EXCL, readers);
}

Result<File> File::OpenForAppending(const Path& path) { return OpenWithFlags(path, O_RDWR | O_CREAT | O_APPEND); }

bool File::IsStillAtItsName() const {
  struct stat held {};
  struct stat named {};
  return ::fstat(descriptor_, &held) == 0 && ::stat(path_.CStr(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

Result<std::size_t> File::ReadSomeAt(std::int64_t offset, std::span<char> buffer) const {
  std::size_t filled = 0;
  // pread may give less than asked before the end, so only 0 ends the loop early. A count below
  // the buffer's size therefore means the end of the file: at offset 8 of a 10-byte file, a 4-byte
  // buffer gets 2.
  while (filled < buffer.size()) {
    const ssize_t got = ::pread(descriptor_, buffer.data() + filled, buffer.size() - filled, offset + filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return IoResult(IoResult::kReadError, errno).In(path_);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

IoResult File::ReadAt(std::int64_t offset, std::span<char> buffer) const {
  const Result<std::size_t> got = ReadSomeAt(offset, buffer);
  if (!got) return got.Error();
  return *got == buffer.size() ? IoResult() : IoResult(IoResult::kReadError).In(path_);
}

Result<std::string> File::ReadUpTo(std::int64_t offset, std::int64_t count) const {
  // A negative offset would make Size() - offset larger than the file.
  if (offset < 0) return IoResult(IoResult::kReadError).In(path_);
  // Of a 100-byte file, offset 90 and count 50 give min(50, 10) = 10 bytes; offset 120 gives -20,
  // raised to 0, and so an empty string rather than an error.
  std::string bytes(std::max<std::int64_t>(std::min(count, Size() - offset), 0), '\0');
  const Result<std::size_t> got = ReadSomeAt(offset, bytes);
  if (!got) return got.Error();
  bytes.resize(*got);
  return bytes;
}

IoResult File::WriteAt(std::int64_t offset, std::string_view bytes) {
  // WriteAll shortens `bytes`, so the full length is kept to place the next piece: with offset
  // 1000, 100 bytes in all and 40 left, it goes to 1060.
  const std::size_t total = bytes.size();
  return WriteAll(bytes,
                  [&](std::string_view rest) {
                    return ::pwrite(descriptor_, rest.data(), rest.size(), offset + (total - rest.size()));
                  })
      .In(path_);
}

IoResult File::Append(std::string_view bytes) {
  if (!IsOpen()) return IoResult::FromSystemError(EBADF).In(path_);
  if (!appending_) {
    const std::int64_t end = Size();
    IoResult written = WriteAt(end, bytes);
    if (!written) (void)Truncate(end);
    return written;
  }
  std::string_view left = bytes;
  IoResult written =
      WriteAll(left, [&](std::string_view rest) { return ::write(descriptor_, rest.data(), rest.size()); }).In(path_);
  if (!written && left.size() < bytes.size()) (void)Truncate(Size() - (bytes.size() - left.size()));
  return written;
}

std::int64_t File::Size() const {
  struct stat status {};
  ResultOf(::fstat(descriptor_, &status)).In(path_).OrThrow();
  return status.st_size;
}

IoResult File::Truncate(std::int64_t size) { return ResultOf(::ftruncate(descriptor_, size)).In(path_); }

IoResult File::Sync() { return ResultOf(::fsync(descriptor_)).In(path_); }

// The descriptor is given up before the system call, so neither the destructor nor a second Close
// closes it again, even after a failure. Closing a file that is not open succeeds.
IoResult File::Close() { return IsOpen() ? ResultOf(::close(std::exchange(descriptor_, -1))).In(path_) : IoResult(); }

FileTime File::GetFileTime() const {
  struct stat status {};
  return ::fstat(descriptor_, &status) == 0 ? status.st_mtime : -1;
}

IoResult File::SetFileTime(FileTime time) {
  const timespec accessAndChange[] = {{0, UTIME_OMIT}, {time, 0}};
  return ResultOf(::futimens(descriptor_, accessAndChange)).In(path_);
}

IoResult File::SetTimesToNow() { return ResultOf(::futimens(descriptor_, nullptr)).In(path_); }

std::optional<FileIdentity> File::Identity() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return FileIdentity{.Device = static_cast<std::uint64_t>(status.st_dev), .Inode = status.st_ino};
}

std::int64_t File::NameCount() const {
  struct stat status {};
  return ::fstat(descriptor_, &status) == 0 ? static_cast<std::int64_t>(status.st_nlink) : 0;
}

IoResult File::CopyModeOf(const Path& model) {
  struct stat status {};
  if (::stat(model.CStr(), &status) != 0) return LastErrorFor(model);
  // Only root may give a file away, but a member of the group may still keep that.
  if (::fchown(descriptor_, status.st_uid, status.st_gid) != 0) {
    (void)ResultOf(::fchown(descriptor_, static_cast<uid_t>(-1), status.st_gid));
  }
  const IoResult changed = ResultOf(::fchmod(descriptor_, status.st_mode & ACCESSPERMS)).In(path_);
  // File systems from DOS have no permissions to set.
  return errno == EPERM || errno == EOPNOTSUPP ? IoResult() : changed;
}

IoResult File::Lock(OpenMode mode) {
  if (mode == OpenMode::Read || mode == OpenMode::ReadWrite) return {};
  return ResultOf(::flock(descriptor_, (mode == OpenMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB)).In(path_);
}

IoResult File::LockRecords() {
  // Start and length stay 0, which for fcntl means from the first byte to the end, however far the
  // file grows.
  struct flock wholeFile {};
  wholeFile.l_type = F_WRLCK;
  wholeFile.l_whence = SEEK_SET;
  if (::fcntl(descriptor_, F_SETLK, &wholeFile) == 0) {
    // Whoever held the lock until just now may have put another file in this one's place.
    return IsStillAtItsName() ? IoResult() : IoResult(IoResult::kInUse).In(path_);
  }
  // POSIX lets a lock that another process holds show as EACCES or EAGAIN, so EACCES means in use
  // here and not a lack of permission.
  return (errno == EACCES ? IoResult(IoResult::kInUse, errno) : IoResult::FromSystemError(errno)).In(path_);
}

Result<File> ResetFileEx(const Path& path, OpenMode mode, IfMissing ifMissing) {
  Result<File> file = File::Open(path, mode);
  if (!file.Error().IsMissing() || ifMissing == IfMissing::Fail) return file;
  // The new file is closed again at the end of this statement; the open below then takes the
  // mode's lock and notes the size. A name taken meanwhile means that someone else made the file,
  // which serves as well.
  const IoResult created = WithDirectories(path, [&] { return File::CreateExclusive(path); }).Error();
  if (!created && !created.IsNameTaken()) return created;
  return File::Open(path, mode);
}

Result<File> RewriteFileEx(const Path& path, OpenMode mode) {
  Result<File> file = ResetFileEx(path, mode, IfMissing::Create);
  if (!file) return file;
  if (IoResult emptied = file->Truncate(0); !emptied) return emptied;
  return file;
}

Result<File> AppendFileEx(const Path& path) {
  return WithDirectories(path, [&] { return File::OpenForAppending(path); });
}

// What a whole file holds is read in one call: the size that the open saw is that of the file then.
Result<std::string> ReadWholeFile(const Path& path, OpenMode mode) {
  const Result<File> file = File::Open(path, mode);
  if (!file) return file.Error();
  std::string bytes(file->SizeAtOpen(), '\0');
  const Result<std::size_t> got = file->ReadSomeAt(0, bytes);
  if (!got) return got.Error();
  bytes.resize(*got);
  return bytes;
}

// The bytes are written under a name of their own, which then takes the file's name only while that is free.
// A taken name is found by the rename, which is rarely needed, rather than by a look beforehand, which always is.
IoResult CreateFileWith(const Path& path, std::string_view bytes) {
  File file;
  const Result<Path> temporary = ClaimOwnTemporaryName(path, [&](const Path& name) {
    Result<File> created = File::CreateExclusive(name);
    if (created) file = std::move(*created);
    return created.Error();
  });
  if (!temporary) return temporary.Error();
  IoResult result = file.WriteAt(0, bytes);
  // Close comes before the rename because it may be the first to report a failed write, and the
  // final name must not be given to such a file.
  if (result) result = file.Close();
  if (result) result = RenameFileIO(*temporary, path);
  if (!result) DiscardFile(*temporary);
  return result;
}

IoResult AppendToFile(const Path& path, std::string_view bytes) {
  Result<File> file = AppendFileEx(path);
  if (!file) return file.Error();
  const IoResult written = file->Append(bytes);
  return written ? file->Close() : written;
}

}  // namespace gorvan
