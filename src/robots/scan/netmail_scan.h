// The run's one walk through the netmail folders, and the upkeep of the outbound that goes with it.
#pragma once

#include <functional>

#include "fileecho/run/command_line.h"
#include "outbound/outbound.h"
#include "shared/files/path.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

class Config;
class Poster;

// The robots that the scan feeds.
struct ScanRobots {
  // Called after the walk, with the message closed; what becomes of it is up to the robot. Left empty, requests wait.
  std::function<void(const Path& message, bool fileEchoes)> ProcessAreaMgrMessage;
  // Left empty unless FileFind takes requests from packets.
  Outbound::PacketScan ScanPacketForFileFind;
};

// Routes, packs and files away the stored netmail, hands waiting files on to holding directories and the internet,
// erases the outgoing files that nothing refers to any more, and then has AreaMgr answer its requests.
//
// It begins the list of pending inbound files and loads the pre-releases, so it comes before any TIC is processed.
void ScanNetmail(Config& config, Log& log, RunCounters& counters, Poster& poster, Outbound& outbound,
                 const CommandLine& commands, const ScanRobots& robots);

}  // namespace gorvan
