#include "outbound/echomail/tosser.h"

#include <array>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/databases/btree.h"
#include "msgbase/bases/message_bases.h"
#include "outbound/echomail/arcmail.h"
#include "shared/crc32.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/packet_bytes.h"
#include "support/station.h"

namespace gorvan {
namespace {

using test::Call;
using test::kHub;
using test::kLink;
using test::kOtherLink;
using test::kUplink;
using test::PackedMessage;
using test::PacketHeader;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::string_view kBody =
    "\x01MSGID: 2:280/1 1\r\x01TID: Other 1\rHi there\r * Origin: Up (2:280/1)\r"
    "SEEN-BY: 280/1 100\r\x01PATH: 280/1\r";

std::string Echo(std::string_view tag, std::string_view body = kBody, std::string_view subject = "Hello") {
  return PackedMessage(kUplink, kHub, Concat("AREA:", tag, '\r', body), subject);
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class TosserTest : public testing::Test, public test::Station {
 protected:
  TosserTest() {
    AddMsgArea("GAMES", {kUplink, kLink});
    AddNode(kUplink).PktPassword = "SECRET";
    log.SetProgress([this](std::string_view text) { shown.append(text) += '\n'; });
  }

  void Toss(const std::string& packet, std::string_view name = "in/00000001.pkt") {
    dir.Write(name, packet);
    Config& config = Open();
    Poster poster(config, log, counters);
    RegisterMessageBases(poster, config, log);
    Tosser tosser(config, log, poster, doDupeCheck);
    tosser.TossPacketDir();
    counts = tosser.Counts();
  }

  std::string LinkPacket(const netaddress& link) { return Concat("out/", HexLong(Open().AddressKey(link)), ".QQQ"); }

  bool doDupeCheck = true;
  EchoCounts counts;
};

TEST_F(TosserTest, EchomailIsStoredAndPassedOnWithMergedSeenByAndPath) {
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("games") + Echo("GAMES", kBody, "Again") +
       std::string(test::kPacketEnd));

  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(dir.List("msgbase/games"), ElementsAre("1.msg", "2.msg"));
  const std::string stored = dir.Read("msgbase/games/1.msg");
  EXPECT_THAT(stored, HasSubstr("Hi there\r * Origin: Up (2:280/1)\r\x01PATH: 280/1\r"));
  EXPECT_THAT(stored, Not(HasSubstr("SEEN-BY")));

  EXPECT_FALSE(dir.Exists(LinkPacket(kUplink)));
  const std::string passed = dir.Read(LinkPacket(kLink));
  EXPECT_THAT(passed, HasSubstr("AREA:GAMES\r\x01MSGID: 2:280/1 1\r\x01TID: GORVAN"));
  EXPECT_THAT(passed,
              HasSubstr("\rHi there\r * Origin: Up (2:280/1)\rSEEN-BY: 280/1 100 200\r\x01PATH: 280/1 280/100\r"));
  EXPECT_THAT(passed, Not(HasSubstr("Other 1")));
  EXPECT_THAT(passed, Not(HasSubstr("\r\r")));
  EXPECT_EQ(Occurrences(passed, "AREA:"), 2);
  EXPECT_EQ(Occurrences(passed, "SEEN-BY:"), 2);
  EXPECT_EQ(counts.Tossed, 2);
  EXPECT_EQ(counts.Exported, 2);
  EXPECT_THAT(LogText(), HasSubstr("Tossing 00000001.pkt from 2:280/1 to 2:280/100\n"));
  EXPECT_THAT(LogText(), HasSubstr(" \xEF\xBF\xBD\xEF\xBF\xBD(Unknown 1.5) (type 2+) (0kb, 5-Mar-2024 14:07:09)\n"));
}

TEST_F(TosserTest, AMessageThatHasTravelledFarArrivesWhole) {
  setup.MaxMsgKB = 4;
  std::string body;
  for (int line = 0; body.size() < 20 * 1024; ++line) body += Concat("Line ", line, " of a long message\r");
  std::string seenBy;
  for (int node = 1; node <= 400; ++node) {
    const std::string address = Concat(300 + node % 7, '/', node);
    if (seenBy.size() + address.size() > 70 || node == 1) seenBy += Concat(node == 1 ? "" : "\r", "SEEN-BY:");
    seenBy += ' ' + address;
  }
  const std::string path = "\x01PATH: 300/7 301/1\r\x01PATH: 302/2 280/1\r";
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES", Concat(body, seenBy, '\r', path)) +
       std::string(test::kPacketEnd));

