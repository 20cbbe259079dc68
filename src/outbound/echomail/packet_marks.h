// What a run has done of a packet that it could not finish: which of its messages are stored, and which were passed on
// to which link. The marks are kept beside the packet while it waits or is set aside, and go with it, so that the next
// run does only what is left. They name messages by where they stand in that one packet, so no other message can
// stand for one.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "shared/address.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

// The file beside a packet: the packet's name and this extension.
inline constexpr std::string_view kPacketMarksExtension = ".DONE";

bool IsPacketMarksName(std::string_view name);
// The packet whose marks a file holds.
Path PacketOfMarks(const Path& marks);

class PacketMarks {
 public:
  // The part of a message that is stored in its base.
  static constexpr netaddress kStored{};

  // The marks kept beside a packet. They hold for the bytes that the messages they name were read from: marks that a
  // killed run left beside another packet of that name are not taken, while those of a damaged packet whose tail the
  // operator cut off still are.
  static PacketMarks Load(const Path& packet);

  // The message that begins at `offset` in the packet: stored (kStored), or passed on to a link.
  bool Has(std::int64_t offset, const netaddress& part) const {
    return !marks_.empty() && marks_.contains({offset, part});
  }
  void Add(std::int64_t offset, const netaddress& part) { marks_.emplace(offset, part); }
  bool Empty() const { return marks_.empty(); }

  // Replaces the marks beside the packet, whose messages were read up to `readUpTo`.
  [[nodiscard]] IoResult Save(const Path& packet, std::int64_t readUpTo) const;

  static Path FileOf(const Path& packet);
  // Also when there are none.
  [[nodiscard]] static IoResult Erase(const Path& packet);
  // Gives the marks of a packet that was renamed its new name, when it has any.
  [[nodiscard]] static IoResult Follow(const Path& from, const Path& to);

 private:
  std::set<std::pair<std::int64_t, netaddress>> marks_;
  // What Load took them for: the packet's bytes up to there.
  std::int64_t readUpTo_ = 0;
};

}  // namespace gorvan
