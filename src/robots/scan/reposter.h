// Posting a stored netmail again, somewhere else.
#pragma once

#include "msgbase/poster.h"
#include "robots/maintenance/upkeep.h"
#include "robots/scan/scanned_message.h"

namespace gorvan {

// Each way is true when the message, with whatever files go along, has arrived. Only then are files erased or truncated
// as its FLAGS ask. The stored message is never changed.
class Reposter {
 public:
  Reposter(const Upkeep& upkeep, Poster& poster) : upkeep_(upkeep), config_(upkeep.Configuration), poster_(poster) {}

  // To the e-mail address of the destination's node record, or to the one that stands for the to-name.
  enum class Addressee { Node, ToName };
  [[nodiscard]] bool ToInternet(const ScannedMessage& message, Addressee addressee);
  // The files go there now, and the message when its packet is packed.
  [[nodiscard]] bool ToHoldingDir(const ScannedMessage& message);
  [[nodiscard]] bool ToPackVia(const ScannedMessage& message, const netaddress& via);
  // Into the destination's packet, and the files into its flow file.
  [[nodiscard]] bool ToOutbound(const ScannedMessage& message);
  // A copy to keep. `more` is added to its flavours.
  [[nodiscard]] bool ToArea(const ScannedMessage& message, const MsgAreaRec& area, FlavourTypeSet more = {});

 private:
  bool RepostNetmail(const ScannedMessage& message, const PacketRecord& hdr, const PostOptions& options);
  bool AddToPacket(const ScannedMessage& message, PacketRecord hdr, const StoredNode& receiver);
  bool AttachToFlowFile(const ScannedMessage& message);
  MessageText TextOf(const ScannedMessage& message) const;
  bool Failed(const ScannedMessage& message, std::string_view why) const;

  const Upkeep& upkeep_;
  Config& config_;
  Poster& poster_;
};

}  // namespace gorvan