  EXPECT_THAT(dir.Read("msgbase/games/1.msg"), HasSubstr(body));
  const std::string passed = dir.Read(LinkPacket(kLink));
  EXPECT_EQ(Occurrences(passed, "AREA:"), 1);
  EXPECT_THAT(passed, HasSubstr(Concat('\r', body, "SEEN-BY: ")));
  EXPECT_THAT(passed, HasSubstr("\x01PATH: 300/7 301/1\r\x01PATH: 302/2 280/1 280/100\r"));
  const std::size_t from = passed.find("SEEN-BY: ");
  const std::string lines = passed.substr(from, passed.find("\x01PATH:", from) - from);
  std::size_t addresses = 0;
  for (const std::string_view line : SplitWords(lines, {'\r'})) {
    EXPECT_LE(line.size(), 78U);
    addresses += SplitWords(line).size() - 1;
  }
  EXPECT_EQ(addresses, 403U);  // with the uplink, the link and ourselves
}

TEST_F(TosserTest, PacketsAreJudgedBeforeTheirMessages) {
  const netaddress point{2, 280, 1, 7};
  AddNode(point);
  doDupeCheck = false;
  const struct {
    std::string Name;
    std::string Packet;
    std::vector<std::string> Left;  // waiting afterwards
    std::string Logged;
    std::string Shown;
  } cases[] = {
      {"unknown sender",
       PacketHeader(kOtherLink, kHub) + Echo("GAMES"),
       {"00000001.ukn"},
       "Msg  Unknown system, not processing packet file"},
      {"wrong password",
       PacketHeader(kUplink, kHub, "WRONG") + Echo("GAMES"),
       {"00000001.pwd"},
       "Msg  Incorrect packet password from 2:280/1\n"},
      {"not for us",
       PacketHeader(kUplink, kLink, "SECRET") + Echo("GAMES"),
       {"00000001.dst"},
       "Msg  Packet not for us, but for 2:280/200"},
      {"no password",
       PacketHeader(kUplink, kHub) + Echo("GAMES"),
       {"00000001.pwd"},
       "Msg  Incorrect packet password from 2:280/1\n"},
      {"longer password",
       PacketHeader(kUplink, kHub, "secrets") + Echo("GAMES"),
       {"00000001.pwd"},
       "Msg  Incorrect packet password from 2:280/1\n"},
      {"upper-case password", PacketHeader(kUplink, kHub, "SECRET") + Echo("GAMES"), {}, "Tossing"},
      {"type 2", PacketHeader(kUplink, kHub, "secret", false) + Echo("GAMES"), {}, "(type 2) ("},
      {"point", PacketHeader(point, kHub) + Echo("GAMES"), {}, "from 2:280/1.7 to"},
      {"cut header", PacketHeader(kUplink, kHub).substr(0, 40), {"00000001.bad"}, "Pkt file corrupt"},
      {"cut message",
       PacketHeader(kUplink, kHub, "secret") + Echo("GAMES") + Echo("GAMES", kBody, "Two").substr(0, 10),
       {"00000001.bad", "00000001.bad marked"},
       "Msg  Pkt file corrupt",
       "  GAMES (1)\n  GAMES  Unknown error : -1\n"},
      {"cut text",
       PacketHeader(kUplink, kHub, "secret") + Echo("GAMES").substr(0, 80),
       {"00000001.bad"},
       "Msg  Pkt file corrupt",
       "    Unknown error : -1\n"},
      {"odd type word",
       PacketHeader(kUplink, kHub, "secret") + test::Word(3),
       {"00000001.bad"},
       "Msg  Pkt file corrupt",
       "    Unknown error : -1\n"},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.Name);
    shown.clear();
    Toss(sample.Packet);
    EXPECT_EQ(Waiting(), sample.Left);
    EXPECT_THAT(LogText(), HasSubstr(sample.Logged));
    EXPECT_THAT(shown, HasSubstr(sample.Shown));
    EXPECT_EQ(counts.UnknownAreas, sample.Shown.empty() ? 0 : 1);
    EXPECT_THAT(LogText(), Not(HasSubstr("WRONG")));
    for (const std::string& name : dir.List("in")) dir.Remove("in/" + name);
  }
  EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(4));
}

