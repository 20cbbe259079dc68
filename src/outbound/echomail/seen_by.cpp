/*
 * Collects the systems that have seen a message or are about to, and writes them and the way it
 * came as control lines. Both adders only append to one list and number each entry; sorting and
 * dropping repeats wait until HasSeen or SeenByLines asks, and a later add makes the list
 * unsettled again. The order of calls matters, since the later of two equal addresses wins: a link
 * added before the message's own lines still counts as having seen it when they name it. The PATH
 * functions share no state with the list.
 */
#include "outbound/echomail/seen_by.h"

#include <algorithm>

#include "msgbase/kludge_lines.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kLongestSeenBy = 78;
constexpr std::size_t kLongestPath = 79;
constexpr std::string_view kPathKludge = "\x01PATH:";

bool SameNetNode(const netaddress& a, const netaddress& b) { return a.Net == b.Net && a.Node == b.Node; }

bool NetNodeLess(const netaddress& a, const netaddress& b) { return a.Net != b.Net ? a.Net < b.Net : a.Node < b.Node; }

}  // namespace

void SeenBys::AddSeenByLine(std::string_view line, const netaddress& first) {
  line.remove_prefix(std::min(line.size(), kSeenByPrefix.size()));
  netaddress previous = first;
  for (const std::string_view word : SplitWords(line)) {
    // A word with a part that does not fit names no system, and the next ones go on from the one before it.
    const std::optional<netaddress> address = ReadAddress(word, previous);
    if (!address) continue;
    previous = *address;
    // An address left without a zone is not kept, yet it still fills in the parts of the next
    // word.
    if (previous.Zone != 0) entries_.push_back({previous, true, added_++});
  }
  settled_ = false;
}

void SeenBys::AddOwn(const netaddress& address) {
  if (address.Zone == 0) return;
  entries_.push_back({address, false, added_++});
  settled_ = false;
}

void SeenBys::Settle() {
  if (settled_) return;
  // Sorted by the order of adding too, as a stable sort would, without the room that one takes.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.Address != b.Address ? a.Address < b.Address : a.Added < b.Added;
  });
  // Of equal addresses the last one added stays.
  std::size_t kept = 0;
  // Compacts in place, as `kept` never passes the entry being read. An address added as seen at 0
  // and as own at 5 ends up as not seen.
  for (const Entry& entry : entries_) {
    if (kept > 0 && entries_[kept - 1].Address == entry.Address) {
      entries_[kept - 1] = entry;
    } else {
      entries_[kept++] = entry;
    }
  }
  entries_.resize(kept);
  settled_ = true;
}

bool SeenBys::HasSeen(const netaddress& address) {
  Settle();
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), address,
                                      [](const Entry& entry, const netaddress& key) { return entry.Address < key; });
  return found != entries_.end() && found->Address == address && found->Seen;
}

std::string SeenBys::SeenByLines(bool ownOnly) {
  Settle();
  std::vector<netaddress> written;
  written.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    if (entry.Address.Point == 0 && !(ownOnly && entry.Seen)) written.push_back(entry.Address);
  }
  // Of equal net/nodes, which one stays makes no difference.
  std::sort(written.begin(), written.end(), NetNodeLess);
  // Zones play no part here, so 1:280/464 and 2:280/464 become one entry.
  written.erase(std::unique(written.begin(), written.end(), SameNetNode), written.end());

  std::string lines;
  std::string line;
  std::uint16_t net = 0;
  for (const netaddress& address : written) {
    std::string text = Concat(address.Node);
    if (line.empty() || address.Net != net) text = Concat(address.Net, '/', text);
    // The 1 is the space before the text: 73 characters and "464" give 77 and fit, while 75 give
    // 79 and begin a new line, where the net must be written again.
    if (!line.empty() && line.size() + 1 + text.size() > kLongestSeenBy) {
      lines += line + '\r';
      line.clear();
      text = Concat(address.Net, '/', address.Node);
    }
    if (line.empty()) line = kSeenByPrefix;
    line += Concat(' ', text);
    net = address.Net;
  }
  if (!line.empty()) lines += line + '\r';
  return lines;
}

bool IsPathLine(std::string_view line) { return line.starts_with(kPathKludge); }

std::string ExtendedPath(const std::vector<std::string_view>& pathLines, const netaddress& own) {
  const std::string node = Concat(own.Net, '/', own.Node);
  std::string lines;
  // Written as `index + 1` because `size() - 1` would wrap around for an empty list.
  for (std::size_t index = 0; index + 1 < pathLines.size(); ++index) lines += Concat(pathLines[index], '\r');
  const std::string_view last = pathLines.empty() ? std::string_view() : TrimmedView(pathLines.back(), {' '});
  // With "280/464", a last line of 71 characters comes to exactly 79 and is extended; one of 72 is
  // closed and a new line follows.
  if (!last.empty() && last.size() + 1 + node.size() <= kLongestPath) return Concat(lines, last, ' ', node, '\r');
  if (!last.empty()) lines += Concat(last, '\r');
  return Concat(lines, kPathKludge, ' ', node, '\r');
}

}  // namespace gorvan
