// setup.gvn as the setup program reads and writes it: just as it is stored, with a box for whatever goes wrong.
#pragma once

#include <optional>
#include <string_view>

#include "shared/records/setup_record.h"
#include "ui/dialog_kit.h"

namespace gorvan {

struct LoadSetupOptions {
  // Without it a missing file is not offered to be created, and nothing is shown.
  bool MayCreate = true;
  // Says so in a box when the record was of an older release.
  bool AnnounceUpgrade = true;
};

// Offers to create a missing file, and upgrades and stamps an existing one. Nothing when there is no record to work on.
std::optional<GORVANcfg> LoadSetup(DialogKit& kit, std::string_view systemDir, const LoadSetupOptions& options = {});

// The counters that a processing run may have advanced meanwhile keep the values they have in the file.
bool SaveSetup(DialogKit& kit, std::string_view systemDir, const GORVANcfg& setup);

}  // namespace gorvan
