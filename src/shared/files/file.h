#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/fields.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/time/clock.h"

namespace gorvan {

// What an open may do, and what it denies others. Denying is an advisory lock that never waits: a refusal, also by
// another open in this process, is IoResult::kInUse.
enum class OpenMode {
  Read,           // no lock
  ReadWrite,      // no lock
  ReadDenyWrite,  // shared lock
  Exclusive,      // reading and writing under an exclusive lock: "other writers denied" as well as "exclusive use"
};

// Who may read a new file, before the umask.
enum class Readers { Everyone, OwnerOnly };

// An open regular file. It has no position: every read and write says where. Child programs do not inherit it.
//
// The destructor closes the file but cannot report, so whoever has written calls Close and checks it.
class File {
 public:
  // A file that is not open.
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Opens an existing file.
  static Result<File> Open(const Path& path, OpenMode mode);
  // Makes a new, empty file for reading and writing. It never touches an existing one: that failure IsNameTaken.
  static Result<File> CreateExclusive(const Path& path, Readers readers = Readers::Everyone);
  // Opens a file, made when missing, in which Append is safe beside other programs that append. WriteAt is not for it.
  static Result<File> OpenForAppending(const Path& path);

  bool IsOpen() const { return descriptor_ >= 0; }
  const Path& Location() const { return path_; }

  // Reads until the buffer is full or the file ends, and gives the number of bytes read.
  Result<std::size_t> ReadSomeAt(std::int64_t offset, std::span<char> buffer) const;
  // Fills the buffer; a file that ends before is IoResult::kReadError.
  IoResult ReadAt(std::int64_t offset, std::span<char> buffer) const;
  // At most `count` bytes. Never allocates more than the file holds, whatever a damaged length field asks for.
  Result<std::string> ReadUpTo(std::int64_t offset, std::int64_t count) const;

  IoResult WriteAt(std::int64_t offset, std::string_view bytes);
  // Writes at the end of the file. After a failure the part that was written is cut off again.
  IoResult Append(std::string_view bytes);

  template <StoredRecord T>
  std::optional<T> ReadRecordAt(std::int64_t offset) const {
    std::optional<T> record(std::in_place);
    if (!ReadAt(offset, WritableBytesOf(*record))) record.reset();
    return record;
  }
  template <StoredRecord T>
  IoResult WriteRecordAt(std::int64_t offset, const T& record) {
    return WriteAt(offset, BytesOf(record));
  }

  // Throws IoError when the system cannot tell.
  std::int64_t Size() const;
  // The size that Open saw, for reading a whole file without asking again; -1 for a file that Open did not open.
  std::int64_t SizeAtOpen() const { return sizeAtOpen_; }
  IoResult Truncate(std::int64_t size);
  IoResult Sync();
  IoResult Close();

  // The modification time; -1 when the system cannot tell.
  FileTime GetFileTime() const;
  IoResult SetFileTime(FileTime time);
  // Gives it the time of now, to the fraction of a second, as when it has just been made.
  IoResult SetTimesToNow();

  // Nothing when the system cannot tell.
  std::optional<FileIdentity> Identity() const;
  // The number of names it has; 0 when the system cannot tell.
  std::int64_t NameCount() const;

  // Gives this file the permissions and, where allowed, the owner of another.
  IoResult CopyModeOf(const Path& model);

  // Takes the lock of an open mode, for a file that was made rather than opened.
  IoResult Lock(OpenMode mode);
  // Takes a POSIX write lock over the whole file, without waiting. This is the kind of lock that other message-base
  // software uses. It does not hold against this process, closing any other open of the file drops it, and it must not
  // be mixed with the lock of an open mode.
  IoResult LockRecords();

 private:
  friend class Replacement;

  File(int descriptor, Path path, bool appending)
      : descriptor_(descriptor), path_(std::move(path)), appending_(appending) {}
  static Result<File> OpenWithFlags(const Path& path, int flags, Readers readers = Readers::Everyone);
  bool IsStillAtItsName() const;

  int descriptor_ = -1;
  std::int64_t sizeAtOpen_ = -1;
  Path path_;
  bool appending_ = false;
};

enum class IfMissing { Fail, Create };

// Opens a file. IfMissing::Create first makes a missing one empty, with its missing directories.
Result<File> ResetFileEx(const Path& path, OpenMode mode, IfMissing ifMissing);

// Opens a file empty, making it and its directories when missing. It is emptied only once the mode's lock is held.
// To give a file that matters new contents, use Replacement.
Result<File> RewriteFileEx(const Path& path, OpenMode mode = OpenMode::ReadWrite);

// The contents of a file.
Result<std::string> ReadWholeFile(const Path& path, OpenMode mode = OpenMode::Read);

// Makes a file of these bytes exclusively. It appears whole or not at all, and after a failure nothing of it is left.
IoResult CreateFileWith(const Path& path, std::string_view bytes);

// Adds bytes, all or none, to the end of a file that is made with its directories when missing.
IoResult AppendToFile(const Path& path, std::string_view bytes);

// File::OpenForAppending that also makes missing directories.
Result<File> AppendFileEx(const Path& path);

}  // namespace gorvan
