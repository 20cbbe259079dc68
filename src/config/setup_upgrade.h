// Setup records of older layouts.
#pragma once

#include "shared/records/setup_record.h"

namespace gorvan {

// Makes the changes of every layout after `version`, oldest first. The version byte is left to the caller.
void UpgradeFromVersion(GORVANcfg& setup, int version);

}  // namespace gorvan
