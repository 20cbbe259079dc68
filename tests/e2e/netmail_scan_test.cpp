/*
 * Drives the processing program over a station on disk and checks what its runs leave in the
 * folders. Both tests put their input in as files, start the program through RunGorvan and then
 * list or read the outbound, queue and mail folders. The first test makes three runs in a row, and
 * each later one starts from what the run before it left, so their order matters.
 */
#include <gmock/gmock.h>

#include "run_program.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/stored_netmail.h"

namespace gorvan {
namespace {

using test::kHub;
using test::kLink;
using test::kUplink;
using test::RunGorvan;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

struct GorvanScan : testing::Test, test::Station {};

TEST_F(GorvanScan, ALinkSubscribesGetsAFileAndItsLeftoversAreCleared) {
  setup.RcvdPath = dir.MakeDir("rcvd");
  AddEcho("GAMES", {kUplink}).Options.Set(EchoOption::PassThru);
  AddNode(kLink).MgrPassword = "SECRET";
  const test::StoredNetmail request{kLink, kHub, "Sysop 200", "AreaFix", "SECRET", {}, "+GAMES\r"};
  dir.Write("netmail/1.msg", request.Encoded());
  dir.Write("in/game.zip", "contents");
  dir.Write("in/game.tic",
            Concat("area games\nfrom 2:280/1\nfile game.zip\ncrc ", HexLong(StrCrc32("contents")), '\n'));
  dir.Write("in/stray.txt", "stray");

  // One run handles both the netmail and the inbound file, so the link gets game.zip although its
  // +GAMES request arrives together with it.
  test::ProgramRun run = RunGorvan(*this, {"File"});
  EXPECT_EQ(run.ExitCode, 11) << run.Output;
  EXPECT_THAT(dir.List("rcvd"), ElementsAre("stray.txt"));
  // The name is the link's address in hex: 0118 is net 280 and 00c8 is node 200.
  EXPECT_THAT(dir.Read("flow/out/011800c8.flo"), HasSubstr("queue/game.zip\n"));

  run = RunGorvan(*this, {"Scan"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(dir.List("queue"), SizeIs(1));
  EXPECT_THAT(dir.List("tic"), SizeIs(1));

  // While this flow file named the queued file, the Scan run had to keep it and its TIC. With the
  // flow file gone, the Mgr run may clear both.
  dir.Remove("flow/out/011800c8.flo");
  run = RunGorvan(*this, {"Mgr"});
  EXPECT_THAT(dir.List("queue"), IsEmpty()) << run.Output;
  EXPECT_THAT(dir.List("tic"), IsEmpty());
}

TEST_F(GorvanScan, WaitingFilesAndNetmailReachTheMailClient) {
  setup.Internet.OwnAddress = "hub@example.org";
  setup.Internet.ClientPath = dir.MakeDir("mail/in");
  setup.Internet.ClientOutPath = dir.MakeDir("mail/out");
  setup.Internet.SentFilesPath = dir.MakeDir("mail/sent");
  NodeMGRrec& link = AddNode(kLink);
  link.InternetAddress = "link@example.org";
  link.InternetSend = InternetSendType::EverythingOnHold;
  link.Gateway = GatewayType::ReroutedMail;
  // The '^' has the TIC erased once it is sent, and KillSent does the same for the netmail, so all
  // three folders must end empty.
  dir.Write("flow/out/011800c8.flo", '^' + dir.Write("tic/A.TIC", "tic"));
  dir.Write("netmail/1.msg", test::StoredNetmail{.Attributes = {MsgAttribute::KillSent}}.Encoded());

  const test::ProgramRun run = RunGorvan(*this, {"Scan"});
  EXPECT_THAT(dir.List("mail/out"), SizeIs(2)) << run.Output;
  for (const char* emptied : {"flow/out", "tic", "netmail"}) EXPECT_THAT(dir.List(emptied), IsEmpty());
}

}  // namespace
}  // namespace gorvan
