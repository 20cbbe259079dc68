// File echoes and message areas, as far as they are alike to the robots.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robots/areamgr/areamgr.h"
#include "shared/files/io_result.h"
#include "shared/records/export_array.h"
#include "shared/records/node.h"

namespace gorvan::areamgr {

struct Area {
  std::string Tag;
  std::string Description;
  std::uint8_t Group = 0;
  bool PassThru = false;
  LinkFlags NewLinkFlags;
  ExportArray Links;
};

// The areas of one kind.
class Areas {
 public:
  virtual ~Areas() = default;

  // In area order. Being a copy, the list survives the deletion of areas.
  virtual std::vector<std::string> Tags(std::optional<std::uint8_t> group) = 0;
  virtual std::optional<Area> Find(std::string_view tag) = 0;
  // An area that is no longer there fails as a read of its index would.
  virtual IoResult SaveLinks(const Area& area) = 0;
  virtual IoResult Delete(const Area& area) = 0;
};

std::unique_ptr<Areas> AreasOf(RobotKind kind, Config& config);

// The group is one of the node's, or open to all.
bool NodeMayConnect(const GORVANcfg& setup, const NodeMGRrec& node, std::uint8_t group);

}  // namespace gorvan::areamgr
