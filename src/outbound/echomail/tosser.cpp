#include "outbound/echomail/tosser.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "msgbase/fts_date.h"
#include "msgbase/kludge_block.h"
#include "msgbase/kludge_lines.h"
#include "outbound/echomail/echo_body.h"
#include "outbound/echomail/packet_marks.h"
#include "reports/msg_routing.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"
#include "shared/files/sibling.h"
#include "shared/kilobytes.h"
#include "shared/run_error.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr std::int32_t kTossLevel = 4;
constexpr std::int32_t kExportLevel = 1;
constexpr std::string_view kNetmailArea = "NETMAIL";
constexpr std::string_view kCorrupt = "Pkt file corrupt";
// The reader's code for a message that is not whole.
constexpr int kBrokenMessage = -1;
// Two U+FFFD, in UTF-8.
constexpr std::string_view kProductMark = "\xEF\xBF\xBD\xEF\xBF\xBD";

// Zone 0 is the main zone's, of a type 2 header or of a careless writer.
netaddress InZone(netaddress address, const netaddress& main) {
  if (address.Zone == 0) address.Zone = main.Zone;
  return address;
}

std::string PacketPassword(std::string_view stored) { return std::string(TrimmedView(stored, {' ', '\0'})); }

std::string ProductLine(const TPktHeaderInfo& info, std::string_view product, std::int64_t size) {
  const bool plus = info.Kind != TPktType::ptType2;
  const std::string version = plus ? Concat(' ', info.RevisionMajor(), '.', info.RevisionMinor()) : "";
  const std::string_view month = info.Month < kMonthNames.size() ? kMonthNames[info.Month] : "???";
  const std::string monthName = Concat(month.substr(0, 1), LowerStr(month.substr(1)));
  return Concat(' ', kProductMark, '(', product, version, ") ", plus ? "(type 2+) (" : "(type 2) (",
                WholeKilobytes(size), "kb, ", info.Day, '-', monthName, '-', info.Year, ' ', ZeroPadded(info.Hour, 2),
                ':', ZeroPadded(info.Minute, 2), ':', ZeroPadded(info.Second, 2), ')');
}

// A stranger's subject names files that the mailer would send from wherever they are. Here they are only names.
std::string AttachedNames(std::string_view subject) {
  std::vector<std::string> names;
  for (const std::string_view word : SplitWords(subject)) names.push_back(FileNameOf(word));
  return Join(names, " ");
}

}  // namespace

struct Tosser::Packet {
  Path File;
  bool Trusted = false;
  TPktHeaderInfo Info;
  gvDataBase Dupes;
  // The keys of the messages that were stored and passed on, for msgdupe.gvn once the packet is done.
  std::unordered_set<std::uint32_t> NewKeys;
  // What this run and those before it have done of the packet, marked beside it as each message is done, so that a run
  // after this one does only what is left, however often a base or a link's packet fails meanwhile, and whenever this
  // one is killed.
  PacketMarks Done;
  bool MarksFailureLogged = false;
  std::unordered_map<std::string, std::optional<StoredMsgArea>> Areas;
  bool Incomplete = false;
  std::string ShownArea;
  int ShownCount = 0;
};

struct Tosser::Message {
  MarkedMessage Id;
  // What this run has done of it: kStored, and the links it was passed on to.
  std::vector<netaddress> DoneNow;
  std::string Area;
  const StoredMsgArea* Echo = nullptr;
  PacketRecord Header;
  MsgAreaRec Base;
  bool IsNetmail = false;
  std::uint32_t Key = 0;
  std::string Stored;
  std::string Export;
  SeenBys SeenBy;
};

Tosser::Tosser(Config& config, Log& log, Poster& poster, bool doDupeCheck)
    : config_(config),
      log_(log),
      poster_(poster),
      doDupeCheck_(doDupeCheck),
      products_(Path::Exact(config.SystemDir() + "FTSCPROD.GVN")),
      outbound_(config.HostDirectory(config.Setup().OutboundPath)),
      marks_(Path::Exact(config.SystemDir() + std::string(kPacketMarksFolder))),
      tid_(MakeTidKludge()) {}

