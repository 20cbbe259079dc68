#pragma once

#include "setup/setup_session.h"
#include "shared/records/node.h"
#include "ui/records/record_manager.h"

namespace gorvan::nodes {

// Gives the manager's window the items and fields of a node. The session must outlive the manager's run.
void AddNodeFields(ManagerOBJ& manager, SetupSession& session);

// Tells the operator of the first thing that a node lacks, and gives the item to go back to; 0 when it may be saved.
int CheckNodeFields(DialogKit& kit, const NodeMGRrec& node);

}  // namespace gorvan::nodes
