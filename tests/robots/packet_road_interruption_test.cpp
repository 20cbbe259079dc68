// Whichever change to a file an Echo run dies at or fails in, the runs after it store every message in its base and
// pass it on to the link, and leave no base damaged and nothing where no run looks.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include <gmock/gmock.h>

#include "archive/archives.h"
#include "fileecho/run/run_start.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/message_bases.h"
#include "msgbase/kludge_lines.h"
#include "msgbase/msg/msg_file.h"
#include "msgbase/pkt/pkt_reader.h"
#include "outbound/echomail/arcmail.h"
#include "outbound/echomail/packer.h"
#include "robots/scan/netmail_scan.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/packet_bytes.h"
#include "support/station.h"

namespace gorvan::test {
namespace {

constexpr std::string_view kBody = "Hi there\r * Origin: Up (2:280/1)\rSEEN-BY: 280/1 100\r\x01PATH: 280/1\r";
// Subject and area of each message from the uplink.
const std::map<std::string, std::string> kMessages = {
    {"Game one", "GAMES"}, {"Chat one", "CHAT"}, {"Game two", "GAMES"}, {"Chat two", "CHAT"}};

// A hub whose areas GAMES, kept as *.MSG files, and CHAT, a JAM base, come from kUplink and go to kLink.
struct EchoStation : Station {
  EchoStation() : Station(kHub, RamDisk()) {
    AddNode(kUplink).PktPassword = "SECRET";
    AddMsgArea("GAMES", {kUplink, kLink});
    EchoMGRrec& chat = AddMsgArea("CHAT", {kUplink, kLink});
    chat.BaseType = MsgBaseType::Jam;
    chat.BasePath = dir / "msgbase/chat/chat";
    for (const std::string_view extension : {"jhr", "jdt", "jdx"})
      dir.Write(Concat("msgbase/chat/chat.", extension), "");
    // Without the times of reading, by which two bundles of one packet would differ.
    setup.ExternalPrograms.Archivers[NodeMGRrec::kDefaultCompression - 1].AddSwitches = "-q -X";
  }

  std::string Packet() const {
    std::string packet = PacketHeader(kUplink, kHub, "SECRET");
    for (const std::string subject : {"Game one", "Chat one", "Game two", "Chat two"}) {
      packet += PackedMessage(kUplink, kHub, Concat("AREA:", kMessages.at(subject), '\r', kBody), subject);
    }
    return packet + std::string(kPacketEnd);
  }

  std::string LinkKey() { return HexLong(Open().AddressKey(kLink)); }

  void Zip(const std::string& archive, const std::string& member) const {
    ASSERT_EQ(RunAndWait({"/bin/sh", {"-c", R"(zip -q -j -X "$0" "$1" && rm "$1")", dir / archive, dir / member}}), 0);
  }

