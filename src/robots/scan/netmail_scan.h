// The run's one walk through the netmail folders, and the upkeep of the outbound that goes with it.
#pragma once

#include <functional>

#include "fileecho/run/command_line.h"
#include "outbound/outbound.h"
#include "robots/areamgr/areamgr.h"
#include "robots/maintenance/diversion.h"
#include "shared/files/path.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

class Config;
class Poster;

// Those to whom the scan hands its finds. What is meant for one that is left empty stays where it is.
struct ScanReceivers {
  // Called after the walk, with the message closed. What becomes of it is up to the robot.
  std::function<void(const Path& message, RobotKind robot)> ProcessAreaMgrMessage;
  // Only for a run in which FileFind takes requests from packets.
  Outbound::PacketScan ScanPacketForFileFind;
  InternetFileSender SendFileToNode;
};

// Routes, packs and files away the stored netmail, hands waiting files on to holding directories and the internet,
// erases the outgoing files that nothing refers to any more, and then has AreaMgr answer its requests.
//
// It begins the list of pending inbound files and loads the pre-releases, so it comes before any TIC is processed.
void ScanNetmail(Config& config, Log& log, RunCounters& counters, Poster& poster, Outbound& outbound,
                 const CommandLine& commands, const ScanReceivers& receivers);

}  // namespace gorvan
