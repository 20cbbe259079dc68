#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/flavours.h"
#include "shared/address.h"
#include "shared/time/clock.h"

namespace gorvan {

// What a packed message says of itself. For routed mail this differs from the addresses of its packet. An address
// whose net is 0 is not given, and is taken from the PacketRecord.
struct PackedAddresses {
  std::uint16_t OrigNet = 0;
  std::uint16_t OrigNode = 0;
  std::uint16_t DestNet = 0;
  std::uint16_t DestNode = 0;
  std::uint16_t Cost = 0;
};

// The header of a message to post, into whatever kind of base. Posting never changes it.
struct PacketRecord {
  netaddress Orig;
  netaddress Dest;
  ShortString<35> ToName;
  ShortString<35> FromName;
  // For a file attach, the names of the files.
  ShortString<71> Subject;
  FlavourTypeSet Flavours;
  // The MSGID of the message that is answered.
  ShortString<50> ReplyId;
  // 0 is the moment of writing.
  FileTime DateWritten = 0;

  // Where it goes, as a path of this host (see Config::HostPath): the directory for Msg, the base without its extension
  // for Squish, Jam and PCBoard, and the file for Pkt. Left empty, Pkt makes a new packet in the outbound, or in the
  // inbound when there is none.
  std::string Target;
  // In a Hudson, GoldBase or EzyCom base.
  std::uint16_t Board = 0;
  // In a packet, this is what makes a message echomail.
  ShortString<40> AreaTag;

  // Netmail folder: the file is "<n>.GV", hidden from the mailer until Poster::CommitTempMsgFile, and is never split.
  bool TempName = false;

  // Packets
  PackedAddresses PktHead;
  ShortString<8> PktPassword;
  // The text carries its own tear, origin, SEEN-BY and PATH lines.
  bool HasSeenBy = false;
  // A packet that is begun for echomail comes from the point number of the setup.
  bool UseCfgPoint = true;

  // Internet mail. With an address, what is posted to Netmail goes to Internet.
  ShortString<60> EMail;
  // In the transfer encoding, not as a plain mail.
  bool Encode = false;
  // The whole paths of a file attach, which the subject may be too short for. When empty, the subject names them.
  std::vector<std::string> AttachedFiles;
  // The moment of posting, filled in for the writers: the same for all parts.
  FileTime TimeStamp = 0;
};

PacketRecord InitPacketRecord(const netaddress& orig, const netaddress& dest, std::string_view subject,
                              std::string_view toName, std::string_view fromName);

}  // namespace gorvan
