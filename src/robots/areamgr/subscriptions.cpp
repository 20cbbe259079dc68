// Connecting a system to areas, and disconnecting it.
#include "robots/areamgr/commands.h"
#include "robots/areamgr/robot_log.h"
#include "robots/areamgr/uplink_desk.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan::areamgr {
namespace {

class Subscriptions {
 public:
  Subscriptions(Session& session, Areas& areas) : session_(session), areas_(areas), uplinks_(session) {}

  void ChangeAll(LinkChange change) {
    const bool connect = change == LinkChange::Connect;
    if (connect && !session_.Permits(AreaMgrCommand::ConnectAll, "%+ALL")) return;
    session_.LogLine(connect ? "%+ALL" : "%-ALL");
    for (const std::string& tag : areas_.Tags(std::nullopt)) {
      std::optional<Area> area = areas_.Find(tag);
      if (!area || IsNodeConnected(*area) == connect) continue;
      if (!connect) {
        DisconnectCurrentArea(*area);
      } else if (MayConnect(*area)) {
        ConnectCurrentArea(*area);
      }
    }
  }

  void Connect(std::string_view tag) {
    std::optional<Area> area = areas_.Find(tag);
    if (!area) return AskUplink(tag);
    if (IsNodeConnected(*area)) return session_.LogAndReply(Concat("Already connected: ", tag));
    if (!MayConnect(*area)) return session_.WriteReplyLine(Concat("Unauthorized area: ", tag));
    ConnectCurrentArea(*area);
  }

  void Disconnect(std::string_view tag) {
    std::optional<Area> area = areas_.Find(tag);
    if (!area) return;
    if (!IsNodeConnected(*area)) return session_.LogAndReply(Concat("Already disconnected: ", tag));
    DisconnectCurrentArea(*area);
  }

  void Finish() {
    session_.WriteReplyLine();
    session_.WriteReplyLine(Concat(added_, ' ', AreaNoun(), "(s) added"));
    session_.WriteReplyLine(Concat(removed_, ' ', AreaNoun(), "(s) removed"));
    session_.WriteReplyLine();
    session_.WriteReplyLine();
    uplinks_.FlushUplinkRequests();
  }

 private:
  const netaddress& Address() const { return session_.Node().Address; }
  bool IsNodeConnected(const Area& area) const { return FindExport(area.Links, Address()).has_value(); }
  bool MayConnect(const Area& area) const { return NodeMayConnect(session_.Setup(), session_.Node(), area.Group); }
  std::string_view AreaNoun() const { return session_.Kind() == RobotKind::FileEchoes ? "fileecho" : "conference"; }

  void ConnectCurrentArea(Area& area) {
    if (!AddExport(area.Links, Address(), area.NewLinkFlags)) {
      return session_.ReportFailure(Concat("Unable to add ", area.Tag, ": too many systems connected"),
                                    Session::Retry::Never);
    }
    if (const IoResult saved = areas_.SaveLinks(area); !saved) return session_.ReportUnable("add " + area.Tag, saved);
    session_.LogLine("Adding: " + area.Tag);
    session_.WriteReplyLine(Concat("Added  : ", area.Tag, ", ", area.Description));
    ++added_;
  }

  void DisconnectCurrentArea(Area& area) {
    if (FindExport(area.Links, Address())->Has(LinkFlag::Mandatory)) {
      return session_.WriteReplyLine(PadRight(area.Tag, FileEchoTagStr::kCapacity) + " not removed (mandatory area)");
    }
    RemoveExport(area.Links, Address());
    const bool unwanted = area.PassThru && session_.Setup().UplinkRules.DropUnreceivedEchoes &&
                          CountExports(area.Links, {LinkFlag::SendFiles}) == 0;
    const IoResult stored = unwanted ? areas_.Delete(area) : areas_.SaveLinks(area);
    if (!stored) return session_.ReportUnable("remove " + area.Tag, stored);

    session_.LogLine("Removing: " + area.Tag);
    session_.WriteReplyLine(Concat("Removed: ", area.Tag, ", ", area.Description));
    ++removed_;
    if (!unwanted) return;
    session_.LogLine("No systems receiving files for passthru fileecho: " + area.Tag);
    DropAtUplink(area);
    RecordRemoval(area);
  }

  void DropAtUplink(const Area& area) {
    const std::span feeds = area.Links.Used();
    if (feeds.empty()) {
      session_.LogLine(Concat("Removing ", AreaNoun()));
    } else if (uplinks_.QueueUplinkRemoval(feeds.front().Address, area.Tag)) {
      session_.LogLine(Concat("Removing ", AreaNoun(), " by uplink"));
    } else {
      session_.LogLine(Concat("Unable to remove ", AreaNoun(), " by uplink, system not defined in uplink menu"));
    }
  }

  // So that a file that is already on its way does not bring the echo back.
  void RecordRemoval(const Area& area) const {
    const AreaMgrServices& services = session_.Services();
    const RemovedEchoDbaseRec removal{FileEchoTagStr(area.Tag), NowDateTime(services.Logs.GetClock())};
    const IoResult stored = Dbase(services.Configuration.SystemDir()).DbaseAppend(removal);
    if (!stored) LogFailure(services.Logs, UnableText("record the removal of " + area.Tag, stored));
  }

  void AskUplink(std::string_view tag) {
    const std::optional<UplinkRequestEntry> offer = uplinks_.FindOffer(tag);
    if (!offer) return session_.LogAndReply(Concat("Unknown: ", tag));
    if (!uplinks_.QueueUplinkRequest(*offer)) return;
    const std::string requested = Concat("Not available: ", tag, " requested from ");
    session_.WriteReplyLine(requested + "uplink");
    session_.LogLine(requested + AddressToStr(offer->Uplink->Address));
  }

  Session& session_;
  Areas& areas_;
  UplinkDesk uplinks_;
  int added_ = 0;
  int removed_ = 0;
};

}  // namespace

void HandleAreaRequests(Session& session, Areas& areas, const AreaMgrRequest& request) {
  Subscriptions subscriptions(session, areas);
  if (request.AllAreas) subscriptions.ChangeAll(*request.AllAreas);
  for (const AreaRequest& area : request.AreaRequests) {
    area.Change == LinkChange::Connect ? subscriptions.Connect(area.Tag) : subscriptions.Disconnect(area.Tag);
  }
  subscriptions.Finish();
}

}  // namespace gorvan::areamgr