TEST_F(TosserTest, DuplicatesAndCrossPostsAreDroppedAndNoDupeLetsThemThrough) {
  const std::string packet = PacketHeader(kUplink, kHub, "secret") + Echo("GAMES");
  AddMsgArea("CHAT", {kUplink});
  Toss(packet + PackedMessage(kUplink, kHub, Concat("AREA:CHAT\r", kBody)));
  EXPECT_EQ(counts.Duplicates, 1);  // the key leaves out the area
  Toss(packet);
  EXPECT_EQ(counts.Duplicates, 1);
  doDupeCheck = false;
  Toss(packet);
  EXPECT_EQ(counts.Duplicates, 0);
  EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(2));
}

// Whatever of ours fails, and however often, the packet waits under its name, and each message reaches its base and
// each link once.
TEST_F(TosserTest, AFailureHereKeepsThePacketAndNothingIsDoneTwice) {
  AddMsgArea("CHAT", {kUplink, kLink, kOtherLink});
  AddNode(kOtherLink);
  const std::string packet = PacketHeader(kUplink, kHub, "secret") + Echo("CHAT") + Echo("CHAT", kBody, "Two") +
                             PackedMessage(kUplink, kLink, "\x01INTL 2:280/200 2:280/1\rHere\r");
  for (const std::string& failing : std::vector<std::string>{"msgbase/chat", "netmail", LinkPacket(kLink), "out"}) {
    SCOPED_TRACE(failing);
    for (const std::string_view emptied : {"msgbase/chat", "netmail", "out"}) {
      dir.Remove(emptied);
      dir.MakeDir(emptied);
    }
    dir.Remove("system/msgdupe.gvn");
    for (int run = 0; run < 2; ++run) {
      const std::size_t logged = LogText().size();
      {
        const auto faults = test::Faults::Unwritable(failing);
        Toss(packet);
      }
      ASSERT_THAT(Waiting(), ElementsAre("00000001.pkt", "00000001.pkt marked"));
      const std::string runLog = LogText().substr(logged);
      EXPECT_THAT(runLog, HasSubstr("? 14:07:09  Msg  Not every message was stored and passed on; 00000001.pkt "
                                    "stays for the next run\n"));
      EXPECT_THAT(runLog, Not(HasSubstr("corrupt")));
    }
    Toss(packet);
    EXPECT_THAT(dir.List("in"), IsEmpty());
    EXPECT_THAT(dir.List("msgbase/chat"), ElementsAre("1.msg", "2.msg"));
    EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg"));
    EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:CHAT"), 2);
    EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kOtherLink)), "AREA:CHAT"), 2);
  }
}

// As the tossers beside it do: a base that is not there yet is begun, in the names that they look for.
TEST_F(TosserTest, MissingBasesAreMadeAndEachMessageIsPassedOnOnce) {
  const struct {
    const char* Tag;
    MsgBaseType Kind;
  } areas[] = {{"CHAT", MsgBaseType::Msg}, {"JAMMED", MsgBaseType::Jam}, {"SQUISHED", MsgBaseType::Squish}};
  std::string packet = PacketHeader(kUplink, kHub, "secret");
  for (const auto& area : areas) {
    EchoMGRrec& echo = AddMsgArea(area.Tag, {kUplink, kLink});
    echo.BaseType = area.Kind;
    const std::string name = LowerStr(area.Tag);
    echo.BasePath = area.Kind == MsgBaseType::Msg ? dir / "bases/chat/" : dir / ("bases/" + name);
    packet += Echo(area.Tag, kBody, area.Tag);
  }
  Toss(packet);

  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(dir.List("bases/chat"), ElementsAre("1.msg"));
  EXPECT_THAT(dir.List("bases"),
              ElementsAre("chat", "jammed.jdt", "jammed.jdx", "jammed.jhr", "squished.sqd", "squished.sqi"));
  for (const auto& area : areas) EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), Concat("AREA:", area.Tag)), 1);
  EXPECT_EQ(Occurrences(LogText(), "# 14:07:09  Created "), 3);
  EXPECT_EQ(counts.Tossed, 3);
}

