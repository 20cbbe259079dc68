#pragma once

#include "setup/setup_session.h"

namespace gorvan {

// The screen for PACKFILE.GVN: the pack-via systems, and for each the systems that are routed through it. The file is
// held while the screen is open, and written when it is left.
void EditPackManager(SetupSession& session);

}  // namespace gorvan
