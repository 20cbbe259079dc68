// A run of the tosser that is killed or fails inside a packet of many messages for several links: the runs after it
// store each message once and pass it on to each link once, but for the one message that the kill met, which may be
// there twice. Each message is counted where its readers find it: in its base, and in each link's packet.
#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/message_bases.h"
#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/msg/msg_file.h"
#include "msgbase/pkt/pkt_reader.h"
#include "outbound/echomail/tosser.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/packet_bytes.h"
#include "support/station.h"

namespace gorvan::test {
namespace {

using testing::IsEmpty;

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

constexpr netaddress kThirdLink{2, 280, 300, 0};
constexpr netaddress kLinks[] = {kLink, kOtherLink, kThirdLink};
constexpr std::string_view kBody = "Hi there\r * Origin: Up (2:280/1)\rSEEN-BY: 280/1 100\r\x01PATH: 280/1\r";

// How often each subject was found, by where: "base", or a link's address.
using Found = std::map<std::string, std::map<std::string, int>>;

// A hub whose areas CHAT, a JAM base, GAMES, kept as *.MSG files, and SQUISHED, a Squish base, come from kUplink and
// go to three links.
struct TossStation : Station {
  TossStation() : Station(kHub, RamDisk()) {
    AddNode(kUplink).PktPassword = "SECRET";
    const std::vector<netaddress> links = {kUplink, kLink, kOtherLink, kThirdLink};
    AddMsgArea("GAMES", links);
    EchoMGRrec& chat = AddMsgArea("CHAT", links);
    chat.BaseType = MsgBaseType::Jam;
    chat.BasePath = dir / "msgbase/chat/chat";
    EchoMGRrec& squished = AddMsgArea("SQUISHED", links);
    squished.BaseType = MsgBaseType::Squish;
    squished.BasePath = dir / "msgbase/squished";
  }

  // Messages 1 to `count`, by turns for CHAT, GAMES and SQUISHED; a text of `filler` bytes makes them longer.
  static std::string Packet(int count, std::size_t filler = 0) {
    std::string packet = PacketHeader(kUplink, kHub, "SECRET");
    const std::string text = Concat(std::string(filler, 'x'), filler == 0 ? "" : "\r", kBody);
    for (int n = 1; n <= count; ++n) {
      constexpr std::array<std::string_view, 3> kAreas = {"CHAT", "GAMES", "SQUISHED"};
      packet += PackedMessage(kUplink, kHub, Concat("AREA:", kAreas[n % 3], '\r', text), Subject(n));
    }
    return packet + std::string(kPacketEnd);
  }
  static std::string Subject(int n) { return Concat("Message ", n); }

  // The file of the marks of in/00000001.pkt, the one there is.
  std::string Marks() const {
    const std::vector<std::string> marks = dir.List("system/PKTMARKS");
    return marks.size() == 1 ? dir / ("system/PKTMARKS/" + marks[0]) : "";
  }

  std::string LinkPacket(const netaddress& link) { return Concat("out/", HexLong(Open().AddressKey(link)), ".QQQ"); }

  // The toss of `gorvan Echo`, a minute after the last run; with `-NoDupe` when not `dupeCheck`.
  void Toss(bool dupeCheck = true) {
    clock.WaitSeconds(60);
    Config& config = Reopen();
    Poster poster(config, log, counters);
    RegisterMessageBases(poster, config, log);
    Tosser(config, log, poster, dupeCheck).TossPacketDir();
  }

