/*
 * Follows a file request from its subject line to the reply. The first tests take the steps one by
 * one: splitting the subject into search terms, knowing the robot by name, finding the origin and
 * keeping the hits. The FileFindRun tests then put request files in the netmail directory and run
 * the whole robot on them. Replies land in that same directory under the next free numbers, so
 * with requests 1 to 4 the first reply is 5.msg.
 */
#include <gmock/gmock.h>

#include "filefind_station.h"
#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/msg/msg_file.h"
#include "robots/filefind/filefind_areas.h"
#include "robots/filefind/search_terms.h"
#include "support/robot_mail.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// "ZIP.* & FILES.* | /GIF" for two chains, the first of two terms.
std::string ChainsText(std::string_view subject, bool ignoreExtension = false) {
  // Writes the parsed chains as one line, so a case can be given as two strings. Terms that look
  // in the description get a slash, and file name terms stand bare.
  FileFindReqObj request("Ann", subject, 1);
  ParseFileFindRequest(request, ignoreExtension);
  std::vector<std::string> chains;
  for (const TermChain& chain : request.Chains) {
    std::vector<std::string> terms;
    for (const FileFindTerm& term : chain) terms.push_back((term.Kind == TermKind::Description ? "/" : "") + term.Text);
    chains.push_back(Join(terms, " & "));
  }
  return Join(chains, " | ");
}

TEST(FileFindTerms, WordsBecomeChainsOfAlternatives) {
  // Words are alternatives unless AND joins them, and an AND without a term on both sides has no
  // effect. "ab", "*abc" and "ab*c" vanish, having fewer than three letters before the end or the
  // first star, while "abcd*" stays. A quoted phrase searches the description and may be as short
  // as "ab"; a blank one vanishes. The last subject has thirteen words, of which the first twelve
  // are kept.
  const std::pair<const char*, const char*> cases[] = {
      {"AND zip files", "ZIP.* | FILES.*"},
      {"zip AND files", "ZIP.* & FILES.*"},
      {"zip OR files", "ZIP.* | FILES.*"},
      {"zip,files;also:more", "ZIP.* | FILES.* | ALSO.* | MORE.*"},
      {"/gif /gi \\jpeg", "/GIF | /JPEG"},
      {"ab abc *abc ab*c abcd*", "ABC.* | ABCD*.*"},
      {"pkzip.exe", "PKZIP.EXE"},
      {"\"two words\" AND '\"'", "/TWO WORDS"},
      {"\"  \" zip", "ZIP.*"},
      {"\"ab\" /'x'y", "/AB"},
      {"a1b2 a2b3 a3b4 a4b5 a5b6 a6b7 a7b8 a8b9 a9b0 b1c2 b2c3 b3c4 b4c5",
       "A1B2.* | A2B3.* | A3B4.* | A4B5.* | A5B6.* | A6B7.* | A7B8.* | A8B9.* | A9B0.* | B1C2.* | B2C3.* | B3C4.*"},
  };
  for (const auto& [subject, chains] : cases) EXPECT_EQ(ChainsText(subject), chains) << subject;
  // With the extension ignored, a request for one file also finds the same name under other
  // extensions.
  EXPECT_EQ(ChainsText("pkzip.exe", true), "PKZIP.*");
}

TEST(FileFindAreaTable, KnowsTheRobotNamesOfEachArea) {
  Station station;
  GORVANcfg& setup = station.setup;
  setup.Addresses[0] = {2, 280, 100, 0};
  setup.Addresses[1] = {2, 280, 1, 0};
  // First uses address 1, which is 2:280/1, while Second keeps the main address 2:280/100.
  station.AddFileFindArea("First").AkaIndex = 1;
  station.AddFileFindArea("Off").Disabled = true;
  station.AddFileFindArea("Second");
  // The area table is read from the system directory, so the areas must be saved first.
  station.Save();
  const FileFindAreas areas(station.SystemDir());
  // The disabled area is left out and the others close up: First is number 1 and Second is number
  // 2, counted from 1.
  ASSERT_EQ(areas.Count(), 2u);
  EXPECT_EQ(areas.Area(1).MaxFound, 15);
  // All names are tried on area 1. An address after GORVAN must be the area's own, so 2:280/100
  // fails here but fits area 2 below. AUTOFIND is known bare but not with an address.
  const std::pair<const char*, bool> cases[] = {
      {"GORVAN", true},           {"GORVAN+", true},           {"AUTOFIND", true},          {"GORVAN 2:280/1", true},
      {"GORVAN+X 2:280/1", true}, {"AUTOFIND 2:280/1", false}, {"GORVAN 2:280/100", false}, {"GORVANS", false},
  };
  for (const auto& [name, isRobot] : cases) EXPECT_EQ(areas.IsFileFindRobotName(name, 1, setup), isRobot) << name;
  EXPECT_TRUE(areas.IsFileFindRobotName("GORVAN 2:280/100", 2, setup));
}

