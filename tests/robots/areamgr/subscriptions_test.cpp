/*
 * Checks how nodes join and leave areas by mail, and how the robot passes requests on to uplinks.
 * A request goes in through the fixture and comes back as a list of mails, in which a mail to an
 * uplink precedes the receipt to the node. What has to outlast a run is kept as database records,
 * which the tests read back. ReRequest works on those records by the test clock, so a test moves
 * the clock first and then runs it.
 */
#include "areamgr_fixture.h"
#include "config/databases/dbase.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Subscriptions : public AreaMgrFixture {
 protected:
  Subscriptions() {
    link.ForwardRequests = true;
    // The tests count on these numbers: a request is due again after 3 days, is sent again once,
    // and the record of a removed echo is kept for 5 days.
    station.setup.UplinkRules = {
        .RequestWaitDays = 3, .MaxRequestSends = 1, .DropUnreceivedEchoes = true, .RemovedKeepDays = 5};
    uplink.Address = kUplink;
    uplink.RobotName = "FileFix";
    uplink.Password = "UPWORD";
    uplink.Groups = GroupArray::All();
    uplink.Options = {UplinkOption::PlusPrefix, UplinkOption::AcceptUnlisted};
  }

  // A second uplink, for message areas, that wants its tags bare.
  void AddMailUplink() {
    // Copies the first uplink as it stands at this moment, so a test that changes uplink for both
    // must do so before the call.
    station.setup.Uplinks[1] = uplink;
    station.setup.Uplinks[1].Address = kOtherLink;
    station.setup.Uplinks[1].Options = {UplinkOption::MessageAreas, UplinkOption::AcceptUnlisted};
  }

  // The flags are seen from this system: ReceiveFiles marks the link that feeds the echo,
  // SendFiles one that is fed.
  FileMGRrec& AddPassThru(std::string_view tag, const netaddress& feed) {
    FileMGRrec& echo = station.AddEcho(tag, {kLink});
    echo.Options.Set(EchoOption::PassThru);
    AddExport(echo.Links, feed, {LinkFlag::ReceiveFiles});
    return echo;
  }

  std::vector<Mail> ReRequest(DueRequests due = DueRequests::AfterWaitDays) {
    return Run([&](AreaMgr& robot) { robot.ReRequest(due); });
  }

  // Opens the database anew and walks all records of one type, so it shows what is on file and not
  // what a robot held in memory.
  template <typename Record>
  std::vector<Record> Stored() const {
    std::vector<Record> records;
    for (auto record = Dbase(station.SystemDir()).DbaseFindFirst<Record>(); record; record.DbaseFindNext()) {
      records.push_back(*record);
    }
    return records;
  }

  UplinkRec& uplink = station.setup.Uplinks[0];
};

TEST_F(Subscriptions, EachRequestGetsItsAnswer) {
  link.ForwardRequests = false;
  link.AuthorizedGroups = {0};
  // Group 1 is open to the node through the common groups, although its own rights cover just
  // group 0. Group 2 is in neither set, so CLOSED is refused.
  station.setup.CommonGroups = {1};
  station.AddEcho("OPEN").Group = 1;
  station.AddEcho("UPLOAD").Raid = {.RaidUpload = 1, .RaidNoSend = true};
  station.AddEcho("CLOSED").Group = 2;
  station.AddEcho("OLD", {kLink});
  SetExportFlags(station.AddEcho("RULES", {kLink}).Links, kLink, {LinkFlag::SendFiles, LinkFlag::Mandatory});

  // The lines are handled in order, so the second "open" and the second "-old" meet the result of
  // the first. The receipt counts real changes alone: two added, one removed.
  EXPECT_EQ(Request("open\rupload\ropen\rclosed\rnone\r-none\r-old\r-old\r-rules").at(0).Body,
            Receipt("Added  : OPEN, About OPEN\nAdded  : UPLOAD, About UPLOAD\nAlready connected: OPEN\n"
                    "Unauthorized area: CLOSED\nUnknown: NONE\nRemoved: OLD, About OLD\nAlready disconnected: OLD\n"
                    "RULES                                    not removed (mandatory area)\n",
                    2, 1));
  EXPECT_EQ(LinkOf("OPEN"), LinkFlags{LinkFlag::SendFiles});
  EXPECT_EQ(LinkOf("UPLOAD"), LinkFlags{LinkFlag::ReceiveFiles});
  EXPECT_TRUE(LinkOf("RULES"));
  EXPECT_FALSE(LinkOf("CLOSED") || LinkOf("OLD"));
  // The refused tag appears in the node's receipt but not in what the station shows.
  EXPECT_THAT(station.shown, Not(HasSubstr("CLOSED")));

  // OPEN, UPLOAD and RULES are still linked and CLOSED is out of reach, which leaves OLD as the
  // one echo to add.
  EXPECT_EQ(Request("%+all").at(0).Body, Receipt("Added  : OLD, About OLD\n", 1, 0));
}

