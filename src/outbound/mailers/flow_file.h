// Flow files: the lists, one path a line, of what a BinkleyTerm-style mailer is to send to a system.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "outbound/mailers/attachment.h"
#include "outbound/mailers/busy_flag.h"
#include "outbound/mailers/flow_names.h"

namespace gorvan {

struct FlowLine {
  std::string Text;  // the whole line, without its end
  std::string File;  // what follows its mark
  AfterSending Then = AfterSending::Keep;
  bool Done = false;  // the mailer has sent it or given it up
};

// The lines that are not empty. Besides our marks "#" and "^" there are "-" (delete), "@" (keep), "~" and "!" (done).
// A flow file that another program has locked gives a failure that IsInUse.
Result<std::vector<FlowLine>> ReadFlowFile(const Path& flowFile);

// These two are for whoever holds the system's busy flag.
//
// Leaves only these lines in a flow file, which keeps its time. Without any it is erased.
IoResult RewriteFlowFile(const Path& flowFile, std::span<const FlowLine> lines);
// Moves the lines of a pending flow file to the end of a flow file, and gives their number.
Result<std::size_t> MergePendingFlowFile(const Path& pending, const Path& flowFile);
// The log line that says so.
std::string MovedPendingText(const Path& pending, const Path& flowFile, std::size_t lines);

// The flow files that a run has added to since it last left lines pending for them. They end with a whole line, and as
// no other program makes pending files they have none; not looking again saves three system calls an attach.
using SettledFlowFiles = std::unordered_set<std::string>;

// One system's part of the outbound, with its busy flag for as long as this lives, unless the mailer has that.
class FlowClaim {
 public:
  // Makes the zone and point directories when they are missing; nothing when that fails, which is logged.
  static std::optional<FlowClaim> Take(const FlowNames& names, const netaddress& address, SettledFlowFiles& settled,
                                       RunFlags& runFlags, Log& log);

  bool IsBusy() const { return flag_.IsBusy(); }

  // Outbound::FlowFileAttach under this claim. Pending lines come first, and the flow file keeps its time. A file that
  // cannot be written is named in the log with the reason.
  std::optional<std::string> Attach(std::span<const Attachment> files, FlavourTypeSet flavours) const;

 private:
  FlowClaim(SystemFiles files, BusyFlag flag, SettledFlowFiles& settled, Log& log)
      : files_(std::move(files)), flag_(std::move(flag)), settled_(settled), log_(log) {}

  IoResult AppendToFlowFile(const Path& flowFile, const Path& pending, std::string_view lines) const;

  SystemFiles files_;
  BusyFlag flag_;
  SettledFlowFiles& settled_;
  Log& log_;
};

}  // namespace gorvan
