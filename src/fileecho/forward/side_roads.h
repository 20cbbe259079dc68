// Two ways to hand a system its file and TIC other than attaching them. When one fails, which it logs, both files are
// where they were and nothing of them is left behind.
#pragma once

#include <optional>

#include "archive/archives.h"
#include "config/config.h"
#include "fileecho/forward/destination.h"

namespace gorvan::forward {

// Copies the file and moves the TIC into the system's holding directory, which is made when it is missing.
[[nodiscard]] bool CopyToHoldingDir(const Destination& to, const Parcel& parcel, const Config& config, Log& log);

// Packs both into an archive that takes the place of the TIC, under its name with ".ZIC".
std::optional<Path> MakeTicFileArchive(const Destination& to, const Parcel& parcel, Archives& archives, Log& log);

}  // namespace gorvan::forward
