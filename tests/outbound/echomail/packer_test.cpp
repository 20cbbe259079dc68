#include "outbound/echomail/packer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outbound/mailers/file_queue.h"
#include "outbound/outbound.h"
#include "shared/files/own_temporary.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/packet_bytes.h"
#include "support/station.h"

namespace gorvan {
namespace {

using test::kHub;
using test::kLink;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The names in a zip file.
std::vector<std::string> Members(const std::string& zip) {
  std::vector<std::string> names;
  const std::unique_ptr<FILE, int (*)(FILE*)> list(popen(Concat("unzip -Z1 ", zip).c_str(), "r"), pclose);
  char line[256];
  while (fgets(line, sizeof line, list.get()) != nullptr)
    names.emplace_back(std::string(line).substr(0, std::string(line).find('\n')));
  return names;
}

class PackerTest : public testing::Test, public test::Station {
 protected:
  PackerTest() { AddNode(kLink); }

  std::string Queue(const netaddress& link, std::string_view name, bool ended = true) {
    std::string packet = test::PacketHeader(kHub, link) + test::PackedMessage(kHub, link, "AREA:GAMES\rHi\r") +
                         (ended ? std::string(test::kPacketEnd) : "");
    dir.Write(Concat("out/", name), packet);
    return packet;
  }

  void Pack() {
    Config& config = Open();
    Poster poster(config, log, counters);
    Outbound outbound(config, log);
    Archives archives(config, log);
    Packer(config, log, poster, outbound, archives).PackOutbound();
  }

