// The robots' lines in the AreaMgr log.
#pragma once

#include <string_view>

#include "shared/log.h"

namespace gorvan::areamgr {

inline constexpr int kRobotLogLevel = 16;

inline void LogStep(Log& log, std::string_view text) { log.WriteLog(kRobotLogLevel, LogSet::AreaMgr, '#', text); }
inline void LogFailure(Log& log, std::string_view text) { log.WriteLog(kRobotLogLevel, LogSet::AreaMgr, '?', text); }

}  // namespace gorvan::areamgr
