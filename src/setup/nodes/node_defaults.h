// What a new node starts as.
#pragma once

#include <string_view>

#include "setup/setup_session.h"
#include "shared/records/node.h"

namespace gorvan::nodes {

// The preset is a run of keys and values, each ended by ";". The one key is "AKA", the node's address.
NodeMGRrec BuildDefaultNode(const GORVANcfg& setup, std::string_view preset = {});

// The form of the setup's defaults for new nodes.
void EditNodeDefaults(SetupSession& session);

}  // namespace gorvan::nodes
