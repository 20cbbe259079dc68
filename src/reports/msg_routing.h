// The parts of a message header that follow from the node or the message area that it is for.
#pragma once

#include "msgbase/packet_record.h"
#include "shared/records/msg_base_type.h"
#include "shared/records/node.h"

namespace gorvan {

class Config;

// Sets EMail when the node takes its mail by internet, and Encode when it is a gateway for local mail.
void RouteToNode(PacketRecord& hdr, const NodeMGRrec& node);

// Pvt and Lcl, with the Hold, Crash and Direct that a node's status stands for.
FlavourTypeSet NetmailFlavours(SendStatus status);

// Sets the fields that the area's kind of base goes by. For Pkt, Target is the packet in the outbound that collects the
// system's own echomail.
void RouteToArea(PacketRecord& hdr, const MsgAreaRec& area, Config& config);

}  // namespace gorvan
