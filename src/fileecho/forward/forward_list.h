// The systems that one file is sent on to.
#pragma once

#include <vector>

#include "shared/address.h"
#include "shared/records/export_array.h"

namespace gorvan {

struct ForwardEntry {
  netaddress Address;
  LinkFlags Flags;
  // The system has seen the file already, or the file comes from it.
  bool InSeenBy = false;
  // Its node record is inactive, or its link paused.
  bool Inactive = false;

  bool IsReceiver() const { return !InSeenBy && !Inactive; }
};

using ForwardList = std::vector<ForwardEntry>;

// Which links are meant, by their PreRelease flag.
enum class LinkSelection { Everyone, OthersOnly, PreReleaseOnly };

bool IsSelected(LinkSelection selection, LinkFlags flags);

// There is someone to send to.
bool HasReceivers(const ForwardList& list);

// The systems of a magic name, all of them receivers.
ForwardList ExportsToForwardList(const ExportArray& exports);

}  // namespace gorvan
