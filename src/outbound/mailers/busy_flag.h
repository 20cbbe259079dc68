#pragma once

#include <optional>
#include <vector>

#include "shared/files/io_result.h"
#include "shared/files/own_flag.h"
#include "shared/files/path.h"
#include "shared/interruptions.h"
#include "shared/log.h"

namespace gorvan {

// The flags of this run: it makes them, and keeps those that could not be erased when they were done with. While one
// stays, the mailer and every later run keep away from its system; so one of this run is taken up again by the next
// claim on it and tried again when this goes, one that an ended run left is taken over, and each that will not go is
// named in the log. A flag that another program has put in the place of ours is never erased, and is named too.
class RunFlags {
 public:
  explicit RunFlags(Log& log) : log_(log) {}
  RunFlags(const RunFlags&) = delete;
  RunFlags& operator=(const RunFlags&) = delete;
  ~RunFlags();

  Result<OwnFlag> Make(const Path& flag) { return maker_.Make(flag); }
  // A flag that is done with. One that will not go is kept, to be tried again.
  void Erase(OwnFlag flag);
  // The flag when it is ours still. It is no longer listed.
  [[nodiscard]] std::optional<OwnFlag> TakeBack(const Path& flag);
  // True when a flag in the way was one that an ended run of ours left, and it is gone.
  [[nodiscard]] bool TakeOver(const Path& flag);

 private:
  void LeaveToOther(const OwnFlag& flag);

  Log& log_;
  FlagMaker maker_;
  std::vector<OwnFlag> stuck_;
};

// A file by which programs keep each other away from something: whoever has made it may go ahead. Ours is erased when
// this goes, and until then a request to end the run waits. Somebody else's is never touched.
class BusyFlag {
 public:
  // Tries once, and once more after taking over a flag that an ended run of ours left. A flag of that name in the other
  // case is somebody else's too. `runFlags` makes it, and takes it when it will not go.
  BusyFlag(Path flag, RunFlags& runFlags);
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
  RunFlags* runFlags_;
  std::optional<DeferredInterruptions> held_;
  OwnFlag own_;
  bool busy_ = false;
  IoResult error_;
};

}  // namespace gorvan