// Without the dupe check, messages alike in all but their text are two, also to what the next run remembers.
TEST_F(TosserTest, AMessageLikeAnotherIsStoredInTheRunAfterAFailure) {
  doDupeCheck = false;
  AddMsgArea("CHAT", {kUplink, kLink});
  const std::string other = Concat(kBody.substr(0, kBody.find("Hi there")), "Bye now\r");
  const std::string packet = PacketHeader(kUplink, kHub, "secret") + Echo("CHAT") + Echo("CHAT", other);
  {
    const test::Faults faults({.AndAllLater = true, .PathHolds = "chat/2."});
    Toss(packet);
    ASSERT_TRUE(faults.Fired());
  }
  Toss(packet);
  EXPECT_THAT(dir.List("in"), IsEmpty());
  ASSERT_THAT(dir.List("msgbase/chat"), ElementsAre("1.msg", "2.msg"));
  EXPECT_THAT(dir.Read("msgbase/chat/2.msg"), HasSubstr("Bye now"));
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:CHAT"), 2);
}

TEST_F(TosserTest, TheTossGoesOnWithoutTheDupeIndex) {
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES"));
  for (const Call call : {Call::Write, Call::OpenForWriting, Call::Close}) {
    SCOPED_TRACE(static_cast<int>(call));
    const std::size_t logged = LogText().size();
    {
      const test::Faults faults({.On = call, .AndAllLater = true, .PathHolds = "msgdupe.gvn"});
      Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES", kBody, Concat("New ", static_cast<int>(call))));
      EXPECT_TRUE(faults.Fired());
    }
    EXPECT_THAT(dir.List("in"), IsEmpty());
    EXPECT_EQ(counts.Tossed, 1);
    EXPECT_THAT(LogText().substr(logged),
                HasSubstr(Concat("? 14:07:09  Err  Error ", call == Call::OpenForWriting ? "opening" : "updating", " '",
                                 dir / "system/msgdupe.gvn'")));
  }
  EXPECT_THAT(LogText(), HasSubstr("Disk write error"));
  EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(4));
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:GAMES"), 4);
}

// The echomail log only tells other programs where new mail is: without it the toss goes on, and says so.
TEST_F(TosserTest, AnEchomailLogThatFailsLosesNoMessage) {
  setup.EchoTossLog = dir / "echotoss.log";
  for (const auto& [tag, kind] : {std::pair{"JAMMED", MsgBaseType::Jam}, std::pair{"SQUISHED", MsgBaseType::Squish}}) {
    EchoMGRrec& echo = AddMsgArea(tag, {kUplink, kLink});
    echo.BaseType = kind;
    echo.BasePath = dir / Concat("bases/", LowerStr(tag));
  }
  for (const Call call : {Call::OpenForWriting, Call::Write}) {
    SCOPED_TRACE(CallName(call));
    const std::size_t logged = LogText().size();
    const std::string subject = Concat("About ", CallName(call));
    {
      const test::Faults faults({.On = call, .AndAllLater = true, .PathHolds = "echotoss.log"});
      Toss(PacketHeader(kUplink, kHub, "secret") + Echo("JAMMED", kBody, subject) +
           Echo("SQUISHED", kBody, subject + " too"));
      EXPECT_TRUE(faults.Fired());
    }
    EXPECT_THAT(dir.List("in"), IsEmpty());
    EXPECT_EQ(counts.Tossed, 2);
    EXPECT_THAT(LogText().substr(logged),
                HasSubstr(Concat("? 14:07:09  Unable to update echomail log : ", dir / "echotoss.log")));
  }
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("JAMMED", kBody, "Later"));
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:JAMMED"), 3);
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:SQUISHED"), 2);
  EXPECT_THAT(dir.Read("echotoss.log"), HasSubstr(" 3\n"));
}

