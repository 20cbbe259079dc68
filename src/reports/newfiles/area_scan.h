#pragma once

#include <string_view>

#include "shared/environment.h"

namespace gorvan {

class Config;
class FileLists;
class Log;
struct RunCounters;

// In each area directory: a gvDataBase with the StrCrc32 of every file name, spelled as on disk, that is not new.
inline constexpr std::string_view kSeenFilesName = "FILES.GVN";

// Queues for the next report the files that have come into the BBS areas of BBSAREAS.GVN other than by TIC, at most
// 1024 of each directory. An area is passed over when it has no FILES.GVN and GVNUTIL, in `programDirectory`, makes
// none.
void ScanFileAreasForNewFiles(Config& config, FileLists& lists, Log& log, RunCounters& counters,
                              std::string_view programDirectory = ProgramDirectory());

}  // namespace gorvan
