#pragma once

#include <string_view>

#include "setup/setup_session.h"

namespace gorvan {

// Asks for the BBS package and its directory, and has TALIK, in `programDir`, compile FILEAREA.GVN from them.
void InstallBBSType(SetupSession& session, std::string_view programDir);

}  // namespace gorvan
