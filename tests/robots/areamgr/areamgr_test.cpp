#include "areamgr_fixture.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using AreaMgrRequests = AreaMgrFixture;

TEST_F(AreaMgrRequests, OptionsLinksAndQueryGiveThreeReplies) {
  link.MailStatus = SendStatus::Hold;
  station.AddEcho("GAMES");
  const std::vector<Mail> mails = Request("+games\r%query\r%notify off\r%what\r%tick\r");

  ASSERT_THAT(Bodies(mails), ElementsAre("You will not receive any more notify messages.\n\n"
                                         "Unknown command  : %WHAT\nIncorrect syntax : %TICK \n",
                                         Receipt("Added  : GAMES, About GAMES\n", 1, 0), "QUERY 2:280/200\n"));
  const NetMail& header = mails[1].Header;
  EXPECT_EQ(Concat(header.FromName, '>', header.ToName, ':', header.Subject), "GORVAN>Sysop 200:GORVAN receipt");
  EXPECT_EQ(header.Attribute,
            (MsgAttributes{MsgAttribute::Private, MsgAttribute::Local, MsgAttribute::Hold, MsgAttribute::KillSent}));
  for (const Mail& mail : mails) {
    EXPECT_THAT(mail.Text, HasSubstr("\001REPLY: 2:280/200 0000abcd\r"));
    EXPECT_THAT(mail.Text, HasSubstr("\001INTL 2:280/200 2:280/100\r"));
  }
  EXPECT_FALSE(station.dir.Exists(kRequestFile));
  EXPECT_EQ(station.counters.MgrRequests, 1);
}

TEST_F(AreaMgrRequests, AWrongPasswordChangesNothingAndIsNotLogged) {
  station.AddEcho("GAMES");
  const std::string message = RequestMessage(kLink, kHub, "GORVAN", "secrat -q", "+games\r%password mine\r");
  const std::string refusal = "Invalid or missing password for 2:280/200. Please contact Test Sysop.\n";

  EXPECT_THAT(Bodies(Deliver(message)), ElementsAre(refusal, "FILEMGR 2:280/200\n"));
  EXPECT_THAT(Bodies(Deliver(message, RobotKind::MsgAreas)), ElementsAre(refusal, "AREAMGR 2:280/200\n"));
  EXPECT_FALSE(LinkOf("GAMES"));
  EXPECT_EQ(Node().MgrPassword.Str(), "SECRET");
  EXPECT_THAT(station.LogText(), HasSubstr("Invalid password '***' from 2:280/200"));
  EXPECT_THAT(UpperStr(station.LogText() + station.shown), Not(HasSubstr("SECR")));
  EXPECT_FALSE(station.dir.Exists(kRequestFile));
}

TEST_F(AreaMgrRequests, SwitchesAndCommandsAreAnsweredInAFixedOrder) {
  EXPECT_THAT(Bodies(Deliver(RequestMessage(kLink, kHub, "GORVAN", " Secret -h -l-q -u", "%status"))),
              ElementsAre("UNLINKED 2:280/200\n", "QUERY 2:280/200\n", "LIST 2:280/200\n", "STATUS 2:280/200\n",
                          "FILEMGR 2:280/200\n"));
}

TEST_F(AreaMgrRequests, AnEmptyPasswordMatchesAnEmptySubjectAndRequestsMayBeKept) {
  link.MgrPassword = "";
  station.setup.KeepAreaMgrRequests = true;
  EXPECT_THAT(Bodies(Deliver(RequestMessage(kLink, kHub, "GORVAN", "", "%list"))), ElementsAre("LIST 2:280/200\n"));
  EXPECT_TRUE(RequestIsMarkedReceived());
}

TEST_F(AreaMgrRequests, ARequestThatCannotBeErasedIsMarkedInstead) {
  station.Open();
  Faults faults({.On = Call::Erase, .PathHolds = std::string(kRequestFile), .Error = EACCES});
  Request("%list");
  EXPECT_TRUE(RequestIsMarkedReceived());
  EXPECT_THAT(station.LogText(),
              HasSubstr("Unable to erase " + station.dir / kRequestFile + ". IO error 5 (Permission denied)"));
}

TEST_F(AreaMgrRequests, ARequestThatCannotBeClosedIsNamedWithTheReason) {
  station.Open();
  Faults faults({.On = Call::Close, .PathHolds = std::string(kRequestFile), .Error = EIO});
  Request("%list");
  EXPECT_THAT(station.LogText(),
              HasSubstr("Unable to close " + station.dir / kRequestFile + ". IO error 101 (Input/output error)"));
}