  // What `gorvan Echo` does, a minute after the last run.
  void RunEcho() {
    clock.WaitSeconds(60);
    Config& config = Reopen();
    const BusyFile busy = OccupyStation(config, log, 0);
    Poster poster(config, log, counters);
    RegisterMessageBases(poster, config, log);
    Outbound outbound(config, log);
    Archives archives(config, log);
    Tosser tosser(config, log, poster, true);
    ArcMail(config, log, archives, tosser).TossEchomail();
    CommandLine commands;
    commands.CmdEcho = true;
    ScanNetmail(config, log, counters, poster, outbound, commands, {});
    Packer(config, log, poster, outbound, archives).PackOutbound();
  }
};

struct Scene {
  std::string Name;
  std::function<void(EchoStation&)> Prepare;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.Name; }

const Scene kScenes[] = {
    {"Packet", [](EchoStation& hub) { hub.dir.Write("in/00000001.pkt", hub.Packet()); }},
    {"Bundle",
     [](EchoStation& hub) {
       hub.dir.Write("scratch/00000001.pkt", hub.Packet());
       hub.Zip("in/0000abcd.tu0", "scratch/00000001.pkt");
     }},
    // The link's bundle of today is waiting for the mailer, so the packet goes into it.
    {"IntoAWaitingBundle",
     [](EchoStation& hub) {
       hub.dir.Write("in/00000001.pkt", hub.Packet());
       const std::string bundle = Concat("out/", hub.LinkKey(), ".TU0");
       hub.dir.Write("scratch/00000009.pkt", PacketHeader(kHub, kLink) +
                                                 PackedMessage(kHub, kLink, Concat("AREA:GAMES\r", kBody), "Before") +
                                                 std::string(kPacketEnd));
       hub.Zip(bundle, "scratch/00000009.pkt");
       hub.dir.Write("flow/out/011800c8.flo", Concat('#', hub.dir / bundle, '\n'));
     }},
};

struct Failure {
  std::string Name;
  int Error = 0;  // none for a kill
  bool Lasting = false;
};

void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.Name; }

const Failure kFailures[] = {
    {"Killed"},
    {"DiskFull", ENOSPC},
    {"DiskFullLasting", ENOSPC, true},
    {"IoError", EIO},
    {"IoErrorLasting", EIO, true},
    {"AccessDenied", EACCES},
    {"AccessDeniedLasting", EACCES, true},
};

// How often each message was found.
using Found = std::map<std::string, int>;

// What is wrong with a station after its runs, each a line.
class Findings {
 public:
  void Add(std::string_view finding) { text_ += Concat("  ", finding, '\n'); }
  bool Empty() const { return text_.empty(); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Each *.MSG file is whole, and there is nothing else but what a killed write leaves.
void CountMsgArea(const EchoStation& hub, Found& found, Findings& findings) {
  for (const std::string& name : hub.dir.List("msgbase/games")) {
    if (name.ends_with(".$$$")) continue;
    const std::optional<TMsgMessage> message = DecodeMsgFile(hub.dir.Read("msgbase/games/" + name));
    if (!EndsWithNoCase(name, ".msg") || !message || !Contains(message->Text, "Hi there")) {
      findings.Add(Concat("damaged msgbase/games/", name));
      continue;
    }
    ++found[Concat("GAMES ", message->Header.Subject.View())];
  }
}

// The JAM base reads back as it counts itself.
void CountJamArea(EchoStation& hub, Found& found, Findings& findings) {
  TJamBase base(hub.dir / "msgbase/chat/chat", hub.clock);
  if (!base.OpenReadOnly()) return findings.Add("the JAM base does not open");
  if (base.MsgCount() == 0) return;
  const std::optional<JamHdrInfo> info = base.ReadInfo();
  if (!info || info->Signature != kJamSignature) return findings.Add("the JAM base has no header");
  if (info->ActiveMsgs != base.MsgCount()) {
    findings.Add(Concat("the JAM base counts ", info->ActiveMsgs.Value(), " of ", base.MsgCount(), " messages"));
  }
  for (std::int64_t n = 0; n < base.MsgCount(); ++n) {
    const std::optional<TJamMessage> message = base.ReadMessage(n);
    if (!message || std::cmp_not_equal(message->Text.size(), message->TxtLen.Value()) ||
        !Contains(message->Text, "Hi there")) {
      findings.Add(Concat("damaged JAM message ", n));
      continue;
    }
    ++found["CHAT " + message->Subject];
  }
}

// The bundles that the mailer is told of, by a flow file or a file-attach netmail, each of whole packets for the link.
// A bundle that it is not told of is a finding unless it has been sent.
void CountPassedOn(EchoStation& hub, Found& found, Findings& findings) {
  std::vector<std::string> announced;
  for (const std::string& name : hub.dir.List("flow/out")) {
    if (name.ends_with(".bsy")) {
      findings.Add("busy flag left: flow/out/" + name);
      continue;
    }
    const std::string lines = hub.dir.Read("flow/out/" + name);
    for (std::string_view line : SplitWords(lines, {'\r', '\n'})) {
      if (line.starts_with('#') || line.starts_with('^')) line.remove_prefix(1);
      announced.emplace_back(line);
    }
  }
  for (const std::string& name : hub.dir.List("netmail")) {
    const std::optional<TMsgMessage> message = DecodeMsgFile(hub.dir.Read("netmail/" + name));
    if (!message || !message->Header.Attribute.Has(MsgAttribute::FileAttached)) continue;
    for (const std::string_view file : SplitWords(message->Header.Subject.View())) announced.emplace_back(file);
  }
  const std::string out = hub.dir / "out/";
  for (const std::string& name : hub.dir.List("out")) {
    // A temporary archive is what a killed archiver leaves.
    if (name.ends_with(".TMP") || std::filesystem::is_directory(out + name) || hub.dir.Read("out/" + name).empty()) {
      continue;
    }
    if (std::find(announced.begin(), announced.end(), out + name) == announced.end()) {
      findings.Add("nobody sends out/" + name);
      continue;
    }
    hub.dir.Remove("unpacked");
    if (RunAndWait({"/bin/sh", {"-c", R"(unzip -qo "$0" -d "$1")", out + name, hub.dir / "unpacked"}}) != 0) {
      findings.Add("damaged bundle out/" + name);
      continue;
    }
    for (const std::string& packetName : hub.dir.List("unpacked")) {
      Result<PktReader> packet = PktReader::CreateReadOnly(Path::Exact(hub.dir / ("unpacked/" + packetName)));
      if (!packet || !packet->HasHeader() || packet->Info().Dest.Node != kLink.Node) {
        findings.Add(Concat("damaged packet ", packetName, " in out/", name));
        continue;
      }
      while (const std::optional<TPktMessage> message = packet->ReadMessage()) {
        std::string_view text = message->Text;
        const std::string_view area = TakeLine(text).substr(std::string_view("AREA:").size());
        ++found[Concat(area, ' ', message->Subject)];
      }
      if (packet->IsDamaged()) findings.Add(Concat("damaged packet ", packetName, " in out/", name));
    }
  }
}

// Each message once, but the one that a kill or a failure met, which may be there twice.
void CountEach(const Found& found, std::string_view what, Findings& findings, std::set<std::string>& twice) {
  for (const auto& [subject, area] : kMessages) {
    const auto each = found.find(Concat(area, ' ', subject));
    const int times = each == found.end() ? 0 : each->second;
    if (times == 2) twice.insert(subject);
    if (times != 1 && times != 2) findings.Add(Concat(subject, ' ', what, ' ', times, " times"));
  }
}

class EchoInterruption : public testing::TestWithParam<std::tuple<Scene, Failure>> {
 protected:
  // A base whose close fails may not have kept what was stored in it, so what the run stored may be stored again.
  Findings Examine(EchoStation& hub, bool mayStoreTwice) const {
    Findings findings;
    // The operator is told to remove what a killed write leaves.
    for (const std::string& name : hub.dir.List("in")) {
      if (!name.ends_with(".$$$")) findings.Add("left in/" + name);
    }
    for (const std::string& name : hub.dir.List("out/PACKING")) findings.Add("left out/PACKING/" + name);
    Found stored;
    CountMsgArea(hub, stored, findings);
    CountJamArea(hub, stored, findings);
    std::set<std::string> twice;
    CountEach(stored, "stored", findings, twice);
    Found passed;
    CountPassedOn(hub, passed, findings);
    CountEach(passed, "passed on", findings, twice);
    if (twice.size() > 1 && !mayStoreTwice)
      findings.Add(Concat(Join(std::vector<std::string>(twice.begin(), twice.end()), ", "), " each twice"));
    if (std::get<Scene>(GetParam()).Name == "IntoAWaitingBundle" && passed["GAMES Before"] != 1) {
      findings.Add(Concat("the bundle's earlier message is there ", passed["GAMES Before"], " times"));
    }
    return findings;
  }
};

// A bundle holds the times of its packets, which come from the file system's clock rather than the test's.
std::string WithoutMemberTimes(std::string bundle) {
  constexpr std::size_t kTimeBytes = 4;
  for (const auto& [header, timeOffset] : {std::pair{"PK\3\4", 10}, std::pair{"PK\1\2", 12}}) {
    for (std::size_t at = bundle.find(header); at != std::string::npos; at = bundle.find(header, at + 1)) {
      if (at + timeOffset + kTimeBytes <= bundle.size()) bundle.replace(at + timeOffset, kTimeBytes, kTimeBytes, '\0');
    }
  }
  return bundle;
}

// Every file of the station with its contents, but for the log and temporary files.
std::map<std::string, std::string> FilesOf(const EchoStation& hub) {
  std::map<std::string, std::string> files = hub.dir.Contents();
  for (auto& [name, bytes] : files) {
    if (bytes.starts_with("PK\3\4")) bytes = WithoutMemberTimes(bytes);
  }
  return files;
}

TEST_P(EchoInterruption, NothingIsLostDamagedOrStuck) {
  const Scene& scene = std::get<Scene>(GetParam());
  const Failure& failure = std::get<Failure>(GetParam());
  const auto makeStation = [&scene] {
    auto hub = std::make_unique<EchoStation>();
    scene.Prepare(*hub);
    hub->Open();
    hub->Close();
    return hub;
  };
  const std::unique_ptr<EchoStation> undisturbed = makeStation();
  undisturbed->RunEcho();
  const std::map<std::string, std::string> asIfUndisturbed = FilesOf(*undisturbed);

  std::string faulty;
  int nth = 1;
  for (;; ++nth) {
    const std::unique_ptr<EchoStation> owned = makeStation();
    EchoStation& hub = *owned;
    std::optional<std::string> where;
    bool ended = false;
    const std::size_t logged = hub.LogText().size();
    if (failure.Error == 0) {
      where = DiedAtChange(nth, [&] { hub.RunEcho(); });
    } else {
      const Faults faults({.Nth = nth, .AndAllLater = failure.Lasting, .Error = failure.Error});
      try {
        hub.RunEcho();
      } catch (const std::runtime_error&) {
        // The program's frame logs what ends a run.
        ended = true;
      }
      if (faults.Fired()) where = Concat(CallName(faults.FailedCall()), ' ', faults.FailedPath());
    }
    if (!where) break;
    const std::string point = Concat("change ", nth, " (", ReplaceTextNoCase(*where, hub.dir.Root(), ""), ")");
    // A failure that left the files as they would have been was overcome.
    const bool canBeLogged = failure.Error != 0 && !ended && !failure.Lasting && !Contains(*where, ".log");
    const bool unsaid =
        canBeLogged && FilesOf(hub) != asIfUndisturbed && !Contains(Concat('\n', hub.LogText().substr(logged)), "\n? ");
    // The next run, and one on the next day, when the outbound's clean-up takes what was not announced.
    hub.RunEcho();
    hub.clock.AdvanceDays(1);
    hub.RunEcho();

    Findings findings =
        Examine(hub, failure.Error != 0 && where->starts_with("Close ") && Contains(*where, "/msgbase/"));
    // A failure that made a difference is named, with its reason, while the log can still be written.
    if (unsaid) findings.Add("the failure is not named in the log");
    if (!findings.Empty()) faulty += Concat(point, '\n', findings.Text());
  }
  std::cout << "[   tried  ] " << nth - 1 << " changes\n";
  EXPECT_GT(nth, 50);
  EXPECT_TRUE(faulty.empty()) << faulty;
}

INSTANTIATE_TEST_SUITE_P(Echo, EchoInterruption,
                         testing::Combine(testing::ValuesIn(kScenes), testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                           return Concat(std::get<Scene>(info.param).Name, '_', std::get<Failure>(info.param).Name);
                         });

}  // namespace
}  // namespace gorvan::test
