#include "robots/areamgr/areamgr.h"

#include <algorithm>

#include "robots/areamgr/commands.h"
#include "robots/areamgr/envelope.h"
#include "robots/areamgr/robot_log.h"
#include "shared/files/file_operations.h"
#include "shared/run_counters.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace areamgr {
namespace {

bool IsListed(std::span<const ShortString<20>> names, std::string_view name) {
  return !name.empty() &&
         std::any_of(names.begin(), names.end(), [&](const auto& listed) { return EqualsNoCase(listed, name); });
}

NotifyKind HelpOf(RobotKind kind) { return kind == RobotKind::FileEchoes ? NotifyKind::FileMgr : NotifyKind::AreaMgr; }

std::string NodeText(const Session& session) { return AddressToStr(session.Node().Address); }

void ReplyRefusal(Session& session, std::string_view reason) {
  session.OpenRobotReplies();
  session.WriteReplyLine(reason);
  session.WriteReplyLine(Concat("Please contact ", session.Setup().SysOpName, " about this problem."));
  session.PostRobotReplies();
}

void ReplyNotAllowed(Session& session) {
  session.LogLine(NodeText(session) + " not allowed to make AreaMgr requests");
  ReplyRefusal(session, NodeText(session) + " is not allowed to make AreaMgr requests.");
}

void ReplyInvalidPassword(Session& session) {
  session.LogLine("Invalid password '***' from " + NodeText(session));
  session.OpenRobotReplies();
  session.WriteReplyLine(Concat("Invalid or missing password for ", NodeText(session), ". Please contact ",
                                session.Setup().SysOpName, '.'));
  session.PostRobotReplies();
  session.SendRobotTemplate(HelpOf(session.Kind()));
}

// True when the session is now about the maintained system.
bool ReplyRemoteMaintenance(Session& session, const netaddress& address) {
  session.LogLine("%FROM");
  if (!session.Node().RemoteMaintenance) {
    session.LogLine("System not allowed to use Remote maintenance");
    ReplyRefusal(session, "You are not allowed to use the remote maintenance feature");
    return false;
  }
  const StoredNode maintained = session.Services().Configuration.FindNode(address);
  if (!maintained.NodeFound()) {
    session.LogLine("System for remote maintenance unknown : " + AddressToStr(address));
    return false;
  }
  session.BeginRemoteMaintenance(maintained);
  session.OpenRobotReplies(Session::Readers::MaintainerOnly);
  session.LogAndReply("Remote maintenance for " + AddressToStr(address));
  session.PostRobotReplies();
  return true;
}

void ReplyRequestErrors(Session& session, std::span<const RequestErrorEntry> errors) {
  for (const RequestErrorEntry& entry : errors) {
    const bool unknown = entry.Error == RequestError::UnknownCommand;
    session.LogAndReply(Concat(unknown ? "Unknown command  : " : "Incorrect syntax : ", entry.Text));
  }
  session.WriteReplyLine();
}

void AnswerSettings(Session& session, const AreaMgrRequest& request) {
  session.OpenRobotReplies();
  ChangeNodeSettings(session, request);
  if (!request.Resends.empty()) HandleResend(session, request.Resends);
  if (request.Pause || request.Resume) SetPauseState(session, request.Pause);
  if (!request.Errors.empty()) ReplyRequestErrors(session, request.Errors);
  session.PostRobotReplies();
}

void AnswerAreaChanges(Session& session, Areas& areas, const AreaMgrRequest& request) {
  session.OpenRobotReplies();
  HandleAreaRequests(session, areas, request);
  session.PostRobotReplies();
}

void CarryOut(Session& session, Areas& areas, const AreaMgrRequest& request, NotifyKind help) {
  if (!request.IgnoreRest) {
    if (request.HasSettings()) AnswerSettings(session, request);
    if (request.HasAreaChanges()) AnswerAreaChanges(session, areas, request);
    if (request.Unlinked) session.SendRobotTemplate(NotifyKind::Unlinked);
    if (request.Query || request.HasAreaChanges()) session.SendRobotTemplate(NotifyKind::Query);
    if (request.List) session.SendRobotTemplate(NotifyKind::List);
    if (request.Status) session.SendRobotTemplate(NotifyKind::Status);
  }
  if (request.Help) session.SendRobotTemplate(help);
}

bool CheckRequestPassword(const NodeMGRrec& node, const RequestSubject& subject) {
  return node.MgrPassword == subject.Password;
}

// For the message of a known system.
void ProcessAreaMgrRequest(Session& session, const TMsgMessage& message) {
  session.LogLine("Processing AreaMgr request from " + NodeText(session));
  RequestSubject subject = ParseRequestSubject(message.Header.Subject);
  if (!CheckRequestPassword(session.Node(), subject)) return ReplyInvalidPassword(session);

  const auto areas = AreasOf(session.Kind(), session.Services().Configuration);
  AreaMgrRequest& request = subject.Request;
  ParseRequestText(request, message.Text, {session.Kind(), RequestSource::Message, session.Setup(), *areas});
  if (request.Maintained && !ReplyRemoteMaintenance(session, *request.Maintained)) return;
  CarryOut(session, *areas, request, HelpOf(session.Kind()));
}

// Unlike a node that the operator adds, it gets neither the default packing nor remote maintenance. False when it
// could not be stored.
bool AutoAddRequestNode(Config& config, Log& log, const netaddress& address, const NetMail& header) {
  const NodeDefaultsRec& defaults = config.Setup().NodeDefaults;
  NodeMGRrec node = DefaultNodeRecord(config.Setup(), address);
  node.SysOp = TrimmedView(header.FromName);
  node.MgrPassword = ParseRequestSubject(header.Subject).Password;
  node.ForwardRequests = defaults.ForwardRequests;
  node.AllowAutoAdd = defaults.AllowAutoAdd;
  node.PackMode = PackModeType::None;
  node.RemoteMaintenance = false;
  if (const Result<StoredNode> added = config.AddNode(node); !added) {
    LogFailure(log, UnableText("auto-add node : " + AddressToStr(address), added.Error()));
    return false;
  }
  LogStep(log, "Auto-added node : " + AddressToStr(address));
  return true;
}

IoResult MarkReceived(TMsgFile& file) {
  file.Msg().Header.Attribute.Set(MsgAttribute::Received);
  const IoResult written = file.WriteHeader();
  return written ? file.Close() : written;
}

}  // namespace
}  // namespace areamgr