// The change is made at once; the answer, whichever reply failed, comes with the next run.
TEST_F(AreaMgrRequests, ARequestWaitsUntilItsRepliesAreStored) {
  station.AddEcho("GAMES");
  const Path request =
      station.dir.Write(kRequestFile, RequestMessage(kLink, kHub, "GORVAN", "secret", "+games\r%list"));
  int nth = 1;
  for (;; ++nth) {
    bool fired = false;
    Run([&](AreaMgr& robot) {
      const Faults faults({.Nth = nth, .PathHolds = "netmail"});
      robot.ProcessAreaMgrMessage(request, RobotKind::FileEchoes);
      fired = faults.Fired();
    });
    if (!fired) break;
    SCOPED_TRACE(Concat("change ", nth));
    ASSERT_TRUE(station.dir.Exists(kRequestFile));
    EXPECT_FALSE(RequestIsMarkedReceived());
    EXPECT_THAT(station.LogText(), HasSubstr("Unable to finish 1.MSG, it waits for the next run"));
    EXPECT_TRUE(LinkOf("GAMES"));

    const std::vector<Mail> mails =
        Run([&](AreaMgr& robot) { robot.ProcessAreaMgrMessage(request, RobotKind::FileEchoes); });
    EXPECT_THAT(Bodies(mails),
                ElementsAre(Receipt("Already connected: GAMES\n", 0, 0), "QUERY 2:280/200\n", "LIST 2:280/200\n"));
    station.dir.Write(kRequestFile, RequestMessage(kLink, kHub, "GORVAN", "secret", "+games\r%list"));
  }
  std::cout << "Replies failed at " << nth - 1 << " changes\n";
  EXPECT_GT(nth, 3);

  // Only the operator can mend a template.
  station.dir.Remove("templates/LIST.apl");
  EXPECT_THAT(Request("%list"), IsEmpty());
  EXPECT_FALSE(station.dir.Exists(kRequestFile));
}

TEST_F(AreaMgrRequests, WhatIsNoRequestToThisSystemStaysAsItIs) {
  for (const std::string& message : {RequestMessage(kLink, kUplink, "GORVAN", "secret", "%list"), std::string("x")}) {
    EXPECT_THAT(Deliver(message), IsEmpty());
    EXPECT_EQ(station.dir.Read(kRequestFile), message);
    EXPECT_EQ(station.counters.MgrRequests, 0);
  }
}

TEST_F(AreaMgrRequests, AStrangerIsRefusedAndHisRequestKept) {
  const std::vector<Mail> mails = Deliver(RequestMessage(kOtherLink, kHub, "GORVAN", "", "%list"));
  ASSERT_THAT(Bodies(mails), ElementsAre("2:281/300 is not allowed to make AreaMgr requests.\n"
                                         "Please contact Test Sysop about this problem.\n"));
  EXPECT_EQ(mails[0].ToNode(), 300);
  EXPECT_TRUE(RequestIsMarkedReceived());
}

// Were the part that does not fit replaced, the first would come from the link and the others from this system.
TEST_F(AreaMgrRequests, AnAddressWithAPartThatDoesNotFitNamesNobody) {
  station.setup.AutoCreateNodes = true;
  station.AddEcho("GAMES");
  for (const std::string_view kludges :
       {"\001MSGID: 2:65816/200 1\r", "\001INTL 2:280/100 2:280/65636\r", "\001INTL 2:280/65636 2:280/200\r"}) {
    TMsgMessage message = DecodeMsgFile(RequestMessage(kLink, kHub, "GORVAN", "secret", "")).value();
    message.Text = Concat(kludges, "+games\r");
    EXPECT_THAT(Deliver(EncodeMsgFile(message)), IsEmpty()) << kludges;
    EXPECT_THAT(station.LogText(), HasSubstr("Invalid address in 1.MSG"));
    EXPECT_TRUE(RequestIsMarkedReceived());
  }
  EXPECT_FALSE(LinkOf("GAMES"));
  EXPECT_EQ(station.Open().NodeCount(), 1U);
}