const Tosser::LinkPacket& Tosser::PacketFor(const netaddress& link) {
  if (const auto known = links_.find(link); known != links_.end()) return known->second;
  LinkPacket packet{config_.FindNode(link).PktPassword, Concat(outbound_, HexLong(config_.AddressKey(link)), ".QQQ")};
  return links_.emplace(link, std::move(packet)).first->second;
}

const PacketRecord& Tosser::RouteFor(const MsgAreaRec& base) {
  const std::string key =
      Concat(static_cast<int>(base.BaseType), ' ', base.Board.Value(), ' ', base.BasePath, ' ', base.BaseName);
  if (const auto known = routes_.find(key); known != routes_.end()) return known->second;
  PacketRecord route;
  RouteToArea(route, base, config_);
  return routes_.emplace(key, std::move(route)).first->second;
}

// Strangers' mail reaches the inbound, whatever else the setup calls that directory.
bool Tosser::IsSecondInbound(const std::string& directory) const {
  const GORVANcfg& setup = config_.Setup();
  if (setup.SecondInboundPath.empty() || config_.HostDirectory(setup.SecondInboundPath) != directory) return false;
  const std::string inbound = config_.HostDirectory(setup.InboundPath);
  return inbound.empty() || (inbound != directory && !IsSameFile(Path::Exact(inbound), Path::Exact(directory)));
}

void Tosser::TossPacketDir() {
  log_.Show("Processing PKT files");
  const GORVANcfg& setup = config_.Setup();
  if (!setup.InboundPath.empty()) TossPackets(config_.HostDirectory(setup.InboundPath), false);
  const std::string second = config_.HostDirectory(setup.SecondInboundPath);
  if (!setup.SecondInboundPath.empty() && IsSecondInbound(second)) TossPackets(second, true);
}

void Tosser::TossPackets(const std::string& directory, bool trusted) {
  const Result<std::vector<DirEntry>> listed = ListDirectory(Path::Exact(directory));
  if (!listed) return;
  std::unordered_set<std::string> names;
  for (const DirEntry& entry : *listed) names.insert(entry.Name);
  // What a run killed between erasing a packet and erasing its marks left.
  for (const Path& orphan :
       PacketMarks::Orphans(marks_, directory, [&](const std::string& name) { return names.contains(name); })) {
    EraseMarks(orphan);
  }
  // Those that a run was killed in, or failed in, go first: msgdupe.gvn takes the keys of what was done of them only
  // once they are done, and until then another packet with the same messages would pass them on again.
  std::unordered_set<std::string> marked;
  for (DirEntry& entry : ListDirectory(marks_).ValueOr({})) marked.insert(std::move(entry.Name));
  std::vector<Path> begun;
  std::vector<Path> fresh;
  for (const DirEntry& entry : *listed) {
    if (EndsWithNoCase(entry.Name, "pkt")) {
      const bool isBegun = marked.contains(PacketMarks::FileOf(marks_, entry.Location).Name()) ||
                           names.contains(entry.Name + std::string(kLeftMarksExtension));
      (isBegun ? begun : fresh).push_back(entry.Location);
    } else if (IsPacketMarksName(entry.Name) && !names.contains(PacketOfMarks(entry.Location).Name())) {
      // The same, of a release that kept the marks beside the packet.
      EraseMarks(entry.Location);
    }
  }
  for (const std::vector<Path>* packets : {&begun, &fresh}) {
    for (const Path& packet : *packets) TossPacket(packet, trusted);
  }
}

void Tosser::EraseMarks(const Path& marks) const {
  if (const IoResult erased = EraseFileEx(marks); !erased && !erased.IsMissing()) {
    log_.WriteLog(kTossLevel, LogSet::Main, '?', Concat("Err  ", UnableText("erase", marks, erased)));
  }
}

