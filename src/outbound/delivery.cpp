/*
 * Reads from a system's settings how urgently its files are sent and whether they go by internet
 * mail.
 */
#include "outbound/delivery.h"

namespace gorvan {

FlavourType AttachFlavour(const StoredNode& node, LinkFlags link) {
  // StatusNone is a choice of its own: it gives Normal even where the system's own status is
  // Crash.
  if (link.Has(LinkFlag::StatusNone)) return FlavourType::Normal;
  if (link.Has(LinkFlag::StatusHold)) return FlavourType::Hold;
  if (link.Has(LinkFlag::StatusCrash)) return FlavourType::Crash;
  switch (node.NodeFound() ? node.FileAttachStatus : SendStatus::None) {
    case SendStatus::Hold:
    case SendStatus::HoldDirect:
      return FlavourType::Hold;
    case SendStatus::Crash:
    case SendStatus::CrashDirect:
      return FlavourType::Crash;
    default:
      return FlavourType::Normal;
  }
}

bool SendsFilesViaInternet(const NodeMGRrec& node) {
  // Relies on the order of the enum: every value from Files to EverythingOnHold counts.
  return !node.InternetAddress.empty() && node.InternetSend >= InternetSendType::Files &&
         node.InternetSend <= InternetSendType::EverythingOnHold;
}

}  // namespace gorvan
