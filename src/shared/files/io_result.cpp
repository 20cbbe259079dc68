#include "shared/files/io_result.h"

#include <sys/stat.h>

#include <cerrno>

#include "shared/files/last_error.h"

namespace gorvan {
namespace {

int CodeFor(int error) {
  switch (error) {
    case ENOENT:
      return IoResult::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return IoResult::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return IoResult::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
      return IoResult::kAccessDenied;
    case EIO:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IoResult::kWriteError;
    case EWOULDBLOCK:
    case ETXTBSY:
      return IoResult::kInUse;
    default:
      return error;
  }
}

}  // namespace

IoResult IoResult::FromSystemError(int error) { return IoResult(CodeFor(error), error); }

IoResult IoResult::NameTaken() { return FromSystemError(EEXIST); }

bool IoResult::IsNameTaken() const { return systemError_ == EEXIST; }

bool IoResult::IsDiskFull() const { return systemError_ == ENOSPC || systemError_ == EDQUOT; }

bool IoResult::IsOtherFileSystem() const { return systemError_ == EXDEV; }

void IoResult::OrThrow() const {
  if (code_ != 0) throw IoError(*this);
}

IoResult LastErrorFor(const Path& path) {
  const int error = errno;
  if (error == ENOENT) {
    const std::string directory = path.Directory();
    struct stat status {};
    if (!directory.empty() && ::stat(directory.c_str(), &status) != 0) return IoResult(IoResult::kPathNotFound, error);
  }
  return IoResult::FromSystemError(error);
}

[[gnu::noinline]] IoError::IoError(IoResult result)
    : std::runtime_error("I/O error " + std::to_string(result.Code())),
      result_(result),
      thrownAt_(__builtin_return_address(0)) {}

}  // namespace gorvan
