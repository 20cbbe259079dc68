/*
 * Writes new contents to a temporary file and renames it over its target. Begin claims the
 * temporary name, the caller writes through Out, and Commit finishes and renames. Until that
 * rename the object owns the temporary file, and its destructor erases it.
 */
#include "shared/files/replacement.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "shared/files/file_operations.h"
#include "shared/files/sibling.h"

namespace gorvan {
namespace {

// A rename onto a link would replace the link and not the file behind it. A link that cannot be
// resolved is itself the target.
Path ThroughLink(const Path& path) {
  struct stat status {};
  if (::lstat(path.CStr(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.CStr(), nullptr), &std::free);
  return real ? Path::Exact(real.get()) : path;
}

}  // namespace

// Members are initialised in the order of their declaration, so temporary_ must stay declared
// before out_, which takes the file away.
Replacement::Replacement(Path target, File temporary, Durability durability)
    : target_(std::move(target)),
      temporary_(temporary.Location()),
      out_(std::move(temporary)),
      durability_(durability) {}

Replacement::Replacement(Replacement&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      out_(std::move(other.out_)),
      durability_(other.durability_),
      finished_(other.finished_),
      ownsTemporary_(std::exchange(other.ownsTemporary_, false)) {}

Replacement::~Replacement() {
  if (ownsTemporary_) DiscardFile(temporary_);
}

Result<Replacement> Replacement::Begin(const Path& target, Durability durability, std::string_view extension) {
  Path real = ThroughLink(target);
  const bool replaces = FindEntry(real).has_value();
  File temporary;
  const Result<Path> claimed = ClaimSiblingName(real, extension, [&](const Path& name) {
    // The new contents of a guarded file must not be open to others before CopyModeOf has given
    // them its permissions.
    Result<File> created = File::CreateExclusive(name, replaces ? Readers::OwnerOnly : Readers::Everyone);
    if (created) temporary = std::move(*created);
    return created.Error();
  });
  if (!claimed) return claimed.Error();

  const IoResult likeTarget = replaces ? temporary.CopyModeOf(real) : IoResult();
  // Built before likeTarget is looked at, so that its destructor erases the temporary file when
  // that step failed.
  Replacement replacement(std::move(real), std::move(temporary), durability);
  if (!likeTarget) return likeTarget;
  return replacement;
}

IoResult Replacement::Finish() {
  // The first outcome is kept, so Commit after Finish neither flushes nor closes again, and
  // repeats an earlier failure. Syncing comes after the flush, which hands over the last bytes,
  // and before the close.
  if (!finished_) {
    IoResult result = out_.Flush();
    if (result && durability_ == Durability::Synced) result = out_.Flushed().Sync();
    finished_ = result ? out_.Close() : result;
  }
  return *finished_;
}

IoResult Replacement::Commit() {
  IoResult result = Finish();
  if (result) result = RenameReplacing(temporary_, target_);
  if (result) ownsTemporary_ = false;
  return result;
}

IoResult Replacement::ReplaceWithTemp(File& file, OpenMode mode) {
  if (IoResult finished = Finish(); !finished) return finished;
  // Opened before the rename, so a failure here leaves the target as it was.
  Result<File> fresh = File::Open(temporary_, mode);
  if (!fresh) return fresh.Error();
  if (IoResult committed = Commit(); !committed) return committed;
  // The open file went along with the rename, but its recorded path still names the temporary.
  fresh->path_ = target_;
  file = std::move(*fresh);
  return {};
}

IoResult ReplaceFile(const Path& target, std::string_view bytes, Durability durability) {
  Result<Replacement> replacement = Replacement::Begin(target, durability);
  if (!replacement) return replacement.Error();
  replacement->Out().Write(bytes);
  return replacement->Commit();
}

}  // namespace gorvan
