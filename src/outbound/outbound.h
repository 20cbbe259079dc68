// Handing files to the mailer. The formats themselves are in mailers/.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "outbound/mailers/file_queue.h"
#include "outbound/mailers/flow_file.h"
#include "outbound/mailers/flow_names.h"
#include "shared/files/file_operations.h"
#include "shared/log.h"
#include "shared/records/setup_choices.h"

namespace gorvan {

class Config;

// BinkleyMode, PortalOfPower or McMailMode: the mailer's outbound is a tree of flow files.
bool UsesFlowFiles(MailerModeType mode);

// The mailer's outbound, as the setup describes it when this is made. Callers choose the format by the mailer mode, and
// fall back to a file-attach netmail when it does not take the file. None does while the setup names no directory.
//
// A file is named to the mailer by its absolute path, spelled as the Path spells it. It need not exist yet, except for
// a file box. Pass Path::Exact where the spelling is known: that saves looking it up.
class Outbound {
 public:
  // Deals with a packet or bundle. True when it is done with, false when it is to be offered again.
  using PacketScan = std::function<bool(const Path& packet)>;

  Outbound(const Config& config, Log& log);

  // The setup's mailer outbound directory, absolute and ending in "/"; empty when it has none.
  const std::string& Directory() const { return directory_; }

  // BinkleyMode, PortalOfPower or McMailMode.
  bool UsesFlowFiles() const;
  const FlowNames& Names() const { return names_; }
  // Flow files, D'Bridge's queue or FrontDoor's: the mailer sends what its own list names and nothing else, so what
  // the list did not take is not sent by a file-attach netmail besides, but waits for the next run.
  bool HasQueueOfItsOwn() const;

  // Adds a line for each file to a system's flow file or, while the mailer is busy with that system, to its pending
  // flow file; all or none, at the cost of one:
  //
  //   FlowFileAttach(link, std::array{Attachment{file}, Attachment{tic, AfterSending::Delete}}, flavour)
  //
  // The flavours choose the flow file. The result is the name, without directory, of the file written to; nothing
  // when no line was written. A loop over many links is faster still under one DeferredInterruptions.
  std::optional<std::string> FlowFileAttach(const netaddress& address, std::span<const Attachment> files,
                                            FlavourTypeSet flavours);
  // Between these two, lines for a flow file that has already taken some are held back and then written together,
  // which spares most of the busy flags. The end is false when any of them could not be written.
  void BeginGathering() { gathering_ = true; }
  [[nodiscard]] bool EndGathering();
  // Writes what has been held back so far, or only that for one system, as for a file whose failure must be known at
  // once. A failure is also remembered for EndGathering.
  [[nodiscard]] bool WriteGathered();
  [[nodiscard]] bool WriteGathered(const netaddress& address);
  // Lines for the system are held back.
  bool IsHolding(const netaddress& address) const;

  // Takes a system's busy flag for longer than an attach. Nothing, after a log line, when its directory cannot be made.
  std::optional<FlowClaim> Claim(const netaddress& address);
  // For the other flags of ours in the outbound. A flag that will not go is tried again when this Outbound goes.
  RunFlags& OwnFlags() { return runFlags_; }

  // Offers the packets in the flow files of the own addresses to `scan`, and removes the lines that are done with.
  // It is for the caller to see that FileFind is set to scan packets.
  void ScanOwnFlowFiles(const PacketScan& scan);

  // In these two a file is deleted after sending or else kept; the formats cannot truncate. Of several files the mailer
  // is told of all or none; a failure is logged with the queue and the reason. A queue directory that is not there, or
  // a name that a queue cannot hold, fails as one that IsMissing.
  [[nodiscard]] IoResult AddDBridgeQueueEntry(const netaddress& address, std::span<const Attachment> files,
                                              FlavourTypeSet flavours);
  [[nodiscard]] IoResult AddDBridgeQueueEntry(const netaddress& address, const Attachment& file,
                                              FlavourTypeSet flavours) {
    return AddDBridgeQueueEntry(address, std::span(&file, 1), flavours);
  }
  [[nodiscard]] IoResult StqAddEntry(const netaddress& address, std::span<const Attachment> files,
                                     FlavourTypeSet flavours);
  [[nodiscard]] IoResult StqAddEntry(const netaddress& address, const Attachment& file, FlavourTypeSet flavours) {
    return StqAddEntry(address, std::span(&file, 1), flavours);
  }
  // FrontDoor's queue, for reading and deleting.
  std::optional<FileQueue> OpenFileQueue();

  // Puts a file into a system's T-Mail box, which is its hold box when the flavours have Hold; never in place of
  // another of its name. A copy of it that waits there already counts as put.
  [[nodiscard]] bool FileBoxAttach(const netaddress& address, const Path& file, FlavourTypeSet flavours,
                                   Transfer transfer);
  // A copy of the file and then its TIC, which is moved: both or neither.
  [[nodiscard]] bool FileBoxAttach(const netaddress& address, const Path& file, const Path& tic,
                                   FlavourTypeSet flavours);
  // That box, ending in "/", whether or not it exists.
  std::string FileBox(const netaddress& address, FlavourTypeSet flavours) const;

  // The mailer's outbound, in the format of the mailer mode, still names the file for the system: in a flow file or
  // the pending one, D'Bridge's queue or FrontDoor's. For a T-Mail box, it holds a copy of the file.
  bool StillNames(const netaddress& address, const Path& file, FlavourTypeSet flavours);

 private:
  struct Gathered {
    netaddress Address;
    FlavourTypeSet Flavours;
    std::string FlowName;
    std::vector<Attachment> Files;
  };

  bool WriteHeld(const Gathered& held);
  void LogQueueFailure(const Path& queue, const netaddress& address, const IoResult& failure);
  std::optional<std::string> AttachNow(const netaddress& address, std::span<const Attachment> files,
                                       FlavourTypeSet flavours);
  void ScanOwnFlowFile(const Path& flowFile, const PacketScan& scan);

  const Config& config_;
  Log& log_;
  RunFlags runFlags_;
  std::string directory_;
  FlowNames names_;
  SettledFlowFiles settled_;
  bool gathering_ = false;
  bool allWritten_ = true;
  // By system and flavour letter.
  std::map<std::pair<std::uint64_t, char>, Gathered> gathered_;
};

}  // namespace gorvan
