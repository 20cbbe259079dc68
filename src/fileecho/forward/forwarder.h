// Sending a file on to connected systems.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fileecho/forward/accounts.h"
#include "fileecho/forward/forward_list.h"
#include "shared/files/path.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

class Poster;

namespace forward {
struct Consignment;
class LinkSender;
}  // namespace forward

// One file on its way out.
struct Shipment {
  // As it is on disk. It must stay there until the mailer has sent it.
  Path File;
  // It goes without a TIC.
  bool PlainFile = false;
  // Of the announcement, for the systems that want one; empty for none.
  std::string Template;
  LinkSelection Selection = LinkSelection::Everyone;
  // The TICs list the receivers in place of the Seenby lines that came in.
  bool SeenByAll = false;
  // What the bills call the file, where that is not what the TIC says.
  std::optional<FileFacts> Imported;
};

// What runs have given of one file, which is sent again after a run that did not finish with it. Each ForwardToLinks
// of the file is a shipment, counted from 0 in the order in which a run makes them.
class SentRecord {
 public:
  virtual ~SentRecord() = default;

  virtual int BeginShipment() = 0;
  virtual bool WasGiven(int shipment, const netaddress& link) const = 0;
  // The link has had its announcement of the file, though not the file: what was to go with it was not written.
  virtual bool WasAnnounced(int shipment, const netaddress& link) const = 0;
  // The link has the file, or will have it once the outbound of `mailedTo` has written what it holds back; and its
  // announcement, when `announced`.
  virtual void Given(int shipment, const netaddress& link, const netaddress& mailedTo, bool announced) = 0;
  virtual void EndShipment() = 0;
};

// The run's one forwarder. It knows nothing of where a file came from:
//
//   const ForwardList list = forwarder.BuildForwardList(tic, echo, size, LinkSelection::Everyone);
//   if (!forwarder.ForwardToLinks(list, tic, echo, {.File = file, .Template = echo.AnnounceTemplate.Str()})) ...
class Forwarder {
 public:
  Forwarder(Config& config, Log& log, RunCounters& counters, Poster& poster);
  ~Forwarder();

  // The selected links of the echo that are sent files. Adds them to the TIC's seen-by list and, unless the selection
  // is OthersOnly, turns its Cost into the cost per system for a file of that size.
  ForwardList BuildForwardList(TICrec& tic, const FileMGRrec& echo, std::int64_t size, LinkSelection selection);

  // Gives each system its own TIC and the file, in the way its node record asks for, and charges those that pay. It may
  // fill in the TIC's Desc and Origin. A plain file needs only a TIC with File and Size, and may have an empty echo.
  //
  // False when a failed write has left some system without the file or its TIC. The others have been served; whoever
  // can should keep what the file came with, so that the next run sends it again.
  [[nodiscard]] bool ForwardToLinks(const ForwardList& list, TICrec& tic, const FileMGRrec& echo,
                                    const Shipment& shipment);

  // While it is set, a link that the record says was given the file is passed over, and one that is given it is told.
  void Follow(SentRecord* record) { record_ = record; }

  // For many files in a row. What is forwarded between these two counts as sent only when the end is true.
  void BeginBatch();
  [[nodiscard]] bool EndBatch();
  // The lines that a batch holds back for the outbound of one system, written before its end.
  bool IsHolding(const netaddress& mailedTo) const;
  [[nodiscard]] bool WriteHeld(const netaddress& mailedTo);

  // Takes over the packages that earlier runs left unpacked. Before the first forwarding.
  void LoadTicArchives();
  // Makes the archives of the packages, which the outbound names already. After the last forwarding.
  void PackOutboundFiles();

 private:
  // The system whose outbound the link's road goes through; nothing when the link is left without the file.
  std::optional<netaddress> ForwardToLink(const ForwardEntry& entry, TICrec& tic, const forward::Consignment& what,
                                          const Shipment& shipment);
  void LogSkipping(const ForwardEntry& entry, std::string_view reason);
  void Charge(StoredNode node, const FileMGRrec& echo, const ToBeRepRec& file);

  Config& config_;
  Log& log_;
  RunCounters& counters_;
  Poster& poster_;
  std::unique_ptr<forward::LinkSender> sender_;
  SentRecord* record_ = nullptr;
};

}  // namespace gorvan
