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

}  // namespace

RunFlags::~RunFlags() {
  for (const OwnFlag& flag : stuck_) {
    if (const Result<bool> erased = flag.Erase(); !erased) {
      log_.WriteLog(
          0, LogSet::Main, '?',
          Concat("Unable to erase busy flag ", flag.Location().Text(), "; IO error ", erased.Error().CodeText()));
    } else if (!*erased) {
      LeaveToOther(flag);
    }
  }
  for (const FlagMaker::NotErased& original : maker_.EraseOriginals()) {
    log_.WriteLog(
        0, LogSet::Main, '?',
        Concat("Unable to erase busy flag file ", original.Original.Text(), "; IO error ", original.Error.CodeText()));
  }
}

void RunFlags::Erase(OwnFlag flag) {
  const Result<bool> erased = flag.Erase();
  if (!erased) {
    stuck_.push_back(std::move(flag));
  } else if (!*erased) {
    LeaveToOther(flag);
  }
}

// The other program holds the flag for dead, and erasing it in turn would let the mailer work without one.
void RunFlags::LeaveToOther(const OwnFlag& flag) {
  log_.WriteLog(
      0, LogSet::Main, '!',
      Concat("Busy flag ", flag.Location().Text(), " was replaced by another program's, which is left to it"));
}

std::optional<OwnFlag> RunFlags::TakeBack(const Path& flag) {
  const auto listed =
      std::find_if(stuck_.begin(), stuck_.end(), [&](const OwnFlag& own) { return own.Location() == flag; });
  if (listed == stuck_.end()) return std::nullopt;
  OwnFlag own = std::move(*listed);
  stuck_.erase(listed);
  if (own.IsAtItsName()) return own;
  if (NameExists(flag)) LeaveToOther(own);
  return std::nullopt;
}

bool RunFlags::TakeOver(const Path& flag) {
  const std::optional<OwnFlag::LeftBehind> left = OwnFlag::EraseLeftBehind(flag);
  if (!left) return false;
  if (!left->Erased) {
    log_.WriteLog(0, LogSet::Main, '?',
                  Concat("Unable to erase busy flag ", flag.Text(), " left by ended process ", left->Maker,
                         "; IO error ", left->Erased.CodeText()));
    return false;
  }
  log_.WriteLog(0, LogSet::Main, '#',
                Concat("Taking over busy flag ", flag.Text(), " left by ended process ", left->Maker));
  return true;
}

// The other case is tested first: on a file system that ignores case our own flag would answer to it.
BusyFlag::BusyFlag(Path flag, RunFlags& runFlags)
    : flag_(std::move(flag)), runFlags_(&runFlags), busy_(ExistsInOtherCase(flag_)) {
  if (busy_) return;
  held_.emplace();
  if (std::optional<OwnFlag> kept = runFlags.TakeBack(flag_)) {
    own_ = std::move(*kept);
    return;
  }
  Result<OwnFlag> made = runFlags.Make(flag_);
  if (!made && made.Error().IsNameTaken() && runFlags.TakeOver(flag_)) made = runFlags.Make(flag_);
  if (made) {
    own_ = *std::move(made);
    return;
  }
  held_.reset();
  error_ = made.Error();
  // A full or read-only file system may refuse before it looks for the name.
  busy_ = error_.IsNameTaken() || NameExists(flag_);
}

BusyFlag::BusyFlag(BusyFlag&& other) noexcept
    : flag_(std::move(other.flag_)),
      runFlags_(other.runFlags_),
      held_(std::move(other.held_)),
      own_(std::move(other.own_)),
      busy_(other.busy_),
      error_(std::move(other.error_)) {
  other.held_.reset();
}

BusyFlag::~BusyFlag() {
  if (held_) runFlags_->Erase(std::move(own_));
}

}  // namespace gorvan
