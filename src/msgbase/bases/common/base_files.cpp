#include "msgbase/bases/common/base_files.h"

#include <chrono>

namespace gorvan {
namespace {

constexpr std::chrono::milliseconds kLockPause{100};
constexpr int kLockRetries = 30;

}  // namespace

bool BaseFiles::Open(std::initializer_list<Member> members, BaseAccess access) {
  if (!Close()) return false;
  access_ = access;
  IoResult opened = TryOpen(members);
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
      return opened;
    }
    files_.push_back(&member.File);
  }
  return {};
}

IoResult BaseFiles::Close() {
  IoResult result;
  for (BaseFile* file : files_) {
    if (const IoResult closed = file->Close(); !closed) result = closed;
  }
  files_.clear();
  return result;
}

std::int64_t BaseFiles::TotalSize() const {
  std::int64_t total = 0;
  for (const BaseFile* file : files_) total += file->Size();
  return total;
}

}  // namespace gorvan
