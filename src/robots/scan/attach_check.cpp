/*
 * Decides for each file that a message names whether it is still waiting, and protects it on the
 * way: received files go on the pending list, outgoing ones are marked in the outbound file list.
 * Attaches written by this program are also checked for age and for a missing file, and packets
 * addressed to this system may be offered to FileFind. IsStillWanted turns the states of the files
 * into one answer for the message.
 */
#include "robots/scan/attach_check.h"

#include "config/config.h"
#include "fileecho/run/command_line.h"
#include "msgbase/fts_date.h"
#include "shared/identity.h"
#include "shared/text/concat.h"

namespace gorvan {

AttachCheck::AttachCheck(const Upkeep& upkeep, const CommandLine& commands, const Outbound::PacketScan& scanPacket)
    : upkeep_(upkeep),
      setup_(upkeep.Configuration.Setup()),
      commands_(commands),
      scanPacket_(scanPacket),
      today_(NowDateTime(upkeep.Logs.GetClock())) {}

bool AttachCheck::IsStillWanted(const ScannedMessage& message) {
  bool anyConsumed = false;
  bool anyWaiting = false;
  for (const std::string_view path : message.AttachedNames()) {
    const FileState state = CheckAttachedFile(message, path);
    // One stale file condemns the message, and the names after it are neither checked nor marked.
    if (state == FileState::Stale) return false;
    anyConsumed = anyConsumed || state == FileState::Consumed;
    anyWaiting = anyWaiting || state == FileState::Waiting;
  }
  // Consumed with Gone gives false, Consumed with Waiting true. Gone alone, or no names at all,
  // keeps the message.
  return anyWaiting || !anyConsumed;
}

AttachCheck::FileState AttachCheck::CheckAttachedFile(const ScannedMessage& message, std::string_view path) {
  const bool hasOwnPath = message.Has(MsgAttribute::Local) && !SplitFileName(path).Directory.empty();
  if (!hasOwnPath || upkeep_.Places.PlacesOf(path).Has(Place::Inbound)) {
    if (commands_.CmdFile && !setup_.RcvdPath.empty()) {
      // Only the last component is stored, because the orphan pass looks files up by their bare
      // names.
      upkeep_.Configuration.PendingFiles().AddPendingTicFile(LastComponent(path));
    }
    return FileState::Waiting;
  }
  if (message.FromName == ProgramName) return CheckOwnAttach(message, path);

  const bool isForFileFind = commands_.CmdFileFind && scanPacket_ && IsToOwnAddress(setup_, message.Dest) &&
                             upkeep_.Places.PlacesOf(path).Has(Place::OutboundMail);
  const FileState state = isForFileFind ? OfferToFileFind(path) : FileState::Waiting;
  // A packet that is gone or consumed gets no mark here, so this message does not hold it back
  // from the cleaning.
  if (state == FileState::Waiting) upkeep_.Files.MarkIfOutgoing(path);
  return state;
}

AttachCheck::FileState AttachCheck::OfferToFileFind(std::string_view path) {
  const Path packet = upkeep_.Places.Locate(path);
  if (IsGone(packet)) return FileState::Gone;
  return scanPacket_(packet) ? FileState::Consumed : FileState::Waiting;
}

AttachCheck::FileState AttachCheck::CheckOwnAttach(const ScannedMessage& message, std::string_view path) {
  if (message.Has(MsgAttribute::Received)) return FileState::Waiting;
  if (FtsDateOlderThan(today_, message.Stored.Header.DateTime, setup_.OldAttachDays)) {
    upkeep_.LogProgress(Concat("Removing old file attach to : ", message.ToName, " (", message.FileName, ')'));
    return FileState::Stale;
  }
  // The order matters: the mark is set whatever the setup says, and the disk is asked only about a
  // file that was no candidate.
  if (upkeep_.Files.MarkOutboundFileUsed(path) || !setup_.ReportMissingAttach || !IsGone(upkeep_.Places.Locate(path))) {
    return FileState::Waiting;
  }
  upkeep_.LogProgress(Concat("Msg (", message.FileName, ") is missing file-attachment"));
  return FileState::Stale;
}

}  // namespace gorvan
