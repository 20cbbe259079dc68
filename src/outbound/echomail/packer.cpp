#include "outbound/echomail/packer.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "msgbase/msg/msg_file.h"
#include "msgbase/pkt/pkt_header.h"
#include "msgbase/pkt/pkt_message.h"
#include "msgbase/pkt/pkt_reader.h"
#include "outbound/attach_netmail.h"
#include "outbound/delivery.h"
#include "outbound/echomail/tosser.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/files/sibling.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr std::int32_t kPackLevel = 1;
constexpr std::int32_t kAttachLevel = 2;
constexpr std::int32_t kProgramLevel = 4;
// How often a packet is packed again after a mailer has taken or changed its bundle meanwhile.
constexpr int kOvertakenRetries = 2;
// Below the outbound mail directory: a packet is there, under the name it gets in its bundle, from when its packing
// begins to when it is in a bundle that the mailer knows of. What a run leaves there the next one packs first.
constexpr std::string_view kPackingDir = "PACKING/";

// The sequence characters in their order.
std::optional<char> NextSequence(char sequence, bool letters) {
  if (sequence == '9') return letters ? std::optional('A') : std::nullopt;
  if (sequence == 'Z') return std::nullopt;
  return static_cast<char>(sequence + 1);
}

bool IsSequence(char sequence, bool letters) {
  return (sequence >= '0' && sequence <= '9') || (letters && sequence >= 'A' && sequence <= 'Z');
}

FlavourTypeSet BundleFlavours(const StoredNode& node) {
  FlavourTypeSet flavours{FlavourType::Normal, FlavourType::Truncate, FlavourType::Pvt, FlavourType::Lcl};
  const FlavourType status = AttachFlavour(node);
  if (status != FlavourType::Normal) flavours.Set(status);
  return flavours;
}

}  // namespace

struct Packer::Packet {
  Path Original;
  // In the packing directory.
  Path Renamed;
  netaddress Orig;
  netaddress Dest;
  StoredNode Node;
  // The closing word that was added to it, to be taken away again when it is not packed.
  bool EndAdded = false;
};

void Packer::PackOutbound() {
  const std::string directory = config_.HostDirectory(config_.Setup().OutboundPath);
  if (directory.empty()) return;
  packing_ = directory + std::string(kPackingDir);
  netmailAttached_.reset();
  for (const DirEntry& entry : ListDirectory(Path::Exact(packing_), "*.pkt").ValueOr({})) PackPacket(entry);
  for (const DirEntry& entry : ListDirectory(Path::Exact(directory), "*.qqq").ValueOr({})) PackPacket(entry);
  // Only while it holds something is it in the way of anyone looking at the outbound.
  const IoResult removed = RemoveDirectory(Path::Exact(packing_));
  if (!removed && !removed.IsMissing() && ListDirectory(Path::Exact(packing_)).ValueOr({}).empty()) {
    Failed("erase", Path::Exact(packing_), removed);
  }
}

void Packer::Failed(std::string_view what, const Path& file, const IoResult& failure) {
  log_.WriteLog(kPackLevel, LogSet::Main, '?',
                Concat("Err  Unable to ", what, ' ', file.Text(), ": ", MoveErrorText(failure)));
}

void Packer::PackPacket(const DirEntry& entry) {
  Result<File> file = File::Open(entry.Location, OpenMode::ReadWrite);
  if (!file) {
    if (!file.Error().IsMissing()) Failed("open", entry.Location, file.Error());
    return;
  }
  const std::string head = file->ReadUpTo(0, kPktHeaderSize).ValueOr({});
  if (head.size() < kPktHeaderSize) return;

  const TPktHeaderInfo info = DecodePktHeader(head);
  const netaddress& main = config_.Setup().MainAddress();
  Packet packet{
      .Original = entry.Location,
      .Orig = {info.Orig.Zone != 0 ? info.Orig.Zone : main.Zone, info.Orig.Net, info.Orig.Node, info.Orig.Point},
      .Dest = {info.Dest.Zone != 0 ? info.Dest.Zone : main.Zone, info.Dest.Net, info.Dest.Node, info.Dest.Point}};

  // The mailer must not send or truncate a bundle while it grows.
  std::optional<FlowClaim> claim = outbound_.UsesFlowFiles() ? outbound_.Claim(packet.Dest) : std::nullopt;
  if (outbound_.UsesFlowFiles() && (!claim || claim->IsBusy())) return;

  // What follows the last whole message should be the closing word alone. Anything else is what a write that failed or
  // was cut short has left, which would pass on as a damaged message.
  const Result<std::int64_t> whole = PktReader::WholeMessagesEnd(entry.Location);
  if (!whole) return Failed("read", entry.Location, whole.Error());
  const std::int64_t size = file->Size();
  const std::int64_t ended = *whole + static_cast<std::int64_t>(kClosingWord.size());
  if (size != ended || file->ReadUpTo(*whole, kClosingWord.size()).ValueOr({}) != kClosingWord) {
    IoResult ended = size > *whole ? file->Truncate(*whole) : IoResult();
    if (ended) ended = file->Append(kClosingWord);
    if (!ended) return Failed("update", entry.Location, ended);
    packet.EndAdded = true;
  }
  if (const IoResult closed = file->Close(); !closed) return Failed("update", entry.Location, closed);

  if (!PackInto(packet, claim)) ReturnPacket(packet);
}

