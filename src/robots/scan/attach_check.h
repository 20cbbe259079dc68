// Looking after the files that a file attach names.
#pragma once

#include "robots/maintenance/upkeep.h"
#include "robots/scan/scanned_message.h"
#include "shared/time/date.h"

namespace gorvan {

struct CommandLine;

class AttachCheck {
 public:
  // `scanPacket` may be empty.
  AttachCheck(const Upkeep& upkeep, const CommandLine& commands, const Outbound::PacketScan& scanPacket);

  // Keeps the message's files from being deleted as sent or moved away as orphans. False when the message is of no
  // more use: it is too old, its file is missing, or FileFind has taken all of its packets.
  [[nodiscard]] bool IsStillWanted(const ScannedMessage& message);

 private:
  enum class FileState { Waiting, Gone, Consumed, Stale };

  FileState CheckAttachedFile(const ScannedMessage& message, std::string_view path);
  FileState OfferToFileFind(std::string_view path);
  FileState CheckOwnAttach(const ScannedMessage& message, std::string_view path);

  const Upkeep& upkeep_;
  const GORVANcfg& setup_;
  const CommandLine& commands_;
  const Outbound::PacketScan& scanPacket_;
  GVDateTime today_;
};

}  // namespace gorvan