// What a packet that stays or is set aside has stored and passed on is known when it comes again from another link.
TEST_F(TosserTest, WhatAPacketLeftBehindHasTossedIsADuplicateLater) {
  AddMsgArea("CHAT", {kUplink, kLink});
  AddNode(kLink);
  const std::string games = Echo("GAMES");
  const struct {
    std::string Name;
    std::string Packet;
  } cases[] = {{"stays", PacketHeader(kUplink, kHub, "secret") + Echo("CHAT") + games},
               {"set aside", PacketHeader(kUplink, kHub, "secret") + games + Echo("CHAT").substr(0, 80)}};
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.Name);
    for (const std::string_view emptied : {"in", "msgbase/games", "out"}) {
      dir.Remove(emptied);
      dir.MakeDir(emptied);
    }
    dir.Remove("system/msgdupe.gvn");
    const auto faults = test::Faults::Unwritable("msgbase/chat");
    Toss(sample.Packet);
    ASSERT_THAT(dir.List("msgbase/games"), testing::SizeIs(1));
    Toss(PacketHeader(kLink, kHub) + games, "in/00000002.pkt");
    EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(1));
    EXPECT_GE(counts.Duplicates, 1);
  }
}

// Four bytes, none of them NUL, that give `text` the CRC-32 `wanted` when they stand at `at`. A CRC-32 changes with
// each bit of a text of fixed length by a constant, so they are found by elimination over those 32 changes.
std::optional<std::string> BytesForCrc(std::string text, std::size_t at, std::uint32_t wanted) {
  text.replace(at, 4, 4, '\0');
  const std::uint32_t base = StrCrc32(text);
  // Each row: the change in its low half, the bits that make it in its high half.
  std::array<std::uint64_t, 32> basis{};
  for (int bit = 0; bit < 32; ++bit) {
    std::string flipped = text;
    flipped[at + bit / 8] = static_cast<char>(1 << (bit % 8));
    std::uint64_t row = (StrCrc32(flipped) ^ base) | std::uint64_t{1} << (32 + bit);
    for (int pivot = 31; pivot >= 0 && row != 0; --pivot) {
      if ((row >> pivot & 1) == 0) continue;
      if (basis[pivot] == 0) {
        basis[pivot] = row;
        break;
      }
      row ^= basis[pivot];
    }
  }
  std::uint64_t sum = wanted ^ base;
  for (int pivot = 31; pivot >= 0; --pivot) {
    if ((sum >> pivot & 1) != 0) sum ^= basis[pivot];
  }
  if ((sum & 0xFFFFFFFF) != 0) return std::nullopt;
  std::string bytes;
  for (int byte = 0; byte < 4; ++byte) bytes += static_cast<char>(sum >> (32 + 8 * byte));
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  return bytes;
}

// How the marks of what was done of a waiting packet were once kept: by a CRC-32 among the keys of every message that
// was ever tossed.
std::string FormerIdentity(std::string_view subject, std::string_view text, std::string_view part) {
  return Concat("All", '\0', "Alice", '\0', subject, '\0', "05 Mar 24  14:07:09", '\0', "GAMES", '\0',
                HexLong(StrCrc32(text)), '\0', part);
}

// A subject that makes a message's mark for `part` the dupe key of an earlier message.
std::string SubjectMeeting(std::uint32_t key, std::string_view part) {
  const std::string text = Concat("AREA:GAMES\r", kBody);
  for (int attempt = 0;; ++attempt) {
    const std::string subject = Concat("Meets ", part, ' ', attempt, "....");
    const std::size_t at = std::string_view("All.Alice.").size() + subject.size() - 4;
    if (const auto bytes = BytesForCrc(FormerIdentity(subject, text, part), at, key)) {
      std::string meeting = subject.substr(0, subject.size() - 4) + *bytes;
      EXPECT_EQ(StrCrc32(FormerIdentity(meeting, text, part)), key);
      return meeting;
    }
  }
}

// No key that another message left can stand for what was done of this one.
TEST_F(TosserTest, AMessageIsNeverPassedOverForAnotherMessagesKey) {
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES"));
  const std::uint32_t earlier = StrCrc32("AllAliceHello05 Mar 24  14:07:09");
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES", kBody, SubjectMeeting(earlier, "stored")) +
       Echo("GAMES", kBody, SubjectMeeting(earlier, AddressToStr(kLink))));
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(3));
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:GAMES"), 3);
  EXPECT_EQ(counts.Duplicates, 0);
}

