// Requests to the robots of this system's uplinks.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "robots/areamgr/request.h"
#include "shared/records/robot_setup.h"

namespace gorvan::areamgr {

// It is in use, and carries that kind of area.
bool UplinkCarries(const UplinkRec& uplink, RobotKind kind);

// The first uplink of the setup with that address that carries that kind of area; null when there is none.
const UplinkRec* FindUplink(const GORVANcfg& setup, const netaddress& address, RobotKind kind);

struct UplinkRequestEntry {
  // In the setup.
  const UplinkRec* Uplink = nullptr;
  std::string Tag;
  LinkChange Change = LinkChange::Connect;
  std::string Description;
};

class UplinkQueue {
 public:
  static constexpr std::size_t kCapacity = 255;

  UplinkQueue(const GORVANcfg& setup, Poster& poster) : setup_(setup), poster_(poster) {}

  std::span<const UplinkRequestEntry> Entries() const { return entries_; }
  bool IsFull() const { return entries_.size() >= kCapacity; }
  // False when it is full.
  bool Add(UplinkRequestEntry entry);

  // One netmail for each uplink that has entries, announced to the caller first. Empties the queue.
  void Send(const std::function<void(const UplinkRec&)>& announce = {});

 private:
  bool SendUplinkRequest(const UplinkRec& uplink);

  const GORVANcfg& setup_;
  Poster& poster_;
  std::vector<UplinkRequestEntry> entries_;
};

}  // namespace gorvan::areamgr
