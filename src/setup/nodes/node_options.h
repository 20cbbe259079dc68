// The three forms that open from a node's own. They change the record as the operator goes; there is no cancel.
#pragma once

#include <string_view>

#include "setup/setup_session.h"
#include "shared/records/node.h"

namespace gorvan::nodes {

inline constexpr int kAdvancedOptionsTopic = 49;
inline constexpr int kCostSharingTopic = 50;

void EditInternetOptions(SetupSession& session, NodeMGRrec& node);
void EditAdvancedOptions(SetupSession& session, NodeMGRrec& node);
void EditCostSharing(SetupSession& session, NodeMGRrec& node);

// What is sent to the node via internet; empty when nothing is.
std::string_view ShowInternetOptions(const NodeMGRrec& node);

}  // namespace gorvan::nodes