std::optional<std::string> Tosser::Refusal(const Packet& packet, const StoredNode& node) const {
  const std::string origin = AddressToStr(packet.Info.Orig);
  if (!node.NodeFound()) {
    log_.WriteLog(kTossLevel, LogSet::Main, '!', "Msg  Unknown system, not processing packet file");
    return "ukn";
  }
  const std::string received = PacketPassword(packet.Info.Password);
  const std::string expected = PacketPassword(node.PktPassword);
  if (!expected.empty() && !EqualsNoCase(received, expected)) {
    log_.WriteLog(kTossLevel, LogSet::Main, '!', Concat("Msg  Incorrect packet password from ", origin));
    return "pwd";
  }
  const netaddress& dest = packet.Info.Dest;
  if (!config_.IsOwnAddress(dest) && dest != config_.Setup().PointAddress) {
    log_.WriteLog(kTossLevel, LogSet::Main, '!', Concat("Msg  Packet not for us, but for ", AddressToStr(dest)));
    return "dst";
  }
  return std::nullopt;
}

void Tosser::TossPacket(const Path& file, bool trusted) {
  Result<PktReader> reader = PktReader::CreateReadOnly(file);
  if (!reader) return ReadFailed(file, reader.Error());
  if (!reader->HasHeader()) {
    log_.WriteLog(kTossLevel, LogSet::Main, '!', kCorrupt);
    SetAside(file, ".bad");
    return;
  }

  Packet packet{.File = file, .Trusted = trusted, .Info = reader->Info()};
  const netaddress& main = config_.Setup().MainAddress();
  packet.Info.Orig = InZone(packet.Info.Orig, main);
  packet.Info.Dest = InZone(packet.Info.Dest, main);
  log_.WriteLog(kTossLevel, LogSet::Main, '#',
                Concat("Tossing ", file.Name(), " from ", AddressToStr(packet.Info.Orig), " to ",
                       AddressToStr(packet.Info.Dest)));
  log_.WriteLog(kTossLevel, LogSet::Main, '#',
                ProductLine(packet.Info, products_.ProductName(packet.Info.ProductCodeLow()), reader->Size()));

  const StoredNode node = config_.FindNode(packet.Info.Orig);
  if (!trusted) {
    if (const std::optional<std::string> refusal = Refusal(packet, node)) {
      SetAside(file, "." + *refusal);
      return;
    }
  }
  if (!PacketPassword(packet.Info.Password).empty() && PacketPassword(node.PktPassword).empty()) {
    log_.WriteLog(kTossLevel, LogSet::Main, '?',
                  Concat("Msg  Unexpected packet password from ", AddressToStr(packet.Info.Orig)));
  }
  // A packet whose marks cannot be read waits, as one that cannot be read does.
  Result<PacketMarks> marks = PacketMarks::Load(marks_, file);
  if (!marks) return ReadFailed(PacketMarks::FileOf(marks_, file), marks.Error());
  packet.Done = *std::move(marks);
  OpenDupes(packet);
  TossMessages(packet, *reader);
  if (const IoResult read = reader->ReadResult(); !read) ReadFailed(file, read);
  if (reader->IsDamaged()) ShowBrokenMessage(packet);
  // The keys of what was done are in msgdupe.gvn before the packet goes, and its marks go after it.
  if (packet.Dupes.IsOpen()) {
    if (const IoResult closed = packet.Dupes.Close(); !closed) DupesFailed(packet, closed);
  }
  if (const IoResult closed = packet.Done.Close(); !closed) MarksFailed(packet, closed);
  LeavePacket(packet, reader->IsDamaged());
}

// Only this run's tosser uses the file, and for one packet at a time. Trusted packets have no duplicates, but what was
// done of them is remembered there too.
void Tosser::OpenDupes(Packet& packet) const {
  const std::string dupes = DupesName();
  try {
    if (const IoResult opened = packet.Dupes.Open(Path::Exact(dupes), gvDataBase::Pages::Kept); !opened) {
      log_.WriteLog(kTossLevel, LogSet::Main, '?', Concat("Err  Error opening '", dupes, "': ", RunErrorText(opened)));
    }
  } catch (const IoError& error) {
    DupesFailed(packet, error.Result());
  }
}