  Found Count() {
    Found found;
    for (const std::string& name : dir.List("msgbase/games")) {
      if (const std::optional<TMsgMessage> message = DecodeMsgFile(dir.Read("msgbase/games/" + name))) {
        ++found["base"][std::string(message->Header.Subject.View())];
      }
    }
    TJamBase chat(dir / "msgbase/chat/chat", clock);
    if (chat.OpenReadOnly()) {
      for (std::int64_t n = 0; n < chat.MsgCount(); ++n) {
        if (const std::optional<TJamMessage> message = chat.ReadMessage(n)) ++found["base"][message->Subject];
      }
    }
    TSquishBase squished(dir / "msgbase/squished", clock);
    if (squished.OpenReadOnly()) {
      for (std::int64_t n = 0; n < squished.MsgCount(); ++n) {
        if (const std::optional<TSquishMessage> message = squished.ReadMessage(n)) {
          ++found["base"][std::string(message->Subj.View())];
        }
      }
    }
    for (const netaddress& link : kLinks) {
      Result<PktReader> packet = PktReader::CreateReadOnly(Path::Exact(dir / LinkPacket(link)));
      if (!packet) continue;
      while (const std::optional<TPktMessage> message = packet->ReadMessage()) {
        ++found[AddressToStr(link)][std::string(message->Subject.View())];
      }
    }
    return found;
  }
};

// What is wrong with what the runs left of messages 1 to `count`: one lost anywhere, one there more than twice, or
// more than `mayBeTwice` messages there twice.
std::string Findings(const Found& found, int count, std::size_t mayBeTwice = 1) {
  std::string findings;
  std::map<std::string, std::vector<std::string>> twice;
  for (const std::string place : {"base", "2:280/200", "2:281/300", "2:280/300"}) {
    const auto there = found.find(place);
    for (int n = 1; n <= count; ++n) {
      const std::string subject = TossStation::Subject(n);
      const int times = there == found.end() || !there->second.contains(subject) ? 0 : there->second.at(subject);
      if (times == 2) twice[subject].push_back(place);
      if (times != 1 && times != 2) findings += Concat("  ", subject, ' ', times, " times in ", place, '\n');
    }
  }
  if (twice.size() > mayBeTwice) {
    for (const auto& [subject, places] : twice)
      findings += Concat("  ", subject, " twice in ", Join(places, ", "), '\n');
  }
  return findings;
}

// A packet of a thousand messages, killed at the store of its 300th JAM message, of its 200th Squish message, or at
// the 700th message it passes on to one link, then tossed again: each is in its base and at each link once, but the one
// the kill met.
TEST(TossInterruption, AKillInsideAPacketLeavesOnlyTheMessageAtHandToBeDoneAgain) {
  constexpr int kMessages = 1000;
  const struct {
    std::string Name;
    FaultPlan Kill;
  } cases[] = {
      // The index record is what a JAM append writes last.
      {"JAM store", {.On = Call::Write, .Nth = 300, .PathHolds = "chat.jdx"}},
      // A Squish append writes its index record once, before the base header.
      {"Squish store", {.On = Call::Write, .Nth = 200, .PathHolds = "squished.sqi"}},
      // A new packet takes two writes before its first message.
      {"export", {.On = Call::Write, .Nth = 702, .PathHolds = ".QQQ"}},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.Name);
    TossStation hub;
    hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
    hub.Open();
    hub.Close();
    ASSERT_TRUE(DiedAtChange(sample.Kill, [&] { hub.Toss(); }));
    hub.Toss();
    EXPECT_THAT(hub.dir.List("in"), IsEmpty());
    const Found found = hub.Count();
    EXPECT_EQ(Findings(found, kMessages), "");
    EXPECT_THAT(hub.LogText(), testing::Not(testing::HasSubstr("\n? ")));
  }
}

// The messages that a killed run passed on are duplicates at once, also in another packet that carries them and comes
// before theirs: msgdupe.gvn takes their keys only once their own packet is done.
TEST(TossInterruption, WhatAKilledRunPassedOnIsADuplicateInAnotherPacket) {
  constexpr int kMessages = 100;
  TossStation hub;
  hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
  hub.Open();
  hub.Close();
  ASSERT_TRUE(DiedAtChange({.On = Call::Write, .Nth = 30, .PathHolds = "chat.jdx"}, [&] { hub.Toss(); }));
  // The same messages again, as a second feed of the echoes sends them, listed before the waiting packet.
  hub.dir.Write("in/00000000.pkt", TossStation::Packet(kMessages));
  hub.Toss();
  EXPECT_THAT(hub.dir.List("in"), IsEmpty());
  EXPECT_EQ(Findings(hub.Count(), kMessages), "");
}

// Killed at each change to a file in turn, then tossed again.
TEST(TossInterruption, WhereverATossIsKilledEachMessageArrivesOnceButTheOneItMet) {
  constexpr int kMessages = 12;
  std::string faulty;
  int nth = 1;
  for (;; ++nth) {
    const auto hub = std::make_unique<TossStation>();
    hub->dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
    hub->Open();
    hub->Close();
    const std::optional<std::string> where = DiedAtChange(nth, [&] { hub->Toss(); });
    if (!where) break;
    hub->Toss();
    std::string findings = Findings(hub->Count(), kMessages);
    for (const std::string& name : hub->dir.List("in")) findings += Concat("  left in/", name, '\n');
    if (!findings.empty()) {
      faulty += Concat("change ", nth, " (", ReplaceTextNoCase(*where, hub->dir.Root(), ""), ")\n", findings);
    }
  }
  std::cout << "[   tried  ] " << nth - 1 << " changes\n";
  EXPECT_GT(nth, 100);
  EXPECT_EQ(faulty, "");
}

// A run that reads less of a waiting packet than the one before it, as when the disk fails to read the rest, adds to
// what that run marked and takes nothing of it away.
TEST(TossInterruption, MarksOfARunThatReadLessKeepWhatTheRunBeforeDid) {
  constexpr int kMessages = 100;
  TossStation hub;
  hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages, 1000));
  {
    const Faults third = Faults::Unwritable(hub.LinkPacket(kThirdLink));
    hub.Toss();
  }
  ASSERT_THAT(hub.Waiting(), testing::ElementsAre("00000001.pkt", "00000001.pkt marked"));
  const Found first = hub.Count();
  {
    // Marks that cannot be read are not taken for none: the packet waits.
    const Faults unread({.On = Call::Read, .PathHolds = "PKTMARKS/00000001.pkt-", .Error = EIO});
    hub.Toss();
    ASSERT_TRUE(unread.Fired());
  }
  EXPECT_THAT(hub.LogText(), testing::HasSubstr(Concat("Err  Unable to read ", hub.Marks())));
  ASSERT_EQ(hub.Count(), first);
  {
    // The header and the marks are read, then the first 64 KB of messages, and what the third link missed of them
    // reaches it.
    const Faults unread({.On = Call::Read, .Nth = 3, .PathHolds = "00000001.pkt", .Error = EIO});
    hub.Toss();
    ASSERT_TRUE(unread.Fired());
  }
  const Found between = hub.Count();
  ASSERT_GT(between.at("2:280/300").size(), 10U);
  ASSERT_LT(between.at("2:280/300").size(), 90U);
  hub.Toss();
  EXPECT_THAT(hub.dir.List("in"), IsEmpty());
  EXPECT_EQ(Findings(hub.Count(), kMessages, 0), "");
}