// What was done of a packet goes with it when it is set aside, holds after the operator cut off its damage and gave
// packet and marks their names back, and holds for no other packet.
TEST_F(TosserTest, WhatWasDoneOfAPacketIsKeptForItAlone) {
  doDupeCheck = false;
  const std::string whole = PacketHeader(kUplink, kHub, "secret") + Echo("GAMES");
  Toss(whole + Echo("GAMES", kBody, "Two").substr(0, 10));
  ASSERT_THAT(Waiting(), ElementsAre("00000001.bad", "00000001.bad marked"));
  const std::vector<std::string> marks = dir.List("system/PKTMARKS");
  ASSERT_THAT(marks, ElementsAre(testing::StartsWith("00000001.bad-")));
  const std::string inbound = marks[0].substr(marks[0].rfind('-'));
  const auto markedAs = [&](std::string_view packet) { return Concat("system/PKTMARKS/", packet, inbound); };
  dir.Remove("in/00000001.bad");
  dir.Write(markedAs("00000001.pkt"), dir.Read(markedAs("00000001.bad")));
  dir.Remove(markedAs("00000001.bad"));
  Toss(whole + Echo("GAMES", kBody, "Two"));
  EXPECT_THAT(Waiting(), IsEmpty());
  EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(2));
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:GAMES"), 2);

  // Marks that a killed run left: of another packet of that name, of none, and of a packet of that name in another
  // inbound, which are left alone.
  Toss(whole + Echo("GAMES", kBody, "Three").substr(0, 10));
  dir.Write(markedAs("00000001.pkt"), dir.Read(markedAs("00000001.bad")));
  dir.Write(markedAs("00000007.pkt"), dir.Read(markedAs("00000001.bad")));
  dir.Write("system/PKTMARKS/00000007.pkt-00000000", dir.Read(markedAs("00000001.bad")));
  dir.Remove("in/00000001.bad");
  dir.Remove(markedAs("00000001.bad"));
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES", kBody, "Four"));
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(dir.List("system/PKTMARKS"), ElementsAre("00000007.pkt-00000000"));
  EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(4));

  // One that will not go is named.
  dir.Write(markedAs("00000007.pkt"), "");
  {
    const test::Faults faults({.On = test::Call::Erase, .PathHolds = "00000007.pkt-"});
    Toss(PacketHeader(kUplink, kHub, "secret") + Echo("GAMES", kBody, "Five"));
    ASSERT_TRUE(faults.Fired());
  }
  EXPECT_THAT(LogText(), HasSubstr(Concat("? 14:07:09  Err  Unable to erase ", dir / markedAs("00000007.pkt"), ": ")));
}

// A packet that the disk fails to read is not damaged: it waits under its name, and the next run tosses the rest.
TEST_F(TosserTest, AReadErrorKeepsThePacketForTheNextRun) {
  const std::string large = Concat("\x01MSGID: 2:280/1 2\r", std::string(70'000, 'x'), "\r * Origin: Up (2:280/1)\r");
  const std::string packet = PacketHeader(kUplink, kHub, "secret") + Echo("GAMES") + Echo("GAMES", large, "Long");
  for (const int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    dir.Remove("msgbase/games");
    dir.MakeDir("msgbase/games");
    dir.Remove("system/msgdupe.gvn");
    const std::size_t logged = LogText().size();
    {
      const test::Faults faults({.On = Call::Read, .Nth = nth, .PathHolds = "00000001.pkt", .Error = EIO});
      Toss(packet);
      ASSERT_TRUE(faults.Fired());
    }
    // What was stored before the error is marked.
    const std::vector<std::string> left = nth == 1 ? std::vector<std::string>{"00000001.pkt"}
                                                   : std::vector<std::string>{"00000001.pkt", "00000001.pkt marked"};
    ASSERT_EQ(Waiting(), left);
    const std::string runLog = LogText().substr(logged);
    EXPECT_THAT(runLog,
                HasSubstr(Concat("? 14:07:09  Err  Unable to read ", dir / "in/00000001.pkt", ": Disk read error")));
    EXPECT_THAT(runLog, Not(HasSubstr("corrupt")));
    EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(nth - 1));
    dir.Write("in/00000001.pkt", packet);
    Toss(packet);
    EXPECT_THAT(dir.List("in"), IsEmpty());
    EXPECT_THAT(dir.List("msgbase/games"), testing::SizeIs(2));
  }
  EXPECT_EQ(Occurrences(dir.Read(LinkPacket(kLink)), "AREA:GAMES"), 4);
}

TEST_F(TosserTest, UnknownAreasAndStrangersGoToTheBadArea) {
  setup.BadMailArea = {MsgBaseType::Msg, {}, ShortString<60>(dir.MakeDir("msgbase/bad")), {}};
  EchoMGRrec& secure = AddMsgArea("SECURE", {kLink});
  secure.Options.Set(MsgAreaOption::Secure);
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("NOWHERE") + Echo("SECURE", kBody, "Other"));
  EXPECT_EQ(counts.UnknownAreas, 1);
  EXPECT_EQ(counts.SecurityViolations, 1);
  EXPECT_THAT(dir.Read("msgbase/bad/1.msg"),
              HasSubstr("\x01TID: Other 1\rAREA: NOWHERE\rFROM: 2:280/1\rTYPE: Unknown area\r\rHi there\r"));
  EXPECT_THAT(dir.Read("msgbase/bad/2.msg"), HasSubstr("TYPE: Security violation\r"));
  EXPECT_THAT(LogText(), HasSubstr("Msg  Unknown echomail conf 'NOWHERE' from 2:280/1"));
  EXPECT_THAT(dir.List("out"), IsEmpty());
}