// Set aside, kept for the next run, or erased with its marks.
void Tosser::LeavePacket(const Packet& packet, bool damaged) const {
  const Path& file = packet.File;
  if (damaged) {
    log_.WriteLog(kTossLevel, LogSet::Main, '!', Concat("Msg  ", kCorrupt));
    SetAside(file, ".bad");
  } else if (packet.Incomplete) {
    // The failure has been logged where it happened. The packet is sound, so it waits for the next run as it is.
    log_.WriteLog(kTossLevel, LogSet::Main, '?',
                  Concat("Msg  Not every message was stored and passed on; ", file.Name(), " stays for the next run"));
  } else if (const IoResult tossed = EraseFileEx(file); !tossed) {
    // It is tossed again, as each run is that cannot erase it, and its marks say that nothing of it is to be done
    // twice.
    log_.WriteLog(kTossLevel, LogSet::Main, '?', Concat("Err  ", UnableText("erase", file, tossed)));
  } else if (const IoResult erased = PacketMarks::Erase(marks_, file); !erased) {
    // The next pass over the inbound clears them away.
    log_.WriteLog(kTossLevel, LogSet::Main, '?',
                  Concat("Err  ", UnableText("erase", PacketMarks::FileOf(marks_, file), erased)));
  }
}

// The packet stays as it is, for a run that can read it.
void Tosser::ReadFailed(const Path& packet, const IoResult& failure) const {
  log_.WriteLog(kTossLevel, LogSet::Main, '?',
                Concat("Err  Unable to read ", packet.Text(), ": ", RunErrorText(failure)));
}

std::string Tosser::DupesName() const { return config_.SystemDir() + "msgdupe.gvn"; }

// The toss goes on without the file: at worst a message is passed on twice.
void Tosser::DupesFailed(Packet& packet, const IoResult& failure) const {
  log_.WriteLog(kTossLevel, LogSet::Main, '?',
                Concat("Err  Error updating '", DupesName(), "': ", RunErrorText(failure)));
  (void)packet.Dupes.Close();
}

// Without them a run after this one would do again what this one did of the packet, should it stay. Named once.
void Tosser::MarksFailed(Packet& packet, const IoResult& failure) const {
  if (std::exchange(packet.MarksFailureLogged, true)) return;
  log_.WriteLog(kTossLevel, LogSet::Main, '?',
                Concat("Err  ", UnableText("write", PacketMarks::FileOf(marks_, packet.File), failure)));
}

// All that the run did of the message is marked at once.
void Tosser::MarkDone(Packet& packet, const Message& message) const {
  if (message.DoneNow.empty()) return;
  if (const IoResult marked = packet.Done.Record(message.Id, message.DoneNow); !marked) MarksFailed(packet, marked);
}

void Tosser::Remember(Packet& packet, const std::vector<std::uint32_t>& keys) const {
  try {
    for (const std::uint32_t key : keys) {
      if (!packet.Dupes.IsOpen()) return;
      std::ignore = packet.Dupes.Insert(key);
    }
  } catch (const IoError& error) {
    DupesFailed(packet, error.Result());
  }
}

bool Tosser::Remembers(Packet& packet, std::uint32_t key) const {
  try {
    return packet.Dupes.IsOpen() && packet.Dupes.Search(key);
  } catch (const IoError& error) {
    DupesFailed(packet, error.Result());
    return false;
  }
}

// Sets a packet aside under another extension, never in place of a file of that name.
void Tosser::SetAside(const Path& packet, std::string_view extension) const {
  const Result<Path> aside =
      ClaimSiblingName(packet, extension, [&](const Path& name) { return RenameFileIO(packet, name); });
  if (!aside) {
    log_.WriteLog(kTossLevel, LogSet::Main, '?',
                  Concat("Err  Unable to rename ", packet.Text(), ": ", MoveErrorText(aside.Error())));
  } else if (const IoResult followed = PacketMarks::Follow(marks_, packet, *aside); !followed) {
    log_.WriteLog(kTossLevel, LogSet::Main, '?',
                  Concat("Err  ", UnableText("rename", PacketMarks::FileOf(marks_, packet), followed)));
  }
}

