// setup.gvn as the setup program reads and writes it: just as it is stored, with a box for whatever goes wrong.
#pragma once

#include <optional>
#include <string_view>

#include "shared/records/setup_record.h"
#include "shared/time/clock.h"
#include "ui/dialog_kit.h"

namespace gorvan {

struct LoadSetupOptions {
  // Without it a missing file is not offered to be created, and nothing is shown.
  bool MayCreate = true;
  // Says so in a box when the record was of an older release.
  bool AnnounceUpgrade = true;
};

// Offers to create a missing file, and upgrades and stamps an existing one. Nothing when there is no record to work on.
// Whatever these screens store carries the time at which they first stored it.
std::optional<GORVANcfg> LoadSetup(DialogKit& kit, const Clock& clock, std::string_view systemDir,
                                   const LoadSetupOptions& options = {});

// The counters that a processing run may have advanced meanwhile keep the values they have in the file, and so does
// the time at which the record was first stored.
bool SaveSetup(DialogKit& kit, const Clock& clock, std::string_view systemDir, const GORVANcfg& setup);

}  // namespace gorvan
