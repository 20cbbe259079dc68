#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "msgbase/bases/common/base_result.h"
#include "shared/log.h"
#include "shared/text/concat.h"

namespace gorvan {

// The bases of one kind that a writer holds open and locked, by the names that its log lines give them.
template <typename Base>
class OpenBases {
 public:
  // The complaint, followed by a base's name, is the log line for a base that cannot be written.
  OpenBases(Log& log, char marker, std::string_view complaint) : log_(log), marker_(marker), complaint_(complaint) {}

  // Null when the base is not open and does not open. The arguments are those of its constructor, but for the clock.
  template <typename... Arguments>
  Base* Open(const std::string& name, const Arguments&... arguments) {
    if (bases_.size() >= kMostHeld && !bases_.contains(name)) CloseFirst();
    Base& base = bases_.try_emplace(name, arguments..., log_.GetClock()).first->second;
    return base.IsOpen() || base.OpenReadWrite() ? &base : nullptr;
  }

  // Both are false, as the writer then is. The reason is a line of its own, marked as a failed operation.
  bool Complain(std::string_view name) {
    log_.WriteLog(0, LogSet::Main, marker_, Concat(complaint_, name));
    return false;
  }
  bool Complain(std::string_view name, BaseResult failure) {
    Complain(name);
    log_.WriteLog(0, LogSet::Main, '?', Concat("  Err : ", failure.Reason()));
    return false;
  }

  // Also false for a base that failed when it was closed earlier, to make room.
  [[nodiscard]] bool Close() {
    while (!bases_.empty()) CloseFirst();
    return std::exchange(allStored_, true);
  }

 private:
  static constexpr std::size_t kMostHeld = 32;

  void CloseFirst() {
    const auto first = bases_.begin();
    if (!first->second.Close()) allStored_ = Complain(first->first, BaseFault::FileError);
    bases_.erase(first);
  }

  Log& log_;
  char marker_;
  std::string_view complaint_;
  std::map<std::string, Base> bases_;
  bool allStored_ = true;
};

}  // namespace gorvan
