// Carrying out what a request asks for. Each of these writes into the session's open replies.
// ChangeNodeSettings and SetPauseState are in node_settings.cpp, HandleResend in resend.cpp, HandleAreaRequests in
// subscriptions.cpp.
#pragma once

#include <span>

#include "robots/areamgr/request.h"
#include "robots/areamgr/session.h"

namespace gorvan::areamgr {

// The passwords, the options and the packing.
void ChangeNodeSettings(Session& session, const AreaMgrRequest& request);

// %PAUSE and %RESUME, which are answered from their templates.
void SetPauseState(Session& session, bool paused);

// Sends files of file echoes again, as far as the node may see them and their file lists name them.
void HandleResend(Session& session, std::span<const ResendRequest> resends);

// Connects and disconnects, and writes to the uplinks that this concerns.
void HandleAreaRequests(Session& session, Areas& areas, const AreaMgrRequest& request);

}  // namespace gorvan::areamgr