// In a secure area only a link that may send into it posts; elsewhere any system that passed the packet checks does.
TEST_F(TosserTest, ASecureAreaTakesOnlyWhatItsSendingLinksPost) {
  const netaddress sender{2, 280, 201, 0};
  const netaddress stranger{2, 280, 202, 0};
  const netaddress both{2, 280, 203, 0};
  AddNode(stranger);
  EchoMGRrec& secure = AddMsgArea("SECURE");
  secure.Options.Set(MsgAreaOption::Secure);
  AddExport(secure.Links, kLink, {LinkFlag::SendFiles});
  AddExport(secure.Links, sender, {LinkFlag::ReceiveFiles});
  AddExport(secure.Links, both, {LinkFlag::SendFiles, LinkFlag::ReceiveFiles});
  AddExport(secure.Links, kOtherLink, {LinkFlag::ReceiveFiles, LinkFlag::Pause});
  for (const netaddress& node : {sender, both, kOtherLink}) AddNode(node);
  AddMsgArea("OPEN");
  const struct {
    netaddress From;
    const char* Area;
    bool Violation;
  } cases[] = {
      {kLink, "SECURE", true},   {sender, "SECURE", false}, {both, "SECURE", false},       {stranger, "SECURE", true},
      {stranger, "OPEN", false}, {kLink, "OPEN", false},    {kOtherLink, "SECURE", false},
  };
  int number = 0;
  for (const auto& sample : cases) {
    SCOPED_TRACE(Concat(AddressToStr(sample.From), " into ", sample.Area));
    Toss(PacketHeader(sample.From, kHub) +
         PackedMessage(sample.From, kHub, Concat("AREA:", sample.Area, '\r', kBody), Concat("Case ", ++number)) +
         std::string(test::kPacketEnd));
    EXPECT_EQ(counts.SecurityViolations, sample.Violation ? 1 : 0);
    EXPECT_EQ(counts.Tossed, sample.Violation ? 0 : 1);
    Reopen();
  }
}

// A point whose main address is its boss's takes the packets for its point address and its own, and none for the
// boss's other points.
TEST(Tosser, APointTakesThePacketsForItsOwnAddressesOnly) {
  const struct {
    std::uint16_t PointNumber;
    netaddress Dest;
    bool Taken;
  } cases[] = {
      {7, {2, 280, 100, 7}, true},  {7, {2, 280, 100, 8}, false}, {7, {2, 280, 100, 0}, true},
      {0, {2, 280, 100, 7}, false}, {0, {2, 280, 100, 0}, true},  {7, {2, 280, 101, 7}, false},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(Concat("point ", sample.PointNumber, ", packet for ", AddressToStr(sample.Dest)));
    test::Station station;
    station.setup.PointNumber = sample.PointNumber;
    station.AddMsgArea("GAMES", {kUplink});
    station.dir.Write("in/00000001.pkt",
                      PacketHeader(kUplink, sample.Dest) + Echo("GAMES") + std::string(test::kPacketEnd));
    Config& config = station.Open();
    Poster poster(config, station.log, station.counters);
    RegisterMessageBases(poster, config, station.log);
    Tosser(config, station.log, poster, true).TossPacketDir();
    EXPECT_EQ(station.dir.List("in"),
              sample.Taken ? std::vector<std::string>{} : std::vector<std::string>{"00000001.dst"});
    EXPECT_EQ(station.dir.List("msgbase/games").size(), sample.Taken ? 1U : 0U);
  }
}

