/*
 * Creates a file echo for a TIC with an unknown tag. EchoAdder fills one record, echo_, step by
 * step: defaults from the group, then the description, the links and the directory. The steps must
 * keep this order, as the later ones read what the earlier ones set. A refusal logs its reason and
 * ends the work before the record is stored. Once it is stored, the sender's node, the
 * announcements and the BBS entry follow, and trouble with these does not take the echo back.
 */
#include "fileecho/tic/new_echo.h"

#include <algorithm>

#include "config/area_dir_name.h"
#include "config/databases/dbase.h"
#include "filebase/adders/auto_add.h"
#include "msgbase/poster.h"
#include "outbound/uplink_area_list.h"
#include "reports/msg_routing.h"
#include "shared/files/file_operations.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kMaxFileEchoes = 32000;
constexpr std::size_t kMaxNodes = 255;

// The tag goes into a directory name, lists of words and the configuration of the BBS.
bool IsUsableTag(std::string_view tag) {
  // "MY.ECHO" passes, while "MY ECHO" is refused for its space.
  constexpr CharSet kForbidden = kControlChars | CharSet{' ', '\x7F'};
  return std::none_of(tag.begin(), tag.end(), [&](char c) { return kForbidden.Has(c); });
}

enum class Announcement { Short, Full };

class EchoAdder {
 public:
  EchoAdder(TicContext& context, const TICrec& tic)
      : context_(context), config_(context.Station), setup_(context.Setup()), tic_(tic), dbase_(config_.SystemDir()) {}

  std::optional<StoredEcho> Add() {
    context_.Say('!', "Msg  Unknown fileecho: " + tic_.Area);
    if (!TakeGroupDefaults()) return std::nullopt;
    ChooseDescription();
    echo_.Options2.Set(EchoOption2::AutoAdded);
    AddExport(echo_.Links, tic_.From, {LinkFlag::ReceiveFiles});
    // ConnectRequesters runs before IsWanted, because a served request stands in for the sender's
    // permission. The directory is made last, so that an unwanted echo leaves none behind.
    if (!IsWanted(ConnectRequesters()) || !MakeDirectory()) return std::nullopt;

    LogSettings();
    Result<StoredEcho> stored = config_.AddFileArea(echo_);
    // Nothing after this point returns an empty result: the echo exists, and the caller can go on
    // with the TIC.
    if (!stored) {
      Refuse("Msg  Can not auto-add new fileecho", "     " + UnableText("write the fileecho's record", stored.Error()));
      return std::nullopt;
    }
    ++context_.Counters.EchoesAutoAdded;
    AddSenderNode();
    AnnounceAutoAdd();
    if (!IsPassThru() && echo_.Has(EchoOption2::AddToBbs)) AddAreaToBbs(config_, context_.Logger, echo_);
    return *std::move(stored);
  }

 private:
  bool IsPassThru() const { return echo_.Has(EchoOption::PassThru); }
  std::string Sender() const { return AddressToStr(tic_.From); }

  // The result is false in all cases, so that a check can log and fail in one expression, as in
  // "condition || Refuse(...)".
  bool Refuse(std::string_view line, std::string_view secondLine = {}) const {
    context_.Say('!', line);
    if (!secondLine.empty()) context_.Say('!', secondLine);
    return false;
  }

  bool TakeGroupDefaults() {
    if (!IsUsableTag(tic_.Area)) return Refuse("Msg  Can not auto-add new fileecho: invalid tag");
    if (config_.FileAreaCount() >= kMaxFileEchoes) {
      return Refuse(Concat("Msg  Already ", kMaxFileEchoes, " file echos defined, can not auto-add: ", tic_.Area));
    }
    // The uplink is passed as its number from 1, or 0 when the sender is no uplink for file
    // echoes.
    const auto echo = config_.AreaFromGroupTemplate(tic_.Area, UplinkIndexForAddress(setup_, tic_.From));
    if (!echo) {
      return Refuse("Msg  Can not auto-add new fileecho",
                    "     No matching mask/uplink combination found in Group manager");
    }
    echo_ = *echo;
    // A pass-through echo stores no files and so needs no directory. Refuse is reached only when
    // neither condition holds.
    return IsPassThru() || !echo_.DestDir.empty() ||
           Refuse("Msg  Can not auto-add new fileecho: no default directory defined");
  }

