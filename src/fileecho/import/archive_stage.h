// What an echo has done to the archives that come into it.
#pragma once

#include "fileecho/import/import_file.h"

namespace gorvan {

enum class StageResult {
  Passed,
  // The conversion program has answered that the file is not to be moved.
  LeaveInPlace,
  VirusFound,
};

// Converts, scans, cleans and repacks the file as the echo and the setup ask, and takes the TIC's long description from
// its FILE_ID.DIZ. A step that fails is logged and leaves the file as it was.
[[nodiscard]] StageResult RunArchiveStage(TicContext& context, Arrival& arrival, const ImportOptions& options,
                                          ImportFile& file);

// Gives an archive the echo's banner, when that names one.
void AddEchoBanner(TicContext& context, const Arrival& arrival, ImportFile& file);

}  // namespace gorvan
