/*
 * Takes each message of a folder through two steps. Decide finds its fate and already makes the
 * copies, packets or reposts that go with it; CarryOut then erases, marks or leaves the message
 * file to match. Between the two the file stays open. Robot requests are merely noted for the
 * caller. A folder that cannot be listed, or a message that exists but cannot be opened, stops the
 * deletion of outgoing files, since it may name any of them.
 */
#include "robots/scan/netmail_walk.h"

#include "config/config.h"
#include "fileecho/run/command_line.h"
#include "robots/maintenance/lock_wait.h"
#include "shared/files/file_operations.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// "2:280/200 (17.MSG)".
std::string DestinationAndFile(const ScannedMessage& message) {
  return Concat(AddressToStr(message.Dest), " (", message.FileName, ')');
}

}  // namespace

NetmailWalk::NetmailWalk(const Upkeep& upkeep, RunCounters& counters, Poster& poster, const CommandLine& commands,
                         const Outbound::PacketScan& scanPacket)
    : upkeep_(upkeep),
      setup_(upkeep.Configuration.Setup()),
      counters_(counters),
      commands_(commands),
      attachCheck_(upkeep, commands, scanPacket),
      reposter_(upkeep, poster),
      routes_(LoadRouteTable(Concat(upkeep.Configuration.SystemDir(), kRouteTableName))) {}

void NetmailWalk::ScanFolder(const std::string& folder) {
  const Result<std::vector<DirEntry>> files = ListDirectory(Path::Exact(folder), "*.MSG");
  if (!files) return upkeep_.Files.NoteUnreadable(folder);
  for (const DirEntry& file : *files) {
    // A file shorter than the fixed header cannot hold a message and is not even opened.
    if (file.Size >= std::int64_t{sizeof(NetMail)}) ScanNetmailMessage(file);
  }
}

void NetmailWalk::ScanNetmailMessage(const DirEntry& file) {
  Result<TMsgFile> opened = OpenWhenFree(file.Location, upkeep_.Logs, TMsgFile::CreateReadWrite);
  // A message that has vanished since the listing is no failure: it no longer names any file, so
  // the cleaning may go on.
  if (opened.Error().IsMissing()) return;
  if (!opened) {
    upkeep_.Logs.WriteLog(0, LogSet::Main, '!', "System is busy, Netmail folder will not be scanned");
    return upkeep_.Files.KeepEverything();
  }
  if (!opened->Loaded()) return;
  const ScannedMessage message(opened->Msg(), file.Name, upkeep_.Configuration);
  CarryOut(Decide(message, file.Location), *opened, message);
}

// Asks in order of precedence: attached files, robots, routes, archive areas, local packing. The
// file check must come first, because it also protects the files of messages that simply stay.
NetmailWalk::Fate NetmailWalk::Decide(const ScannedMessage& message, const Path& location) {
  if (!attachCheck_.IsStillWanted(message)) return Fate::Erase;
  if (const std::optional<RobotKind> robot = RobotFor(message)) {
    // A request beyond kMaxRequests is not listed, but its message stays in the folder all the
    // same.
    if (requests_.size() < kMaxRequests) requests_.push_back({location, *robot});
    return Fate::Stay;
  }

  const bool wasSent = message.Has(MsgAttribute::Sent);
  const std::optional<Fate> routed = wasSent ? std::nullopt : Route(message);
  // Only MarkSent, or no route at all, goes on to the archive areas. A routed message with
  // KillSent is therefore not copied there.
  if (routed == Fate::Stay || routed == Fate::EraseSent) return *routed;

  // The copy replaces the original, which is then erased. A message routed in this run becomes
  // EraseSent rather than Erase, so that it is at least marked as sent if its file cannot be
  // erased.
  if ((wasSent || routed) && CopyTo(setup_.SentMailArea, message, "Sent mail ")) {
    return routed ? Fate::EraseSent : Fate::Erase;
  }
  if (message.Has(MsgAttribute::Received) && CopyTo(setup_.RcvdMailArea, message, "Rcvd mail ", {FlavourType::Rcvd})) {
    return routed ? Fate::EraseSent : Fate::Erase;
  }
  if (routed) return *routed;
  // Nothing has taken the message so far. Local mail may still be packed here; the rest waits in
  // the folder.
  return !wasSent && PackLocalMail(message) ? Fate::EraseSent : Fate::Stay;
}

std::optional<RobotKind> NetmailWalk::RobotFor(const ScannedMessage& message) const {
  if (!commands_.CmdMgr || message.Has(MsgAttribute::FileAttached) || message.Has(MsgAttribute::Received) ||
      message.Has(MsgAttribute::FileRequest) || !IsForThisSystem(message)) {
    return std::nullopt;
  }
  // The names for file echoes are tested first, so a name set up for both robots goes to this one.
  if (message.ToName == ProgramName || IsOwnRobotName(setup_, message.ToName)) return RobotKind::FileEchoes;
  if (message.ToName == "AREAMGR" || IsAreaMgrRobotName(setup_, message.ToName)) return RobotKind::MsgAreas;
  return std::nullopt;
}

bool NetmailWalk::IsForThisSystem(const ScannedMessage& message) const {
  return upkeep_.Configuration.IsOwnAddress(message.Dest) || IsToOwnAddress(setup_, message.Dest);
}

