#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "msgbase/bases/common/base_files.h"
#include "msgbase/bases/common/base_result.h"
#include "shared/log.h"
#include "shared/run_counters.h"
#include "shared/text/concat.h"

namespace gorvan {

// The bases of one kind that a writer holds open and locked, by the names that its log lines give them.
template <typename Base>
class OpenBases {
 public:
  // The complaint, followed by a base's name, is the log line for a base that cannot be written. A kind of base that
  // can be made where it is missing is, as the tossers beside this system do, and `made` begins the line that says so.
  OpenBases(Log& log, RunCounters& counters, char marker, std::string_view complaint, std::string_view made = {})
      : log_(log), counters_(counters), marker_(marker), complaint_(complaint), made_(made) {}

  // Null when the base is not open and does not open. The arguments are those of its constructor, but for the clock.
  template <typename... Arguments>
  Base* Open(const std::string& name, const Arguments&... arguments) {
    if (bases_.size() >= kMostHeld && !bases_.contains(name)) CloseFirst();
    Base& base = bases_.try_emplace(name, arguments..., log_.GetClock()).first->second;
    openFault_ = BaseFault::None;
    unopened_.clear();
    if (base.IsOpen() || base.OpenReadWrite()) return &base;
    unopened_ = base.OpenFailure();
    if constexpr (requires { base.MakeIfMissing(); }) {
      const bool made = MakeIfMissing(name, base);
      if (made && base.OpenReadWrite()) return &base;
      if (made) unopened_ = base.OpenFailure();
      if (openFault_ != BaseFault::None) unopened_.clear();
    }
    return nullptr;
  }

  // Both are false, as the writer then is. The reason is a line of its own, marked as a failed operation; for a base
  // that did not open it is given where it is known.
  bool Complain(std::string_view name) {
    log_.WriteLog(0, LogSet::Main, marker_, Concat(complaint_, name));
    if (openFault_ != BaseFault::None) Explain(openFault_);
    if (!unopened_.empty()) log_.WriteLog(0, LogSet::Main, '?', Concat("  Err : ", unopened_));
    return false;
  }
  bool Complain(std::string_view name, BaseResult failure) {
    log_.WriteLog(0, LogSet::Main, marker_, Concat(complaint_, name));
    Explain(failure);
    return false;
  }

  // Also false for a base that failed when it was closed earlier, to make room.
  [[nodiscard]] bool Close() {
    while (!bases_.empty()) CloseFirst();
    return std::exchange(allStored_, true);
  }

 private:
  static constexpr std::size_t kMostHeld = 32;

  // True when the base was made now.
  bool MakeIfMissing(std::string_view name, const Base& base) {
    switch (base.MakeIfMissing()) {
      case BaseMaking::Exists:
        return false;
      case BaseMaking::Made:
        log_.WriteLog(0, LogSet::Main, '#', Concat(made_, name));
        return true;
      case BaseMaking::Damaged:
        openFault_ = BaseFault::Damaged;
        return false;
      case BaseMaking::Failed:
        openFault_ = BaseFault::FileError;
        return false;
    }
    return false;
  }

  // A damaged or full base stays so until the operator mends it, and every message for it waits till then.
  void Explain(BaseResult failure) {
    if (failure.Fault() == BaseFault::Damaged || failure.Fault() == BaseFault::Full) ++counters_.Failures;
    log_.WriteLog(0, LogSet::Main, '?', Concat("  Err : ", failure.Reason()));
  }

  void CloseFirst() {
    const auto first = bases_.begin();
    if (!first->second.Close()) allStored_ = Complain(first->first, BaseFault::FileError);
    bases_.erase(first);
  }

  Log& log_;
  RunCounters& counters_;
  char marker_;
  std::string_view complaint_;
  std::string_view made_;
  // Why the last base that was to be opened did not open, where that is known.
  BaseFault openFault_ = BaseFault::None;
  std::string unopened_;
  std::map<std::string, Base> bases_;
  bool allStored_ = true;
};

}  // namespace gorvan