void Tosser::TossMessages(Packet& packet, PktReader& reader) {
  bool allStored = true;
  Poster::Batch batch(poster_);
  for (;;) {
    const std::int64_t offset = reader.WholeEnd();
    const std::optional<TPktMessage> raw = reader.ReadMessage();
    // A text without its NUL may have lost its end.
    if (!raw || raw->IsCut) break;
    Message message{.Id = MarkedMessageOf(offset, *raw)};
    const TossResult result = ReadPacketMessage(packet, *raw, message);
    bool done = true;
    if (result != TossResult::Duplicate && result != TossResult::PassThru) done = StoreOnce(packet, message);
    const bool passesOn = result == TossResult::Tossed || result == TossResult::PassThru;
    if (passesOn && message.Echo != nullptr) done = ExportToLinks(packet, message) && done;
    MarkDone(packet, message);
    ShowResult(packet, message, result, done);
    if (!done) allStored = false;
    if (done && passesOn && !packet.Trusted && message.Echo != nullptr) packet.NewKeys.insert(message.Key);
  }
  const bool finished = batch.Finish();
  packet.Incomplete = !allStored || !finished || !reader.ReadResult();
  if (!finished) return WithdrawLost(packet);
  // A message that was wholly done is a duplicate from now on, also while its packet waits or is set aside.
  Remember(packet, {packet.NewKeys.begin(), packet.NewKeys.end()});
}

// What a failed close may have lost must not pass for done next time: the stores when a base or a packet that is not a
// link's may have lost messages, and what went to a link whose packet did.
void Tosser::WithdrawLost(Packet& packet) {
  const Poster::BatchLosses& losses = poster_.LastBatchLosses();
  std::unordered_set<std::string> lostTargets(losses.Packets.begin(), losses.Packets.end());
  bool storesLost = losses.Bases;
  for (const std::string& target : losses.Packets) {
    storesLost = storesLost || std::none_of(links_.begin(), links_.end(),
                                            [&](const auto& link) { return link.second.Target == target; });
  }
  const IoResult withdrawn = packet.Done.Withdraw([&](const netaddress& part) {
    return part == PacketMarks::kStored ? storesLost : lostTargets.contains(PacketFor(part).Target);
  });
  if (!withdrawn) MarksFailed(packet, withdrawn);
}

// A part that an earlier run has done is passed over, and one done now is noted.
bool Tosser::StoreOnce(Packet& packet, Message& message) {
  if (packet.Done.Has(message.Id, PacketMarks::kStored)) return true;
  if (!Store(message)) return false;
  message.DoneNow.push_back(PacketMarks::kStored);
  return true;
}

const std::optional<StoredMsgArea>& Tosser::FindArea(Packet& packet, const std::string& tag) {
  const auto known = packet.Areas.find(tag);
  if (known != packet.Areas.end()) return known->second;
  return packet.Areas.emplace(tag, config_.FindMsgArea(tag)).first->second;
}