// False when the packet is still to be packed.
bool Packer::PackInto(Packet& packet, std::optional<FlowClaim>& claim) {
  if (packet.Original.Directory() == packing_) {
    packet.Renamed = packet.Original;
  } else {
    if (const IoResult made = EnsureDirectory(Path::Exact(packing_)); !made) {
      Failed("create", Path::Exact(packing_), made);
      return false;
    }
    const Result<Path> renamed = RenameUnderFreeName(packet.Original, packing_);
    if (!renamed) {
      Failed("rename", packet.Original, renamed.Error());
      return false;
    }
    packet.Renamed = *renamed;
  }

  // A mailer does not call its own system, so a packet for this one is for its own tosser. A point whose main address
  // holds its point number has no point number of its own, and its PointAddress is then its boss's.
  const GORVANcfg& setup = config_.Setup();
  if (packet.Dest == (setup.PointNumber != 0 ? setup.PointAddress : setup.MainAddress())) {
    const Result<Path> tossable = RenameUnderFreeName(packet.Renamed, InboundForOwnPackets(config_));
    if (!tossable) Failed("move", packet.Renamed, tossable.Error());
    return static_cast<bool>(tossable);
  }

  packet.Node = config_.FindNode(packet.Dest);
  if (!packet.Node.CompressArcMail) return SendUncompressed(packet, claim);
  const FlavourTypeSet flavours = BundleFlavours(packet.Node);
  std::optional<Bundle> bundle;
  std::optional<Path> overtaken;
  for (int retries = 0;; ++retries) {
    bundle = ArcMailName(packet.Dest, packet.Node, flavours, overtaken);
    if (!bundle) return false;
    log_.WriteLog(kPackLevel, LogSet::Main, '#',
                  Concat("Msg  Packing files for ", AddressToStr(packet.Dest), " (", bundle->File.Name(), ")"));
    const PackResult packed = RunPacker(*bundle, packet, flavours);
    if (packed == PackResult::Packed) break;
    if (packed != PackResult::Overtaken || retries == kOvertakenRetries) return false;
    // Whatever became of it, the mailer may be sending it: what is added goes into a bundle of its own.
    overtaken = bundle->File;
  }

  // A bundle that nobody was told of would never be sent, and later packets would be added to it; so the packet
  // stays until its bundle is on its way.
  if (bundle->IsNew && packet.Node.HoldingDir.empty() && !Attach(packet, bundle->File, Wrapping::Bundle, claim)) {
    WithdrawBundle(bundle->File);
    return false;
  }
  if (const IoResult erased = EraseFileEx(packet.Renamed); !erased) Failed("erase", packet.Renamed, erased);
  return true;
}

