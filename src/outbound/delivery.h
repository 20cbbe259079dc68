// What a system's record says about the way its files and mail travel.
#pragma once

#include "config/stored.h"
#include "msgbase/flavours.h"

namespace gorvan {

// Crash, Hold or Normal: as the link's flags say, else as the file-attach status of a configured system does.
FlavourType AttachFlavour(const StoredNode& node, LinkFlags link = {});

// Its files go as internet mail and never reach the mailer.
bool SendsFilesViaInternet(const NodeMGRrec& node);

}  // namespace gorvan
