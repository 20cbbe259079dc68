/*
 * Swaps rewritten files in for the open ones of a base. Replace and ReplaceAs queue a swap and
 * hand out the writer of its new file, and Copy carries old bytes over. Commit then finishes and
 * locks every new file, exchanges the names in two rounds and gives the new handles to the live
 * BaseFile objects. An earlier error is kept in failed_, so callers may go on writing and learn of
 * it at the end.
 */
#include "msgbase/bases/common/base_rewrite.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shared/files/file_operations.h"

namespace gorvan {

TextWriter& BaseRewrite::Replace(BaseFile& file, std::optional<Path> backup) {
  return ReplaceAs(file, file.Name(), std::move(backup));
}

TextWriter& BaseRewrite::ReplaceAs(BaseFile& file, const Path& name, std::optional<Path> backup) {
  auto fresh = Replacement::Begin(name, Durability::Synced);
  if (!fresh) {
    failed_ = true;
    return nowhere_;
  }
  // Behind a symbolic link it is the contents that step aside, not the link.
  const Path old = name == file.Name() ? fresh->Target() : file.Name();
  // A backup named like the live file counts as none: the old file goes to the ".$$$" name and is
  // erased after the exchange.
  const bool isBackup = backup && *backup != file.Name();
  swaps_.push_back({.Live = file,
                    .Fresh = *std::move(fresh),
                    .NewName = name,
                    .Old = old,
                    .Aside = isBackup ? *backup : Path::Exact(old.Text() + ".$$$"),
                    .IsBackup = isBackup});
  // The list never moves its elements, so writers handed out earlier stay valid while more swaps
  // are queued.
  return swaps_.back().Fresh.Out();
}

std::int64_t BaseRewrite::Copy(const BaseFile& from, std::int64_t offset, std::int64_t count, TextWriter& to) {
  std::array<char, 16384> buffer;
  std::int64_t copied = 0;
  while (offset >= 0 && copied < count && to.Written() <= kLargestBaseFile) {
    const auto wanted = std::span(buffer).first(std::min<std::int64_t>(buffer.size(), count - copied));
    const auto read = from.file_.ReadSomeAt(offset + copied, wanted);
    failed_ = failed_ || !read;
    // Reading 0 bytes is the end of the file and no failure; the caller sees it in the smaller
    // count.
    if (!read || *read == 0) break;
    to.Write({buffer.data(), *read});
    copied += static_cast<std::int64_t>(*read);
  }
  return copied;
}

BaseResult BaseRewrite::Commit(bool keepBackups) {
  if (const BaseResult finished = Finish(); !finished) return finished;
  if (!ExchangeNames()) {
    RestoreNames();
    return BaseFault::FileError;
  }
  for (Swap& swap : swaps_) {
    swap.Live.file_ = std::move(swap.Locked.file_);
    swap.Live.name_ = swap.NewName;
    if (!keepBackups || !swap.IsBackup) DiscardFile(swap.Aside);
  }
  return {};
}

// The new files are locked before they have their names, so that no other writer gets in between.
BaseResult BaseRewrite::Finish() {
  if (failed_) return BaseFault::FileError;
  for (Swap& swap : swaps_) {
    if (swap.Fresh.Out().Written() > kLargestBaseFile) return BaseFault::Full;
    if (!swap.Fresh.Finish() || !swap.Locked.Open(swap.Fresh.Temporary(), BaseAccess::ReadWrite)) {
      return BaseFault::FileError;
    }
  }
  return {};
}

bool BaseRewrite::ExchangeNames() {
  for (Swap& swap : swaps_) {
    if (!RenameReplacing(swap.Old, swap.Aside)) return false;
    swap.MovedAside = true;
  }
  for (Swap& swap : swaps_) {
    if (!swap.Fresh.Commit()) return false;
    swap.InPlace = true;
  }
  return true;
}

// A file that cannot get its name back stays where it is, and the base then does not open.
void BaseRewrite::RestoreNames() {
  for (const Swap& swap : swaps_) {
    // The new files go first, since one may hold the very name that an old file has to get back.
    if (swap.InPlace) DiscardFile(swap.Fresh.Target());
  }
  for (const Swap& swap : swaps_) {
    if (swap.MovedAside) static_cast<void>(RenameReplacing(swap.Aside, swap.Old));
  }
}

}  // namespace gorvan
