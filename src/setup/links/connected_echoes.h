#pragma once

#include "setup/setup_session.h"

namespace gorvan {

// Lists all file echoes with those of a system marked, and lets the operator connect, edit and disconnect them. Each
// change is written at once, and the file is held for exclusive use meanwhile.
void ShowConnectedEchoes(SetupSession& session, const netaddress& address, int helpTopic);

}  // namespace gorvan
