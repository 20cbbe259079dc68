// What a run does with the spool. Folders are as they are on disk.
#pragma once

#include <string_view>

#include "msgbase/poster.h"
#include "shared/log.h"

namespace gorvan::internet {

// Makes a file or a netmail of every item whose parts are all there. One that cannot be made waits for the next pass.
void ProcessInternetSpool(std::string_view spoolFolder, std::string_view fileFolder, Poster& poster, Log& log);

// Drops the parts that were used, and those that came `keepDays` or more days ago.
void PurgeInternetSpool(std::string_view spoolFolder, int keepDays, Log& log);

}  // namespace gorvan::internet
