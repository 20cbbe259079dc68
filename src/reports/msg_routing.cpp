/*
 * Fills in the parts of a message header that decide where the message goes and how it is sent.
 * The functions that take a header set just the fields that their case calls for and leave the
 * others alone, so the caller has to initialise it first.
 */
#include "reports/msg_routing.h"

#include "config/config.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {

void RouteToNode(PacketRecord& hdr, const NodeMGRrec& node) {
  const InternetSendType send = node.InternetSend;
  if (send == InternetSendType::Mail || send == InternetSendType::MailAndFiles ||
      send == InternetSendType::EverythingOnHold) {
    hdr.EMail = node.InternetAddress;
  }
  if (node.Gateway == GatewayType::LocalMail || node.Gateway == GatewayType::LocalAndRerouted) hdr.Encode = true;
}

FlavourTypeSet NetmailFlavours(SendStatus status) {
  FlavourTypeSet flavours{FlavourType::Pvt, FlavourType::Lcl};
  flavours.Set(FlavourType::Hold, status == SendStatus::Hold || status == SendStatus::HoldDirect);
  flavours.Set(FlavourType::Crash, status == SendStatus::Crash || status == SendStatus::CrashDirect);
  // Goes by the order of SendStatus: every value from Direct on gets this flavour.
  flavours.Set(FlavourType::Direct, status >= SendStatus::Direct);
  return flavours;
}

void RouteToArea(PacketRecord& hdr, const MsgAreaRec& area, Config& config) {
  const GORVANcfg& setup = config.Setup();
  switch (area.BaseType) {
    case MsgBaseType::Pkt:
      // The name comes from the point address alone, so all Pkt areas share one packet and AreaTag
      // tells them apart.
      hdr.Target =
          Concat(config.HostDirectory(setup.OutboundPath), HexLong(config.AddressKey(setup.PointAddress)), ".QQQ");
      hdr.AreaTag = area.BaseName;
      break;
    case MsgBaseType::Msg:
      // A directory, as each *.MSG message is a file of its own; the kinds below get the path of a
      // base.
      hdr.Target = config.HostDirectory(area.BasePath);
      hdr.AreaTag = area.BaseName;
      break;
    case MsgBaseType::Squish:
    case MsgBaseType::Jam:
    case MsgBaseType::PCBoard:
      hdr.Target = config.HostPath(area.BasePath);
      hdr.AreaTag = area.BaseName;
      break;
    case MsgBaseType::Hudson:
    case MsgBaseType::EzyCom:
    case MsgBaseType::GoldBase:
    case MsgBaseType::WildCat:
      // These kinds go by a board number; Target and AreaTag stay as they were.
      hdr.Board = area.Board;
      break;
    case MsgBaseType::Internet:
      hdr.EMail = area.BasePath;
      break;
    case MsgBaseType::Null:
    case MsgBaseType::Netmail:
      break;
  }
}

}  // namespace gorvan
