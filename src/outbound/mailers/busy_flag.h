#pragma once

#include <optional>
#include <vector>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/interruptions.h"
#include "shared/log.h"

namespace gorvan {

// The flags of ours that could not be erased when they were done with. While one stays, the mailer and every later run
// keep away from its system; so it is taken up again by the next claim on it, tried again when this goes, and named in
// the log when even that fails.
class StuckFlags {
 public:
  explicit StuckFlags(Log& log) : log_(log) {}
  StuckFlags(const StuckFlags&) = delete;
  StuckFlags& operator=(const StuckFlags&) = delete;
  ~StuckFlags();

  void Add(Path flag) { flags_.push_back(std::move(flag)); }
  // True when the flag is ours still. It is no longer listed.
  [[nodiscard]] bool TakeBack(const Path& flag);

 private:
  Log& log_;
  std::vector<Path> flags_;
};

// An empty file by which programs keep each other away from something: whoever has made it may go ahead. Ours is erased
// when this goes, and until then a request to end the run waits. Somebody else's is never touched.
class BusyFlag {
 public:
  // Tries once. A flag of that name in the other case is somebody else's too. `stuck` takes ours when it will not go.
  BusyFlag(Path flag, StuckFlags& stuck);
  BusyFlag(BusyFlag&& other) noexcept;
  BusyFlag& operator=(BusyFlag&&) = delete;
  ~BusyFlag();

  bool IsHeld() const { return held_.has_value(); }
  // Somebody else has it.
  bool IsBusy() const { return busy_; }
  // When it is neither: why it could not be made.
  IoResult Error() const { return error_; }

 private:
  Path flag_;
  StuckFlags* stuck_;
  std::optional<DeferredInterruptions> held_;
  bool busy_ = false;
  IoResult error_;
};

}  // namespace gorvan
