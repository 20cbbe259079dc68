/*
 * Turns errno values into the codes that file results carry and keeps the errno beside the code.
 * The code decides between success and failure, while the errno tells apart failures that share a
 * code and supplies the system's words. A failure takes on a path through In or For and is passed
 * on as a value until OrThrow makes it an IoError.
 */
#include "shared/files/io_result.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "shared/files/last_error.h"
#include "shared/run_error.h"
#include "shared/text/concat.h"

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
    // Any other errno becomes its own code, and 0 stays 0, which is success.
    default:
      return error;
  }
}

}  // namespace

IoResult IoResult::FromSystemError(int error) { return IoResult(CodeFor(error), error); }

IoResult IoResult::NameTaken() { return FromSystemError(EEXIST); }

// Code 5 also stands for EACCES, EROFS and others, so only the errno can tell a taken name.
bool IoResult::IsNameTaken() const { return systemError_ == EEXIST; }

bool IoResult::IsDiskFull() const { return systemError_ == ENOSPC || systemError_ == EDQUOT; }

bool IoResult::IsOtherFileSystem() const { return systemError_ == EXDEV; }

std::string IoResult::SystemReason() const {
  // A lock held by another program is not an error of the system's, whatever errno it leaves.
  if (IsInUse()) return "in use by another program";
  return systemError_ == 0 ? std::string() : std::string(std::strerror(systemError_));
}

std::string IoResult::Reason() const {
  std::string reason = SystemReason();
  return reason.empty() ? RunErrorText(code_) : reason;
}

std::string IoResult::CodeText() const { return Concat(code_, " (", Reason(), ')'); }

std::string IoResult::WithSystemReason(std::string_view words) const {
  const std::string reason = SystemReason();
  return reason.empty() ? std::string(words) : Concat(words, " (", reason, ')');
}

IoResult IoResult::In(const Path& location) const {
  IoResult named = *this;
  // The first path given stays, so a caller further out cannot hide the more exact one.
  if (code_ != 0 && location_.Text().empty()) named.location_ = location;
  return named;
}

IoResult IoResult::For(const Path& location) const {
  IoResult named = *this;
  if (code_ != 0) named.location_ = location;
  return named;
}

void IoResult::OrThrow() const {
  if (code_ != 0) throw IoError(*this);
}

IoResult LastErrorFor(const Path& path) {
  // Saved first, since the calls below may change errno.
  const int error = errno;
  if (error == ENOENT) {
    const std::string directory = path.Directory();
    struct stat status {};
    // For ENOENT on a/b/c.txt, code 3 means that a/b could not be looked up, and code 2 that it is
    // there. A name without a directory gets 2.
    if (!directory.empty() && ::stat(directory.c_str(), &status) != 0) {
      return IoResult(IoResult::kPathNotFound, error).In(path);
    }
  }
  return IoResult::FromSystemError(error).In(path);
}

// Kept out of line so that the return address lies in the code that constructs the error. The
// message is built from the parameter because the base class is initialised before result_.
[[gnu::noinline]] IoError::IoError(const IoResult& result)
    : std::runtime_error(result.Location().Text().empty()
                             ? "I/O error " + result.CodeText()
                             : "I/O error " + result.CodeText() + " in " + result.Location().Text()),
      result_(result),
      thrownAt_(__builtin_return_address(0)) {}

}  // namespace gorvan
