// TICROAD.GVN in the system directory: what the runs have done of the TICs that are still where they came.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fileecho/forward/forwarder.h"
#include "shared/files/directory.h"

namespace gorvan {

class Config;

// A TIC whose file is in its echo and has reached every link: all that is left is to erase them.
struct DoneTic {
  std::string Key;
  std::uint32_t DupeKey = 0;
  // The file that goes with the TIC, as it was found; none for one that stays.
  std::optional<DirEntry> Spent;
};

// A TIC that a run was killed with, or could not erase, is met again by the next run. The record tells that run what
// was done of it, so that it is neither imported nor sent again: a kill costs at most the one file, or the one write
// of a flow file, that it met. Each line is written once what it says is done, and the lines of one write come
// together or not at all:
//
//   G <key> <shipment> <link>                      the link has been given the file and its announcement
//   A <key> <shipment> <link>                      the link has had its announcement, though its file's line failed
//   D <key> <dupe key> <size> <time> [<file>]      all is done but the erasing
//
// A TIC is known by its name and its bytes, which hold its file's name, size and CRC: a file that comes again comes
// with a TIC of its own. The lines of a TIC go once the TIC is gone.
class TicRoadRecord final : public SentRecord {
 public:
  TicRoadRecord(const Config& config, Log& log, Forwarder& links);

  // Of a TIC by its name and its bytes.
  static std::string KeyOf(std::string_view name, std::string_view bytes);

  // What an earlier run left undone of a TIC that is met again. Meeting it keeps its lines.
  std::optional<DoneTic> Done(const std::string& key);

  // What is forwarded from here to End is the TIC's file.
  void Begin(const std::string& key);
  void End();

  // Writes what the outbound holds back for a batch, one system at a time, each followed by the lines of what its links
  // were given by it. False when any of them could not be written.
  [[nodiscard]] bool WriteHeld();
  // In one write. A failure is logged.
  void RecordDone(std::span<const DoneTic> done);
  // The TIC is gone.
  void Settled(const std::string& key);
  // Keeps only the lines of TICs that this run met and did not settle. After the last TIC.
  void Trim();

  int BeginShipment() override { return shipments_++; }
  bool WasGiven(int shipment, const netaddress& link) const override;
  bool WasAnnounced(int shipment, const netaddress& link) const override;
  void Given(int shipment, const netaddress& link, const netaddress& mailedTo, bool announced) override;
  void EndShipment() override;

 private:
  struct Tic {
    std::set<std::pair<int, netaddress>> Given;
    std::set<std::pair<int, netaddress>> Announced;
    std::optional<DoneTic> Done;
    bool Met = false;
  };
  struct Pending {
    std::string Key;
    int Shipment;
    netaddress Link;
    netaddress MailedTo;
    bool Announced;
  };

  void Load();
  void Read(std::string_view line);
  std::string Text() const;
  // Appends the lines of the pending gifts that `written` holds, and forgets them.
  template <typename Predicate>
  void WritePending(Predicate written);
  bool Append(std::string_view lines);

  Log& log_;
  Forwarder& links_;
  Path file_;
  bool loaded_ = false;
  bool unreadable_ = false;
  // The file holds lines that are no longer wanted.
  bool stale_ = false;
  std::map<std::string, Tic> tics_;
  std::vector<Pending> pending_;
  std::string current_;
  int shipments_ = 0;
};

}  // namespace gorvan
