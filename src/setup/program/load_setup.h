// setup.gvn as the setup program reads and writes it: just as it is stored, with a box for whatever goes wrong.
#pragma once

#include <optional>
#include <string_view>

#include "shared/records/setup_record.h"
#include "ui/dialog_kit.h"

namespace gorvan {

// Offers to create a missing file, and upgrades and stamps an existing one. Nothing when there is no record to work on.
std::optional<GORVANcfg> LoadSetup(DialogKit& kit, std::string_view systemDir);

// The counters that a processing run may have advanced meanwhile keep the values they have in the file.
bool SaveSetup(DialogKit& kit, std::string_view systemDir, const GORVANcfg& setup);

}  // namespace gorvan