  std::string Key(const netaddress& address) { return HexLong(Open().AddressKey(address)); }
};

TEST_F(PackerTest, PacketsOfADayShareABundleThatIsAttachedOnce) {
  Queue(kLink, "a.QQQ");
  Queue(kLink, "b.qqq", false);
  Pack();
  const std::string bundle = Concat("out/", Key(kLink), ".TU0");
  EXPECT_THAT(dir.List("out"), ElementsAre(Key(kLink) + ".TU0"));
  EXPECT_THAT(Members(dir / bundle), SizeIs(2));
  EXPECT_EQ(dir.Read("flow/out/011800c8.flo"), Concat('#', dir / bundle, '\n'));
  EXPECT_THAT(LogText(), HasSubstr(Concat("Msg  Packing files for 2:280/200 (", Key(kLink), ".TU0)")));
  EXPECT_THAT(LogText(), HasSubstr(Concat("Msg  Updating flo file for 2:280/200 (", dir / bundle, ")")));

  // The mailer has sent it.
  dir.Write(bundle, "");
  dir.Remove("flow/out/011800c8.flo");
  Queue(kLink, "c.qqq");
  Reopen();
  Pack();
  EXPECT_THAT(Members(dir / Concat("out/", Key(kLink), ".TU1")), SizeIs(1));
  EXPECT_THAT(dir.Read("flow/out/011800c8.flo"), HasSubstr(".TU1\n"));
}

TEST_F(PackerTest, LinksWhoseDistancesCollideGetBundlesOfTheirOwn) {
  const netaddress below{2, 279, 1, 0};
  const netaddress above{2, 281, 1, 0};
  AddNode(below);
  AddNode(above);
  Queue(below, "a.qqq");
  Queue(above, "b.qqq");
  Pack();
  EXPECT_NE(Key(below), Key(above));
  EXPECT_THAT(dir.List("out"), SizeIs(2));
}

TEST_F(PackerTest, TwoRunsInOneSecondLoseNoPacket) {
  Queue(kLink, "a.qqq");
  Pack();
  clock.Sleep(std::chrono::milliseconds(3));
  Queue(kLink, "b.qqq");
  Reopen();
  Pack();
  EXPECT_THAT(Members(dir / Concat("out/", Key(kLink), ".TU0")), SizeIs(2));
}

TEST_F(PackerTest, AFailingArchiverLeavesThePacketAsItWas) {
  setup.ExternalPrograms.Archivers[4].PackProgram = dir.WriteScript("bin/zip", "exit 3");
  const std::string packet = Queue(kLink, "a.qqq", false);
  Pack();
  EXPECT_THAT(dir.List("out"), ElementsAre("a.qqq"));
  EXPECT_EQ(dir.Read("out/a.qqq"), packet);
  EXPECT_THAT(LogText(), HasSubstr(Concat(".pkt into ", dir / "out/", Key(kLink), ".TU0\n")));

  setup.ExternalPrograms.Archivers[4].PackProgram = "zip";
  Save();
  Pack();
  EXPECT_THAT(dir.List("out"), ElementsAre(Key(kLink) + ".TU0"));

  setup.ExternalPrograms.Archivers[4].PackProgram = "nonexistent-zip";
  Queue(kLink, "b.qqq");
  Save();
  Pack();
  EXPECT_THAT(LogText(), AllOf(HasSubstr(Concat("Err: Archiver not found in path: nonexistent-zip (for ", dir / "out/",
                                                Key(kLink), ".TU0)\n")),
                               HasSubstr("Msg  Unable to find nonexistent-zip in path ")));
  EXPECT_TRUE(dir.Exists("out/b.qqq"));
}

// What a write that failed or was cut short has left at the end of a packet is not passed on.
TEST_F(PackerTest, AnUnfinishedMessageIsNotPacked) {
  const std::string whole = Queue(kLink, "a.qqq", false);
  for (const std::size_t torn : {40, 2}) {
    dir.Write("out/a.qqq", whole + test::PackedMessage(kHub, kLink, "AREA:GAMES\rTorn\r").substr(0, torn));
    Pack();
    const std::string bundle = dir / Concat("out/", Key(kLink), ".TU0");
    ASSERT_EQ(RunAndWait({"/bin/sh", {"-c", R"(unzip -p "$0" >"$1" && rm "$0")", bundle, dir / "packed"}}), 0);
    EXPECT_EQ(dir.Read("packed"), whole + std::string(test::kPacketEnd)) << torn;
  }
}

TEST(Packer, EachMailerIsToldOfTheBundleInItsOwnWay) {
  using enum MailerModeType;
  const struct {
    MailerModeType Mode;
    const char* Logged;              // after "Msg  "
    std::vector<std::string> Queue;  // what the mailer's directory holds afterwards
  } cases[] = {
      {BinkleyMode, "Updating flo file for", {"011800c8.flo"}},
      {PortalOfPower, "Updating flo file for", {"011800c8.flo"}},
      {McMailMode, "Updating flo file for", {"011800c8.flo"}},
      {DBridgeMode, "Updating queue file for", {"Q-00207S.05K"}},
      {TMailMode, "Updating filebox for", {"0208O068.00"}},
      {FrontDoorSTQ, "Updating STQ for", {"FILQUEUE.FD"}},
      {FrontDoorMode, "Echoing to", {}},
      {MainDoorMode, "Echoing to", {}},
      {MailerModeType{8}, "Echoing to", {}},
  };
  for (const auto& [mode, logged, queue] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    test::Station station;
    station.AddNode(kLink);
    station.setup.MailerMode = mode;
    station.dir.Write("out/a.qqq", test::PacketHeader(kHub, kLink) + test::PackedMessage(kHub, kLink, "AREA:G\rHi\r") +
                                       std::string(test::kPacketEnd));
    Config& config = station.Open();
    Poster poster(config, station.log, station.counters);
    Outbound outbound(config, station.log);
    Archives archives(config, station.log);
    Packer(config, station.log, poster, outbound, archives).PackOutbound();

    const std::string name = Concat(HexLong(config.AddressKey(kLink)), ".TU0");
    const std::string bundle = station.dir / ("out/" + name);
    EXPECT_THAT(station.LogText(), HasSubstr(Concat("Msg  ", logged, " 2:280/200 ")));
    EXPECT_EQ(station.dir.ListShown("flow/out"), queue);
    EXPECT_EQ(station.dir.List("netmail").size(), queue.empty() ? 1u : 0u);
    switch (mode) {
      case BinkleyMode:
      case PortalOfPower:
      case McMailMode:
        EXPECT_EQ(station.dir.Read("flow/out/011800c8.flo"), Concat('#', bundle, '\n'));
        break;
      case DBridgeMode:
        EXPECT_EQ(station.dir.Read("flow/out/Q-00207S.05K"), Concat("N T ", bundle, ' ', name, '\n'));
        break;
      case TMailMode:
        // The box holds the bundle; the emptied original tells the next packing that it is on its way.
        EXPECT_THAT(Members(station.dir / ("flow/out/0208O068.00/" + name)), SizeIs(1));
        EXPECT_EQ(station.dir.Read(bundle), "");
        break;
      case FrontDoorSTQ: {
        std::optional<FileQueue> fileQueue = outbound.OpenFileQueue();
        ASSERT_TRUE(fileQueue);
        const std::optional<stq_record> entry = fileQueue->ReadFileQueueEntry();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Address + ' ' + entry->FileName, "2:280/200 " + bundle);
        EXPECT_TRUE(entry->Flags.Has(QueueFlag::KillFile));
        break;
      }
      default:
        EXPECT_THAT(Members(bundle), SizeIs(1));
        break;
    }
  }
}

void PackOutboundOf(test::Station& station) {
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Outbound outbound(config, station.log);
  Archives archives(config, station.log);
  Packer(config, station.log, poster, outbound, archives).PackOutbound();
}

// A link that takes its mail as .PKT files gets each packet under the name it was packed as, told of as a bundle is;
// the others still get bundles.
TEST(Packer, ALinkThatTakesPacketsGetsThemAsTheyAre) {
  using enum MailerModeType;
  for (const MailerModeType mode : {BinkleyMode, DBridgeMode, TMailMode, FrontDoorSTQ, FrontDoorMode}) {
    SCOPED_TRACE(static_cast<int>(mode));
    test::Station station;
    station.AddNode(kLink).CompressArcMail = false;
    station.AddNode(test::kOtherLink);
    station.setup.MailerMode = mode;
    const std::string packet = test::PacketHeader(kHub, kLink) + test::PackedMessage(kHub, kLink, "AREA:G\rHi\r") +
                               std::string(test::kPacketEnd);
    station.dir.Write("out/a.qqq", packet);
    station.dir.Write("out/b.qqq", test::PacketHeader(kHub, test::kOtherLink) +
                                       test::PackedMessage(kHub, test::kOtherLink, "AREA:G\rHi\r") +
                                       std::string(test::kPacketEnd));
    PackOutboundOf(station);

    const std::string bundle = Concat(HexLong(station.Open().AddressKey(test::kOtherLink)), ".TU0");
    std::vector<std::string> out = station.dir.List("out");
    ASSERT_NE(std::find(out.begin(), out.end(), bundle), out.end());
    std::erase(out, bundle);
    // T-Mail's box takes the packet itself, and no copy stays behind.
    const std::string box = "flow/out/0208O068.00/";
    std::vector<std::string> sent = mode == TMailMode ? station.dir.List(box) : out;
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_TRUE(sent[0].size() == 12 && sent[0].ends_with(".pkt")) << sent[0];
    const std::string where = mode == TMailMode ? box + sent[0] : "out/" + sent[0];
    EXPECT_EQ(station.dir.Read(where), packet);
    const std::string path = station.dir / where;
    switch (mode) {
      case BinkleyMode:
        EXPECT_EQ(station.dir.Read("flow/out/011800c8.flo"), Concat('^', path, '\n'));
        break;
      case DBridgeMode:
        EXPECT_EQ(station.dir.Read("flow/out/Q-00207S.05K"), Concat("N T ", path, ' ', sent[0], " K\n"));
        break;
      case TMailMode:
        EXPECT_THAT(out, testing::IsEmpty());
        break;
      case FrontDoorSTQ: {
        std::optional<FileQueue> fileQueue = Outbound(station.Open(), station.log).OpenFileQueue();
        ASSERT_TRUE(fileQueue);
        const std::optional<stq_record> entry = fileQueue->ReadFileQueueEntry();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Address + ' ' + entry->FileName, "2:280/200 " + path);
        break;
      }
      default:
        EXPECT_THAT(station.LogText(), HasSubstr(Concat("(", path, ")\n")));
        EXPECT_EQ(station.dir.List("netmail").size(), 2U);
        break;
    }
  }
}