TossResult Tosser::ReadPacketMessage(Packet& packet, const TPktMessage& raw, Message& message) {
  const PktRecord& head = raw.Head;
  const netaddress& from = packet.Info.Orig;
  const netaddress orig{from.Zone, head.OrigNet, head.OrigNode, from.Point};
  const netaddress dest{packet.Info.Dest.Zone, head.DestNet, head.DestNode, packet.Info.Dest.Point};
  PacketRecord& hdr = message.Header;
  hdr = InitPacketRecord(orig, dest, raw.Subject, raw.ToName, raw.FromName);
  hdr.Flavours = AttributeToFlavours(head.Attribute);
  // What only this system's mailer acts on is not a stranger's to set.
  for (const FlavourType flavour : {FlavourType::Lcl, FlavourType::KillSent, FlavourType::Hold}) {
    hdr.Flavours.Clear(flavour);
  }
  if (hdr.Flavours.Has(FlavourType::Attach)) hdr.Subject = AttachedNames(hdr.Subject);
  const std::string_view date = TrimmedView(head.DateTime.View());
  hdr.DateWritten = ParseFtsDate(date).value_or(log_.GetClock().NowPacked());

  std::string_view body = raw.Text;
  std::string_view rest = body;
  const std::string_view first = TakeLine(rest);
  if (!first.starts_with(kAreaPrefix)) {
    message.Area = kNetmailArea;
    message.IsNetmail = true;
    message.Stored = EchoBody(body).StoredText(false, "");
    return TossResult::Tossed;
  }

  message.Area = UpperStr(TrimmedView(first.substr(kAreaPrefix.size())));
  body = rest;
  const std::optional<StoredMsgArea>& area = FindArea(packet, message.Area);
  TossResult result = TossResult::Tossed;
  if (!area) {
    result = TossResult::UnknownArea;
  } else if (!packet.Trusted) {
    message.Key = StrCrc32(Concat(raw.ToName, raw.FromName, raw.Subject, date));
    if (!MaySendToArea(packet, *area)) {
      result = TossResult::SecurityViolation;
    } else if (IsDuplicateMessage(packet, message.Key, doDupeCheck_ || area->Has(MsgAreaOption::DupeCheck))) {
      return TossResult::Duplicate;
    }
  }
  if (result == TossResult::Tossed && area->Has(MsgAreaOption::DoNotStore)) result = TossResult::PassThru;

  const EchoBody text(body);
  if (result == TossResult::UnknownArea || result == TossResult::SecurityViolation) {
    message.Base = config_.Setup().BadMailArea;
    const std::string_view type = result == TossResult::UnknownArea ? "Unknown area" : "Security violation";
    const std::string info = Concat("AREA: ", message.Area, "\rFROM: ", AddressToStr(from), "\rTYPE: ", type, "\r\r");
    if (message.Base.BaseType != MsgBaseType::Null) message.Stored = text.StoredText(false, info);
    return result;
  }

  message.Echo = &*area;
  message.Base = area->Area();
  if (message.Base.BaseType == MsgBaseType::Null) return result;
  if (result == TossResult::Tossed) message.Stored = text.StoredText(area->Has(MsgAreaOption::PassThru), "");
  AddSeenBysAndExport(message, *area, text);
  return result;
}

// The links that get the message, those it has seen and this system's own addresses.
void Tosser::AddSeenBysAndExport(Message& message, const StoredMsgArea& area, const EchoBody& text) const {
  const GORVANcfg& setup = config_.Setup();
  const std::size_t maxLinks = setup.MaxConnected == 0 ? ExportArray::kCapacity : setup.MaxConnected;
  const netaddress& aka = setup.Aka(area.AkaIndex);
  for (const ExportEntry& link : area.Links.Used().first(std::min(maxLinks, area.Links.Used().size()))) {
    if (link.Has(LinkFlag::SendFiles) && !link.Has(LinkFlag::Pause)) message.SeenBy.AddOwn(link.Address);
  }
  for (const std::string_view line : text.ClosingSeenBys()) message.SeenBy.AddSeenByLine(line, aka);
  message.SeenBy.AddOwn(aka);
  for (std::size_t index = 0; index < kAkaCount; ++index) {
    if (static_cast<int>(index) != area.AkaIndex && area.SeenByAkas.Contains(index)) {
      message.SeenBy.AddOwn(setup.Addresses[index]);
    }
  }
  message.Export = text.ExportText(message.SeenBy.SeenByLines(area.Has(MsgAreaOption::OwnSeenBy)), aka);
}

bool Tosser::MaySendToArea(const Packet& packet, const EchoMGRrec& area) const {
  if (!area.Has(MsgAreaOption::Secure)) return true;
  const std::optional<LinkFlags> link = FindExport(area.Links, packet.Info.Orig);
  return link && link->Has(LinkFlag::ReceiveFiles);
}

bool Tosser::IsDuplicateMessage(Packet& packet, std::uint32_t key, bool check) const {
  const bool known = packet.NewKeys.contains(key) || Remembers(packet, key);
  return known && check;
}

bool Tosser::Store(const Message& message) {
  if (message.Base.BaseType == MsgBaseType::Null && !message.IsNetmail) return true;
  PacketRecord hdr = message.Header;
  MessageText text;
  text.WriteMsgText(message.Stored);
  if (message.IsNetmail) return poster_.PostMessage(hdr, text, {.Origin = kTextAsItIs});
  const PacketRecord& route = RouteFor(message.Base);
  hdr.Target = route.Target;
  hdr.AreaTag = route.AreaTag;
  hdr.Board = route.Board;
  hdr.EMail = route.EMail;
  const bool echo = message.Base.BaseType != MsgBaseType::Netmail;
  return poster_.PostMessage(hdr, text, {.Echo = echo, .Base = message.Base.BaseType, .Origin = kTextAsItIs});
}