// A system that takes its mail as .PKT files gets the packet itself, under the name it was given for packing, where its
// bundle would lie, and the mailer is told of it as of a new bundle. It is announced before it is there, so that a run
// that dies in between leaves it to be sent again rather than lying unannounced. Packets of earlier runs may still
// wait there under the names that this run's packing gives, so it takes a name that none of them has.
bool Packer::SendUncompressed(Packet& packet, const std::optional<FlowClaim>& claim) {
  const GORVANcfg& setup = config_.Setup();
  const bool held = !packet.Node.HoldingDir.empty();
  // T-Mail's box takes the packet itself.
  const bool boxed = !held && setup.MailerMode == MailerModeType::TMailMode && !outbound_.Directory().empty() &&
                     !SendsFilesViaInternet(packet.Node);
  const std::string place = boxed  ? outbound_.FileBox(packet.Dest, BundleFlavours(packet.Node))
                            : held ? config_.HostDirectory(packet.Node.HoldingDir.View())
                                   : config_.HostDirectory(setup.OutboundPath.View());
  while (NameExists(Path::Exact(place, packet.Renamed.Name()))) {
    const Result<Path> renamed = RenameUnderFreeName(packet.Renamed, packing_);
    if (!renamed) {
      Failed("rename", packet.Renamed, renamed.Error());
      return false;
    }
    packet.Renamed = *renamed;
  }
  const Path target = Path::Exact(place, packet.Renamed.Name());
  log_.WriteLog(kPackLevel, LogSet::Main, '#',
                Concat("Msg  Packing files for ", AddressToStr(packet.Dest), " (", target.Name(), ")"));
  if (boxed) return Attach(packet, packet.Renamed, Wrapping::Packet, claim);
  if (!held && !Attach(packet, target, Wrapping::Packet, claim)) return false;
  const IoResult moved = packet.Renamed.Directory() == target.Directory()
                             ? RenameFileIO(packet.Renamed, target)
                             : MoveFileTo(packet.Renamed, target, IfTaken::Fail);
  if (!moved) Failed("move", packet.Renamed, moved);
  return static_cast<bool>(moved);
}

// A new bundle holds nothing but the copy of a packet that is kept. Emptied, it counts as sent, so the next packing
// begins a new one and attaches that.
void Packer::WithdrawBundle(const Path& bundle) {
  const IoResult erased = EraseFileEx(bundle);
  if (erased || TruncateFile(bundle)) return;
  Failed("erase", bundle, erased);
}

// Gives the packet its old name again, or a free one like it, without the closing word that was added. One that an
// earlier run left in the packing directory stays there.
void Packer::ReturnPacket(const Packet& packet) {
  Path current = packet.Original;
  if (!packet.Renamed.Text().empty() && packet.Renamed != packet.Original) {
    const IoResult back = RenameFileIO(packet.Renamed, packet.Original);
    if (back.IsNameTaken()) {
      const std::string ext = SplitFileName(packet.Original.Text()).Extension;
      current = ClaimSiblingName(packet.Original, ext, [&](const Path& free) {
                  return RenameFileIO(packet.Renamed, free);
                }).ValueOr(packet.Renamed);
    } else if (!back) {
      current = packet.Renamed;
      Failed("rename", current, back);
    }
  }
  if (!packet.EndAdded) return;
  // A closing word left in the middle would hide what is added to the packet later.
  Result<File> file = File::Open(current, OpenMode::ReadWrite);
  IoResult cut = file.Error();
  if (cut) cut = file->Truncate(file->Size() - static_cast<std::int64_t>(kClosingWord.size()));
  if (cut) cut = file->Close();
  if (!cut) Failed("update", current, cut);
}

std::optional<Packer::Bundle> Packer::ArcMailName(const netaddress& address, const StoredNode& node,
                                                  FlavourTypeSet flavours, const std::optional<Path>& passedOver) {
  const GORVANcfg& setup = config_.Setup();
  const bool letters = setup.LetterBundleExt;
  const std::string_view weekday = kDayNames[TodayWeekDay(log_.GetClock())].substr(0, 2);
  const std::string base = Concat(HexLong(config_.AddressKey(address)), '.', weekday);
  const std::string directory =
      config_.HostDirectory(node.HoldingDir.empty() ? setup.OutboundPath.View() : node.HoldingDir.View());

  // A copy that still lies in T-Mail's box has not been sent, so its name is not free.
  const bool boxed =
      setup.MailerMode == MailerModeType::TMailMode && !outbound_.Directory().empty() && node.HoldingDir.empty();
  const std::string box = boxed ? outbound_.FileBox(address, flavours) : "";
  const auto isFree = [&](char sequence) { return !boxed || !NameExists(Path::Exact(Concat(box, base, sequence))); };

  std::map<char, DirEntry> found;
  for (DirEntry& entry : ListDirectory(Path::Exact(directory), base + "?").ValueOr({})) {
    const char sequence = UpCase(entry.Name.back());
    if (IsSequence(sequence, letters)) found.insert_or_assign(sequence, std::move(entry));
  }
  const auto fresh = [&](char sequence) { return Bundle{Path::Exact(Concat(directory, base, sequence)), true}; };

  if (found.empty()) {
    for (std::optional<char> sequence = '0'; sequence; sequence = NextSequence(*sequence, letters)) {
      if (isFree(*sequence)) return fresh(*sequence);
    }
    return std::nullopt;
  }
  const auto& [highest, latest] = *found.rbegin();
  const std::optional<FileState> waiting = StateOf(latest.Location);
  if (waiting && waiting->Size > 0 && latest.Location != passedOver &&
      IsAnnounced(address, node, flavours, latest.Location)) {
    return Bundle{latest.Location, false, waiting};
  }
  for (std::optional<char> sequence = NextSequence(highest, letters); sequence;
       sequence = NextSequence(*sequence, letters)) {
    if (isFree(*sequence)) return fresh(*sequence);
  }
  // Every character has been used today: a bundle that the mailer has emptied is begun again.
  for (const auto& [sequence, entry] : found) {
    if (entry.Size == 0 && isFree(sequence)) return Bundle{entry.Location, true};
  }
  return std::nullopt;
}

