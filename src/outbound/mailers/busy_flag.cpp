#include "outbound/mailers/busy_flag.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The spellings that programs use are tried one by one, since listing an outbound for each attach would be too slow.
bool ExistsInOtherCase(const Path& flag) {
  const std::string name = flag.Name();
  const std::string upper = UpperStr(name);
  const std::string lower = LowerStr(name);
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  const std::array spellings{name, upper, lower, Concat(upper.substr(0, dot), lower.substr(dot))};

  const std::string directory = flag.Directory();
  for (auto spelling = spellings.begin() + 1; spelling != spellings.end(); ++spelling) {
    const bool isNew = std::find(spellings.begin(), spelling, *spelling) == spelling;
    if (isNew && NameExists(Path::Exact(directory, *spelling))) return true;
  }
  return false;
}

// A flag that somebody else has erased is gone all the same.
IoResult EraseFlag(const Path& flag) {
  const IoResult erased = EraseFileEx(flag);
  return erased.IsMissing() ? IoResult() : erased;
}

}  // namespace

StuckFlags::~StuckFlags() {
  for (const Path& flag : flags_) {
    if (const IoResult erased = EraseFlag(flag); !erased) {
      log_.WriteLog(0, LogSet::Main, '?',
                    Concat("Unable to erase busy flag ", flag.Text(), "; IO error ", erased.Code()));
    }
  }
}

bool StuckFlags::TakeBack(const Path& flag) {
  const auto listed = std::find(flags_.begin(), flags_.end(), flag);
  if (listed == flags_.end()) return false;
  flags_.erase(listed);
  return NameExists(flag);
}

// The other case is tested first: on a file system that ignores case our own flag would answer to it.
BusyFlag::BusyFlag(Path flag, StuckFlags& stuck)
    : flag_(std::move(flag)), stuck_(&stuck), busy_(ExistsInOtherCase(flag_)) {
  if (busy_) return;
  held_.emplace();
  if (stuck.TakeBack(flag_)) return;
  const IoResult made = File::CreateExclusive(flag_).Error();
  if (made) return;
  held_.reset();
  error_ = made;
  // A full or read-only file system may refuse before it looks for the name.
  busy_ = error_.IsNameTaken() || NameExists(flag_);
}

BusyFlag::BusyFlag(BusyFlag&& other) noexcept
    : flag_(std::move(other.flag_)),
      stuck_(other.stuck_),
      held_(std::move(other.held_)),
      busy_(other.busy_),
      error_(other.error_) {
  other.held_.reset();
}

BusyFlag::~BusyFlag() {
  if (held_ && !EraseFlag(flag_)) stuck_->Add(flag_);
}

}  // namespace gorvan
