// What runs have done of a packet that is not yet finished: which of its messages are stored, and which were passed on
// to which link. Each message that is done is marked at once, so that a run that is killed leaves the next one only
// what it had not done, and at most the message at hand to do again. The marks are kept where the run can write and
// strangers cannot, in a folder of their own below the system directory, one file for each packet that waits or is set
// aside, also where the inbound cannot be changed and the packet cannot be erased. They name a message by where it
// begins in the packet and by the CRC-32 of its bytes, so that a message of another packet of that name, which a
// killed run's marks may meet, is not taken for one.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "msgbase/pkt/pkt_message.h"
#include "shared/address.h"
#include "shared/files/file.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

// The folder of the marks, below the system directory.
inline constexpr std::string_view kPacketMarksFolder = "PKTMARKS/";

// The releases before this one kept the marks beside the packet, in a file of the packet's name with this extension.
// Such a file is taken once into the folder and erased.
inline constexpr std::string_view kLeftMarksExtension = ".DONE";
bool IsPacketMarksName(std::string_view name);
// The packet whose marks such a file holds.
Path PacketOfMarks(const Path& marks);

// A message of a packet, as its marks name it.
struct MarkedMessage {
  std::int64_t Offset = 0;  // where it begins
  std::uint32_t Crc = 0;    // of its head, names and text
};
MarkedMessage MarkedMessageOf(std::int64_t offset, const TPktMessage& message);

class PacketMarks {
 public:
  // The part of a message that is stored in its base.
  static constexpr netaddress kStored{};

  PacketMarks() = default;
  // The marks of a packet in `folder`; none when there is no file of them. A record that a killed run or a full disk
  // left unfinished reads as absent. A file that cannot be read is a failure: what it holds must not be done again, so
  // the packet waits; so does one whose name the marks of a packet in another directory hold. Marks left beside the
  // packet are moved into the folder first.
  static Result<PacketMarks> Load(const Path& folder, const Path& packet);

  bool Has(const MarkedMessage& message, const netaddress& part) const {
    return !marks_.empty() && marks_.contains({message.Offset, message.Crc, part});
  }

  // Marks these parts of a message done, with one write at the end of the packet's file, which is made when it is
  // missing. After a failure, which leaves the file as it was, nothing more is written.
  [[nodiscard]] IoResult Record(const MarkedMessage& message, std::span<const netaddress> parts);
  // Takes back the parts that this run has marked and `lost` names, as when a failed close may have lost them. What it
  // marked is written again without them, after what the run found; nothing more is marked.
  [[nodiscard]] IoResult Withdraw(const std::function<bool(const netaddress& part)>& lost);
  // Before the file is erased or renamed.
  [[nodiscard]] IoResult Close();

  // The packet's name and the CRC-32 of its directory, so that packets of one name in two inbounds never share one. The
  // file holds the directory too, which tells whose marks they are.
  static Path FileOf(const Path& folder, const Path& packet);
  // Also when there are none.
  [[nodiscard]] static IoResult Erase(const Path& folder, const Path& packet);
  // Gives the marks of a packet that was renamed in its directory its new name, when it has any.
  [[nodiscard]] static IoResult Follow(const Path& folder, const Path& from, const Path& to);
  // The files of marks of packets of `directory` that `isThere` does not find: what a run killed between erasing a
  // packet and erasing its marks left, or the operator who erased a packet.
  static std::vector<Path> Orphans(const Path& folder, const std::string& directory,
                                   const std::function<bool(const std::string& name)>& isThere);

 private:
  IoResult OpenFile();
  IoResult TakeLeftMarks(const Path& left, std::string_view bytes);
  // Those of the whole records from `at` on; where they end.
  std::int64_t TakeRecords(std::string_view bytes, std::size_t at);

  Path folder_;
  Path packet_;
  std::set<std::tuple<std::int64_t, std::uint32_t, netaddress>> marks_;
  // Where the whole records that earlier runs left end; 0 when there was no file of marks.
  std::int64_t foundEnd_ = 0;
  File file_;
  std::int64_t end_ = 0;
  bool failed_ = false;
};

}  // namespace gorvan
