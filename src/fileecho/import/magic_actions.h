// The operator's rules for particular files, which act before and after their import.
#pragma once

#include "fileecho/import/importer.h"

namespace gorvan {

// What the caller decides of the ImportOptions of the same names.
struct ArrivalOptions {
  bool UpdateLists = true;
  bool Released = false;
  bool ClearArchive = true;
};

// The one road into an echo. A file that a magic name deletes is Done and spent, and has no Imported file.
[[nodiscard]] ImportOutcome ApplyMagicAndImport(TicContext& context, Arrival& arrival, const ArrivalOptions& options);

}  // namespace gorvan