// No value means that no route applies and Decide may try other ways. Stay means that a route
// applied but failed: the message is left as it is, so a later run can try again.
std::optional<NetmailWalk::Fate> NetmailWalk::Route(const ScannedMessage& message) {
  const Fate whenSent = message.Has(MsgAttribute::KillSent) ? Fate::EraseSent : Fate::MarkSent;
  const std::string destination = AddressToStr(message.Dest);
  const Diversion way = DiversionFor(
      setup_, message.Node, {.Crash = message.Has(MsgAttribute::Crash), .Hold = message.Has(MsgAttribute::Hold)});
  const bool isEMail = setup_.Internet.Gateway && !setup_.Internet.OwnAddress.empty() &&
                       message.Has(MsgAttribute::Local) && Contains(message.ToName, '@');

  if (way.Internet || isEMail) {
    upkeep_.LogProgress("Re-routing netmail via internet for " + destination);
    // When both conditions hold, the node's own diversion wins and the name with the "@" is not
    // used as the address.
    const auto addressee = way.Internet ? Reposter::Addressee::Node : Reposter::Addressee::ToName;
    if (!reposter_.ToInternet(message, addressee)) return Fate::Stay;
    ++counters_.NetmailScanned;
    return whenSent;
  }
  if (way.Holding && !message.Has(MsgAttribute::Received)) {
    upkeep_.LogProgress("Moving netmail to holding directory for " + destination);
    // Success erases the message here even without KillSent, unlike the other two ways, which
    // follow `whenSent`.
    return reposter_.ToHoldingDir(message) ? Fate::EraseSent : Fate::Stay;
  }
  if (const std::optional<netaddress> via = PackVia(message)) {
    upkeep_.LogProgress(Concat("Packing mail for ", destination, " --> ", AddressToStr(*via)));
    return reposter_.ToPackVia(message, *via) ? whenSent : Fate::Stay;
  }
  return std::nullopt;
}

std::optional<netaddress> NetmailWalk::PackVia(const ScannedMessage& message) const {
  // The route table serves plain mail only; attaches, Hold and Crash mail and mail to this system
  // are not packed by it.
  if (!routes_ || message.Has(MsgAttribute::FileAttached) || message.Has(MsgAttribute::Hold) ||
      message.Has(MsgAttribute::Crash) || upkeep_.Configuration.IsOwnAddress(message.Dest)) {
    return std::nullopt;
  }
  return FindRouteVia(*routes_, message.Dest);
}

bool NetmailWalk::CopyTo(const MsgAreaRec& area, const ScannedMessage& message, std::string_view what,
                         FlavourTypeSet more) {
  // Evaluated from left to right, so ToArea, which writes the copy, is reached only with a valid
  // target. After any failure the caller keeps looking for another fate.
  if (area.BaseType == MsgBaseType::Null ||
      !MsgBaseTargetValid(area.BaseType, area.BaseName, area.BasePath, area.Board) ||
      !reposter_.ToArea(message, area, more)) {
    return false;
  }
  upkeep_.LogProgress(Concat(what, DestinationAndFile(message)));
  return true;
}

// Mail from the operator to this system, such as a request that waits for a run with Mgr, has arrived already.
bool NetmailWalk::PackLocalMail(const ScannedMessage& message) {
  const bool mailerWantsPackets =
      setup_.MailerMode == MailerModeType::BinkleyMode || setup_.MailerMode == MailerModeType::McMailMode;
  if (!setup_.PackLocalNetmail || !mailerWantsPackets || !message.Has(MsgAttribute::Local) ||
      upkeep_.Configuration.IsOwnAddress(message.Dest)) {
    return false;
  }
  upkeep_.LogProgress("Netmail for " + DestinationAndFile(message));
  return reposter_.ToOutbound(message);
}

// The file stays locked throughout, so that the mailer cannot take a message that has just gone another way.
void NetmailWalk::CarryOut(Fate fate, TMsgFile& file, const ScannedMessage& message) {
  const auto failed = [&](std::string_view action, const IoResult& failure) {
    upkeep_.Logs.WriteLog(0, LogSet::Main, '?', UnableText(action, file.FileName(), failure));
  };
  // Stay and MarkSent take the empty result, which counts as success, so `erased` can be false
  // only after a real attempt.
  const IoResult erased = fate == Fate::Stay || fate == Fate::MarkSent ? IoResult() : EraseFileEx(file.FileName());
  // Nothing is left to write when the message stays or its file is gone. MarkSent goes on, and so
  // does a failed erasure.
  if (fate == Fate::Stay || (fate != Fate::MarkSent && erased)) {
    if (const IoResult closed = file.Close(); !closed) failed("close", closed);
    return;
  }
  // The message file survives and still names these files, so the cleaning must not take them in
  // this run.
  for (const std::string_view path : message.AttachedNames()) upkeep_.Files.MarkOutboundFileUsed(path);
  // Erase means that this run did not send the message, so a failed erasure must not set Sent.
  // EraseSent falls through instead: with Sent set, the next run will not route or pack the
  // message again.
  if (fate == Fate::Erase) return failed("erase", erased);

  NetMail header = file.Msg().Header;
  header.Attribute.Set(MsgAttribute::Sent);
  if (setup_.MsgHeaderStyle == MsgHeaderStyleType::DateStamps) {
    header.SetArrivedStamp(DateToDos(NowDateTime(upkeep_.Logs.GetClock())));
  }
  IoResult marked = file.WriteRawHeader(header);
  // Closing replaces the result only after a good write, so a failed write is what gets logged.
  if (marked) marked = file.Close();
  if (!marked) failed("update", marked);
}

}  // namespace gorvan
