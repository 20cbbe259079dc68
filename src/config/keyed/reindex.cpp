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

namespace gorvan {
namespace {

RebuildStatus StatusFor(OpenFailure failure) {
  if (failure == OpenFailure::DataMissing) return RebuildStatus::Absent;
  return failure == OpenFailure::InUse ? RebuildStatus::InUse : RebuildStatus::Failed;
}

// Only the index knows which records are deleted. Without a Pack they come back; with a Pack on a damaged index, live
// ones are lost.
template <typename Traits>
RebuildOutcome Rebuild(KeyedFile<Traits> file, std::string_view systemDir) {
  const bool sound = file.Open(systemDir) && file.IsIndexSound();
  if (!file.IsOpen() && !file.OpenForReindex(systemDir)) return {file.DataName(), StatusFor(file.WhyNotOpen())};
  if ((sound && !file.Pack()) || !file.Reindex()) return {file.DataName(), RebuildStatus::Failed};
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