// The last mark of a run that died as it wrote it reads as absent, and the next run's marks follow the whole ones.
TEST(TossInterruption, ATornLastMarkIsDoneAgainAndNothingElseIs) {
  constexpr int kMessages = 20;
  TossStation hub;
  hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
  for (const std::size_t cut : {1, 13, 20}) {
    SCOPED_TRACE(cut);
    {
      const Faults third = Faults::Unwritable(hub.LinkPacket(kThirdLink));
      hub.Toss();
      const std::string marks = hub.dir.Read(hub.Marks());
      hub.dir.Write(hub.Marks(), marks.substr(0, marks.size() - cut));
    }
  }
  hub.Toss();
  EXPECT_THAT(hub.dir.List("in"), IsEmpty());
  // The last message, whose marks were torn thrice, is stored and passed on by each of the four runs.
  Found found = hub.Count();
  const std::string last = TossStation::Subject(kMessages);
  for (const std::string place : {"base", "2:280/200", "2:281/300"}) {
    EXPECT_EQ(found[place][last], 4) << place;
    found[place][last] = 1;
  }
  EXPECT_EQ(Findings(found, kMessages, 0), "");
}

// Marks that the disk refuses are named; a message that was not marked may be done again, and none is lost.
TEST(TossInterruption, AMarkThatCannotBeWrittenIsNamedAndLosesNothing) {
  constexpr int kMessages = 20;
  TossStation hub;
  hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
  {
    const Faults third = Faults::Unwritable(hub.LinkPacket(kThirdLink));
    const Faults full({.On = Call::Write, .Nth = 5, .PathHolds = "PKTMARKS/"});
    hub.Toss();
    ASSERT_TRUE(full.Fired());
  }
  EXPECT_EQ(Occurrences(hub.LogText(), Concat("  Err  Unable to write ", hub.Marks())), 1);
  hub.Toss();
  EXPECT_THAT(hub.dir.List("in"), IsEmpty());
  EXPECT_EQ(Findings(hub.Count(), kMessages, kMessages), "");
}

// A close that fails may have lost what was written since the file was opened. A link's packet takes it back, and only
// that link gets it again; a base cannot tell, so its messages are stored again, and the links get nothing twice.
TEST(TossInterruption, AFailedCloseIsDoneAgainWhereItFailedAlone) {
  constexpr int kMessages = 200;
  for (const bool base : {false, true}) {
    SCOPED_TRACE(base ? "base" : "link");
    TossStation hub;
    hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
    {
      const Faults failing({.On = Call::Close, .PathHolds = base ? "chat.jdx" : hub.LinkPacket(kThirdLink)});
      hub.Toss();
      ASSERT_TRUE(failing.Fired());
    }
    ASSERT_THAT(hub.Waiting(), testing::ElementsAre("00000001.pkt", "00000001.pkt marked"));
    hub.Toss();
    EXPECT_THAT(hub.dir.List("in"), IsEmpty());
    Found found = hub.Count();
    if (base) {
      for (auto& [subject, times] : found["base"]) {
        EXPECT_LE(times, 2) << subject;
        times = 1;
      }
    }
    EXPECT_EQ(Findings(found, kMessages, 0), "");
  }
}

