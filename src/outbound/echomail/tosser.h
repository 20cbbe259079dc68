// The tosser: the packets that the mailer left in the inbounds go into the message bases and on to the other links of
// their areas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/config.h"
#include "config/databases/btree.h"
#include "msgbase/pkt/pkt_reader.h"
#include "msgbase/poster.h"
#include "outbound/echomail/product_names.h"
#include "outbound/echomail/seen_by.h"

namespace gorvan {

class EchoBody;

// What became of a message.
enum class TossResult {
  Tossed,
  UnknownArea,        // stored in the bad-messages area
  Duplicate,          // dropped
  SecurityViolation,  // the sender may not post there; stored in the bad-messages area
  PassThru,           // passed on and not stored
};

struct EchoCounts {
  int Tossed = 0;        // stored and passed on
  int UnknownAreas = 0;  // or with errors: damaged, or not stored or passed on
  int Duplicates = 0;
  int SecurityViolations = 0;
  int Exported = 0;  // copies written for other systems
};

// A packet is erased only when every message in it was stored and passed on. One that is refused or damaged stays in
// the inbound under another extension: ".ukn", ".pwd", ".dst" or ".bad". One that could not be wholly stored or passed
// on, because something failed here or the run was killed, keeps its name for the next run, which does only what was
// left: what was done of it is marked as it is done (PacketMarks, in the system directory), and goes with it when it
// is set aside. So does one that the run cannot erase, and each run names it.
class Tosser {
 public:
  // Without `doDupeCheck` only the areas that ask for it are checked for duplicates.
  Tosser(Config& config, Log& log, Poster& poster, bool doDupeCheck);

  // The packets of the inbound and then of the second inbound.
  void TossPacketDir();
  // The packets of one directory. Those of the second inbound are trusted: they come from this system's own programs,
  // and are tossed without the checks of sender, destination, password, security and duplicates.
  void TossPackets(const std::string& directory, bool trusted);
  void TossPacket(const Path& packet, bool trusted);

  bool IsSecondInbound(const std::string& directory) const;
  const EchoCounts& Counts() const { return counts_; }

 private:
  struct Packet;
  struct Message;
  // Where the copies for a link go.
  struct LinkPacket {
    ShortString<8> Password;
    std::string Target;
  };

  std::optional<std::string> Refusal(const Packet& packet, const StoredNode& node) const;
  void TossMessages(Packet& packet, PktReader& reader);
  TossResult ReadPacketMessage(Packet& packet, const TPktMessage& raw, Message& message);
  void AddSeenBysAndExport(Message& message, const StoredMsgArea& area, const EchoBody& text) const;
  bool MaySendToArea(const Packet& packet, const EchoMGRrec& area) const;
  bool IsDuplicateMessage(Packet& packet, std::uint32_t key, bool check) const;
  bool StoreOnce(Packet& packet, Message& message);
  bool Store(const Message& message);
  bool ExportToLinks(Packet& packet, Message& message);
  // `done`: stored and passed on as the result asks.
  void ShowResult(Packet& packet, const Message& message, TossResult result, bool done);
  void ShowBrokenMessage(Packet& packet);
  const std::optional<StoredMsgArea>& FindArea(Packet& packet, const std::string& tag);
  void SetAside(const Path& packet, std::string_view extension) const;
  void EraseMarks(const Path& marks) const;
  void OpenDupes(Packet& packet) const;
  void LeavePacket(const Packet& packet, bool damaged) const;

  // msgdupe.gvn. After a failure, which is logged, the packet is tossed without it.
  std::string DupesName() const;
  void DupesFailed(Packet& packet, const IoResult& failure) const;
  void ReadFailed(const Path& packet, const IoResult& failure) const;
  void MarkDone(Packet& packet, const Message& message) const;
  void WithdrawLost(Packet& packet);
  void MarksFailed(Packet& packet, const IoResult& failure) const;
  void Remember(Packet& packet, const std::vector<std::uint32_t>& keys) const;
  bool Remembers(Packet& packet, std::uint32_t key) const;
  const LinkPacket& PacketFor(const netaddress& link);
  // Routing a message there resolves the paths of its base.
  const PacketRecord& RouteFor(const MsgAreaRec& base);

  Config& config_;
  Log& log_;
  Poster& poster_;
  bool doDupeCheck_;
  ProductNames products_;
  std::string outbound_;
  // The folder of the PacketMarks.
  Path marks_;
  std::string tid_;
  std::unordered_map<netaddress, LinkPacket> links_;
  std::unordered_map<std::string, PacketRecord> routes_;
  EchoCounts counts_;
};

// Where this system leaves packets of its own for its tosser. Their origin is no configured system, so only the second
// inbound, whose packets are trusted, lets them through; without one they go to the inbound.
std::string InboundForOwnPackets(const Config& config);

}  // namespace gorvan
