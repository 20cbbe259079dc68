#pragma once

#include <string_view>

#include "setup/setup_session.h"

namespace gorvan {

enum class NodeManagerStart {
  View,    // the operator goes through the nodes
  AddOne,  // the form of one new node, and nothing else
};

// The screen for NODEFILE. The preset holds values for the first default record, as in "AKA;2:280/5". F3 changes the
// defaults for new nodes in the session's setup record, which the caller saves.
void EditNodeManager(SetupSession& session, NodeManagerStart start = NodeManagerStart::View,
                     std::string_view preset = {});

}  // namespace gorvan
