/*
 * Runs the netmail scan in a fixed order: the outgoing files are listed, the folders and then the
 * mailer's own queue mark what is still needed, and only after that is the rest cleaned away.
 * Requests to AreaMgr are collected during the walk and handed over last.
 */
#include "robots/scan/netmail_scan.h"

#include "config/config.h"
#include "robots/maintenance/upkeep.h"
#include "robots/scan/netmail_walk.h"

namespace gorvan {
namespace {

void ScanFolders(const Config& config, NetmailWalk& walk) {
  const std::string outgoing = config.HostDirectory(config.Setup().NetmailOutPath);
  const std::string incoming = config.HostDirectory(config.Setup().NetmailPath);
  if (!outgoing.empty()) walk.ScanFolder(outgoing);
  // One directory may be spelled in two ways, and a second scan would handle the messages left in
  // it twice.
  if (!incoming.empty() && incoming != outgoing && !IsSameFile(Path::Exact(incoming), Path::Exact(outgoing))) {
    walk.ScanFolder(incoming);
  }
}

// The other mailers are told of files by netmail, or are given copies.
void ScanMailerQueue(const Upkeep& upkeep) {
  if (upkeep.Mailer.Directory().empty()) return;
  const MailerModeType mode = upkeep.Configuration.Setup().MailerMode;
  if (upkeep.Mailer.UsesFlowFiles()) ScanFlowFiles(upkeep);
  if (mode == MailerModeType::DBridgeMode) ScanDBridgeQueues(upkeep);
  if (mode == MailerModeType::FrontDoorSTQ) ScanFileQueue(upkeep);
}

}  // namespace

void ScanNetmail(Config& config, Log& log, RunCounters& counters, Poster& poster, Outbound& outbound,
                 const CommandLine& commands, const ScanReceivers& receivers) {
  log.Show("Scanning Netmail");
  config.PendingFiles().FreePendingTicFiles();
  poster.ScanHighestMsgNumber();

  StationPlaces places(config);
  OutboundFileList files(config, log, places, commands);
  Diverter diverter(config, log, counters, poster, receivers.SendFileToNode);
  // Holds references to the objects above, and the walk keeps one to it, so the order of these
  // declarations matters and none of them may be used after this call.
  const Upkeep upkeep{config, log, outbound, places, files, diverter};
  NetmailWalk walk(upkeep, counters, poster, commands, receivers.ScanPacketForFileFind);

  files.BuildOutboundFileList();
  ScanFolders(config, walk);
  ScanMailerQueue(upkeep);
  files.CleanOutboundFiles();

  if (!receivers.ProcessAreaMgrMessage) return;
  for (const AreaMgrQueueEntry& request : walk.Requests()) {
    receivers.ProcessAreaMgrMessage(request.Message, request.Robot);
  }
}

}  // namespace gorvan