// Packets sent as they are share the outbound, and the names of a later run may be those of an earlier one's packets
// that still wait there: each link's mailer is told only of its own packet.
TEST(Packer, APacketSentAsItIsNeverTakesTheNameOfOneWaiting) {
  test::Station station;
  station.AddNode(kLink).CompressArcMail = false;
  station.AddNode(test::kOtherLink).CompressArcMail = false;
  const auto queue = [&](const netaddress& link) {
    std::string packet = test::PacketHeader(kHub, link) + test::PackedMessage(kHub, link, "AREA:G\rHi\r") +
                         std::string(test::kPacketEnd);
    station.dir.Write("out/a.qqq", packet);
    return packet;
  };
  const std::string first = queue(kLink);
  PackOutboundOf(station);
  station.Reopen();
  const std::string second = queue(test::kOtherLink);
  PackOutboundOf(station);

  const std::vector<std::string> out = station.dir.List("out");
  ASSERT_THAT(out, SizeIs(2));
  const std::string firstFlow = station.dir.Read("flow/out/011800c8.flo");
  const std::string secondFlow = station.dir.Read("flow/out/0119012c.flo");
  for (const std::string& name : out) {
    const std::string sent = station.dir.Read("out/" + name);
    const std::string& flow = sent == first ? firstFlow : secondFlow;
    EXPECT_EQ(flow, Concat('^', station.dir / ("out/" + name), '\n')) << name;
  }
  EXPECT_NE(station.dir.Read("out/" + out[0]), station.dir.Read("out/" + out[1]));

  // Nor does one replace a packet that waits in a T-Mail box.
  station.setup.MailerMode = MailerModeType::TMailMode;
  station.Save();
  for (int run = 0; run < 2; ++run) {
    queue(kLink);
    station.Reopen();
    PackOutboundOf(station);
  }
  EXPECT_THAT(station.dir.List("flow/out/0208O068.00"), SizeIs(2));
}

