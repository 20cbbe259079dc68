#include <gmock/gmock.h>

#include "run_program.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"
#include "shared/text/numbers.h"
#include "support/mail_station.h"

namespace gorvan {
namespace {

using test::kHub;
using test::kLink;
using test::kUplink;
using test::MailStation;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using Mails = std::vector<std::string>;

// Runs the program on what the mail client has fetched, and gives what it is to send.
Mails RunOn(MailStation& station, const Mails& fetched, int exitCode,
            const std::vector<std::string>& command = {"File"}) {
  station.Deliver(fetched);
  const test::ProgramRun run = test::RunGorvan(station, command);
  EXPECT_EQ(run.ExitCode, exitCode) << run.Output;
  EXPECT_THAT(station.dir.List("mail/in"), IsEmpty());
  return station.TakeOutgoing();
}

TEST(InternetMail, AFileEchoTravelsBetweenTwoStations) {
  constexpr int kImported = 8;
  constexpr FileTime kFileTime = 1600000000;
  MailStation hub(kHub, "bob@here.org");
  hub.AddEcho("GAMES", {kUplink, kLink});
  NodeMGRrec& node = hub.AddNode(kLink);
  node.InternetAddress = "ann@there.org";
  node.InternetSend = InternetSendType::Files;
  node.Gateway = GatewayType::LocalMail;
  MailStation link(kLink, "ann@there.org");
  link.AddEcho("GAMES", {kHub});

  const std::string file = test::ArbitraryBytes(30000);
  hub.dir.SetTime(hub.dir.Write("in/game.dat", file), kFileTime);
  hub.dir.Write("in/game.tic", Concat("area games\nfrom 2:280/1\norigin 2:280/1\nfile game.dat\ndesc A game\ncrc ",
                                      HexLong(StrCrc32(file)), '\n'));
  const Mails sent = RunOn(hub, {}, kImported);
  ASSERT_THAT(sent, SizeIs(4));
  EXPECT_THAT(hub.LogText(), HasSubstr("Echoing to 2:280/200 (SMTP"));
  EXPECT_THAT(hub.dir.List("flow/out"), IsEmpty());

  // The mails come out of order and one is damaged, so the file is whole only a round later.
  Mails fetched = {sent[2], sent[0], sent[1]};
  fetched.back()[5000] ^= 1;
  const Mails again = RunOn(hub, RunOn(link, fetched, 0), 0);
  ASSERT_EQ(again, Mails{sent[1]});
  EXPECT_THAT(RunOn(hub, RunOn(link, {sent[3], again[0]}, kImported), 0), IsEmpty());

  EXPECT_TRUE(link.dir.Read("files/games/game.dat") == file);
  EXPECT_EQ(FileTimeOf(link.dir / "files/games/game.dat"), FileTimeOf(hub.dir / "files/games/game.dat"));
  EXPECT_THAT(link.dir.List("in"), IsEmpty());
  EXPECT_FALSE(link.dir.Exists("system/INTSPOOL.GVN"));
  EXPECT_FALSE(hub.dir.Exists("system/INTLOG.GVN"));
  EXPECT_THAT(hub.dir.List("mail/sent"), IsEmpty());

  // A TIC that is a run ahead of its file is set aside, and can be tried again.
  MailStation late(kLink, "ann@there.org");
  late.AddEcho("GAMES", {kHub});
  RunOn(late, {sent[3]}, 0);
  RunOn(late, {sent[0], sent[1], sent[2]}, kImported, {"File", "-TossBad"});
  EXPECT_TRUE(late.dir.Read("files/games/game.dat") == file);
}

}  // namespace
}  // namespace gorvan
