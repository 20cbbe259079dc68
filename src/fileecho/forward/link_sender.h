// Serves one connected system: writes its TIC and chooses the road that the TIC and the file take.
#pragma once

#include "fileecho/forward/packages.h"
#include "fileecho/tic/tic_writer.h"

namespace gorvan::forward {

// What is the same for all the systems that one file goes to.
struct Consignment {
  const TICrec& Tic;
  const FileMGRrec& Echo;
  const Path& File;
  bool PlainFile = false;
  // Null for none.
  const Announcement* Announce = nullptr;
  // As for TicDestination.
  std::optional<std::span<const netaddress>> SeenByAll;
  // What its TICs have in common, made with the first.
  mutable SharedTicText SharedText;
};

// The system whose outbound a file for the node goes through: the one it is routed via, or itself.
netaddress MailedTo(const StoredNode& node);

class LinkSender {
 public:
  LinkSender(Config& config, Log& log, Poster& poster);

  // A system that wants a TIC gets the file only with one: when its TIC cannot be made, it gets nothing, which fails.
  AttachResult SendTicToNode(const Consignment& what, const StoredNode& node, LinkFlags link, std::uint8_t aka);

  Packages& OpenPackages() { return packages_; }
  Outbound& Mailer() { return outbound_; }

 private:
  Destination DestinationFor(const Consignment& what, const StoredNode& node, LinkFlags link, std::uint8_t aka);
  AttachResult Deliver(const Consignment& what, const Destination& to, const Parcel& parcel);
  AttachResult Attach(const Destination& to, const Parcel& parcel, Attaching how = Attaching::Logged);
  AttachResult DroppingIfFailed(const Destination& to, AttachResult result, const Path& tic) const;

  Config& config_;
  Log& log_;
  TicWriter tics_;
  Outbound outbound_;
  Archives archives_;
  Dispatcher dispatcher_;
  Packages packages_;
};

}  // namespace gorvan::forward