bool IsOwnRobotName(const GORVANcfg& setup, std::string_view name) {
  return areamgr::IsListed(setup.FileRobotNames, name);
}

bool IsAreaMgrRobotName(const GORVANcfg& setup, std::string_view name) {
  return areamgr::IsListed(setup.AreaRobotNames, name);
}

void AreaMgr::ProcessAreaMgrMessage(const Path& message, RobotKind kind) {
  using namespace areamgr;
  Result<TMsgFile> file = TMsgFile::CreateReadWrite(message);
  if (!file) {
    // It stays for the next run.
    if (!file.Error().IsMissing()) {
      LogFailure(services_.Logs, Concat("Unable to open ", message.Text(), ". IO error ", file.Error().CodeText()));
    }
    return;
  }
  switch (AnswerRequest(*file, message, kind)) {
    case RequestFate::Stays:
      return CloseRequest(*file, message);
    case RequestFate::Marked:
      return KeepAnswered(*file, message);
    case RequestFate::Erased:
      // A request that cannot be erased is kept instead, or every run would carry it out.
      if (const IoResult erased = EraseFileEx(message); !erased) {
        LogFailure(services_.Logs, Concat("Unable to erase ", message.Text(), ". IO error ", erased.CodeText()));
        return KeepAnswered(*file, message);
      }
      return CloseRequest(*file, message);
  }
}

AreaMgr::RequestFate AreaMgr::AnswerRequest(const TMsgFile& file, const Path& message, RobotKind kind) {
  using namespace areamgr;
  if (!file.Loaded()) return RequestFate::Stays;
  Config& config = services_.Configuration;
  const Envelope envelope = ReadEnvelope(file.Msg(), config.Setup().MainAddress());
  if (!envelope.IsValid()) {
    // Kept for the operator, but no run takes it up again.
    services_.Logs.WriteLog(kRobotLogLevel, LogSet::AreaMgr, '!',
                            Concat("Invalid address in ", message.Name(), " : ", envelope.InvalidAddress));
    return RequestFate::Marked;
  }
  if (!config.IsOwnAddress(envelope.Destination)) return RequestFate::Stays;

  ++services_.Counters.MgrRequests;
  // Told that it is not allowed, the system would not ask again.
  if (config.Setup().AutoCreateNodes && !config.FindNode(envelope.Origin).NodeFound() &&
      !AutoAddRequestNode(config, services_.Logs, envelope.Origin, file.Msg().Header)) {
    LogFailure(services_.Logs, Concat("Unable to finish ", message.Name(), ", it waits for the next run"));
    return RequestFate::Stays;
  }
  Session session(services_, kind, config.FindNode(envelope.Origin), envelope.MsgId);
  const bool known = session.Node().NodeFound();
  known ? ProcessAreaMgrRequest(session, file.Msg()) : ReplyNotAllowed(session);
  if (!session.IsDone()) {
    LogFailure(services_.Logs, Concat("Unable to finish ", message.Name(), ", it waits for the next run"));
    return RequestFate::Stays;
  }
  // A stranger's request is kept for the operator.
  return known && !config.Setup().KeepAreaMgrRequests ? RequestFate::Erased : RequestFate::Marked;
}

void AreaMgr::KeepAnswered(TMsgFile& file, const Path& message) {
  using namespace areamgr;
  if (const IoResult marked = MarkReceived(file); !marked) {
    LogFailure(services_.Logs, Concat("Unable to mark ", message.Text(), " as received. IO error ", marked.CodeText()));
  }
}

void AreaMgr::CloseRequest(TMsgFile& file, const Path& message) {
  if (const IoResult closed = file.Close(); !closed) {
    areamgr::LogFailure(services_.Logs, Concat("Unable to close ", message.Text(), ". IO error ", closed.CodeText()));
  }
}

void AreaMgr::ProcessFakeRequest(std::span<const std::string> arguments, RobotKind kind) {
  using namespace areamgr;
  constexpr std::size_t kAddressArgument = 1;
  if (arguments.size() <= kAddressArgument) return;
  Config& config = services_.Configuration;
  ++services_.Counters.MgrRequests;
  const netaddress address = ParseAddress(CutAtChar(arguments[kAddressArgument], '@'), config.Setup().MainAddress());
  Session session(services_, kind, config.FindNode(address), "");
  if (!session.Node().NodeFound()) {
    return LogFailure(services_.Logs, "Unable to process FakeReq, unknown node : " +
                                          AddressOrText(address, arguments[kAddressArgument]));
  }

  session.LogLine("Process FakeReq for " + AddressToStr(address));
  const auto areas = AreasOf(kind, config);
  AreaMgrRequest request;
  ParseRequestLine(request, Join(arguments.subspan(kAddressArgument + 1), " "),
                   {kind, RequestSource::CommandLine, config.Setup(), *areas});
  CarryOut(session, *areas, request, NotifyKind::FileMgr);
}

}  // namespace gorvan
