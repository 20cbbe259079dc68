#include "shared/interruptions.h"

#include <signal.h>

#include <initializer_list>

namespace gorvan {
namespace {

// They belong to the process, as the signal mask does.
int deferrals = 0;
sigset_t maskBefore;

}  // namespace

DeferredInterruptions::DeferredInterruptions() {
  if (deferrals++ > 0) return;
  sigset_t interruptions;
  sigemptyset(&interruptions);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interruptions, signal);
  ::sigprocmask(SIG_BLOCK, &interruptions, &maskBefore);
}

DeferredInterruptions::~DeferredInterruptions() {
  if (--deferrals == 0) ::sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
}

}  // namespace gorvan
