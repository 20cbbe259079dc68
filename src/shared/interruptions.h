#pragma once

#include <utility>

namespace gorvan {

// While one of these lives, SIGINT, SIGTERM and SIGHUP wait, so that a flag which keeps another program out is never
// left behind. Of several, the first that was made must be the last to go.
class DeferredInterruptions {
 public:
  DeferredInterruptions();
  DeferredInterruptions(DeferredInterruptions&& other) noexcept : outermost_(std::exchange(other.outermost_, false)) {}
  DeferredInterruptions& operator=(DeferredInterruptions&&) = delete;
  ~DeferredInterruptions();

 private:
  bool outermost_;
};

}  // namespace gorvan
