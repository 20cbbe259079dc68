/*
 * Keeps the state of one request: the node it is about, the replies being written and whether all
 * went well. BeginRemoteMaintenance has to come before the replies are opened, since that is when
 * the readers are fixed. Lines then go to each open reply until PostRobotReplies sends them.
 * Failures along the way clear done_, and nothing here sets it again.
 */
#include "robots/areamgr/session.h"

#include <utility>

#include "msgbase/poster.h"
#include "reports/msg_routing.h"
#include "robots/areamgr/robot_log.h"
#include "shared/files/file_operations.h"
#include "shared/identity.h"
#include "shared/text/concat.h"

namespace gorvan::areamgr {

Session::Session(const AreaMgrServices& services, RobotKind kind, const StoredNode& requester, std::string msgId)
    : services_(services), kind_(kind), node_(requester), msgId_(std::move(msgId)) {}

// The former node becomes the maintainer in the same step. A second call would put the first
// maintained system in the requester's place.
void Session::BeginRemoteMaintenance(const StoredNode& maintained) { maintainer_ = std::exchange(node_, maintained); }

bool Session::SaveNode(const StoredNode& changed) {
  if (!services_.Configuration.SaveCurrentNode(changed)) return false;
  // Taken over only after the save, which is what keeps the node unchanged on failure.
  node_ = changed;
  return true;
}

// With MaintainerOnly and no maintainer no reply is opened, and the lines written afterwards reach
// nobody.
void Session::OpenRobotReplies(Readers readers) {
  const std::string subject = Concat(RobotName(), " receipt");
  if (readers == Readers::All) OpenRobotReply(node_, subject);
  if (maintainer_) {
    OpenRobotReply(*maintainer_, Concat(subject, " (Remote Maintenance for ", AddressToStr(node_.Address), ')'));
  }
}

void Session::OpenRobotReply(const NodeMGRrec& reader, std::string_view subject) {
  const netaddress& own = Setup().Aka(services_.Configuration.AkaForAddress(reader.Address, reader.UseAka));
  PacketRecord hdr =
      InitPacketRecord(own, reader.Address, subject, reader.SysOp, Concat(ProgramName, ProgramNameSuffix));
  hdr.Flavours = services_.Mail.WithDefaultNetmailFlavours(NetmailFlavours(reader.MailStatus));
  hdr.ReplyId = msgId_;
  replies_.push_back({std::move(hdr), services_.Mail.OpenMsgText()});
}

void Session::WriteReplyLine(std::string_view line) {
  for (RobotReply& reply : replies_) reply.Text.WriteMsgLine(Concat(line, '\r'));
}

void Session::PostRobotReplies() {
  // The poster logs a failure.
  for (const RobotReply& reply : replies_) {
    // One failed reply does not keep the others from being posted.
    if (!services_.Mail.PostMessage(reply.Header, reply.Text, {.Tear = true})) done_ = false;
  }
  replies_.clear();
}

void Session::SendRobotTemplate(NotifyKind kind) {
  Notifier& notifier = services_.Templates;
  // Only the operator can mend a template.
  const auto note = [&](NotifyOutcome outcome) { done_ = done_ && outcome != NotifyOutcome::NotStored; };
  note(notifier.SendNotifyMessages({.Kind = kind, .Target = node_.Address, .ReplyId = msgId_}));
  // A system that maintains itself gets the message once, not twice.
  if (maintainer_ && maintainer_->Address != node_.Address) {
    note(notifier.SendNotifyMessages(
        {.Kind = kind, .Target = maintainer_->Address, .About = node_.Address, .ReplyId = msgId_}));
  }
}

void Session::LogLine(std::string_view text) const { LogStep(services_.Logs, text); }

void Session::LogAndReply(std::string_view text) {
  LogLine(text);
  WriteReplyLine(text);
}

void Session::ReportFailure(std::string_view text, Retry retry) {
  // Retry::Never leaves done_ alone, so the failure is told but does not keep the request waiting.
  if (retry == Retry::NextRun) done_ = false;
  LogFailure(services_.Logs, text);
  WriteReplyLine(text);
}

void Session::ReportUnable(std::string_view action, const IoResult& failure) {
  done_ = false;
  LogFailure(services_.Logs, UnableText(action, failure));
  WriteReplyLine(Concat("Unable to ", action));
}

bool Session::Permits(AreaMgrCommand option, std::string_view command) {
  if (Setup().Allows(option)) return true;
  ReplyCommandDisabled(command);
  return false;
}

void Session::ReplyCommandDisabled(std::string_view command) {
  WriteReplyLine(Concat("The ", command, " has been disabled by the SysOp."));
  WriteReplyLine();
  LogLine(Concat(RobotName(), " command ", command, " disabled"));
}

}  // namespace gorvan::areamgr