TEST_F(AreaMgrRequests, AStrangerMayBeAddedAndServedWhateverHisNet) {
  constexpr netaddress kStranger{2, 40000, 50000, 0};
  station.setup.AutoCreateNodes = true;
  station.setup.NodeDefaults.AuthorizedGroups = {0};
  station.setup.NodeDefaults.ForwardRequests = true;
  station.setup.NodeDefaults.RemoteMaintenance = true;
  station.AddEcho("GAMES");

  EXPECT_THAT(Bodies(Deliver(RequestMessage(kStranger, kHub, "GORVAN", "mine -l", "games"))),
              ElementsAre(HasSubstr("Added"), "QUERY 2:40000/50000\n", "LIST 2:40000/50000\n"));
  const StoredNode node = Node(kStranger);
  EXPECT_EQ(Concat(node.SysOp, '/', node.MgrPassword), "Ann Sender/MINE");

  // One that could not be added is neither refused nor forgotten.
  const std::string request = RequestMessage({2, 40000, 50001, 0}, kHub, "GORVAN", "mine", "games");
  const Path file = station.dir.Write(kRequestFile, request);
  EXPECT_THAT(Run([&](AreaMgr& robot) {
                station.Open().LoadNodeTable();
                const Faults faults = Faults::Unwritable("NODEFILE");
                robot.ProcessAreaMgrMessage(file, RobotKind::FileEchoes);
              }),
              IsEmpty());
  EXPECT_EQ(station.dir.Read(kRequestFile), request);
  EXPECT_THAT(station.LogText(),
              HasSubstr("Unable to auto-add node : 2:40000/50001 in " + station.dir / "system/NODEFILE.GVN: "));
  EXPECT_EQ(node.NodeLayoutMark, NodeLayout::Current);
  EXPECT_TRUE(node.ForwardRequests);
  EXPECT_FALSE(node.RemoteMaintenance);
}

TEST_F(AreaMgrRequests, EverySettingIsStoredConfirmedAndLogged) {
  EXPECT_THAT(Bodies(Request("%c zip\r%pack all\r%tick advanced\r%notify on\r%message on\r%pktpassword 123456789abc\r"
                             "%e tics\r%p robot\r%resume\r%pause\r")),
              ElementsAre("PAUSE 2:280/200\n",
                          "AreaMgr password successfully changed.\n\nFileecho password successfully changed.\n\n"
                          "PKT password successfully changed.\n\n"
                          "You will now receive netmail new file announcements.\n\n"
                          "You are now capable of receiving notify messages.\n\n"
                          "You will receive advanced .TIC files.\n\nFrom now on, all files will be compressed.\n\n"
                          "Compression type changed to ZIP\n"));
  const StoredNode node = Node();
  EXPECT_EQ(Concat(node.MgrPassword, ' ', node.EchoPassword, ' ', node.PktPassword), "ROBOT TICS 12345678");
  EXPECT_TRUE(node.IncludeTemplate && node.SendNotify && node.Inactive);
  EXPECT_EQ(node.TicMode, TicModeType::Advanced);
  EXPECT_EQ(node.PackMode, PackModeType::AllFiles);
  EXPECT_EQ(node.Compression, 5);
  EXPECT_THAT(station.shown, HasSubstr("%PASSWORD\n%ECHOPASSWORD\n%PKTPASSWORD\n%MESSAGE=On\n%NOTIFY=On\n"
                                       "%TICK=Advanced\n%PACK=ALL\n%COMPRESSION=ZIP\n%PAUSE\n"));

  Deliver(RequestMessage(kLink, kHub, "GORVAN", "robot", "%resume %pack tic %tick none %message off"));
  EXPECT_FALSE(Node().Inactive || Node().IncludeTemplate);
  EXPECT_EQ(Node().TicMode, TicModeType::None);
  EXPECT_EQ(Node().PackMode, PackModeType::TicFiles);
}

TEST_F(AreaMgrRequests, EachCommandHasItsOwnSwitch) {
  const std::tuple<std::uint16_t, std::string_view, std::string_view> cases[] = {
      {0x001, "%+all", "%+ALL"},           {0x002, "%notify on", "%NOTIFY"},          {0x004, "%p x", "%PASSWORD"},
      {0x008, "%message on", "%MESSAGE"},  {0x010, "%c zip", "%COMPRESSION"},         {0x020, "%tick none", "%TICK"},
      {0x040, "%pause", "%PAUSE/%RESUME"}, {0x080, "%e x", "%ECHOPASSWORD"},          {0x100, "%pack all", "%PACK"},
      {0x200, "%resend a:b", "%RESEND"},   {0x800, "%pktpassword x", "%PKTPASSWORD"},
  };
  station.AddEcho("GAMES");
  for (const auto& [bit, text, command] : cases) {
    station.setup.AreaMgrCommands = OptionBits<AreaMgrCommand>::FromWord(~bit);
    station.Save();
    const std::string nodes = station.dir.Read("system/NODEFILE.GVN");
    EXPECT_THAT(Request(text).at(0).Body, HasSubstr(Concat("The ", command, " has been disabled by the SysOp.\n")));
    EXPECT_THAT(station.shown, HasSubstr(Concat("GORVAN command ", command, " disabled\n")));
    EXPECT_EQ(station.dir.Read("system/NODEFILE.GVN"), nodes) << text;
    EXPECT_FALSE(LinkOf("GAMES"));
  }
}

