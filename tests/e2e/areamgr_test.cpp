/*
 * Runs the program on a station with one link and one uplink and reads the netmail that the area
 * robots leave. The fixture sets up a file echo GAMES and a message area CHAT, which at first have
 * the uplink alone. The tests change subscriptions by netmail or from the command line, mostly
 * through MailOf, which empties the netmail folder so that each run's messages can be told apart.
 * The steps within a test build on each other, as the station keeps its state between runs.
 */
#include <gmock/gmock.h>

#include "run_program.h"
#include "shared/crc32.h"
#include "shared/text/numbers.h"
#include "support/robot_mail.h"
#include "support/sample_templates.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr int kNetmailWritten = 11;

struct AreaMgrRun : testing::Test, Station {
  AreaMgrRun() {
    InstallSampleTemplates(*this);
    // A request left in the folder would be taken by MailOf for one of the answers.
    setup.KeepAreaMgrRequests = false;
    // Without days to wait, a ReRequest straight after the first request asks again.
    setup.UplinkRules.RequestWaitDays = 0;
    AddNode(kLink).MgrPassword = "SECRET";
    AddNode(kLink).ForwardRequests = true;
    AddEcho("GAMES", {kUplink});
    AddMsgArea("CHAT", {kUplink});
    AddGroup(0, "Everything");
    UplinkRec& uplink = setup.Uplinks[0];
    uplink = {.Address = kUplink, .Options = {UplinkOption::AcceptUnlisted}, .Groups = GroupArray::All()};
    // Must follow the assignment above, which sets each field it does not name back to its
    // default.
    uplink.RobotName = "FileFix";
  }

  // The texts of the netmail that a run leaves, which the mailer then takes away.
  std::vector<std::string> MailOf(const std::vector<std::string>& arguments) {
    const ProgramRun run = RunGorvan(*this, arguments);
    EXPECT_EQ(run.ExitCode, kNetmailWritten) << run.Output;
    std::vector<std::string> texts;
    for (const std::string& name : dir.List("netmail")) {
      texts.push_back(DecodeMsgFile(dir.Read("netmail/" + name)).value().Text);
      dir.Remove("netmail/" + name);
    }
    return texts;
  }
};

TEST_F(AreaMgrRun, ALinkSubscribesByNetmailAndGetsTheEchoThatTheUplinkWasAskedFor) {
  // The password is SECRET in the node record, so this also shows that case does not matter.
  dir.Write("netmail/1.msg", RequestMessage(kLink, kHub, "FileFix", "secret", "+games\r+maps\r"));
  EXPECT_THAT(MailOf({"Mgr"}),
              ElementsAre(HasSubstr("\rMAPS\r"),
                          HasSubstr("Added  : GAMES, About GAMES\rNot available: MAPS requested from uplink\r"),
                          AllOf(HasSubstr("+ GAMES"), HasSubstr("MAPS"))));
  EXPECT_THAT(MailOf({"ReRequest"}), ElementsAre(HasSubstr("\rMAPS\r")));

  dir.Write("in/map.zip", "contents");
  // The checksum is worked out from the same text that was written to map.zip, so the two must be
  // changed together.
  dir.Write("in/map.tic", Concat("area maps\nfrom 2:280/1\norigin 2:280/1\nfile map.zip\ndesc A map\ncrc ",
                                 HexLong(StrCrc32("contents")), '\n'));
  MailOf({"File"});
  // The name is the link's net and node in hexadecimal: 280 is 0118 and 200 is 00c8.
  EXPECT_THAT(dir.Read("flow/out/011800c8.flo"), HasSubstr("map.zip\n"));
  // MAPS has arrived, so nothing is left to ask for. MailOf would not do here, as it expects the
  // exit code for written netmail.
  EXPECT_EQ(RunGorvan(*this, {"ReRequest"}).ExitCode, 0);
  EXPECT_THAT(MailOf({"ReLink"}), ElementsAre(HasSubstr("\rGAMES\rMAPS\r")));
}

TEST_F(AreaMgrRun, TheOperatorActsForALinkWithEitherRobot) {
  EXPECT_THAT(MailOf({"FakeMgr", "2:280/200", "+chat"}).at(0), HasSubstr("1 conference(s) added"));
  EXPECT_THAT(MailOf({"FakeZiv", "2:280/200", "%password", "fresh", "+games"}).at(1), HasSubstr("1 fileecho(s) added"));
  // The log is put into upper case first, so the new password would be found however it was
  // written.
  EXPECT_THAT(UpperStr(LogText()), Not(HasSubstr("FRESH")));

  // Signed with the new password, which shows that %password took effect.
  dir.Write("netmail/1.msg", RequestMessage(kLink, kHub, "AreaMgr", "fresh", "-chat\r"));
  EXPECT_THAT(MailOf({"Mgr"}).at(0), HasSubstr("1 conference(s) removed"));
  // The link has joined and left again, so the uplink alone remains.
  EXPECT_THAT(Open().FindMsgArea("CHAT")->Links.Used(), testing::SizeIs(1));
}

TEST_F(AreaMgrRun, CrashAndHoldMarkTheNetmailOfTheRobotsAndTheNotifyLists) {
  setup.KeepSentNetmail = false;
  AddNode(kLink).SendNotify = true;
  dir.Write("netmail/1.msg", RequestMessage(kLink, kHub, "FileFix", "secret", "+games\r"));
  const struct {
    std::vector<std::string> Arguments;
    MsgAttribute Flavour;
  } runs[] = {{{"Mgr", "-Crash"}, MsgAttribute::Crash}, {{"Notify", "-Hold"}, MsgAttribute::Hold}};
  for (const auto& run : runs) {
    // Without this check, a run that wrote nothing would pass, as the loop below would have no
    // messages to look at.
    ASSERT_EQ(RunGorvan(*this, run.Arguments).ExitCode, kNetmailWritten);
    for (const std::string& name : dir.List("netmail")) {
      const MsgAttributes attributes = DecodeMsgFile(dir.Read("netmail/" + name)).value().Header.Attribute;
      EXPECT_TRUE(attributes.Has(run.Flavour) && attributes.Has(MsgAttribute::KillSent)) << run.Arguments[0];
      dir.Remove("netmail/" + name);
    }
  }
}

}  // namespace
}  // namespace gorvan::test