TEST_F(Subscriptions, AFullListIsNotConfirmed) {
  ExportArray& links = station.AddEcho("GAMES").Links;
  // Fills the list with 255 links, after which there is no room for the requester. The counter is
  // wider than a byte, as a byte would wrap to 0 and never end the loop.
  for (std::uint16_t node = 1; node <= 255; ++node) AddExport(links, {2, 5, node, 0}, {});
  EXPECT_EQ(Request("games").at(0).Body, Receipt("Unable to add GAMES: too many systems connected\n", 0, 0));
  // Asking again would not make room.
  EXPECT_FALSE(station.dir.Exists(kRequestFile));
  EXPECT_THAT(station.shown, HasSubstr("Unable to add GAMES"));
}

TEST_F(Subscriptions, LeavingAllDropsAdjacentPassThruEchoesAtTheirUplink) {
  uplink.Address = {2, 280, 0, 0};
  station.setup.AreaMgrCommands = {};
  // Each echo stands for one case: A and B have a defined uplink, C is fed by a system that is no
  // uplink, D has no feed, E still has another receiver and F is not pass-through. A and B are
  // neighbours, so a walk that skipped the echo after a dropped one would miss B.
  AddPassThru("A", uplink.Address);
  AddPassThru("B", uplink.Address);
  AddPassThru("C", kOtherLink);
  station.AddEcho("D", {kLink}).Options.Set(EchoOption::PassThru);
  AddExport(AddPassThru("E", uplink.Address).Links, kOtherLink, {LinkFlag::SendFiles});
  station.AddEcho("F", {kLink});

  EXPECT_THAT(Bodies(Request("%-all")),
              ElementsAre("-A\n-B\n", HasSubstr("6 fileecho(s) removed"), "QUERY 2:280/200\n"));
  // The node leaves all six, but just A to D are dropped; E and F stay without it.
  EXPECT_EQ(station.Open().FileAreaCount(), 2U);
  EXPECT_FALSE(LinkOf("E") || LinkOf("F"));
  EXPECT_THAT(station.shown, HasSubstr("fileecho: B\nRemoving fileecho by uplink\n"));
  EXPECT_THAT(station.shown, HasSubstr("fileecho: C\nUnable to remove fileecho by uplink, system not defined"));
  EXPECT_THAT(station.shown, HasSubstr("fileecho: D\nRemoving fileecho\n"));
  EXPECT_THAT(Stored<UplinkDbaseRec>(), IsEmpty());

  station.clock.AdvanceDays(4);
  ReRequest();
  // One record for each of the four dropped echoes. They survive day 4 and go on day 5, as
  // RemovedKeepDays is 5.
  EXPECT_EQ(Stored<RemovedEchoDbaseRec>().size(), 4U);
  station.clock.AdvanceDays(1);
  ReRequest();
  EXPECT_THAT(Stored<RemovedEchoDbaseRec>(), IsEmpty());
}

TEST_F(Subscriptions, PassThruAreasAreDroppedOnlyWhenTheSetupSaysSo) {
  AddMailUplink();
  EchoMGRrec& area = station.AddMsgArea("CHAT", {kLink});
  area.Options.Set(MsgAreaOption::PassThru);
  AddExport(area.Links, kOtherLink, {LinkFlag::ReceiveFiles});
  // The minus sign is sent even to this uplink, which takes tags to be added bare.
  EXPECT_EQ(Request("-chat", RobotKind::MsgAreas).at(0).Body, "-CHAT\n");
  EXPECT_FALSE(station.Open().FindMsgArea("CHAT"));

  station.setup.UplinkRules.DropUnreceivedEchoes = false;
  // Saving puts CHAT and its link back on file, so the second request has something to remove
  // again.
  station.Save();
  EXPECT_EQ(Request("-chat", RobotKind::MsgAreas).at(0).Body,
            Receipt("Removed: CHAT, About CHAT\n", 0, 1, "conference"));
  EXPECT_TRUE(station.Open().FindMsgArea("CHAT"));
}

