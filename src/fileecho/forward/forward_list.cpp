/*
 * Turns export links into a forward list, and tests links against a selection and lists for
 * receivers.
 */
#include "fileecho/forward/forward_list.h"

#include <algorithm>

namespace gorvan {

// A link flagged PreRelease passes for PreReleaseOnly and fails for OthersOnly; an unflagged one
// does the reverse.
bool IsSelected(LinkSelection selection, LinkFlags flags) {
  return selection == LinkSelection::Everyone ||
         flags.Has(LinkFlag::PreRelease) == (selection == LinkSelection::PreReleaseOnly);
}

bool HasReceivers(const ForwardList& list) {
  return std::any_of(list.begin(), list.end(), [](const ForwardEntry& entry) { return entry.IsReceiver(); });
}

ForwardList ExportsToForwardList(const ExportArray& exports) {
  ForwardList list;
  for (const ExportEntry& link : exports.Used()) list.push_back({link.Address, link.Flags});
  return list;
}

}  // namespace gorvan
