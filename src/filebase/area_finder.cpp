/*
 * Looks for the area by the CRC of the directory first, and failing that in a map from directories
 * to list positions, which each call extends by the areas added since.
 */
#include "filebase/area_finder.h"

#include "shared/crc32.h"

namespace gorvan {

std::optional<FileAreaRecord> AreaFinder::Find(std::string_view hostDirectory) {
  const FileAreaList& list = config_.FileAreas();
  if (auto area = list.FindFileAreaByCRC(StrCrc32(hostDirectory))) return area;

  const auto areas = list.Areas();
  if (byDirectory_.size() > areas.size()) byDirectory_.clear();
  for (std::size_t i = byDirectory_.size(); i < areas.size(); ++i) {
    byDirectory_.emplace(config_.HostDirectory(areas[i].Path), i);
  }
  // The map ignores case, so each candidate is compared again, exactly and with its directory
  // worked out anew.
  for (auto [candidate, end] = byDirectory_.equal_range(hostDirectory); candidate != end; ++candidate) {
    const FileAreaRecord& area = areas[candidate->second];
    if (config_.HostDirectory(area.Path) == hostDirectory) return area;
  }
  return std::nullopt;
}

}  // namespace gorvan