TEST_F(Subscriptions, AnUnknownTagIsAskedOfTheUplinkAgainAndThenGivenUp) {
  // The uplink's Aka picks this address as the sender, which shows up as the second address of the
  // INTL line; that kludge names the destination first.
  station.setup.Addresses[1] = {2, 280, 101, 0};
  uplink.Aka = 1;
  uplink.Options.Set(UplinkOption::SendDirect);
  const std::vector<Mail> mails = Request("+new");
  ASSERT_THAT(Bodies(mails),
              ElementsAre("+NEW\n", Receipt("Not available: NEW requested from uplink\n", 0, 0), "QUERY 2:280/200\n"));
  const NetMail& header = mails[0].Header;
  EXPECT_EQ(Concat(header.FromName, '>', header.ToName, ':', header.Subject), "Test Sysop>FileFix:UPWORD");
  EXPECT_TRUE(header.Attribute.Has(MsgAttribute::KillSent) && header.Attribute.Has(MsgAttribute::Local));
  EXPECT_THAT(mails[0].Text, HasSubstr("\001INTL 2:280/1 2:280/101\r"));
  EXPECT_THAT(mails[0].Text, HasSubstr("DIR"));
  EXPECT_EQ(Stored<UplinkDbaseRec>().at(0).Time, kTestTime);

  // Day 2 is too early and day 3 is due. The wait then starts again from the new sending, so a
  // further run on the same day sends nothing.
  station.clock.AdvanceDays(2);
  EXPECT_THAT(ReRequest(), IsEmpty());
  station.clock.AdvanceDays(1);
  EXPECT_THAT(Bodies(ReRequest()), ElementsAre("+NEW\n"));
  EXPECT_EQ(station.counters.MgrRequests, 1);
  EXPECT_THAT(station.shown, HasSubstr("Re-sending uplink request to 2:280/1\n"));
  EXPECT_THAT(ReRequest(), IsEmpty());
  // DueRequests::All passes over both the wait and the limit: the request has already been sent
  // again once, which is the maximum.
  EXPECT_THAT(Bodies(ReRequest(DueRequests::All)), ElementsAre("+NEW\n"));
  // With the wait over and the limit reached, the request is dropped from the database instead of
  // being sent.
  station.clock.AdvanceDays(3);
  EXPECT_THAT(ReRequest(), IsEmpty());
  EXPECT_THAT(Stored<UplinkDbaseRec>(), IsEmpty());
}

// Sent again while its count could not rise, a request would be sent at every run for ever.
TEST_F(Subscriptions, ARequestWhoseCountCannotBeRaisedIsNotSentAgain) {
  ASSERT_EQ(Request("+new").size(), 3U);
  station.clock.AdvanceDays(3);
  {
    // The fault lasts for the whole block and hits writing alone, so the run can read the due
    // request but not store its new count.
    const test::Faults faults({.On = test::Call::OpenForWriting, .AndAllLater = true, .PathHolds = "GORVAN.DAT"});
    EXPECT_THAT(ReRequest(), IsEmpty());
    EXPECT_TRUE(faults.Fired());
  }
  EXPECT_THAT(station.LogText(), HasSubstr("Unable to change " + station.SystemDir() +
                                           "GORVAN.DAT: Insufficient disk space (No space left on device)\n"));
  EXPECT_EQ(Stored<UplinkDbaseRec>().at(0).ResendCount, 0);
  // Nothing was sent or changed under the fault, so the request is still due without moving the
  // clock.
  EXPECT_THAT(Bodies(ReRequest()), ElementsAre("+NEW\n"));
  EXPECT_EQ(Stored<UplinkDbaseRec>().at(0).ResendCount, 1);
}

TEST_F(Subscriptions, ARequestThatCannotBeRememberedIsLoggedWithItsReason) {
  {
    const test::Faults faults({.On = test::Call::OpenForWriting, .AndAllLater = true, .PathHolds = "GORVAN.DAT"});
    // The request still goes to the uplink when its record cannot be written; the log is what
    // tells of the loss.
    ASSERT_EQ(Request("+new").size(), 3U);
  }
  EXPECT_THAT(station.LogText(), HasSubstr("Unable to record the uplink request for NEW in " + station.SystemDir() +
                                           "GORVAN.DAT: Insufficient disk space (No space left on device)\n"));
}

TEST_F(Subscriptions, NoCommandOrPatternReachesTheUplink) {
  // The uplink accepts unlisted tags, so the form of the text is all that holds these back. The
  // hex escape ends at the percent sign, which makes 8D, the soft carriage return of FidoNet, a
  // byte of its own.
  for (const std::string_view text :
       {"+%-ALL", "+-TAG", "++TAG", "~TAG", "+=TAG x", "A*", "A?", "A\t%-ALL", "A\x8D%-ALL", ",A"}) {
    EXPECT_THAT(Bodies(Request(text)), ElementsAre(testing::StartsWith("Unknown: "), "QUERY 2:280/200\n")) << text;
  }
}