  // Reads the uplink that the group template put into echo_, so TakeGroupDefaults must have run.
  // No uplink or no area list means no listed description.
  std::optional<std::string> ListedDescription() const {
    const UplinkRec* uplink = setup_.Uplink(echo_.Uplink);
    if (uplink == nullptr || uplink->AreaListFile.empty()) return std::nullopt;
    return FindTagInAreaList(config_, *uplink, tic_.Area);
  }

  // The uplink's list wins over the TIC, and the TIC over the template. A tag that is listed with
  // an empty description gets the fixed text, not the one from the TIC.
  void ChooseDescription() {
    if (const std::optional<std::string> listed = ListedDescription()) {
      echo_.Description = *listed;
    } else if (!tic_.Areadesc.empty()) {
      echo_.Description = tic_.Areadesc;
    }
    if (echo_.Description.empty()) echo_.Description = "Automatically added area";
  }

  // True when some system had asked for the echo.
  bool ConnectRequesters() {
    bool served = false;
    for (auto request = dbase_.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext()) {
      // Requests for message areas and for other tags stay in the database. A matching one is
      // deleted even when its requester is no longer a known node, but such a request does not
      // count as served.
      if (request->IsMsgArea || !EqualsNoCase(request->Tag, tic_.Area)) continue;
      if (config_.FindNode(request->Requester).NodeFound()) {
        AddExport(echo_.Links, request->Requester, echo_.Raid.NewLinkFlags());
        served = true;
      }
      if (const IoResult deleted = request.DbaseDeleteCurrent(); !deleted) UnableToChange(deleted);
    }
    return served;
  }

  // A removal is forgotten once it has kept the echo out.
  bool RecentlyRemoved() const {
    bool removed = false;
    for (auto removal = dbase_.DbaseFindFirst<RemovedEchoDbaseRec>(); removal; removal.DbaseFindNext()) {
      if (!EqualsNoCase(removal->Tag, tic_.Area)) continue;
      if (const IoResult deleted = removal.DbaseDeleteCurrent(); !deleted) UnableToChange(deleted);
      removed = true;
    }
    return removed;
  }

  void UnableToChange(const IoResult& failure) const {
    context_.Say('?', "Msg  " + UnableText("change", Path::Exact(dbase_.FileName()), failure));
  }

  // The permission is checked first, so that a TIC from a node that may not add echoes does not
  // use up the record of a removal.
  bool IsWanted(bool requested) const {
    if (!requested && !config_.FindNode(tic_.From).AllowAutoAdd) {
      return Refuse(Concat("Msg  Node ", Sender(), " not allowed to auto-add fileechos"));
    }
    return !RecentlyRemoved() ||
           Refuse("Msg  Not auto-adding fileecho because it was",
                  Concat("     auto-removed less than ", setup_.UplinkRules.RemovedKeepDays, " days ago"));
  }

  bool MakeDirectory() {
    if (IsPassThru()) return true;
    // The template's DestDir is the base from which a directory for this tag is found. It is
    // replaced only after the new directory has been made, in the form the configuration uses and
    // not in the host's form, which serves just to create it.
    const std::optional<std::string> directory =
        UniqueAreaDirName(config_, echo_.DestDir, tic_.Area, echo_.Has(EchoOption2::OwnDirectory));
    if (!directory || !MakeDirPath(Path::Exact(config_.HostDirectory(*directory)))) {
      return Refuse("Msg  Unable to create directory: " + directory.value_or(echo_.DestDir.Str()),
                    "     for new area: " + tic_.Area);
    }
    echo_.DestDir = *directory;
    return true;
  }

  void LogSettings() const {
    context_.Say('!', Concat("Msg  Auto-adding   : ", echo_.Tag));
    context_.Say('#', Concat("Msg  Using Comment : ", echo_.Description));
    context_.Say('#', Concat("Msg  Using Group   : ", echo_.Group, " defaults"));
    context_.Say('#', "Msg  Uplink        : " + Sender());
    context_.Say('#', IsPassThru() ? "Msg  Pass through area" : Concat("Msg  Destdir       : ", echo_.DestDir));
  }

