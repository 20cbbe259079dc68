#include "shared/interruptions.h"

#include <signal.h>

#include <initializer_list>

namespace gorvan {
namespace {

// They belong to the process, as the signal mask does.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int deferrals = 0;
sigset_t maskBefore;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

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