TEST_F(Subscriptions, TheFirstUplinkThatOffersTheAreaToTheNodeIsAsked) {
  link.AuthorizedGroups = {1};
  station.setup.UplinkListPath = station.dir.MakeDir("lists");
  station.dir.Write("lists/areas.na", "Area new 0 ! Brand new\n");
  // The first uplink serves a group the node has no right to, the second has the right group but
  // neither a list nor AcceptUnlisted, and the third has NEW in its list. OTHER is in no list and
  // stays unknown.
  uplink.Groups = {2};
  station.setup.Uplinks[1] = {.Address = {2, 280, 2, 0}, .Groups = {1}};
  station.setup.Uplinks[2] = {.Address = kOtherLink, .Options = {UplinkOption::ExtendedList}, .Groups = {1}};
  // The case differs from the name on disk, and the list must be found all the same.
  station.setup.Uplinks[2].AreaListFile = "AREAS.NA";

  const std::vector<Mail> mails = Request("new\rother");
  EXPECT_EQ(Concat(mails.at(0).ToNode(), ' ', mails.at(0).Body), "300 NEW\n");
  EXPECT_THAT(mails.at(1).Body, HasSubstr("Unknown: OTHER\n"));
  EXPECT_EQ(Stored<UplinkDbaseRec>().at(0).Description.Str(), "Brand new");
}

TEST_F(Subscriptions, ASecondRequesterWaitsForTheSameAreaButNotForItsNamesake) {
  AddMailUplink();
  constexpr netaddress kSecond{2, 280, 201, 0};
  station.AddNode(kSecond).ForwardRequests = true;
  Request("new");
  // Two mails, the receipt and the query: the uplink has been asked already. The second node gets
  // its own record, yet a later round sends one mail for both.
  EXPECT_EQ(Deliver(RequestMessage(kSecond, kHub, "GORVAN", "", "new")).size(), 2U);
  EXPECT_THAT(Bodies(ReRequest(DueRequests::All)), ElementsAre("+NEW\n"));
  // A message area of the same name is a different request, so it goes out at once, to the uplink
  // for message areas.
  EXPECT_EQ(Request("new", RobotKind::MsgAreas).at(0).Body, "NEW\n");

  std::vector<std::string> waiting;
  for (const UplinkDbaseRec& record : Stored<UplinkDbaseRec>()) {
    waiting.push_back(Concat(record.Requester.Node, " at ", record.Uplink.Node, record.IsMsgArea ? " mail" : ""));
  }
  EXPECT_THAT(waiting, ElementsAre("200 at 1", "201 at 1", "200 at 300 mail"));
}

TEST_F(Subscriptions, ReLinkNamesWhatEachUplinkFeedsInWholeMessages) {
  AddMailUplink();
  // A line such as "+ECHO1000" takes 10 bytes with its newline, so 255 of them make 2550, well
  // over this limit. The mails are split by the number of tags, not by size.
  station.setup.MaxMsgKB = 1;
  for (int i = 0; i < 300; ++i) station.AddEcho(Concat("ECHO", 1000 + i), {kUplink, kLink});
  // This system feeds OURS to the uplink, so it must not be asked for there.
  SetExportFlags(station.AddEcho("OURS", {kUplink}).Links, kUplink, {LinkFlag::SendFiles});
  station.AddMsgArea("CHAT", {kUplink, kOtherLink});

  std::vector<std::string> seen;
  for (const Mail& mail : Run([](AreaMgr& robot) { robot.ReLink(); })) {
    const auto lines = SplitWords(mail.Body, {'\n'});
    seen.push_back(Concat(mail.ToNode(), ": ", lines.size(), " to ", lines.back()));
  }
  // The first mail ends at 1000 + 254 = 1254 and the other 45 follow in the second. CHAT is linked
  // to both systems but is named to the message-area uplink alone.
  EXPECT_THAT(seen, ElementsAre("1: 255 to +ECHO1254", "1: 45 to +ECHO1299", "300: 1 to CHAT"));
  EXPECT_EQ(station.counters.MgrRequests, 3);
  EXPECT_THAT(station.shown, HasSubstr("Re-linking fileechos with 2:281/300\n"));
}

}  // namespace
}  // namespace gorvan::test
