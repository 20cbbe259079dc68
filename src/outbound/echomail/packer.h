// The packer: the outbound packets *.QQQ go into ArcMail bundles, one a day for each system, which are handed to the
// mailer; a system that takes its mail uncompressed gets each packet as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "archive/archives.h"
#include "config/config.h"
#include "msgbase/poster.h"
#include "outbound/outbound.h"

namespace gorvan {

class Packer {
 public:
  Packer(Config& config, Log& log, Poster& poster, Outbound& outbound, Archives& archives)
      : config_(config), log_(log), poster_(poster), outbound_(outbound), archives_(archives) {}

  // A packet that cannot be packed now stays as it was for the next run. In the flow-file modes that is also what
  // becomes of the packets for a system that the mailer is busy with.
  void PackOutbound();

  struct Bundle {
    Path File;
    bool IsNew = false;  // it must be attached
    // Of one that waits: what it was when it was chosen. The mailer may send and empty it meanwhile.
    std::optional<FileState> Was;
  };
  // Where the next packet for a system goes: the bundle of today that still waits, or a new one. Nothing when every
  // sequence character is taken.
  // `passedOver` is one that changed while it was added to, which takes nothing more.
  std::optional<Bundle> ArcMailName(const netaddress& address, const StoredNode& node, FlavourTypeSet flavours,
                                    const std::optional<Path>& passedOver = std::nullopt);

 private:
  struct Packet;

  void PackPacket(const DirEntry& entry);
  bool PackInto(Packet& packet, std::optional<FlowClaim>& claim);
  void ReturnPacket(const Packet& packet);
  // The packet is in the packing directory. A bundle that waits is added to only while it is as it was, and the mailer
  // is still told of it.
  PackResult RunPacker(const Bundle& bundle, const Packet& packet, FlavourTypeSet flavours);
  bool IsAnnounced(const netaddress& address, const StoredNode& node, FlavourTypeSet flavours, const Path& bundle);
  bool AttachedByNetmail(const Path& bundle);
  bool SendUncompressed(Packet& packet, const std::optional<FlowClaim>& claim);
  enum class Wrapping { Bundle, Packet };
  // Tells the mailer of a new bundle, or of a packet sent as it is, or failing that sends a file-attach netmail. False
  // when neither worked.
  bool Attach(const Packet& packet, const Path& file, Wrapping wrapping, const std::optional<FlowClaim>& claim);
  std::optional<std::string_view> TellMailer(const Packet& packet, const Path& file, bool isPacket,
                                             FlavourTypeSet flavours, const std::optional<FlowClaim>& claim);
  void WithdrawBundle(const Path& bundle);
  Result<Path> RenameUnderFreeName(const Path& from, const std::string& directory);
  // Logs a failure of ours, after which the packet waits for the next run.
  void Failed(std::string_view what, const Path& file, const IoResult& failure);
  std::string NextPacketName();

  Config& config_;
  Log& log_;
  Poster& poster_;
  Outbound& outbound_;
  Archives& archives_;
  std::string packing_;
  // The files that unsent file-attach netmails name.
  std::optional<std::unordered_set<std::string>> netmailAttached_;
  std::int64_t lastName_ = 0;
};

}  // namespace gorvan
