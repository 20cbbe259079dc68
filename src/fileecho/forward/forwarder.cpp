/*
 * Sends one file on to the links of its echo and charges the systems that pay for it.
 * BuildForwardList comes first: it picks the links, extends the TIC's seen-by and sets the cost
 * per system in tic.Cost. ForwardToLinks then walks that list, with ForwardToLink handing each
 * receiver to the LinkSender and Charge writing the bill and the new credit. When a SentRecord is
 * set, it is told of each link served, so that a later run passes over it. The batch methods let
 * the mailer hold its lines back over several files.
 */
#include "fileecho/forward/forwarder.h"

#include "fileecho/forward/link_sender.h"
#include "reports/notify/bill_file.h"
#include "reports/notify/notifier.h"
#include "shared/files/file_operations.h"
#include "shared/interruptions.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

using forward::kImportLevel;

bool InSeenBy(const TICrec& tic, const netaddress& address) {
  return tic.HasSeen(address) || address == tic.From || address == tic.Origin;
}

// The same, for a link that has had its announcement already.
forward::Consignment Unannounced(forward::Consignment what) {
  what.Announce = nullptr;
  return what;
}

bool IsBilledFor(const StoredNode& node, const FileMGRrec& echo) {
  return node.NodeFound() && node.Billing != BillingType::No && node.BillGroups.Has(echo.Group);
}

bool SharesCost(const ForwardEntry& entry, const StoredNode& node, const FileMGRrec& echo) {
  // Unless billed systems share, the answer is the same for each link, whether or not it is a
  // receiver.
  if (echo.CostShare != CostShareType::BilledSystems) return echo.CostShare == CostShareType::AllSystems;
  return entry.IsReceiver() && IsBilledFor(node, echo) && node.Billing == BillingType::Yes &&
         node.Credit >= node.StopLevel;
}

// The message that a system gets when a charge takes its credit down to `credit`.
std::optional<NotifyKind> LevelCrossed(const NodeMGRrec& node, double credit) {
  // The old credit needs no look here, since ForwardToLink charges only a node that was above its
  // StopLevel. With StopLevel 0 and WarnLevel 5, going from 6 to 4 warns, from 4 to 3 says
  // nothing, and from 1 to 0 stops.
  if (credit <= node.StopLevel) return NotifyKind::Stop;
  if (credit <= node.WarnLevel && node.Credit > node.WarnLevel) return NotifyKind::Warning;
  return std::nullopt;
}

std::vector<netaddress> ReceiversOf(const ForwardList& list) {
  std::vector<netaddress> receivers;
  for (const ForwardEntry& entry : list) {
    if (entry.Address.Zone != 0 && entry.IsReceiver()) receivers.push_back(entry.Address);
  }
  return receivers;
}

}  // namespace

Forwarder::Forwarder(Config& config, Log& log, RunCounters& counters, Poster& poster)
    : config_(config),
      log_(log),
      counters_(counters),
      poster_(poster),
      sender_(std::make_unique<forward::LinkSender>(config, log, poster)) {}

// Deleting the LinkSender needs its full type, which is known here.
Forwarder::~Forwarder() = default;

ForwardList Forwarder::BuildForwardList(TICrec& tic, const FileMGRrec& echo, std::int64_t size,
                                        LinkSelection selection) {
  ForwardList list;
  int sharers = 0;
  for (const ExportEntry& link : echo.Links.Used()) {
    if (!link.Has(LinkFlag::SendFiles)) continue;
    const StoredNode node = config_.FindNode(link.Address);
    // The seen-by is tested before AddSeenBy below puts this very link into it; the other way
    // round, the link would pass for one that has the file.
    const ForwardEntry entry{link.Address, link.Flags, InSeenBy(tic, link.Address),
                             node.Inactive || link.Has(LinkFlag::Pause)};
    // Sharers are counted before the selection is applied, so pre-release systems do not carry the
    // part of the links that get the file at its release.
    if (SharesCost(entry, node, echo)) ++sharers;
    if (!IsSelected(selection, link.Flags)) continue;
    // A paused link is still added to the seen-by, although it is no receiver; one with an
    // inactive node is not.
    if (!node.Inactive) tic.AddSeenBy(link.Address);
    list.push_back(entry);
  }

  // The cost of a file that is released was worked out when it went to the pre-release systems.
  if (selection != LinkSelection::OthersOnly) {
    // The incoming cost must be counted before the next line replaces it with the outgoing one.
    counters_.CostIn += tic.Cost;
    tic.Cost = OutgoingCost(tic, echo, size, sharers);
    if (tic.Cost != 0 && sharers > 0) {
      log_.WriteLog(kImportLevel, LogSet::Main, '#', Concat("Cost Outgoing: ", RealStr(tic.Cost), " per system"));
    }
  }
  if (sharers > 0) counters_.CostOut += static_cast<double>(list.size()) * tic.Cost;
  return list;
}

