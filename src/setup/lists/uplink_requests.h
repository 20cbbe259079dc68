#pragma once

#include "setup/setup_session.h"

namespace gorvan {

// Lists the areas that AreaMgr has requested from uplinks. Del deletes a request from GORVAN.DAT at once.
void ShowUplinkRequests(SetupSession& session);

}  // namespace gorvan