// Marks that the release before last left beside a waiting packet, for the part of it that they were taken from, are
// taken over and leave the inbound: here they say that messages 1 to 3 were stored and passed on to the three links.
TEST(TossInterruption, MarksOfTheFormerReleaseAreTakenOver) {
  constexpr int kMessages = 6;
  TossStation hub;
  const std::string packet = TossStation::Packet(kMessages);
  hub.dir.Write("in/00000001.pkt", packet);
  std::vector<std::int64_t> offsets;
  Result<PktReader> reader = PktReader::CreateReadOnly(Path::Exact(hub.dir / "in/00000001.pkt"));
  while (offsets.push_back(reader->WholeEnd()), reader->ReadMessage()) {
  }
  const auto int64 = [](std::int64_t value) { return Word(value & 0xFFFF) + Word(value >> 16) + std::string(4, '\0'); };
  const auto address = [](const netaddress& a) { return Word(a.Zone) + Word(a.Net) + Word(a.Node) + Word(a.Point); };
  std::string former = int64(offsets[4]);
  for (const std::uint32_t crc = StrCrc32(packet.substr(0, offsets[4])); const int shift : {0, 8, 16, 24}) {
    former += static_cast<char>(crc >> shift);
  }
  for (int n = 0; n < 3; ++n) {
    for (const netaddress& part : {netaddress{}, kLink, kOtherLink, kThirdLink})
      former += int64(offsets[n]) + address(part);
  }
  hub.dir.Write("in/00000001.pkt.DONE", former);
  {
    const Faults third = Faults::Unwritable(hub.LinkPacket(kThirdLink));
    hub.Toss();
  }
  ASSERT_THAT(hub.Waiting(), testing::ElementsAre("00000001.pkt", "00000001.pkt marked"));
  hub.Toss();
  EXPECT_THAT(hub.dir.List("in"), IsEmpty());
  Found found = hub.Count();
  for (const std::string place : {"base", "2:280/200", "2:281/300", "2:280/300"}) {
    for (int n = 1; n <= kMessages; ++n) {
      EXPECT_EQ(found[place][TossStation::Subject(n)], n <= 3 ? 0 : 1) << place << ' ' << n;
    }
  }
}

// Marks that the last release left beside a waiting packet are taken over and leave the inbound; so do those of a
// killed run that had moved them but not erased them. A file of that name that a stranger's bundle brought, beside a
// packet whose marks are kept, is not taken for them.
TEST(TossInterruption, MarksLeftBesideAPacketAreTakenOverOnce) {
  constexpr int kMessages = 20;
  for (const std::string_view beside : {"left", "moved", "stranger's"}) {
    SCOPED_TRACE(beside);
    TossStation hub;
    hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
    {
      const Faults third = Faults::Unwritable(hub.LinkPacket(kThirdLink));
      hub.Toss();
    }
    // The marks as that release wrote them: its signature, then the records of today.
    const std::string marks = hub.dir.Read(hub.Marks());
    const std::size_t head =
        8 + 2 + (static_cast<unsigned char>(marks[8]) | static_cast<unsigned char>(marks[9]) << 8) + 4;
    const std::string left = std::string("GVMARKS\x02", 8) + (beside == "stranger's" ? "" : marks.substr(head));
    hub.dir.Write("in/00000001.pkt.DONE", left);
    if (beside == "left") hub.dir.Remove(hub.Marks());
    hub.Toss();
    EXPECT_THAT(hub.dir.List("in"), IsEmpty());
    EXPECT_THAT(hub.dir.List("system/PKTMARKS"), IsEmpty());
    EXPECT_EQ(Findings(hub.Count(), kMessages, 0), "");
  }
}

// An inbound that the run may read but not change, as one the mailer's user owns: the packet cannot be erased, and each
// run names it, but what was done of it is remembered elsewhere, so nothing is done twice, also where no duplicate
// check would catch it. Once the inbound is mended, the packet goes.
TEST(TossInterruption, APacketInAnInboundThatCannotBeChangedIsDoneOnce) {
  constexpr int kMessages = 30;
  TossStation hub;
  hub.dir.Write("in/00000001.pkt", TossStation::Packet(kMessages));
  const std::string erase = Concat("Err  Unable to erase ", hub.dir / "in/00000001.pkt");
  for (int run = 1; run <= 3; ++run) {
    const Faults locked = Faults::Unwritable(hub.dir / "in/");
    hub.Toss(false);
    EXPECT_EQ(Occurrences(hub.LogText(), erase), static_cast<std::size_t>(run));
  }
  hub.Toss(false);
  EXPECT_THAT(hub.dir.List("in"), IsEmpty());
  EXPECT_EQ(Findings(hub.Count(), kMessages, 0), "");
}

}  // namespace
}  // namespace gorvan::test
