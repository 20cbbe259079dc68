// Files that come before their release date. The pre-release systems get them at once, everyone else on the day.
#pragma once

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Puts the file and a copy of its TIC into the queue and sends it to the pre-release systems. True when all of that is
// done, and the file and TIC that came can go.
[[nodiscard]] bool HoldForRelease(TicContext& context, Arrival& arrival, const Path& ticFile);

// Imports and forwards the waiting files whose day has come.
void ReleasePreReleases(TicContext& context);

}  // namespace gorvan