// A bundle that the mailer is not told of any more has been sent, or never got so far; either way what is added to it
// would never be sent. Those of a holding directory are fetched from there without being announced.
bool Packer::IsAnnounced(const netaddress& address, const StoredNode& node, FlavourTypeSet flavours,
                         const Path& bundle) {
  if (!node.HoldingDir.empty()) return true;
  // Such a bundle is sent as it is attached, and emptied.
  if (SendsFilesViaInternet(node)) return false;
  return outbound_.StillNames(address, bundle, flavours) || AttachedByNetmail(bundle);
}

// The netmail folder is read once a run, when a bundle is first looked for there.
bool Packer::AttachedByNetmail(const Path& bundle) {
  if (!netmailAttached_) {
    netmailAttached_.emplace();
    const std::string folder = config_.HostDirectory(config_.Setup().NetmailPath);
    for (const DirEntry& entry : ListDirectory(Path::Exact(folder), "*.msg").ValueOr({})) {
      const Result<TMsgFile> message = TMsgFile::CreateReadOnly(entry.Location);
      if (!message) continue;
      const NetMail& header = message->Msg().Header;
      if (!header.Attribute.Has(MsgAttribute::FileAttached) || header.Attribute.Has(MsgAttribute::Sent)) continue;
      for (const std::string_view file : SplitWords(header.Subject.View())) netmailAttached_->emplace(file);
    }
  }
  return netmailAttached_->contains(bundle.Text());
}

PackResult Packer::RunPacker(const Bundle& bundle, const Packet& packet, FlavourTypeSet flavours) {
  const StoredNode& node = packet.Node;
  const int archiver = node.NodeFound() ? node.ArchiverNumber() : NodeMGRrec::kDefaultCompression;
  const std::string packetName = packet.Renamed.Name();
  const std::array names{packetName};
  std::optional<AppendGuard> guard;
  if (bundle.Was) {
    guard = AppendGuard{*bundle.Was, [&] { return IsAnnounced(packet.Dest, node, flavours, bundle.File); }};
  }
  const PackResult packed =
      archives_.PackFiles(bundle.File, packing_, names, archiver, PackMode::Append, guard ? &*guard : nullptr);
  switch (packed) {
    case PackResult::Packed:
      break;
    case PackResult::NoProgram: {
      const ArcRecord* record = config_.Setup().Archiver(archiver);
      log_.WriteLog(kProgramLevel, LogSet::Main, '!',
                    Concat("Err: Archiver not found in path: ", record ? record->PackProgram.View() : "", " (for ",
                           bundle.File.Text(), ')'));
      break;
    }
    case PackResult::Failed:
      log_.WriteLog(kPackLevel, LogSet::Main, '?',
                    Concat("Err  Unable to pack ", packetName, " into ", bundle.File.Text()));
      break;
    case PackResult::Overtaken:
      // Sent, erased or forgotten by the mailer, or changed by somebody: what it holds now is not to be written over,
      // nor what it held sent again.
      log_.WriteLog(kPackLevel, LogSet::Main, '!',
                    Concat("Msg  Bundle ", bundle.File.Text(),
                           " was changed by another program while it was added to; it is left as it is"));
      break;
  }
  return packed;
}

