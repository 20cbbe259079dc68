#include "config/keyed/reindex.h"

#include "config/keyed/gvn_areas.h"
#include "config/keyed/gvn_bbsareas.h"
#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_groups.h"
#include "config/keyed/gvn_hatch.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_mareas.h"
#include "config/keyed/gvn_nodes.h"
#include "config/keyed/gvn_reports.h"
#include "shared/files/path.h"

namespace gorvan {
namespace {

RebuildStatus StatusFor(OpenFailure failure) {
  if (failure == OpenFailure::DataMissing) return RebuildStatus::Absent;
  return failure == OpenFailure::InUse ? RebuildStatus::InUse : RebuildStatus::Failed;
}

// Only the index knows which records are deleted. Without a Pack they come back; with a Pack on a damaged index, live
// ones are lost.
// A data file that ends in part of a record has lost an Add that never reached the index.
template <typename Traits>
RebuildOutcome Rebuild(KeyedFile<Traits> file, std::string_view systemDir) {
  if (!file.Open(systemDir) && !file.OpenForReindex(systemDir)) {
    return {.DataName = file.DataName(),
            .Status = StatusFor(file.WhyNotOpen()),
            .Failure = file.OpenError().In(Path(JoinPath(systemDir, file.DataName())))};
  }
  const auto failed = [&](const IoResult& failure) {
    return RebuildOutcome{.DataName = file.DataName(), .Status = RebuildStatus::Failed, .Failure = failure};
  };
  if (const IoResult dropped = file.DropPartialRecord(); !dropped) return failed(dropped);
  const bool sound = file.IsIndexSound();
  IoResult rebuilt = sound ? file.Pack() : IoResult();
  if (rebuilt) rebuilt = file.Reindex();
  if (!rebuilt) return failed(rebuilt);
  return {file.DataName(), sound ? RebuildStatus::Packed : RebuildStatus::Reindexed, file.Count()};
}

}  // namespace

std::vector<RebuildOutcome> RebuildIndexFiles(std::string_view systemDir, bool sortByGroup) {
  return {
      Rebuild(TMagicFile(), systemDir),
      Rebuild(TReportFile(), systemDir),
      Rebuild(THatchFile(), systemDir),
      Rebuild(TFAreasFile(), systemDir),
      Rebuild(TMAreasFile({.SortByGroup = sortByGroup}), systemDir),
      Rebuild(TNodeFile(), systemDir),
      Rebuild(TGroupFile(), systemDir),
      Rebuild(TBBSAreasFile(), systemDir),
      Rebuild(TAreasFile(), systemDir),
  };
}

}  // namespace gorvan
