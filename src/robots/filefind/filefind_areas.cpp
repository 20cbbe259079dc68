/*
 * Loads the areas once and answers lookups by searching the list from its start. An area's number
 * is its position plus one, and requests carry that number, so the list must not be reordered
 * after loading. Lookups that find nothing return 0, which Has rejects.
 */
#include "robots/filefind/filefind_areas.h"

#include <algorithm>

#include "config/keyed/gvn_areas.h"
#include "shared/text/strings.h"

namespace gorvan {

FileFindAreas::FileFindAreas(std::string_view systemDir) {
  TAreasFile file;
  if (!file.Open(systemDir)) return;
  // The limit counts the areas kept, not the records read. A disabled record takes no number: with
  // A, disabled B and C, C becomes area 2.
  for (std::size_t position = 0; position < file.Count() && areas_.size() < kMaxAreas; ++position) {
    if (const std::optional<AreaMGRRec> area = file.Read(position)) Adopt(*area);
  }
}

void FileFindAreas::Adopt(const AreaMGRRec& area) {
  if (area.Disabled) return;
  AreaMGRRec& kept = areas_.emplace_back(area);
  // A maximum of 0 would make the search treat each request as full before its first match.
  if (kept.MaxFound == 0) kept.MaxFound = kDefaultMaxFound;
}

bool FileFindAreas::AnyOfType(MsgBaseType kind) const {
  return std::any_of(areas_.begin(), areas_.end(), [&](const AreaMGRRec& area) { return area.ScanType == kind; });
}

std::size_t FileFindAreas::FindByBoard(MsgBaseType kind, std::uint16_t board) const {
  const auto found = std::find_if(areas_.begin(), areas_.end(), [&](const AreaMGRRec& area) {
    return area.ScanType == kind && area.ScanBoard == board;
  });
  return found == areas_.end() ? 0 : static_cast<std::size_t>(found - areas_.begin()) + 1;
}

std::size_t FileFindAreas::FindPktArea(std::string_view tag) const {
  const auto found = std::find_if(areas_.begin(), areas_.end(), [&](const AreaMGRRec& area) {
    return area.ScanType == MsgBaseType::Pkt && area.ScanTag.View() == tag;
  });
  return found == areas_.end() ? 0 : static_cast<std::size_t>(found - areas_.begin()) + 1;
}

bool FileFindAreas::IsFileFindRobotName(std::string_view upperName, std::size_t area, const GORVANcfg& setup) const {
  const std::size_t blank = upperName.find(' ');
  if (blank == std::string_view::npos) {
    return upperName == "GORVAN" || upperName == "GORVAN+" || upperName == "AUTOFIND";
  }
  if (!Has(area) || !Contains(upperName, "GORVAN")) return false;
  const std::string_view robot = upperName.substr(0, std::min<std::size_t>(blank, 7));
  // For "GORVAN 2:280/1" the blank is at 6, which leaves "GORVAN" and "2:280/1". The address is
  // compared as text, so it must be spelled just as AddressToStr writes it.
  const std::string address = Trimmed(upperName.substr(blank + 1));
  return (robot == "GORVAN" || robot == "GORVAN+") && address == AddressToStr(setup.Aka(Area(area).AkaIndex));
}

}  // namespace gorvan