  // FindNode gives a record for an unknown address too, and that record is what gets added. With
  // 255 systems defined the sender is not added, but the new echo and its link to the sender stay.
  void AddSenderNode() const {
    const StoredNode sender = config_.FindNode(tic_.From);
    if (sender.NodeFound()) return;
    if (config_.NodeCount() >= kMaxNodes) {
      context_.Say('!', Concat("Msg  Already ", kMaxNodes, " systems defined, can not auto-add: ", Sender()));
      return;
    }
    context_.Say('!', "Msg  Auto-adding new System: " + Sender());
    if (const Result<StoredNode> added = config_.AddNode(sender); !added) {
      context_.Say('?', "Msg  " + UnableText("save system " + Sender(), added.Error()));
    }
  }

  // MaxConnected 0 means no limit. Otherwise the smaller number counts, as first() must not go
  // beyond the span: with a limit of 10, 3 links give 3 and 12 links give 10.
  std::span<const ExportEntry> Systems() const {
    const std::span<const ExportEntry> links = echo_.Links.Used();
    return setup_.MaxConnected == 0 ? links : links.first(std::min<std::size_t>(links.size(), setup_.MaxConnected));
  }

  // The main address gets the full text. Own addresses are left out of the loop, or this system
  // would be told twice, and the sender is left out because the echo came from there.
  void AnnounceAutoAdd() const {
    SendAutoAddAnnouncement(setup_.MainAddress(), Announcement::Full);
    for (const ExportEntry& link : Systems()) {
      if (!config_.IsOwnAddress(link.Address) && link.Address != tic_.From) {
        SendAutoAddAnnouncement(link.Address, Announcement::Short);
      }
    }
  }

  // The directory and the connected systems go only into the full text, so that other systems are
  // not shown them.
  MessageText AnnouncementText(Announcement kind) const {
    MessageText text = context_.Mail.OpenMsgText();
    text.WriteMsgText("The following file echo has been automatically added:\r\r");
    text.WriteMsgText(Concat("Name    ", echo_.Tag, "\rComment ", echo_.Description, '\r'));
    if (kind == Announcement::Full) text.WriteMsgLine(Concat("Dest    ", echo_.DestDir, '\r'));
    text.WriteMsgLine(Concat("Group   ", config_.GroupName(echo_.Group), '\r'));
    if (kind == Announcement::Full) {
      text.WriteMsgLine("Systems:\r");
      for (const ExportEntry& link : Systems()) text.WriteMsgLine(AddressToStr(link.Address) + '\r');
    }
    return text;
  }

  void SendAutoAddAnnouncement(const netaddress& address, Announcement kind) const {
    const StoredNode node = config_.FindNode(address);
    // Only a known node can decline. An address without a node record still gets the message.
    if (node.NodeFound() && !node.NotifyNewEchoes) return;
    context_.Say('#', "Msg  Sending announcement to : " + AddressToStr(address));

    const std::string_view toName = address == setup_.MainAddress() ? setup_.SysOpName.View() : node.SysOp.View();
    PacketRecord hdr = InitPacketRecord(setup_.Aka(config_.AkaForAddress(address, node.UseAka)), address,
                                        "New file echo auto-added", toName, ProgramName);
    RouteToNode(hdr, node);
    hdr.Flavours = context_.Mail.WithDefaultNetmailFlavours(NetmailFlavours(node.MailStatus));
    // The poster logs a failure, and the echo is there all the same.
    (void)context_.Mail.PostMessage(hdr, AnnouncementText(kind), {.Tear = true});
  }

  TicContext& context_;
  Config& config_;
  const GORVANcfg& setup_;
  const TICrec& tic_;
  // Opened with config_ in the initialiser list, so it has to stay declared after config_.
  const Dbase dbase_;
  // TakeGroupDefaults overwrites the whole record, so anything set before it would be lost.
  FileMGRrec echo_;
};

}  // namespace

std::optional<StoredEcho> AutoAddFileEcho(TicContext& context, const TICrec& tic) {
  return EchoAdder(context, tic).Add();
}

// Uplinks for message areas are skipped even when their address fits. A match at index 2 gives 3,
// which leaves 0 free for "none".
std::uint8_t UplinkIndexForAddress(const GORVANcfg& setup, const netaddress& address) {
  const auto found = std::find_if(setup.Uplinks.begin(), setup.Uplinks.end(), [&](const UplinkRec& uplink) {
    return uplink.Address == address && !uplink.Has(UplinkOption::MessageAreas);
  });
  return found == setup.Uplinks.end() ? 0 : static_cast<std::uint8_t>(found - setup.Uplinks.begin() + 1);
}

}  // namespace gorvan
