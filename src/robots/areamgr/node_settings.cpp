// The commands that change a system's node record.
#include "robots/areamgr/commands.h"
#include "shared/text/concat.h"

namespace gorvan::areamgr {
namespace {

// Option is the command the operator can switch off, and Command is the text shown in the log, the
// refusal and the failure message.
struct Setting {
  AreaMgrCommand Option;
  std::string_view Command;
};

// What the log and the reply say of a new value.
struct Wording {
  // Empty for a secret.
  std::string_view Logged;
  std::string_view Reply;
};

// Works on a copy, because session.Node() must keep its old values until SaveNode has succeeded.
// The member pointer picks the field, as &NodeMGRrec::Inactive does for SetPauseState. A failure
// is reported with the default Retry::NextRun, so the request stays undone and waits for another
// run.
template <typename Field, typename Value>
bool Store(Session& session, std::string_view command, Field NodeMGRrec::*field, const Value& value) {
  StoredNode node = session.Node();
  node.*field = value;
  if (session.SaveNode(node)) return true;
  session.ReportFailure(Concat("Unable to carry out ", command));
  return false;
}

template <typename Field, typename Value>
void Change(Session& session, const Setting& setting, Field NodeMGRrec::*field, const Value& value,
            const Wording& wording) {
  // A refusal needs no blank line from here, since Permits has already written one after its own
  // text.
  if (!session.Permits(setting.Option, setting.Command)) return;
  if (Store(session, setting.Command, field, value)) {
    // A secret leaves only the command in the log, as "%PASSWORD". Other values follow an equals
    // sign, as in "%TICK=Normal".
    session.LogLine(Concat(setting.Command, wording.Logged.empty() ? "" : "=", wording.Logged));
    session.WriteReplyLine(wording.Reply);
  }
  // Written after a failure too, so that the next command's answer stands apart in the reply.
  session.WriteReplyLine();
}

// Logged is left empty here and in the two setters below, which keeps the new password out of the
// log.
void SetAreaMgrPassword(Session& session, std::string_view password) {
  Change(session, {AreaMgrCommand::Password, "%PASSWORD"}, &NodeMGRrec::MgrPassword, password,
         {.Reply = "AreaMgr password successfully changed."});
}

void SetEchoPassword(Session& session, std::string_view password) {
  Change(session, {AreaMgrCommand::EchoPassword, "%ECHOPASSWORD"}, &NodeMGRrec::EchoPassword, password,
         {.Reply = "Fileecho password successfully changed."});
}

void SetPktPassword(Session& session, std::string_view password) {
  Change(session, {AreaMgrCommand::PktPassword, "%PKTPASSWORD"}, &NodeMGRrec::PktPassword, password,
         {.Reply = "PKT password successfully changed."});
}

void SetMessageOption(Session& session, bool on) {
  constexpr Wording kOn{"On", "You will now receive netmail new file announcements."};
  constexpr Wording kOff{"Off", "You will no longer receive netmail new file announcements."};
  Change(session, {AreaMgrCommand::Message, "%MESSAGE"}, &NodeMGRrec::IncludeTemplate, on, on ? kOn : kOff);
}

void SetNotifyOption(Session& session, bool on) {
  constexpr Wording kOn{"On", "You are now capable of receiving notify messages."};
  constexpr Wording kOff{"Off", "You will not receive any more notify messages."};
  Change(session, {AreaMgrCommand::Notify, "%NOTIFY"}, &NodeMGRrec::SendNotify, on, on ? kOn : kOff);
}

// None is the fallback, so a mode added to the enum would be announced as None until it gets a
// line here.
Wording WordingOf(TicModeType mode) {
  if (mode == TicModeType::Normal) return {"Normal", "You will receive normal .TIC files."};
  if (mode == TicModeType::Advanced) return {"Advanced", "You will receive advanced .TIC files."};
  return {"None", "You will no longer receive .TIC files."};
}

void SetTicMode(Session& session, TicModeType mode) {
  Change(session, {AreaMgrCommand::Tick, "%TICK"}, &NodeMGRrec::TicMode, mode, WordingOf(mode));
}

Wording WordingOf(PackModeType mode) {
  if (mode == PackModeType::TicFiles) return {"TIC", "From now on, all .TIC files will be compressed."};
  if (mode == PackModeType::AllFiles) return {"ALL", "From now on, all files will be compressed."};
  return {"None", "You will no longer receive TIC archives."};
}

void SetPackMode(Session& session, PackModeType mode) {
  Change(session, {AreaMgrCommand::Pack, "%PACK"}, &NodeMGRrec::PackMode, mode, WordingOf(mode));
}

void SetCompression(Session& session, std::uint8_t archiver) {
  // The dereference relies on the number coming from the %COMPRESSION parser, which records only
  // numbers for which Archiver returned a record.
  const std::string_view name = session.Setup().Archiver(archiver)->Extension;
  // The text made by Concat lives until this whole call ends, which is long enough for Change to
  // write it. A Wording kept in a variable first would be left with a dangling Reply.
  Change(session, {AreaMgrCommand::Compression, "%COMPRESSION"}, &NodeMGRrec::Compression, archiver,
         {name, Concat("Compression type changed to ", name)});
}

}  // namespace

// The optionals are tested for presence, not for their value, so "%NOTIFY OFF" is carried out as
// well. Each setter starts from the node as the previous one saved it, so several changes in one
// request add up.
void ChangeNodeSettings(Session& session, const AreaMgrRequest& request) {
  if (!request.MgrPassword.empty()) SetAreaMgrPassword(session, request.MgrPassword);
  if (!request.EchoPassword.empty()) SetEchoPassword(session, request.EchoPassword);
  if (!request.PktPassword.empty()) SetPktPassword(session, request.PktPassword);
  if (request.MessageOption) SetMessageOption(session, *request.MessageOption);
  if (request.NotifyOption) SetNotifyOption(session, *request.NotifyOption);
  if (request.TicMode) SetTicMode(session, *request.TicMode);
  if (request.PackMode) SetPackMode(session, *request.PackMode);
  if (request.Compression) SetCompression(session, *request.Compression);
}

void SetPauseState(Session& session, bool paused) {
  const std::string_view command = paused ? "%PAUSE" : "%RESUME";
  // Both commands share one option, so a refusal names the pair, while the log and a failure name
  // the one that was given.
  if (!session.Permits(AreaMgrCommand::Pause, "%PAUSE/%RESUME")) return;
  if (!Store(session, command, &NodeMGRrec::Inactive, paused)) return;
  session.LogLine(command);
  // Sent only after the new state is stored, so nobody is told of a pause that did not take
  // effect.
  session.SendRobotTemplate(paused ? NotifyKind::Pause : NotifyKind::Resume);
}

}  // namespace gorvan::areamgr
