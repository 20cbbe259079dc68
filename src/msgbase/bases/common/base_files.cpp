/*
 * Opens a group of files as a unit, retrying while one is locked, and creates the missing files of
 * an empty base. files_ lists just those now open, in order of opening; Close, TotalSize and
 * IsOpen all work from it.
 */
#include "msgbase/bases/common/base_files.h"

#include <chrono>
#include <optional>
#include <string>

#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

constexpr std::chrono::milliseconds kLockPause{100};
// 30 pauses of 100 ms make about 3 seconds, with 31 attempts in all.
constexpr int kLockRetries = 30;

}  // namespace

bool BaseFiles::Open(std::initializer_list<Member> members, BaseAccess access) {
  if (!Close()) return false;
  access_ = access;
  openError_ = {};
  IoResult opened = TryOpen(members);
  // Only a lock is worth waiting for; any other error ends the loop at once.
  for (int retry = 0; opened.IsInUse() && retry < kLockRetries; ++retry) {
    clock_.Sleep(kLockPause);
    opened = TryOpen(members);
  }
  return static_cast<bool>(opened);
}

// No lock is kept after a failure: the other program may be waiting for one of ours.
IoResult BaseFiles::TryOpen(std::initializer_list<Member> members) {
  for (const Member& member : members) {
    if (const IoResult opened = member.File.Open(member.Name, access_); !opened) {
      static_cast<void>(Close());
      unopened_ = member.Name;
      openError_ = opened;
      return opened;
    }
    // Added only after its Open succeeded, so that the Close above releases exactly the files this
    // attempt had taken.
    files_.push_back(&member.File);
  }
  return {};
}

std::string BaseFiles::OpenFailure() const { return openError_ ? "" : UnableText("open", unopened_, openError_); }

IoResult BaseFiles::Close() {
  IoResult result;
  for (BaseFile* file : files_) {
    // A failure does not stop the loop, or the remaining files would stay locked; the last failure
    // is the one returned.
    if (const IoResult closed = file->Close(); !closed) result = closed;
  }
  files_.clear();
  return result;
}

BaseMaking BaseFiles::MakeMissing(std::initializer_list<Path> names) {
  std::vector<Path> missing;
  bool holdsSomething = false;
  for (const Path& name : names) {
    const std::optional<DirEntry> entry = FindEntry(name);
    if (!entry) {
      missing.push_back(name);
    } else if (!entry->IsRegularFile() || entry->Size > 0) {
      // Anything but a regular file counts as content, whatever its size. One file of 500 bytes
      // beside a missing one gives Damaged; an empty one beside it lets the missing one be made.
      holdsSomething = true;
    }
  }
  if (missing.empty()) return BaseMaking::Exists;
  if (holdsSomething) return BaseMaking::Damaged;
  // Only the directory of the first missing file is made, so the names must share one.
  const std::string directory = missing.front().Directory();
  if (!directory.empty() && !MakeDirPath(Path::Exact(directory))) return BaseMaking::Failed;
  for (const Path& name : missing) {
    // Another program may be making the same base.
    if (const IoResult made = CreateFileWith(name, ""); !made && !made.IsNameTaken()) return BaseMaking::Failed;
  }
  return BaseMaking::Made;
}

std::int64_t BaseFiles::TotalSize() const {
  std::int64_t total = 0;
  for (const BaseFile* file : files_) total += file->Size();
  return total;
}

}  // namespace gorvan