// The log line of the mailer's own list that took the file; nothing when none did, or the mailer has none.
std::optional<std::string_view> Packer::TellMailer(const Packet& packet, const Path& file, bool isPacket,
                                                   FlavourTypeSet flavours, const std::optional<FlowClaim>& claim) {
  switch (config_.Setup().MailerMode) {
    case MailerModeType::FrontDoorSTQ:
      if (outbound_.StqAddEntry(packet.Dest, {file, AfterSending::Delete}, flavours)) return "Msg  Updating STQ for ";
      break;
    case MailerModeType::TMailMode:
      // The box gets a copy, and the mailer's sending empties only that; so the original is emptied here, which tells
      // the next packing that the bundle is on its way.
      if (isPacket ? outbound_.FileBoxAttach(packet.Dest, file, flavours, Transfer::Move)
                   : outbound_.FileBoxAttach(packet.Dest, file, flavours, Transfer::Copy) && TruncateFile(file)) {
        return "Msg  Updating filebox for ";
      }
      break;
    case MailerModeType::BinkleyMode:
    case MailerModeType::PortalOfPower:
    case MailerModeType::McMailMode:
      if (claim && claim->Attach(std::array{Attachment{file, isPacket ? AfterSending::Delete : AfterSending::Truncate}},
                                 flavours)) {
        return "Msg  Updating flo file for ";
      }
      break;
    case MailerModeType::DBridgeMode:
      if (outbound_.AddDBridgeQueueEntry(packet.Dest, {file, isPacket ? AfterSending::Delete : AfterSending::Keep},
                                         flavours)) {
        return "Msg  Updating queue file for ";
      }
      break;
    case MailerModeType::FrontDoorMode:
    case MailerModeType::MainDoorMode:
      break;
  }
  return std::nullopt;
}

bool Packer::Attach(const Packet& packet, const Path& file, Wrapping wrapping, const std::optional<FlowClaim>& claim) {
  const GORVANcfg& setup = config_.Setup();
  const StoredNode& node = packet.Node;
  // A packet is never added to, so the mailer may take it away once it is sent.
  const bool isPacket = wrapping == Wrapping::Packet;
  FlavourTypeSet flavours = BundleFlavours(node);
  if (isPacket) flavours.Clear(FlavourType::Truncate);
  const std::string destination = AddressToStr(packet.Dest);

  const bool viaInternet = SendsFilesViaInternet(node);
  if (!viaInternet) {
    if (const std::optional<std::string_view> told = TellMailer(packet, file, isPacket, flavours, claim)) {
      log_.WriteLog(kAttachLevel, LogSet::Main, '$', Concat(*told, destination, " (", file.Text(), ")"));
      return true;
    }
  }

  // The other modes know only file-attach netmail.
  const MailerModeType mode = setup.MailerMode;
  const bool hasFormat = UsesFlowFiles(mode) || mode == MailerModeType::FrontDoorSTQ ||
                         mode == MailerModeType::TMailMode || mode == MailerModeType::DBridgeMode;
  if (!viaInternet && hasFormat) {
    log_.WriteLog(kAttachLevel, LogSet::Main, '?',
                  Concat("Msg  Unable to tell the mailer of ", file.Text(), " for ", destination));
    // A mailer with a list of its own may have taken the lines after all, and would then send the bundle twice; so the
    // packet waits for the next run. Only a T-Mail box that refuses it leaves it to the netmail.
    if (mode != MailerModeType::TMailMode) return false;
  }
  const std::uint8_t aka = [&] {
    for (std::size_t index = 0; index < kAkaCount; ++index) {
      if (setup.Addresses[index] == packet.Orig) return static_cast<std::uint8_t>(index);
    }
    return std::uint8_t{0};
  }();
  const FileAttachMsg message{
      .Files = {file.Text()}, .From = setup.Aka(aka), .Flavours = flavours, .ViaInternet = viaInternet};
  if (SendFileAttachMsg(poster_, log_, node, message) != AttachResult::Attached) return false;
  if (netmailAttached_ && !viaInternet) netmailAttached_->insert(file.Text());
  log_.WriteLog(kAttachLevel, LogSet::Main, '$',
                Concat("Msg  Echoing to ", destination, " (", poster_.LastMsgName(), ") (", file.Text(), ")"));
  return true;
}

// Milliseconds, counted on while the clock stands still, so that two packets of one bundle never share a name.
std::string Packer::NextPacketName() {
  const std::int64_t now = log_.GetClock().SinceEpoch().count();
  lastName_ = std::max(lastName_ + 1, now);
  return HexLong(static_cast<std::uint32_t>(lastName_)) + ".pkt";
}

Result<Path> Packer::RenameUnderFreeName(const Path& from, const std::string& directory) {
  for (;;) {
    const Path to = Path::Exact(directory, NextPacketName());
    const IoResult moved = from.Directory() == directory ? RenameFileIO(from, to) : MoveFileTo(from, to, IfTaken::Fail);
    if (moved) return to;
    if (!moved.IsNameTaken()) return moved;
  }
}

}  // namespace gorvan
