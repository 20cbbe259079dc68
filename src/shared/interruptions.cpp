#include "shared/interruptions.h"

#include <signal.h>

namespace gorvan {
namespace {

// Gives the mask as it was before.
sigset_t MaskInterruptions(int how) {
  sigset_t interruptions;
  sigemptyset(&interruptions);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interruptions, signal);
  sigset_t before;
  sigprocmask(how, &interruptions, &before);
  return before;
}

}  // namespace

DeferredInterruptions::DeferredInterruptions() {
  const sigset_t before = MaskInterruptions(SIG_BLOCK);
  outermost_ = sigismember(&before, SIGTERM) == 0;
}

DeferredInterruptions::~DeferredInterruptions() {
  if (outermost_) MaskInterruptions(SIG_UNBLOCK);
}

}  // namespace gorvan
