/*
 * Takes files and packets that wait for the mailer and hands them on through a holding directory
 * or by internet. DiversionFor tells which ways are open for a node, and Diverter goes one of
 * them, preferring the holding directory when both are. Where Holding is not set it goes by
 * internet without asking, so callers test Applies() first. The source is cleared through
 * FinishSending, and only after the file has arrived.
 */
#include "robots/maintenance/diversion.h"

#include "config/config.h"
#include "msgbase/poster.h"
#include "robots/maintenance/station_places.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {

Diversion DiversionFor(const GORVANcfg& setup, const StoredNode& node, Urgency urgency) {
  if (!node.NodeFound()) return {};
  // Urgent mail stays with the mailer unless the node re-routes that kind: a crash file for a node
  // without CrashMail gets Internet = false. Holding does not depend on the urgency.
  const bool staysWithMailer =
      (urgency.Crash && !node.Has(RerouteOption::CrashMail)) || (urgency.Hold && !node.Has(RerouteOption::HoldMail));
  return {.Holding = !node.HoldingDir.empty() && node.CopyOtherFiles,
          .Internet = node.InternetSend == InternetSendType::EverythingOnHold && !node.InternetAddress.empty() &&
                      !setup.Internet.OwnAddress.empty() && !staysWithMailer};
}

bool IsGatewayForRerouted(const NodeMGRrec& node) {
  return node.Gateway == GatewayType::ReroutedMail || node.Gateway == GatewayType::LocalAndRerouted;
}

bool HasBeenSent(const Attachment& file) {
  const std::optional<DirEntry> entry = FindEntry(file.File);
  // A file that yields no entry counts as sent only if IsGone confirms it. An empty file counts
  // only when it was to be truncated; with Delete it still has to go out.
  return entry ? file.Then == AfterSending::Truncate && entry->Size == 0 : IsGone(file.File);
}

void FinishSending(const Attachment& file, Log& log) {
  if (file.Then == AfterSending::Keep) return;
  const IoResult done = file.Then == AfterSending::Delete ? EraseFileEx(file.File) : TruncateFile(file.File);
  // A file that is already missing is in the state wanted, so it gives no message.
  if (done || done.IsMissing()) return;
  log.WriteLog(0, LogSet::Main, '?',
               Concat("Unable to clear sent file ", file.File.Text(), "; IO error ", done.CodeText()));
}

bool Diverter::HandleAttachedFile(const NodeMGRrec& node, Diversion diversion, const Attachment& file) {
  // A file that already lies in the holding directory returns before FinishSending, which would
  // otherwise erase the only copy.
  if (HasBeenSent(file) || (diversion.Holding && IsInHoldingDir(node, file.File))) return true;
  const bool arrived = diversion.Holding ? PutInHoldingDir(node, file) : SendViaInternet(node, file.File);
  if (arrived) FinishSending(file, log_);
  return arrived;
}

// The packet keeps its own name until it has arrived: under any other the mailer would never find it again.
void Diverter::HandlePacket(const NodeMGRrec& node, Diversion diversion, const Path& packet) {
  const Path named = PacketNameIn(diversion.Holding ? config_.HostDirectory(node.HoldingDir) : packet.Directory());
  if (!Succeeded(LinkOrCopyFileTo(packet, named, IfTaken::Fail), packet, node)) return;
  if (diversion.Holding || SendViaInternet(node, named)) FinishSending({packet, AfterSending::Delete}, log_);
  // The second name served only for sending and goes even when that failed; the packet itself then
  // still waits under its own name.
  if (!diversion.Holding) DiscardFile(named);
}

Path Diverter::PacketNameIn(std::string_view directory) {
  return Path::Exact(WithExtension(poster_.MakeUniquePktName(directory), ".PKT"));
}

bool Diverter::PutInHoldingDir(const NodeMGRrec& node, const Attachment& file) {
  const Path target = Path::Exact(config_.HostDirectory(node.HoldingDir), file.File.Name());
  // Only a file that is to be erased may be linked. Truncating one of two hard links would empty
  // the other as well, so a file with any other ending is copied.
  const IoResult put = file.Then == AfterSending::Delete ? LinkOrCopyFileTo(file.File, target, IfTaken::Fail)
                                                         : CopyFileTo(file.File, target, IfTaken::Fail);
  if (!put.IsNameTaken()) return Succeeded(put, file.File, node);
  // An earlier run may have got this far.
  if (HaveSameContents(file.File, target)) return true;
  log_.WriteLog(0, LogSet::Main, '?',
                Concat("Unable to hand on ", file.File.Text(), " to ", AddressToStr(node.Address), ": another file of ",
                       "that name waits in ", target.Directory(), "; it is tried again once that has been collected"));
  return false;
}

bool Diverter::IsInHoldingDir(const NodeMGRrec& node, const Path& file) const {
  // Compares the directories themselves, not their spelling; the name of the file plays no part.
  return IsSameFile(Path::Exact(file.Directory() + '.'), Path::Exact(config_.HostDirectory(node.HoldingDir)));
}

bool Diverter::SendViaInternet(const NodeMGRrec& node, const Path& file) {
  // Without a sending function nothing goes by internet, and the file counts as not arrived.
  if (!sendFileToNode_ || !sendFileToNode_(file, IsGatewayForRerouted(node), node)) return false;
  ++counters_.NetmailScanned;
  return true;
}

bool Diverter::Succeeded(const IoResult& result, const Path& file, const NodeMGRrec& node) {
  if (result) return true;
  log_.WriteLog(
      0, LogSet::Main, '?',
      Concat("Unable to hand on ", file.Text(), " to ", AddressToStr(node.Address), "; IO error ", result.CodeText()));
  return false;
}

}  // namespace gorvan
