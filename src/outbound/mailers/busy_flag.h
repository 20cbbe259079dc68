#pragma once

#include <optional>
#include <vector>

#include "shared/files/io_result.h"
#include "shared/files/own_flag.h"
#include "shared/files/path.h"
#include "shared/interruptions.h"
#include "shared/log.h"

namespace gorvan {

// The flags of ours that could not be erased when they were done with, and those that a run which is gone has left.
// While one stays, the mailer and every later run keep away from its system; so one of this run is taken up again by
// the next claim on it and tried again when this goes, one of an ended run is taken over, and each that will not go is
// named in the log.
class StuckFlags {
 public:
  explicit StuckFlags(Log& log) : log_(log) {}
  StuckFlags(const StuckFlags&) = delete;
  StuckFlags& operator=(const StuckFlags&) = delete;
  ~StuckFlags();

  void Add(OwnFlag flag) { flags_.push_back(std::move(flag)); }
  // The flag when it is ours still. It is no longer listed.
  [[nodiscard]] std::optional<OwnFlag> TakeBack(const Path& flag);
  // True when a flag in the way was one that an ended run of ours left, and it is gone.
  [[nodiscard]] bool TakeOver(const Path& flag);

 private:
  Log& log_;
  std::vector<OwnFlag> flags_;
};

// A file by which programs keep each other away from something: whoever has made it may go ahead. Ours is erased when
// this goes, and until then a request to end the run waits. Somebody else's is never touched.
class BusyFlag {
 public:
  // Tries once, and once more after taking over a flag that an ended run of ours left. A flag of that name in the other
  // case is somebody else's too. `stuck` takes ours when it will not go.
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
  OwnFlag own_;
  bool busy_ = false;
  IoResult error_;
};

}  // namespace gorvan
