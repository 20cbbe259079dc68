// The FileFind areas of AREAS.GVN: the message areas in which requests are looked for, and where replies go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/records/bbs_area_sets.h"
#include "shared/records/setup_record.h"

namespace gorvan {

// The areas that are switched on, numbered from 1 in the order of the index. The number of an area that is not there
// is 0.
class FileFindAreas {
 public:
  // Numbers travel as a byte in requests to a specific address.
  static constexpr std::size_t kMaxAreas = 255;
  static constexpr std::uint8_t kDefaultMaxFound = 15;

  // Loads them from the directory. Without AREAS.GVN there are none, and a record that cannot be read is passed over.
  explicit FileFindAreas(std::string_view systemDir);

  std::size_t Count() const { return areas_.size(); }
  bool Has(std::size_t number) const { return number >= 1 && number <= areas_.size(); }
  const AreaMGRRec& Area(std::size_t number) const { return areas_[number - 1]; }

  bool AnyOfType(MsgBaseType kind) const;
  // The first area that scans that board of a Hudson, GoldBase or EzyCom base.
  std::size_t FindByBoard(MsgBaseType kind, std::uint16_t board) const;
  // The first area that scans packets for that AREA tag, compared exactly; netmail has an empty tag.
  std::size_t FindPktArea(std::string_view tag) const;

  // Whether the upper-cased name of an addressee is the robot's in that area: "GORVAN", "GORVAN+", "AUTOFIND", or
  // "GORVAN" or "GORVAN+" followed by the area's own address.
  bool IsFileFindRobotName(std::string_view upperName, std::size_t area, const GORVANcfg& setup) const;

 private:
  void Adopt(const AreaMGRRec& area);

  std::vector<AreaMGRRec> areas_;
};

}  // namespace gorvan
