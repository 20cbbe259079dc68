// Deciding what becomes of each stored netmail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/databases/route_table.h"
#include "robots/areamgr/areamgr.h"
#include "robots/scan/attach_check.h"
#include "robots/scan/reposter.h"

namespace gorvan {

struct AreaMgrQueueEntry {
  Path Message;
  RobotKind Robot;
};

// A message is erased or marked as sent only when it has arrived where it was to go.
class NetmailWalk {
 public:
  // Further requests wait for the next run.
  static constexpr std::size_t kMaxRequests = 32;

  NetmailWalk(const Upkeep& upkeep, RunCounters& counters, Poster& poster, const CommandLine& commands,
              const Outbound::PacketScan& scanPacket);

  // The folder as it is on disk.
  void ScanFolder(const std::string& folder);

  const std::vector<AreaMgrQueueEntry>& Requests() const { return requests_; }

 private:
  enum class Fate {
    Stay,
    MarkSent,
    Erase,
    EraseSent,  // it has gone out, so should it refuse to be erased, it must not go out again
  };

  void ScanNetmailMessage(const DirEntry& file);
  Fate Decide(const ScannedMessage& message, const Path& location);
  std::optional<RobotKind> RobotFor(const ScannedMessage& message) const;
  bool IsForThisSystem(const ScannedMessage& message) const;
  // Nothing for a message that no route takes.
  std::optional<Fate> Route(const ScannedMessage& message);
  std::optional<netaddress> PackVia(const ScannedMessage& message) const;
  bool CopyTo(const MsgAreaRec& area, const ScannedMessage& message, std::string_view what, FlavourTypeSet more = {});
  bool PackLocalMail(const ScannedMessage& message);
  void CarryOut(Fate fate, TMsgFile& file, const ScannedMessage& message);

  const Upkeep& upkeep_;
  const GORVANcfg& setup_;
  RunCounters& counters_;
  const CommandLine& commands_;
  AttachCheck attachCheck_;
  Reposter reposter_;
  std::optional<RouteTable> routes_;
  std::vector<AreaMgrQueueEntry> requests_;
};

}  // namespace gorvan