// Each run names its packets by the clock as the last one did, so the third of three packets in a row meets the names
// of two that wait in the outbound: it takes a third, and each line of the flow file names its own packet.
TEST(Packer, PacketsSentAsTheyAreInARowEachTakeANameOfTheirOwn) {
  test::Station station;
  station.AddNode(kLink).CompressArcMail = false;
  std::vector<std::string> packets;
  for (int run = 1; run <= 3; ++run) {
    packets.push_back(test::PacketHeader(kHub, kLink) +
                      test::PackedMessage(kHub, kLink, "AREA:G\rHi\r", Concat("Run ", run)) +
                      std::string(test::kPacketEnd));
    station.dir.Write("out/a.qqq", packets.back());
    if (run > 1) station.Reopen();
    PackOutboundOf(station);
  }
  const std::vector<std::string> out = station.dir.List("out");
  ASSERT_THAT(out, SizeIs(3));
  std::string flow;
  for (std::size_t at = 0; at < out.size(); ++at) {
    EXPECT_EQ(station.dir.Read("out/" + out[at]), packets[at]) << out[at];
    flow += Concat('^', station.dir / ("out/" + out[at]), '\n');
  }
  EXPECT_EQ(station.dir.Read("flow/out/011800c8.flo"), flow);
}

// A mailer does not call its own system: a packet for it goes where its tosser takes this system's own packets.
void ExpectPacketForItselfInSecondInbound(std::uint16_t point) {
  test::Station station;
  station.setup.SecondInboundPath = station.dir.MakeDir("local");
  station.setup.PointNumber = point;
  const netaddress self{kHub.Zone, kHub.Net, kHub.Node, point};
  const std::string packet = test::PacketHeader(kHub, self) + test::PackedMessage(kHub, self, "AREA:GAMES\rHi\r") +
                             std::string(test::kPacketEnd);
  station.dir.Write("out/ABCD0001.qqq", packet);
  PackOutboundOf(station);
  // No bundle, so nothing for the mailer.
  EXPECT_THAT(station.dir.List("out"), testing::IsEmpty());
  const std::vector<std::string> arrived = station.dir.List("local");
  ASSERT_THAT(arrived, SizeIs(1));
  EXPECT_EQ(station.dir.Read("local/" + arrived[0]), packet);
}

TEST(Packer, APacketForThisNodeGoesToTheSecondInbound) { ExpectPacketForItselfInSecondInbound(0); }

TEST(Packer, APacketForThisPointGoesToTheSecondInbound) { ExpectPacketForItselfInSecondInbound(7); }

// Such a point's PointAddress is its boss's, to whom its packets must still go.
TEST(Packer, APointWhoseAddressHoldsItsPointSendsItsBossPackets) {
  test::Station station(netaddress{kHub.Zone, kHub.Net, kHub.Node, 1});
  station.setup.SecondInboundPath = station.dir.MakeDir("local");
  station.AddNode(kHub);
  station.dir.Write("out/ABCD0001.qqq", test::PacketHeader(station.setup.MainAddress(), kHub) +
                                            test::PackedMessage(station.setup.MainAddress(), kHub, "AREA:GAMES\rHi\r") +
                                            std::string(test::kPacketEnd));
  PackOutboundOf(station);
  EXPECT_THAT(station.dir.List("local"), testing::IsEmpty());
  EXPECT_THAT(station.dir.List("out"), ElementsAre(testing::EndsWith("0")));
}

// A failure here is named in the log, and the packet waits for the next run unless a netmail took its bundle.
TEST_F(PackerTest, AFailureHereIsSaid) {
  const struct {
    test::FaultPlan Plan;
    std::string Logged;
  } cases[] = {
      {{.On = test::Call::OpenForWriting, .PathHolds = "a.qqq"}, "Err  Unable to open /"},
      {{.On = test::Call::Close, .PathHolds = "a.qqq"}, "Err  Unable to update /"},
      {{.On = test::Call::Rename, .PathHolds = "a.qqq", .Error = EROFS},
       "Err  Unable to rename /{}out/a.qqq: File access denied (Read-only file system)\n"},
      {{.On = test::Call::MakeDirectory, .PathHolds = ".$$$"}, "Err  Unable to pack "},
      {{.On = test::Call::OpenForWriting, .PathHolds = ".flo"}, "Msg  Unable to tell the mailer of /"},
  };
  for (const auto& [plan, logged] : cases) {
    SCOPED_TRACE(logged);
    Queue(kLink, "a.qqq", false);
    const std::size_t before = LogText().size();
    {
      const test::Faults faults(plan);
      Pack();
      ASSERT_TRUE(faults.Fired());
    }
    EXPECT_THAT(LogText().substr(before), HasSubstr("? 14:07:09  " + ReplaceTextNoCase(logged, "/{}", dir / "")));
    const bool attached = !dir.List("netmail").empty();
    EXPECT_EQ(dir.Exists("out/a.qqq"), !attached);
    for (const std::string& name : dir.List("out")) dir.Remove("out/" + name);
    Reopen();
  }
}

