// Clearing the inbounds of the files that nothing claims.
#pragma once

#include "shared/log.h"

namespace gorvan {

class Config;

// Moves them into the setup's received-files directory, if it has one, and frees the list of pending files. That list
// is complete only after the netmail scan and the TIC processing. A name that is taken there gets a number. The file
// that a TIC refused in place announces is no orphan: it stays beside the TIC.
void MoveOrphanedInboundFiles(Config& config, Log& log);

}  // namespace gorvan