TEST(FileFindRequest, OriginComesOnlyFromAFidoNetMsgId) {
  const netaddress main{2, 280, 100, 0};
  netaddress origin{1, 2, 3, 0};
  // An ID that is empty or in Internet form leaves the origin as the caller set it, so it can be
  // filled beforehand with a fallback.
  OriginFromMsgId(origin, "", main);
  EXPECT_EQ(origin, (netaddress{1, 2, 3, 0}));
  OriginFromMsgId(origin, "<1234@mail.example.org> 5", main);
  EXPECT_EQ(origin, (netaddress{1, 2, 3, 0}));
  OriginFromMsgId(origin, " 2:280/1.5@fidonet 0badcafe", main);
  EXPECT_EQ(origin, (netaddress{2, 280, 1, 5}));
  // The text starts right after the colon, blank included, and stops at the carriage return.
  EXPECT_EQ(GetMsgIdText("\x01PID: x\r\x01MSGID: 2:280/1 abc\rText"), " 2:280/1 abc");
}

TEST(FileFindRequest, HitsAreKeptByAreaInArrivalOrderUpToAHundred) {
  FileFindReqObj request("Ann", "x", 1);
  for (const auto& [area, name] : {std::pair{5, "a"}, {3, "b"}, {5, "c"}, {3, "d"}}) {
    request.AddHit({.Name = name, .AreaNumber = static_cast<std::uint16_t>(area)});
  }
  std::string order;
  for (const FileFindHitRec& hit : request.Hits) order += hit.Name;
  // Area 3 goes before area 5, and within an area the earlier hit stays first: b, d, then a, c.
  EXPECT_EQ(order, "bdac");
  for (int i = 0; i < 200; ++i) request.AddHit({.Name = "z", .AreaNumber = 1});
  // The four hits already held stay and 96 of the 200 new ones fit beside them. A full list turns
  // away new hits, even those of a lower area.
  EXPECT_EQ(request.Hits.size(), 100u);
  EXPECT_EQ(request.Hits.front().Name, "z");
  EXPECT_EQ(request.Hits.back().Name, "c");
}

struct FileFindRun : testing::Test, FileFindStation {
  FileFindRun() {
    ListFiles(3, "Graphics", {"PICTURE.GIF A gif of a cat", "DRAWING.ZIP Vector drawing tools", "CATS.ZIP More cats"});
    ListFiles(7, "Utilities", {"PKZIP.EXE The zip packer", "ZIPTOOLS.ZIP Tools for zip files", "README.TXT zip help"});
  }

  // A request in netmail/ from the link; replies come back there.
  void Ask(int number, std::string_view subject) {
    // The robot's name is in mixed case here, so these tests also show that case does not matter.
    dir.Write(Concat("netmail/", number, ".msg"), RequestMessage(kLink, kHub, "GorVan", subject, "Please\r"));
  }

  // A message that cannot be decoded gives an empty text, so a missing reply shows up as a failed
  // match.
  std::string Reply(int number) {
    const auto message = DecodeMsgFile(dir.Read(Concat("netmail/", number, ".msg")));
    return message ? message->Text : std::string();
  }

  // Requests are read as plain message files, while replies are posted as netmail, which puts them
  // in the same directory.
  AreaMGRRec& NetmailArea() {
    AreaMGRRec& area = AddFileFindArea("Netmail finds", MsgBaseType::Msg);
    area.ScanPath = dir / "netmail/";
    area.ReplyType = MsgBaseType::Netmail;
    return area;
  }
};