// A point whose main address is its boss's keeps only what is for its point address; its boss and the boss's other
// points get theirs bundled.
TEST(Packer, APointWhoseMainAddressIsItsBossesKeepsOnlyItsOwnPackets) {
  const struct {
    std::uint16_t PointNumber;
    netaddress Dest;
    bool Kept;
  } cases[] = {
      {7, {2, 280, 100, 7}, true}, {7, {2, 280, 100, 0}, false}, {7, {2, 280, 100, 8}, false},
      {0, {2, 280, 100, 0}, true}, {0, {2, 280, 100, 7}, false},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(Concat("point ", sample.PointNumber, ", packet for ", AddressToStr(sample.Dest)));
    test::Station station;
    station.setup.SecondInboundPath = station.dir.MakeDir("local");
    station.setup.PointNumber = sample.PointNumber;
    station.AddNode(sample.Dest);
    station.dir.Write("out/ABCD0001.qqq", test::PacketHeader(kHub, sample.Dest) +
                                              test::PackedMessage(kHub, sample.Dest, "AREA:GAMES\rHi\r") +
                                              std::string(test::kPacketEnd));
    PackOutboundOf(station);
    EXPECT_EQ(station.dir.List("local").size(), sample.Kept ? 1U : 0U);
    const std::vector<std::string> bundles = station.dir.List("out");
    EXPECT_EQ(bundles.size(), sample.Kept ? 0U : 1U);
    for (const std::string& bundle : bundles) EXPECT_THAT(bundle, testing::EndsWith(".TU0"));
  }
}

// Today's bundles by their last character, "-" for one that the mailer has emptied and the others waiting in its flow
// file; which one the packet joins, and whether that is a new one to attach.
TEST(Packer, TheSequenceCharacterCountsToNineAndOnlyThenToLetters) {
  const struct {
    std::string Existing;
    bool Letters;
    char Joined;
    bool IsNew;
  } cases[] = {
      {"", false, '0', true},  {"8-", false, '9', true},   {"9", false, '9', false}, {"9-", false, '9', true},
      {"9-", true, 'A', true}, {"89-", false, '9', true},  {"A", false, '0', true},  {"A", true, 'A', false},
      {"Z-", true, 'Z', true}, {"0-9-", false, '0', true}, {":", false, '0', true},  {"Y-", true, 'Z', true},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(Concat('"', sample.Existing, "\" with", sample.Letters ? "" : "out", " letters"));
    test::Station station;
    station.AddNode(kLink);
    station.setup.LetterBundleExt = sample.Letters;
    const std::string base = Concat("out/", HexLong(station.Open().AddressKey(kLink)), ".TU");
    station.Close();
    const std::string& existing = sample.Existing;
    std::string flow;
    for (std::size_t at = 0; at < existing.size(); ++at) {
      if (existing[at] == '-') continue;
      const bool emptied = at + 1 < existing.size() && existing[at + 1] == '-';
      const std::string bundle = station.dir / Concat(base, existing[at]);
      if (emptied) {
        station.dir.Write(bundle, "");
      } else {
        station.dir.Write("waiting.pkt", "earlier");
        ASSERT_EQ(RunAndWait({"zip", {"-qj", bundle, station.dir / "waiting.pkt"}}), 0);
        station.dir.Remove("waiting.pkt");
        flow += Concat('#', bundle, '\n');
      }
    }
    if (!flow.empty()) station.dir.Write("flow/out/011800c8.flo", flow);
    station.dir.Write("out/a.qqq", test::PacketHeader(kHub, kLink) + test::PackedMessage(kHub, kLink, "AREA:G\rHi\r") +
                                       std::string(test::kPacketEnd));
    PackOutboundOf(station);
    const std::string joined = station.dir / Concat(base, sample.Joined);
    EXPECT_THAT(Members(joined), testing::Contains(testing::EndsWith(".pkt")));
    EXPECT_EQ(station.dir.Read("flow/out/011800c8.flo"), sample.IsNew ? Concat(flow, '#', joined, '\n') : flow);
  }
}

// The packing directory goes once it is empty; one that will not go is named, but one that still holds something is
// no failure.
TEST_F(PackerTest, APackingDirectoryThatWillNotGoIsSaid) {
  Queue(kLink, "a.qqq");
  {
    // The packet is erased from it first.
    const test::Faults faults({.On = test::Call::Erase, .Nth = 2, .PathHolds = "/PACKING/"});
    Pack();
    ASSERT_TRUE(faults.Fired());
  }
  const std::string failure =
      Concat("Err  Unable to erase ", dir / "out/PACKING/: Insufficient disk space (No space left on device)\n");
  EXPECT_THAT(LogText(), HasSubstr("? 14:07:09  " + failure));

  dir.Write("out/PACKING/notes", "the operator's");
  Queue(kLink, "b.qqq");
  const std::size_t before = LogText().size();
  Reopen();
  Pack();
  EXPECT_THAT(dir.List("out/PACKING"), ElementsAre("notes"));
  EXPECT_THAT(LogText().substr(before), testing::Not(HasSubstr("Unable to erase")));
}

