#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "config/databases/dbase.h"
#include "outbound/uplink_area_list.h"
#include "robots/areamgr/session.h"
#include "robots/areamgr/uplink_queue.h"
#include "shared/text/strings.h"

namespace gorvan::areamgr {

// What one request means for the uplinks: areas to ask them for on the node's behalf, and areas to give up.
class UplinkDesk {
 public:
  explicit UplinkDesk(const Session& session);

  // The request to make for an area that is not carried here; nothing when no uplink offers it to the node.
  std::optional<UplinkRequestEntry> FindOffer(std::string_view tag);

  // An area that has been asked for already is not asked for again: the node joins those who wait for it. False when
  // the queue is full.
  bool QueueUplinkRequest(const UplinkRequestEntry& request);
  // False when the system is no uplink, or the queue is full.
  bool QueueUplinkRemoval(const netaddress& system, std::string_view tag);

  // Sends what is queued, and remembers who waits for which area.
  void FlushUplinkRequests();

 private:
  using PendingRequests = std::map<std::string, UplinkDbaseRec, LessNoCase>;

  bool UplinkServesNode(const UplinkRec& uplink) const;
  // The area's description, which may be empty.
  std::optional<std::string> UplinkHasArea(const UplinkRec& uplink, std::string_view tag);
  const PendingRequests& Pending();
  void Remember(const UplinkRequestEntry& request, UplinkDbaseRec record) const;

  const Session& session_;
  Dbase dbase_;
  UplinkQueue queue_;
  std::map<const UplinkRec*, UplinkAreaList> lists_;
  std::optional<PendingRequests> pending_;
};

}  // namespace gorvan::areamgr
