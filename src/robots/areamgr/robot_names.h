// The further names by which the two AreaMgr robots may be addressed. Names are compared as they are, so callers pass
// them in upper case.
#pragma once

#include <algorithm>
#include <string_view>

#include "shared/records/setup_record.h"

namespace gorvan {

// Of the robot for file echoes.
inline bool IsOwnRobotName(const GORVANcfg& setup, std::string_view name) {
  return !name.empty() && std::count(setup.FileRobotNames.begin(), setup.FileRobotNames.end(), name) > 0;
}

// Of the robot for message areas.
inline bool IsAreaMgrRobotName(const GORVANcfg& setup, std::string_view name) {
  return !name.empty() && std::count(setup.AreaRobotNames.begin(), setup.AreaRobotNames.end(), name) > 0;
}

}  // namespace gorvan
