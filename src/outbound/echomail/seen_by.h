// The loop protection of echomail: the systems that have seen a message, and the way by which it came.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"

namespace gorvan {

// The working list of one message. It has no bound: a message that has travelled far keeps every system it reached.
class SeenBys {
 public:
  // Adds the systems of a "SEEN-BY:" line as ones that saw the message. A system gives the parts that it leaves out to
  // the next; `first` gives them to the first.
  void AddSeenByLine(std::string_view line, const netaddress& first);
  // Adds a system that is to see the message: a link or an own address. It no longer counts as one that saw it.
  void AddOwn(const netaddress& address);

  // The whole address stood in the message's own lines, and no AddOwn came after.
  bool HasSeen(const netaddress& address);

  // The "SEEN-BY:" lines, each ending in CR and none longer than 78 characters: every net/node once, in that order,
  // without zones and points, and each line beginning with a net. With `ownOnly`, the systems that only saw it are
  // left out.
  std::string SeenByLines(bool ownOnly);

 private:
  struct Entry {
    netaddress Address;
    bool Seen = false;
    // Of equal addresses the one added last counts.
    std::size_t Added = 0;
  };

  // Sorts once, and keeps the last word on each address.
  void Settle();

  std::vector<Entry> entries_;
  std::size_t added_ = 0;
  bool settled_ = true;
};

// A PATH line of the message, or nothing when this is none.
bool IsPathLine(std::string_view line);

// The PATH lines with the own net/node added to the last, or in a new line when there is none or the last would pass
// 79 characters. Each ends in CR.
std::string ExtendedPath(const std::vector<std::string_view>& pathLines, const netaddress& own);

}  // namespace gorvan