TEST_F(PackerTest, PacketsWaitForABundleThatCanBeAnnounced) {
  setup.MailerMode = MailerModeType::FrontDoorMode;
  const std::string first = Queue(kLink, "a.qqq", false);
  const std::string second = Queue(kLink, "b.qqq");
  {
    const test::Faults faults = test::Faults::Unwritable("netmail");
    Pack();
  }
  EXPECT_THAT(dir.List("out"), ElementsAre("a.qqq", "b.qqq"));
  EXPECT_EQ(dir.Read("out/a.qqq"), first);
  EXPECT_EQ(dir.Read("out/b.qqq"), second);

  Reopen();
  Pack();
  const std::string bundle = dir / Concat("out/", Key(kLink), ".TU0");
  EXPECT_THAT(dir.List("out"), ElementsAre(Key(kLink) + ".TU0"));
  EXPECT_THAT(Members(bundle), SizeIs(2));
  EXPECT_THAT(dir.List("netmail"), SizeIs(1));
  EXPECT_THAT(LogText(), HasSubstr(Concat("Msg  Echoing to 2:280/200 (1.msg) (", bundle, ")")));
}

TEST_F(PackerTest, AHoldingDirectoryGetsTheBundleUnattached) {
  AddNode(kLink).HoldingDir = dir.MakeDir("hold");
  Queue(kLink, "a.qqq");
  Pack();
  EXPECT_THAT(dir.List("hold"), ElementsAre(Key(kLink) + ".TU0"));
  EXPECT_FALSE(dir.Exists("flow/out/011800c8.flo"));
}

TEST_F(PackerTest, ABusySystemKeepsItsPackets) {
  dir.Write("flow/out/011800c8.bsy", "");
  Queue(kLink, "a.qqq");
  Pack();
  EXPECT_THAT(dir.List("out"), ElementsAre("a.qqq"));
}

// A full file system may refuse our flag before it looks whether the mailer's stands. The mailer's is seen all the
// same, and nothing is written into the flow file that it may be sending from.
TEST_F(PackerTest, AMailersFlagStandsThoughOursIsRefusedForLackOfSpace) {
  const test::FaultPlan refusals[] = {
      {.On = test::Call::Rename, .AndAllLater = true, .PathHolds = ".bsy"},
      // Where names cannot be linked, a flag is written under a side name and renamed.
      {.On = test::Call::OpenForWriting, .AndAllLater = true, .PathHolds = "$"},
  };
  for (const test::FaultPlan& refusal : refusals) {
    SCOPED_TRACE(test::CallName(refusal.On));
    dir.Write("flow/out/011800c8.bsy", "4711\n");
    Queue(kLink, "a.qqq");
    std::optional<std::string> attached;
    {
      const test::Faults faults(refusal);
      Pack();
      Outbound outbound(Open(), log);
      attached = outbound.FlowFileAttach(kLink, std::array{Attachment{Path::Exact(dir / "files/a.zip")}},
                                         FlavourTypeSet{FlavourType::Normal});
      ASSERT_TRUE(faults.Fired());
    }
    EXPECT_THAT(dir.List("out"), ElementsAre("a.qqq"));
    EXPECT_EQ(attached, "011800c8.fgv");
    EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("011800c8.bsy", "011800c8.fgv"));
    EXPECT_EQ(dir.Read("flow/out/011800c8.bsy"), "4711\n");
    dir.Remove("flow/out/011800c8.fgv");
    Reopen();
  }
}

// A mailer that keeps a bundle after sending it only forgets it: what is added to it then would never be sent.
TEST(Packer, ABundleThatTheMailerForgotIsNotAddedTo) {
  const struct {
    MailerModeType Mode;
    std::string_view Announcement;  // whose removal is the mailer's sending
  } cases[] = {
      {MailerModeType::DBridgeMode, "flow/out/Q-00207S.05K"},
      {MailerModeType::FrontDoorMode, "netmail/1.msg"},
      {MailerModeType::BinkleyMode, "flow/out/011800c8.flo"},
  };
  for (const auto& [mode, announcement] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    test::Station station;
    station.AddNode(kLink);
    station.setup.MailerMode = mode;
    const auto queue = [&](std::string_view subject) {
      station.dir.Write("out/a.qqq", test::PacketHeader(kHub, kLink) +
                                         test::PackedMessage(kHub, kLink, "AREA:G\rHi\r", subject) +
                                         std::string(test::kPacketEnd));
    };
    queue("First");
    PackOutboundOf(station);
    const std::string name = Concat(HexLong(station.Open().AddressKey(kLink)), ".TU");
    ASSERT_TRUE(station.dir.Exists(announcement));
    station.dir.Remove(announcement);

    queue("Second");
    station.Reopen();
    PackOutboundOf(station);
    EXPECT_THAT(station.dir.List("out"), ElementsAre(name + '0', name + '1'));
    EXPECT_THAT(Members(station.dir / ("out/" + name + '0')), SizeIs(1));
    EXPECT_TRUE(station.dir.Exists(announcement));
    EXPECT_THAT(station.dir.Read(announcement), HasSubstr(name + '1'));
  }
}

