#pragma once

#include <optional>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/interruptions.h"

namespace gorvan {

// An empty file by which programs keep each other away from something: whoever has made it may go ahead. Ours is erased
// when this goes, and until then a request to end the run waits. Somebody else's is never touched.
class BusyFlag {
 public:
  // Tries once. A flag of that name in the other case is somebody else's too.
  explicit BusyFlag(Path flag);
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
  std::optional<DeferredInterruptions> held_;
  bool busy_ = false;
  IoResult error_;
};

}  // namespace gorvan