TEST_F(AreaMgrRequests, WhatCouldNotBeStoredIsNotConfirmed) {
  station.AddEcho("GAMES");
  station.AddEcho("MAPS", {kLink});
  station.Save();
  const Faults faults({.On = Call::Write, .AndAllLater = true, .PathHolds = ".GVN"});
  EXPECT_THAT(Bodies(Request("%notify on\r%pause\r+games\r-maps")),
              ElementsAre("Unable to carry out %NOTIFY\n\nUnable to carry out %PAUSE\n",
                          Receipt("Unable to add GAMES\nUnable to remove MAPS\n", 0, 0), "QUERY 2:280/200\n"));
  EXPECT_THAT(station.LogText(), HasSubstr("Unable to add GAMES in " + station.dir / "system/FAREAS.GVN: "));
  EXPECT_THAT(station.LogText(), HasSubstr("Unable to remove MAPS in " + station.dir / "system/FAREAS.GVN: "));
  EXPECT_THAT(station.LogText(), HasSubstr("Unable to finish 1.MSG, it waits for the next run"));
  EXPECT_FALSE(RequestIsMarkedReceived());
}

TEST_F(AreaMgrRequests, RemoteMaintenanceChangesTheOtherSystemAndTellsBoth) {
  link.RemoteMaintenance = true;
  station.AddNode(kOtherLink).Credit = 7;
  station.AddEcho("GAMES");
  station.dir.Write("templates/QUERY.apl", "Credit @CREDIT\n");
  std::vector<std::string> seen;
  for (const Mail& mail : Request("+games\r%from 281/300\r")) {
    seen.push_back(Concat(mail.ToNode(), '|', mail.Header.Subject, '|', CutAtChar(mail.Body, '\n')));
  }
  EXPECT_THAT(seen,
              ElementsAre("200|GORVAN receipt (Remote Maintenance for 2:281/300)|Remote maintenance for 2:281/300",
                          "300|GORVAN receipt|Added  : GAMES, About GAMES",
                          "200|GORVAN receipt (Remote Maintenance for 2:281/300)|Added  : GAMES, About GAMES",
                          "300|AreaMgr receipt|Credit 7.00",
                          "200|AreaMgr receipt (Remote Maintenance for 2:281/300)|Credit 7.00"));
  EXPECT_TRUE(LinkOf("GAMES", kOtherLink));

  EXPECT_THAT(Request("%from 281/999\r+games\r%help"), IsEmpty());
  EXPECT_THAT(station.shown, HasSubstr("System for remote maintenance unknown : 2:281/999\n"));
  EXPECT_FALSE(LinkOf("GAMES"));
}

TEST_F(AreaMgrRequests, ARefusedOrBareFromCancelsTheRequest) {
  station.AddNode(kOtherLink);
  station.AddEcho("GAMES");
  EXPECT_THAT(Bodies(Request("+games\r%from 281/300\r")),
              ElementsAre("You are not allowed to use the remote maintenance feature\n"
                          "Please contact Test Sysop about this problem.\n"));
  EXPECT_THAT(Bodies(Request("+games\r%help %list\r%from\r")), ElementsAre("FILEMGR 2:280/200\n"));
  EXPECT_FALSE(LinkOf("GAMES") || LinkOf("GAMES", kOtherLink));
}

TEST_F(AreaMgrRequests, AFakeRequestNeedsNoPasswordButAKnownSystem) {
  station.AddMsgArea("CHAT");
  station.AddMsgArea("NEWS");
  const auto fake = [&](std::vector<std::string> arguments) {
    return Run([&](AreaMgr& robot) { robot.ProcessFakeRequest(arguments, RobotKind::MsgAreas); });
  };
  const std::vector<Mail> mails = fake({"FakeMgr", "200", "chat,news", "%help"});
  ASSERT_THAT(Bodies(mails),
              ElementsAre(Receipt("Added  : CHAT, About CHAT\nAdded  : NEWS, About NEWS\n", 2, 0, "conference"),
                          "QUERY 2:280/200\n", "FILEMGR 2:280/200\n"));
  EXPECT_EQ(mails[0].Header.Subject.View(), "AreaMgr receipt");
  EXPECT_EQ(FindExport(station.Open().FindMsgArea("NEWS")->Links, kLink),
            (LinkFlags{LinkFlag::SendFiles, LinkFlag::ReceiveFiles}));

  EXPECT_THAT(fake({"FakeMgr", "999", "chat"}), IsEmpty());
  EXPECT_THAT(station.shown, HasSubstr("Unable to process FakeReq, unknown node : 2:280/999\n"));
  // An address that names no system is logged as it came, with no control character.
  EXPECT_THAT(fake({"FakeMgr", "2:65816/1\x1b[2J", "chat"}), IsEmpty());
  EXPECT_THAT(station.shown, HasSubstr("Unable to process FakeReq, unknown node : 2:65816/1 [2J\n"));
}

}  // namespace
}  // namespace gorvan::test