// A packet of many messages, each with a subject of its own.
std::string PacketOf(const netaddress& link, std::string_view subject, int messages) {
  std::string packet = test::PacketHeader(kHub, link);
  for (int number = 1; number <= messages; ++number) {
    packet += test::PackedMessage(kHub, link, "AREA:GAMES\rHi\r", Concat(subject, ' ', number));
  }
  return packet + std::string(test::kPacketEnd);
}

// The mailer calls the link: it sends the bundles that the flow file names and empties them. The result is all that the
// link has received, in the file "received".
std::string CallLink(const test::Station& station) {
  const std::string flow = "flow/out/011800c8.flo";
  const std::string lines = station.dir.Exists(flow) ? station.dir.Read(flow) : "";
  for (const std::string_view line : SplitWords(lines, {'\n'})) {
    if (line.starts_with('~')) continue;  // sent
    EXPECT_TRUE(line.starts_with('#')) << line;
    const std::string bundle(line.substr(1));
    EXPECT_EQ(
        RunAndWait(
            {"/bin/sh", {"-c", R"([ ! -s "$0" ] || unzip -p "$0" >>"$1"; : >"$0")", bundle, station.dir / "received"}}),
        0);
  }
  return station.dir.Exists("received") ? station.dir.Read("received") : "";
}

// A mailer that takes no notice of the run's flag may send a bundle while the run adds to it, and empty it, erase it
// or forget it; or another program may change it. Whatever it did, the run's copy never takes its place: each message
// reaches the link once, the old ones in what the mailer took and the new ones in a bundle of their own that the
// mailer is told of.
TEST(Packer, ABundleThatChangesWhileItIsAddedToIsNotWrittenOver) {
  constexpr int kMessages = 40;
  // What happens to the bundle $B and its flow file $F while the archiver runs.
  constexpr std::string_view kMeddling[] = {
      R"(unzip -p "$B" >>"$R"; : >"$B"; rm "$F")",
      R"(unzip -p "$B" >>"$R"; rm "$B" "$F")",
      R"(unzip -p "$B" >>"$R"; : >"$B")",
      R"(unzip -p "$B" >>"$R"; rm "$F")",
      R"(unzip -p "$B" >>"$R"; sed -i 's/^#/~/' "$F")",
      R"(zip -qj "$B" "$X")",
      R"(touch -d 2020-01-01 "$B")",
  };
  for (const std::string_view meddling : kMeddling) {
    SCOPED_TRACE(meddling);
    test::Station station;
    station.AddNode(kLink);
    const std::string flow = "flow/out/011800c8.flo";
    const std::string name = Concat(HexLong(station.Open().AddressKey(kLink)), ".TU");
    station.dir.Write("out/a.qqq", PacketOf(kLink, "Old", kMessages));
    PackOutboundOf(station);
    ASSERT_EQ(station.dir.Read(flow), Concat('#', station.dir / ("out/" + name + '0'), '\n'));

    const std::string received = station.dir / "received";
    station.dir.Write("received", "");
    station.dir.Write("extra/x.pkt", PacketOf(kLink, "Extra", 1));
    station.setup.ExternalPrograms.Archivers[4].PackProgram = station.dir.WriteScript(
        "bin/meddling-zip", Concat("B=", station.dir / ("out/" + name + '0'), " F=", station.dir / flow, " R=",
                                   received, " X=", station.dir / "extra/x.pkt", " M=", station.dir / "meddled\n",
                                   "[ -e \"$M\" ] || { : >\"$M\"; ", meddling, "; }\nexec zip \"$@\""));
    station.Save();
    station.dir.Write("out/b.qqq", PacketOf(kLink, "New", kMessages));
    // Under the same name it would replace the old one in the bundle.
    station.clock.Sleep(std::chrono::milliseconds(3));
    station.Reopen();
    PackOutboundOf(station);
    EXPECT_FALSE(station.dir.Exists("out/b.qqq"));
    EXPECT_THAT(station.LogText(), HasSubstr(Concat("Msg  Bundle ", station.dir / ("out/" + name + '0'),
                                                    " was changed by another program while it was added to")));
    // Where the old one was erased, its name is free again.
    const char own = meddling.find(R"(rm "$B")") == std::string_view::npos ? '1' : '0';
    EXPECT_THAT(station.dir.Read(flow), HasSubstr(Concat('#', station.dir / ("out/" + name + own), '\n')));

    const std::string arrived = CallLink(station);
    EXPECT_THAT(test::TimesEachArrived(arrived, "Old", kMessages), testing::Each(1));
    EXPECT_THAT(test::TimesEachArrived(arrived, "New", kMessages), testing::Each(1));
    if (meddling.starts_with("zip")) {
      EXPECT_THAT(test::TimesEachArrived(arrived, "Extra", 1), ElementsAre(1));
    }
  }
}

