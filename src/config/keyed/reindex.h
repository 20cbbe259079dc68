// The work of GSETUP INDEX.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/io_result.h"

namespace gorvan {

enum class RebuildStatus {
  Absent,     // there is no data file, and none was made
  Packed,     // deleted records were dropped, then the index was rebuilt
  Reindexed,  // the index was missing or doubtful, so every record was kept, deleted ones too
  InUse,
  Failed,
};

struct RebuildOutcome {
  std::string DataName;  // "FAREAS.GVN"
  RebuildStatus Status = RebuildStatus::Absent;
  std::size_t Entries = 0;  // of the new index
  // Why it is InUse or Failed, met on the file that it names.
  IoResult Failure;
};

// Rebuilds the index of each of the nine keyed files. `sortByGroup` is the setup's order for message areas.
std::vector<RebuildOutcome> RebuildIndexFiles(std::string_view systemDir, bool sortByGroup);

}  // namespace gorvan
