// Waiting for a file that the mailer or an editor has in use.
#pragma once

#include "shared/files/path.h"
#include "shared/log.h"

namespace gorvan {

// Gives the result of `open(file)`, which is tried again for half a minute while it fails and the file is still there.
template <typename Open>
auto OpenWhenFree(const Path& file, Log& log, Open open) {
  constexpr int kMostWaits = 30;
  for (int waits = 0;; ++waits) {
    auto opened = open(file);
    if (opened || opened.Error().IsMissing() || waits == kMostWaits) return opened;
    log.WriteLog(0, LogSet::Main, '!', file.Text() + " locked, retrying for 30 seconds");
    log.GetClock().WaitSeconds(1);
  }
}

}  // namespace gorvan
