/*
 * Each write first saves what it is about to replace, then goes straight to the file, so the files
 * change before Commit. The first failure stays in result_ and turns later writes into no-ops.
 * Commit, or the destructor without it, then restores from the saved bytes and sizes, so the files
 * must outlive the change.
 */
#include "msgbase/bases/common/base_change.h"

#include <algorithm>
#include <utility>

namespace gorvan {

BaseChange::~BaseChange() {
  if (needsUndo_) Undo();
}

std::int64_t BaseChange::SizeOf(BaseFile& file) {
  for (const OldSize& old : oldSizes_) {
    if (old.File == &file) return old.Size;
  }
  oldSizes_.push_back({&file, file.Size()});
  return oldSizes_.back().Size;
}

void BaseChange::WriteAt(BaseFile& file, std::int64_t offset, std::string_view bytes) {
  if (bytes.empty()) return;
  // Offset 2147483640 with 10 bytes would end at 2147483650, past 2147483647, and fails before
  // anything is written.
  if (result_ && offset + std::ssize(bytes) > kLargestBaseFile) result_ = BaseFault::Full;
  if (Remember(file, offset, std::ssize(bytes)) && !file.file_.WriteAt(offset, bytes)) result_ = BaseFault::FileError;
}

void BaseChange::WriteTail(BaseFile& file, std::int64_t offset, std::string_view bytes) {
  WriteAt(file, offset, bytes);
  const std::int64_t end = offset + std::ssize(bytes);
  const std::int64_t surplus = SizeOf(file) - end;
  // With 100 bytes in the file and 20 written at 50, the last 30 are saved and then cut off.
  if (surplus > 0 && Remember(file, end, surplus) && !file.file_.Truncate(end)) result_ = BaseFault::FileError;
}

BaseResult BaseChange::Commit() {
  if (std::exchange(needsUndo_, false) && !result_) Undo();
  return result_;
}

// A failed read here leaves result_ alone, and needsUndo_ stays unset, as reading changes nothing.
bool BaseChange::Keep(BaseFile& file, std::int64_t offset, std::span<char> bytes) {
  if (!result_ || offset < 0 || offset + std::ssize(bytes) > SizeOf(file)) return false;
  if (!file.file_.ReadAt(offset, bytes)) return false;
  oldBytes_.push_back({&file, offset, std::string(bytes.begin(), bytes.end())});
  return true;
}

bool BaseChange::Remember(BaseFile& file, std::int64_t offset, std::int64_t count) {
  if (!result_) return false;
  const auto isKept = [&](const OldBytes& old) {
    return old.File == &file && old.Offset <= offset && offset + count <= old.Offset + std::ssize(old.Bytes);
  };
  if (std::any_of(oldBytes_.begin(), oldBytes_.end(), isKept)) {
    needsUndo_ = true;
    return true;
  }
  // Only bytes within the old size need saving: of 20 written at 90 in a file of 100, 10 are kept,
  // and truncation removes the rest.
  if (const std::int64_t held = std::min(count, SizeOf(file) - offset); held > 0) {
    std::string bytes(held, '\0');
    if (!file.file_.ReadAt(offset, bytes)) {
      result_ = BaseFault::FileError;
      return false;
    }
    oldBytes_.push_back({&file, offset, std::move(bytes)});
  }
  needsUndo_ = true;
  return true;
}

// The change has failed already, and nothing can be done about a file that refuses this too.
void BaseChange::Undo() {
  // Newest first, because a later entry that overlaps an earlier one may hold bytes this change
  // wrote; the oldest must land last.
  std::for_each(oldBytes_.rbegin(), oldBytes_.rend(),
                [](const OldBytes& old) { static_cast<void>(old.File->file_.WriteAt(old.Offset, old.Bytes)); });
  for (const OldSize& old : oldSizes_) static_cast<void>(old.File->file_.Truncate(old.Size));
}

}  // namespace gorvan