bool Forwarder::ForwardToLinks(const ForwardList& list, TICrec& tic, const FileMGRrec& echo, const Shipment& shipment) {
  if (tic.Desc.empty()) tic.Desc = ShortDescOf(tic.Ldesc);

  // Announce points at this local, which must therefore outlive the loop. It refers to tic itself,
  // so it also shows an origin that ForwardToLink sets.
  const forward::Announcement announcement{shipment.Template, tic, echo};
  const std::vector<netaddress> receivers = ReceiversOf(list);
  forward::Consignment what{tic, echo, shipment.File, shipment.PlainFile};
  if (!shipment.Template.empty()) what.Announce = &announcement;
  if (shipment.SeenByAll) what.SeenByAll = receivers;

  // A run that stopped between two links would send the first one the file again.
  const DeferredInterruptions untilAllAreServed;
  // Without a record nothing is remembered between runs, and each receiver is served.
  SentRecord* const record = record_;
  const int number = record ? record->BeginShipment() : 0;
  bool complete = true;
  for (const ForwardEntry& entry : list) {
    if (entry.Address.Zone == 0) continue;
    if (!entry.IsReceiver()) {
      LogSkipping(entry, entry.Inactive ? ", inactive system" : ", already in seenby list");
    } else if (record && record->WasGiven(number, entry.Address)) {
      LogSkipping(entry, ", sent by an earlier run");
    } else if (const bool announced = record && record->WasAnnounced(number, entry.Address);
               const std::optional<netaddress> mailedTo =
                   ForwardToLink(entry, tic, announced ? Unannounced(what) : what, shipment)) {
      if (record) {
        const bool announces = what.Announce != nullptr && config_.FindNode(entry.Address).IncludeTemplate;
        // The address kept is the one the file was mailed to, which may differ from the link's. An
        // announcement from an earlier run stays noted, so that it is not sent again.
        record->Given(number, entry.Address, *mailedTo, announces || announced);
      }
    } else {
      // A link that fails does not hold up those after it; the result tells the caller that some
      // are still to be served.
      complete = false;
    }
  }
  if (record) record->EndShipment();
  return complete;
}

// Returns the address the file was mailed to, or nothing when the link has to be tried again. A
// link passed over for its credit or by the selection also gives an address, so it counts as
// served.
std::optional<netaddress> Forwarder::ForwardToLink(const ForwardEntry& entry, TICrec& tic,
                                                   const forward::Consignment& what, const Shipment& shipment) {
  const StoredNode node = config_.FindNode(entry.Address);
  const netaddress mailedTo = forward::MailedTo(node);
  const bool billed = IsBilledFor(node, what.Echo) && tic.Cost > 0;
  if (billed && node.Credit <= node.StopLevel) {
    LogSkipping(entry, ", credit low");
    return mailedTo;
  }
  if (!IsSelected(shipment.Selection, entry.Flags)) return mailedTo;

  // The echo's aka is used only when the node prefers none and the file goes out with a TIC.
  const bool echoChooses = !shipment.PlainFile && node.UseAka == kNoPreferredAka;
  const std::uint8_t aka = config_.AkaForAddress(entry.Address, echoChooses ? what.Echo.AkaIndex : node.UseAka);
  // A hatched file takes the aka of each link in turn as its origin. Another TIC keeps the origin
  // it came with, unless that has zone 0.
  if (tic.Hatch || tic.Origin.Zone == 0) tic.Origin = config_.Setup().Aka(aka);

  const AttachResult result = sender_->SendTicToNode(what, node, entry.Flags, aka);
  if (result != AttachResult::Failed) ++counters_.FilesExported;
  if (result == AttachResult::Attached && billed && node.Billing != BillingType::Membership) {
    // Nobody pays for a line that a batch still holds back.
    if (!sender_->Mailer().WriteGathered()) return std::nullopt;
    // The bill names the file as it was imported, where that is known, and otherwise as the TIC
    // gives it.
    const FileFacts file = shipment.Imported.value_or(FileFacts{tic.File, tic.Size, tic.FileDate});
    Charge(node, what.Echo, ImportedFileRecord(tic, what.Echo, file));
  }
  if (result == AttachResult::Failed) return std::nullopt;
  return mailedTo;
}

void Forwarder::LogSkipping(const ForwardEntry& entry, std::string_view reason) {
  log_.WriteLog(kImportLevel, LogSet::Main, '#', Concat("Msg  Skipping ", AddressToStr(entry.Address), reason));
}

void Forwarder::Charge(StoredNode node, const FileMGRrec& echo, const ToBeRepRec& file) {
  if (const IoResult billed = AddBillEntry(config_, node.Address, file); !billed) {
    log_.WriteLog(kImportLevel, LogSet::Main, '?',
                  "Msg  " + UnableText("update", BillFileOf(config_, node.Address), billed));
  }
  const double credit = node.Credit - file.FileCost;
  // This compares with the old credit, so it must come before node.Credit is changed.
  const std::optional<NotifyKind> notice = LevelCrossed(node, credit);
  node.Credit = credit;
  // The message goes out only once the credit is stored. Otherwise the next charge would start
  // from the old credit and cross the same level again.
  if (const IoResult saved = config_.SaveCurrentNode(node); !saved) {
    log_.WriteLog(kImportLevel, LogSet::Main, '?',
                  "Msg  " + UnableText("save the credit of " + AddressToStr(node.Address), saved));
  } else if (notice) {
    Notifier(config_, poster_, log_, counters_)
        .SendNotifyMessages({.Kind = *notice, .Target = node.Address, .Echo = &echo});
  }
}

// From here to EndBatch the mailer may hold lines back; ForwardToLink has them written early when
// a link is to be charged.
void Forwarder::BeginBatch() { sender_->Mailer().BeginGathering(); }

bool Forwarder::EndBatch() { return sender_->Mailer().EndGathering(); }

bool Forwarder::IsHolding(const netaddress& mailedTo) const { return sender_->Mailer().IsHolding(mailedTo); }

bool Forwarder::WriteHeld(const netaddress& mailedTo) { return sender_->Mailer().WriteGathered(mailedTo); }

void Forwarder::LoadTicArchives() { sender_->OpenPackages().LoadTicArchives(); }

void Forwarder::PackOutboundFiles() { sender_->OpenPackages().PackOutboundFiles(); }

}  // namespace gorvan
