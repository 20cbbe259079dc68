#include "robots/areamgr/uplink_queue.h"

#include <algorithm>
#include <utility>

#include "msgbase/poster.h"
#include "shared/records/setup_record.h"
#include "shared/text/concat.h"

namespace gorvan::areamgr {
namespace {

std::string_view SignOf(const UplinkRequestEntry& entry) {
  if (entry.Change == LinkChange::Disconnect) return "-";
  return entry.Uplink->Has(UplinkOption::PlusPrefix) ? "+" : "";
}

}  // namespace

bool UplinkCarries(const UplinkRec& uplink, RobotKind kind) {
  return uplink.Address.Zone != 0 && uplink.Has(UplinkOption::MessageAreas) == (kind == RobotKind::MsgAreas);
}

const UplinkRec* FindUplink(const GORVANcfg& setup, const netaddress& address, RobotKind kind) {
  for (const UplinkRec& uplink : setup.Uplinks) {
    if (uplink.Address == address && UplinkCarries(uplink, kind)) return &uplink;
  }
  return nullptr;
}

bool UplinkQueue::Add(UplinkRequestEntry entry) {
  if (IsFull()) return false;
  entries_.push_back(std::move(entry));
  return true;
}

void UplinkQueue::Send(const std::function<void(const UplinkRec&)>& announce) {
  for (const UplinkRec& uplink : setup_.Uplinks) {
    const auto isForIt = [&](const UplinkRequestEntry& entry) { return entry.Uplink == &uplink; };
    if (std::none_of(entries_.begin(), entries_.end(), isForIt)) continue;
    if (announce) announce(uplink);
    // The poster logs a failure, and ReRequest makes up for it.
    SendUplinkRequest(uplink);
  }
  entries_.clear();
}

bool UplinkQueue::SendUplinkRequest(const UplinkRec& uplink) {
  PacketRecord hdr =
      InitPacketRecord(setup_.Aka(uplink.Aka), uplink.Address, uplink.Password, uplink.RobotName, setup_.SysOpName);
  hdr.Flavours = poster_.DefaultNetmailFlavours();
  for (const FlavourType flavour : {FlavourType::Pvt, FlavourType::Lcl, FlavourType::KillSent}) {
    hdr.Flavours.Set(flavour);
  }
  if (uplink.Has(UplinkOption::SendDirect)) hdr.Flavours.Set(FlavourType::Direct);

  // Never cut into parts: a robot would take their numbering for a password and their notes for tags.
  MessageText text;
  for (const UplinkRequestEntry& entry : entries_) {
    if (entry.Uplink == &uplink) text.WriteMsgLine(Concat(SignOf(entry), entry.Tag, '\r'));
  }
  return poster_.PostMessage(hdr, text, {.Tear = true});
}

}  // namespace gorvan::areamgr