// Wherever a run dies while it adds to a bundle that waits, the next one adds what it had not, and the link gets each
// message once.
TEST(Packer, ARunThatDiesAddingToAWaitingBundleCostsNoMessage) {
  constexpr int kMessages = 20;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(Concat("change ", nth));
    test::Station station;
    station.AddNode(kLink);
    station.dir.Write("out/a.qqq", PacketOf(kLink, "Old", kMessages));
    PackOutboundOf(station);
    station.dir.Write("out/b.qqq", PacketOf(kLink, "New", kMessages));
    station.clock.Sleep(std::chrono::milliseconds(3));
    station.Close();
    const bool killed = test::KilledAtChange(nth, [&] { PackOutboundOf(station); });
    station.Reopen();
    PackOutboundOf(station);

    const std::string arrived = CallLink(station);
    EXPECT_THAT(test::TimesEachArrived(arrived, "Old", kMessages), testing::Each(1));
    EXPECT_THAT(test::TimesEachArrived(arrived, "New", kMessages), testing::Each(1));
    if (!killed) break;
  }
}

// Wherever a packing run dies, the next one gets the packet into a bundle that the mailer is told of.
TEST(Packer, APacketBeingPackedWhenTheRunDiesIsPackedByTheNext) {
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(Concat("change ", nth));
    test::Station station;
    station.AddNode(kLink);
    station.dir.Write("out/a.qqq",
                      test::PacketHeader(kHub, kLink) + test::PackedMessage(kHub, kLink, "AREA:GAMES\rHi\r", "Wanted"));
    station.Open();
    station.Close();
    const bool killed = test::KilledAtChange(nth, [&] { PackOutboundOf(station); });
    station.Reopen();
    PackOutboundOf(station);

    const std::string bundle = Concat(HexLong(station.Open().AddressKey(kLink)), ".TU");
    std::string sent;
    const std::string flow =
        station.dir.Exists("flow/out/011800c8.flo") ? station.dir.Read("flow/out/011800c8.flo") : "";
    for (const std::string_view line : SplitWords(flow, {'\n'})) {
      const std::unique_ptr<FILE, int (*)(FILE*)> unzip(popen(Concat("unzip -p ", line.substr(1)).c_str(), "r"),
                                                        pclose);
      for (int byte; (byte = fgetc(unzip.get())) != EOF;) sent += static_cast<char>(byte);
    }
    EXPECT_THAT(sent, HasSubstr("Wanted"));
    // A bundle that was being written may leave its work directory, which the operator is told to remove.
    for (const std::string& name : station.dir.List("out")) {
      EXPECT_TRUE(name.starts_with(bundle) || ReadOwnTemporaryName(name)) << name;
    }
    EXPECT_THAT(station.dir.List("out/PACKING"), testing::IsEmpty());
    if (!killed) break;
  }
}

// A mailer with a list of its own that could not be told of a new bundle, or perhaps was when the close of its list
// failed, gets no file-attach netmail as well: the packet waits, and the next run tells it once.
TEST(Packer, ABundleThatTheMailersListRefusedWaitsForTheNextRun) {
  using enum MailerModeType;
  const struct {
    MailerModeType Mode;
    std::string_view List;
  } cases[] = {
      {BinkleyMode, "011800c8.flo"},
      {DBridgeMode, "Q-00207S.05K"},
      {FrontDoorSTQ, "FILQUEUE.FD"},
  };
  for (const auto& [mode, list] : cases) {
    for (const test::Call call : {test::Call::OpenForWriting, test::Call::Close}) {
      SCOPED_TRACE(Concat(static_cast<int>(mode), ' ', test::CallName(call)));
      test::Station station;
      station.AddNode(kLink);
      station.setup.MailerMode = mode;
      station.dir.Write("out/a.qqq", PacketOf(kLink, "Old", 3));
      {
        const test::Faults faults({.On = call, .AndAllLater = true, .PathHolds = std::string(list)});
        PackOutboundOf(station);
      }
      EXPECT_THAT(station.dir.List("netmail"), IsEmpty());
      EXPECT_THAT(station.LogText(), HasSubstr("Msg  Unable to tell the mailer of "));

      station.Reopen();
      PackOutboundOf(station);
      EXPECT_THAT(station.dir.List("netmail"), IsEmpty());
      EXPECT_THAT(station.dir.List("out/PACKING"), IsEmpty());
      const std::string name = Concat(HexLong(station.Open().AddressKey(kLink)), ".TU");
      if (mode != FrontDoorSTQ) {
        const std::string told = station.dir.Read(Concat("flow/out/", list));
        EXPECT_EQ(SplitWords(told, {'\n'}).size(), 1U) << told;
        EXPECT_THAT(told, HasSubstr(name));
      }
    }
  }
}

}  // namespace
}  // namespace gorvan
