// A node's address also stands in the lists of connected systems of five other files. These ask the operator whether
// the lists should follow a change, and report what was done. A file that exists but could not be done is named in an
// error box.
#pragma once

#include "setup/setup_session.h"

namespace gorvan::nodes {

void RemoveNodeInSetup(SetupSession& session, const netaddress& address);

// A link keeps its flags. A list that holds both addresses just loses the old one.
void ReplaceNodeInSetup(SetupSession& session, const netaddress& oldAddress, const netaddress& newAddress);

}  // namespace gorvan::nodes
