#include "fileecho/forward/link_sender.h"

#include "fileecho/forward/side_roads.h"
#include "outbound/delivery.h"
#include "shared/text/concat.h"

namespace gorvan::forward {

LinkSender::LinkSender(Config& config, Log& log, Poster& poster)
    : config_(config),
      log_(log),
      tics_(config, log),
      outbound_(config, log),
      archives_(config, log),
      dispatcher_(config, log, poster, outbound_),
      packages_(config, log, poster, outbound_, archives_, dispatcher_) {}

AttachResult LinkSender::SendTicToNode(const Consignment& what, const StoredNode& node, LinkFlags link,
                                       std::uint8_t aka) {
  Parcel parcel{.File = what.File};
  if (!what.PlainFile && node.TicMode != TicModeType::None) {
    const TicDestination destination{node, config_.Setup().Aka(aka), what.SeenByAll, &what.SharedText};
    std::optional<Path> tic = tics_.WriteTicFile(what.Tic, what.Echo, destination);
    if (!tic) {
      log_.WriteLog(kOutboundLevel, LogSet::Main, '?',
                    Concat("Msg  Unable to send ", what.File.Name(), " to ", AddressToStr(node.Address),
                           " without its TIC file"));
      return AttachResult::Failed;
    }
    parcel.Tic = std::move(*tic);
  }
  return Deliver(what, DestinationFor(what, node, link, aka), parcel);
}

// Only an advanced TIC says whom it is for, so no other can be routed. The same rule as DestinationFor's.
netaddress MailedTo(const StoredNode& node) {
  return node.RouteVia.Zone != 0 && node.TicMode == TicModeType::Advanced ? node.RouteVia : node.Address;
}

Destination LinkSender::DestinationFor(const Consignment& what, const StoredNode& node, LinkFlags link,
                                       std::uint8_t aka) {
  Destination to{.Node = node, .Aka = aka, .Note = node.NodeFound() ? "" : " (unlisted system)"};
  if (node.RouteVia.Zone != 0 && node.TicMode == TicModeType::Advanced) {
    to.Node = config_.FindNode(node.RouteVia);
    to.Note = Concat(" (routed for ", AddressToStr(node.Address), ')');
  }
  to.Flavour = {AttachFlavour(to.Node, link)};
  if (to.Node.IncludeTemplate) to.Announce = what.Announce;
  return to;
}

AttachResult LinkSender::Deliver(const Consignment& what, const Destination& to, const Parcel& parcel) {
  const bool holds = !to.Node.HoldingDir.empty() && !what.Echo.Has(EchoOption2::NoHoldingDirs);
  if (holds && CopyToHoldingDir(to, parcel, config_, log_)) return AttachResult::Attached;

  // Internet mail leaves at once, and cannot wait for the archive of a package.
  using Listing = Packages::Listing;
  const auto addToPackage = [&](const Parcel& listed) {
    return SendsFilesViaInternet(to.Node) ? Listing::NotListed : packages_.AddToPackage(to, listed, what.Tic.Size);
  };
  // The mailer's list that refused the archive would refuse the parcel too.
  const auto refused = [&] { return DroppingIfFailed(to, AttachResult::Failed, parcel.Tic); };
  switch (to.Node.PackMode) {
    case PackModeType::TicFiles: {
      const Listing listing = parcel.HasTic() ? addToPackage({.Tic = parcel.Tic}) : Listing::NotListed;
      if (listing == Listing::Refused) return refused();
      if (listing == Listing::Listed) {
        // Its TIC would reach the link alone, and be refused there; so its line must not wait for the end of the batch.
        AttachResult file = Attach(to, {.File = parcel.File});
        if (file == AttachResult::Attached && !outbound_.WriteGathered(to.Node.Address)) file = AttachResult::Failed;
        if (file != AttachResult::Attached && packages_.WithdrawLast()) return DroppingIfFailed(to, file, parcel.Tic);
        return file;
      }
      break;
    }
    case PackModeType::AllFiles:
      switch (addToPackage(parcel)) {
        case Listing::Listed:
          return AttachResult::Attached;
        case Listing::Refused:
          return refused();
        case Listing::NotListed:
          break;
      }
      break;
    case PackModeType::TicAndFile:
      if (const auto archive = parcel.HasTic() ? MakeTicFileArchive(to, parcel, archives_, log_) : std::nullopt) {
        return DroppingIfFailed(to, Attach(to, {.Tic = *archive}, Attaching::Unlogged), *archive);
      }
      break;
    case PackModeType::None:
      break;
  }
  return DroppingIfFailed(to, Attach(to, parcel), parcel.Tic);
}

// A flow file or a queue takes all of a parcel or nothing, so no line names a TIC that it has failed to take, and the
// next run writes another. Left, it would be taken for one that has been sent.
AttachResult LinkSender::DroppingIfFailed(const Destination& to, AttachResult result, const Path& tic) const {
  const bool inQueue = outbound_.HasQueueOfItsOwn() && !SendsFilesViaInternet(to.Node);
  if (result == AttachResult::Failed && inQueue && !tic.Text().empty()) DiscardFile(tic);
  return result;
}

AttachResult LinkSender::Attach(const Destination& to, const Parcel& parcel, Attaching how) {
  return dispatcher_.AttachFileForNode(to, parcel, how).Result;
}

}  // namespace gorvan::forward