bool Tosser::ExportToLinks(Packet& packet, Message& message) {
  const EchoMGRrec& area = *message.Echo;
  if (message.Base.BaseType == MsgBaseType::Null) return true;
  const GORVANcfg& setup = config_.Setup();
  const std::size_t maxLinks = setup.MaxConnected == 0 ? ExportArray::kCapacity : setup.MaxConnected;

  MessageText text;
  text.WriteMsgText(message.Export);
  PacketRecord hdr = message.Header;
  hdr.Orig = setup.Aka(area.AkaIndex);
  hdr.AreaTag = area.Tag;
  hdr.HasSeenBy = true;
  hdr.UseCfgPoint = false;

  bool written = true;
  for (const ExportEntry& link : area.Links.Used().first(std::min(maxLinks, area.Links.Used().size()))) {
    if (link.Address == packet.Info.Orig || !link.Has(LinkFlag::SendFiles)) continue;
    if (link.Has(LinkFlag::Pause)) {
      log_.WriteLog(kExportLevel, LogSet::Main, '#',
                    Concat("Msg  Skipping ", AddressToStr(link.Address), ", inactive system"));
      continue;
    }
    if (message.SeenBy.HasSeen(link.Address)) {
      log_.WriteLog(kExportLevel, LogSet::Main, '#',
                    Concat("Msg  Skipping ", AddressToStr(link.Address), ", already in seenby list"));
      continue;
    }
    if (packet.Done.Has(message.Id, link.Address)) continue;
    hdr.Dest = link.Address;
    const LinkPacket& target = PacketFor(link.Address);
    hdr.PktPassword = target.Password;
    hdr.Target = target.Target;
    if (poster_.WriteMsgToPacket(hdr, text, tid_)) {
      ++counts_.Exported;
      message.DoneNow.push_back(link.Address);
    } else {
      written = false;
    }
  }
  return written;
}

void Tosser::ShowResult(Packet& packet, const Message& message, TossResult result, bool done) {
  switch (result) {
    case TossResult::Tossed:
    case TossResult::PassThru:
      // One that was not stored and passed on whole stays in the packet, to be tossed again.
      ++(done ? counts_.Tossed : counts_.UnknownAreas);
      if (message.Area != packet.ShownArea) {
        packet.ShownArea = message.Area;
        packet.ShownCount = 0;
      }
      log_.ShowProgress(Concat("  ", message.Area, " (", ++packet.ShownCount, ')'));
      return;
    case TossResult::UnknownArea:
      ++counts_.UnknownAreas;
      log_.ShowProgress(Concat("  ", message.Area, "  Unknown echomail area"));
      log_.WriteLogUnechoed(
          kTossLevel, LogSet::Main, '!',
          Concat("Msg  Unknown echomail conf '", message.Area, "' from ", AddressToStr(packet.Info.Orig)));
      return;
    case TossResult::Duplicate:
      ++counts_.Duplicates;
      log_.ShowProgress(Concat("  ", message.Area, "  Duplicate"));
      return;
    case TossResult::SecurityViolation:
      ++counts_.SecurityViolations;
      log_.ShowProgress(Concat("  ", message.Area, "  Security violation"));
      return;
  }
}

// A message that is cut short, or something where a message should begin. What area it was for is not known; the one
// on the screen stays.
void Tosser::ShowBrokenMessage(Packet& packet) {
  ++counts_.UnknownAreas;
  log_.ShowProgress(Concat("  ", packet.ShownArea, "  Unknown error : ", kBrokenMessage));
}

std::string InboundForOwnPackets(const Config& config) {
  const GORVANcfg& setup = config.Setup();
  return config.HostDirectory(setup.SecondInboundPath.empty() ? setup.InboundPath : setup.SecondInboundPath);
}

}  // namespace gorvan
