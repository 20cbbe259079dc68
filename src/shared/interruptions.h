#pragma once

namespace gorvan {

// While any of these lives, SIGINT, SIGTERM and SIGHUP wait, so that a flag which keeps another program out is never
// left behind. Only the first to come and the last to go cost a system call.
class DeferredInterruptions {
 public:
  DeferredInterruptions();
  DeferredInterruptions(const DeferredInterruptions&) : DeferredInterruptions() {}
  DeferredInterruptions& operator=(const DeferredInterruptions&) = delete;
  ~DeferredInterruptions();
};

}  // namespace gorvan