TEST_F(FileFindRun, AndOrTextAndPhraseFindListedFilesGroupedByAreaAndCapped) {
  NetmailArea().MaxFound = 4;
  Ask(1, "zip* AND /tools");
  Ask(2, "/cat OR pkzip");
  Ask(3, "\"vector drawing\"");
  Ask(4, "/zip OR /cat");
  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 4);
  EXPECT_EQ(counters.FileFindReplies, 4);
  // DRAWING.ZIP also has "tools" in its description, but its name does not start with ZIP, and AND
  // needs both.
  EXPECT_THAT(Reply(5), HasSubstr("Found for Ann Sender\rArea 7 Utilities\rZIPTOOLS.ZIP 12\rEnd\r"));
  EXPECT_THAT(Reply(6), HasSubstr("Area 3 Graphics\rPICTURE.GIF 11\rCATS.ZIP 8\rArea 7 Utilities\rPKZIP.EXE 9\rEnd"));
  EXPECT_THAT(Reply(7), HasSubstr("Area 3 Graphics\rDRAWING.ZIP 11\rEnd"));
  // Four of the five are listed, whatever their area.
  EXPECT_THAT(Reply(8), HasSubstr("Area 3 Graphics\rPICTURE.GIF 11\rCATS.ZIP 8\rArea 7 Utilities\rPKZIP.EXE 9\r"
                                  "ZIPTOOLS.ZIP 12\rEnd"));
  EXPECT_THAT(Reply(5), HasSubstr("\x01REPLY: 2:280/200 0000abcd\r"));
  const auto reply = DecodeMsgFile(dir.Read("netmail/5.msg")).value();
  EXPECT_EQ(reply.Header.ToName.View(), "Ann Sender");
  // The sender's name carries the area's address, a form the robot knows as its own.
  EXPECT_EQ(reply.Header.FromName.View(), "GORVAN 2:280/100");
  EXPECT_TRUE(reply.Header.Attribute.Has(MsgAttribute::Received) == false);
  // The Received mark on the request is what keeps the next run from answering it again.
  EXPECT_TRUE(DecodeMsgFile(dir.Read("netmail/1.msg"))->Header.Attribute.Has(MsgAttribute::Received));

  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 0);
  EXPECT_EQ(counters.FileFindReplies, 0);
  EXPECT_THAT(LogText(), HasSubstr("FileFind reply for Ann Sender Netmail folder"));
}

TEST_F(FileFindRun, LocalRobotAndOldMessagesStayUnanswered) {
  NetmailArea();
  // Each of the four messages has one reason to be passed over: the local mark, a robot as sender,
  // a date more than 30 days back, and another robot as addressee.
  setup.FileFindMaxAge = 30;
  TMsgMessage local = DecodeMsgFile(RequestMessage(kLink, kHub, "GORVAN", "pkzip", "")).value();
  local.Header.Attribute.Set(MsgAttribute::Local);
  dir.Write("netmail/1.msg", EncodeMsgFile(local));
  TMsgMessage robot = DecodeMsgFile(RequestMessage(kLink, kHub, "GORVAN", "pkzip", "")).value();
  robot.Header.FromName = "GORVAN 2:280/1";
  dir.Write("netmail/2.msg", EncodeMsgFile(robot));
  TMsgMessage old = DecodeMsgFile(RequestMessage(kLink, kHub, "GORVAN", "pkzip", "")).value();
  old.Header.DateTime = "01 Jan 99  10:00:00";
  dir.Write("netmail/3.msg", EncodeMsgFile(old));
  dir.Write("netmail/4.msg", RequestMessage(kLink, kHub, "AREAFIX", "pkzip", ""));
  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 0);
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg", "3.msg", "4.msg"));
}

TEST_F(FileFindRun, NetmailRepliesNeedAnOrigin) {
  NetmailArea();
  TMsgMessage message = DecodeMsgFile(RequestMessage(kLink, kHub, "GORVAN", "pkzip", "")).value();
  // Replacing the text takes away the kludges and with them the sender's address. The request is
  // still found and counted, but a netmail reply would have nowhere to go.
  message.Text = "No kludges\r";
  dir.Write("netmail/1.msg", EncodeMsgFile(message));
  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 1);
  EXPECT_EQ(counters.FileFindReplies, 0);
  EXPECT_THAT(LogText(), HasSubstr("Ignoring FileFind request from Ann Sender; unknown origin address"));
}

TEST_F(FileFindRun, AMissingTemplateAndAMissingListAreLogged) {
  NetmailArea().ReplyTemplate = "NONE";
  // The files of area 7 stay on disk; it is the list that is gone, and the search goes by the
  // list.
  dir.Remove(Concat(AreaDir(7), "FILES.BBS"));
  Ask(1, "pkzip");
  RunFileFind();
  EXPECT_THAT(LogText(), HasSubstr("Unable to open FDB : Utilities"));
  // CATS.ZIP is in area 3, whose list is intact, so this request has a hit and gets as far as the
  // template.
  Ask(2, "cats");
  RunFileFind();
  EXPECT_THAT(LogText(), HasSubstr(": NONE"));
  EXPECT_EQ(counters.FileFindReplies, 0);
}

}  // namespace
}  // namespace gorvan::test
