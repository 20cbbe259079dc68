// The passes over what is waiting for the mailer. Each marks the files that are still to be sent, and hands on those
// that are not to go by the mailer at all.
#pragma once

#include "outbound/outbound.h"
#include "robots/maintenance/diversion.h"
#include "robots/maintenance/outbound_file_list.h"
#include "robots/maintenance/station_places.h"

namespace gorvan {

// What the passes of one scan share.
struct Upkeep {
  Config& Configuration;
  Log& Logs;
  Outbound& Mailer;
  StationPlaces& Places;
  OutboundFileList& Files;
  Diverter& Detour;

  void LogProgress(std::string_view text) const { Logs.WriteLog(0, LogSet::Main, '#', text); }
};

// All three need the setup to name the mailer's directory. ScanFlowFiles is in flow_pass.cpp, the queues in
// queue_passes.cpp.

// A BinkleyTerm-style outbound, with its zone, domain and point directories. Also puts pending lines into their flow
// files.
void ScanFlowFiles(const Upkeep& upkeep);
void ScanDBridgeQueues(const Upkeep& upkeep);
// FrontDoor's.
void ScanFileQueue(const Upkeep& upkeep);

}  // namespace gorvan