TEST_F(TosserTest, NetmailLosesWhatOnlyOurMailerActsOn) {
  const std::uint16_t attributes = 0x0010 | 0x0080 | 0x0100 | 0x0200 | 0x0001;
  Toss(PacketHeader(kUplink, kHub, "secret") + PackedMessage(kUplink, kLink,
                                                             "\x01INTL 2:280/200 2:280/1\rTake it\rSEEN-BY: 280/1\r",
                                                             "/etc/passwd C:\\GORVAN\\SETUP.GVN", attributes));
  const std::string stored = dir.Read("netmail/1.msg");
  EXPECT_THAT(stored, HasSubstr("passwd SETUP.GVN"));
  EXPECT_THAT(stored, Not(HasSubstr("/etc/")));
  EXPECT_THAT(stored, Not(HasSubstr("SEEN-BY")));
  const std::uint16_t kept = static_cast<unsigned char>(stored[186]) | static_cast<unsigned char>(stored[187]) << 8;
  EXPECT_EQ(kept, 0x0010 | 0x0001);
  EXPECT_THAT(dir.List("out"), IsEmpty());
}

TEST_F(TosserTest, TheSecondInboundIsTrustedAndAnEmptyOneIsNone) {
  setup.SecondInboundPath = dir.MakeDir("local");
  dir.Write("local/00000009.pkt", PacketHeader(kOtherLink, kHub, "own") + Echo("GAMES"));
  Toss(PacketHeader(kOtherLink, kHub) + Echo("GAMES"), "in/00000001.pkt");
  EXPECT_THAT(dir.List("local"), IsEmpty());
  EXPECT_THAT(dir.List("in"), ElementsAre("00000001.ukn"));
  EXPECT_THAT(dir.List("msgbase/games"), ElementsAre("1.msg"));
  EXPECT_TRUE(dir.Exists(LinkPacket(kLink)));
  EXPECT_THAT(LogText(), HasSubstr("Msg  Unexpected packet password from 2:281/300\n"));
}

// Strangers' mail reaches an inbound whatever else the setup calls it.
TEST_F(TosserTest, AnInboundThatIsAlsoTheSecondOneTrustsNoStranger) {
  setup.SecondInboundPath = setup.InboundPath;
  dir.Write("bundle/00000001.pkt", PacketHeader(kOtherLink, kHub) + Echo("GAMES") + std::string(test::kPacketEnd));
  ASSERT_EQ(
      RunAndWait({"/bin/sh", {"-c", R"(zip -q -j "$0" "$1")", dir / "in/0000abcd.mo0", dir / "bundle/00000001.pkt"}}),
      0);
  Config& config = Open();
  Poster poster(config, log, counters);
  RegisterMessageBases(poster, config, log);
  Tosser tosser(config, log, poster, doDupeCheck);
  Archives archives(config, log);
  ArcMail(config, log, archives, tosser).TossEchomail();
  EXPECT_THAT(dir.List("in"), ElementsAre("00000001.ukn"));
  EXPECT_THAT(dir.List("msgbase/games"), IsEmpty());
  EXPECT_FALSE(dir.Exists(LinkPacket(kLink)));
}

TEST_F(TosserTest, PassThruAreasStoreNothingAndNullAreasPassNothingOn) {
  AddMsgArea("RELAY", {kUplink, kLink}).Options.Set(MsgAreaOption::DoNotStore);
  AddMsgArea("VOID", {kUplink, kLink}).BaseType = MsgBaseType::Null;
  Toss(PacketHeader(kUplink, kHub, "secret") + Echo("RELAY") + Echo("VOID", kBody, "Other"));
  EXPECT_EQ(counts.Tossed, 2);
  EXPECT_EQ(counts.Exported, 1);
  EXPECT_THAT(dir.List("msgbase/relay"), IsEmpty());
  EXPECT_THAT(dir.Read(LinkPacket(kLink)), HasSubstr("AREA:RELAY\r"));
}

}  // namespace
}  // namespace gorvan
