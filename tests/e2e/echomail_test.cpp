#include <gmock/gmock.h>

#include "run_program.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/packet_bytes.h"

namespace gorvan {
namespace {

using test::kHub;
using test::kLink;
using test::kUplink;
using test::RunGorvan;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr netaddress kFar{2, 281, 300, 0};

// A: 2:280/100, which has the uplink 2:280/1 and B. B: 2:280/200, which passes a relay area on to 2:281/300.
TEST(GorvanEcho, ATossesAndPacksAndBUnpacksAndTosses) {
  test::Station a(kHub);
  a.AddMsgArea("GAMES", {kUplink, kLink});
  a.AddMsgArea("RELAY", {kUplink, kLink});
  test::Station b(kLink);
  b.AddMsgArea("GAMES", {kHub}).Options.Set(MsgAreaOption::PassThru);
  b.AddMsgArea("RELAY", {kHub, kFar}).Options.Set(MsgAreaOption::DoNotStore);

  const std::string body = "Hello B\r * Origin: Up (2:280/1)\rSEEN-BY: 280/1 100\r\x01PATH: 280/1\r";
  a.dir.Write("in/0000000a.pkt", test::PacketHeader(kUplink, kHub) +
                                     test::PackedMessage(kUplink, kHub, Concat("AREA:GAMES\r", body)) +
                                     test::PackedMessage(kUplink, kHub, Concat("AREA:RELAY\r", body), "Relayed") +
                                     std::string(test::kPacketEnd));
  test::ProgramRun run = RunGorvan(a, {"Echo"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(a.dir.List("in"), IsEmpty());
  EXPECT_THAT(a.dir.List("msgbase/games"), SizeIs(1));
  const std::vector<std::string> bundles = a.dir.List("out");
  ASSERT_THAT(bundles, SizeIs(1)) << run.Output;
  EXPECT_THAT(a.dir.Read("flow/out/011800c8.flo"), HasSubstr(bundles[0]));

  b.dir.Write("in/" + bundles[0], a.dir.Read("out/" + bundles[0]));
  run = RunGorvan(b, {"Echo"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(b.dir.List("in"), IsEmpty()) << b.LogText();
  const std::string stored = b.dir.Read("msgbase/games/1.msg");
  EXPECT_THAT(stored,
              HasSubstr("Hello B\r * Origin: Up (2:280/1)\r\x01SEEN-BY: 280/1 100 200\r\x01PATH: 280/1 280/100\r"));
  EXPECT_THAT(b.dir.List("msgbase/relay"), IsEmpty());

  const std::vector<std::string> passed = b.dir.List("out");
  ASSERT_THAT(passed, SizeIs(1));
  EXPECT_THAT(b.dir.Read("flow/out/0119012c.flo"), HasSubstr(passed[0]));
  RunAndWait({"/bin/sh", {"-c", R"(unzip -p "$0" >"$1")", b.dir / ("out/" + passed[0]), b.dir / "relayed"}});
  const std::string relayed = b.dir.Read("relayed");
  EXPECT_THAT(relayed, HasSubstr("AREA:RELAY\r"));
  EXPECT_EQ(relayed.find("AREA:"), relayed.rfind("AREA:"));
  EXPECT_THAT(relayed, HasSubstr("\rSEEN-BY: 280/1 100 200 281/300\r\x01PATH: 280/1 280/100 280/200\r"));
}

// The mailer calls every link that a flow file names: it sends the bundles of its lines, empties them and erases the
// flow file. What each link has received lies in received/ under the name of its flow file.
constexpr std::string_view kMailerCalls =
    R"(for flo in flow/out/*.flo; do [ -f "$flo" ] || continue; while read -r line; do f=${line#\#}; )"
    R"([ -s "$f" ] && unzip -p "$f" >>"received/${flo##*/}"; : >"$f"; done <"$flo"; rm "$flo"; done)";

// A mailer that takes no notice of the run's flags calls the links while the run adds the new mail to their bundles:
// what it took goes once, and the run's new mail goes once, in new bundles named in new flow files.
TEST(GorvanEcho, BundlesThatTheMailerSendsWhileTheyAreAddedToCostNoMessage) {
  constexpr int kMessages = 300;
  test::Station station(kHub);
  station.AddMsgArea("GAMES", {kUplink, kLink, kFar});
  const auto packet = [&](std::string_view subject) {
    std::string bytes = test::PacketHeader(kUplink, kHub);
    for (int number = 1; number <= kMessages; ++number) {
      bytes += test::PackedMessage(kUplink, kHub, "AREA:GAMES\rHi\r * Origin: Up (2:280/1)\rSEEN-BY: 280/1 100\r",
                                   Concat(subject, ' ', number));
    }
    station.dir.Write(Concat("in/", subject, ".pkt"), bytes + std::string(test::kPacketEnd));
  };
  station.dir.MakeDir("received");
  packet("Old");
  test::ProgramRun run = RunGorvan(station, {"Echo"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  ASSERT_THAT(station.dir.List("out"), SizeIs(2));

  station.setup.ExternalPrograms.Archivers[4].PackProgram =
      station.dir.WriteScript("bin/zip", Concat("M=", station.dir / "called", "\n[ -e $M ] || { : >$M; (cd ",
                                                station.dir.Root(), " && ", kMailerCalls, "); }\n", "exec zip \"$@\""));
  station.Save();
  packet("New");
  run = RunGorvan(station, {"Echo"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(station.LogText(), HasSubstr("was changed by another program while it was added to"));
  ASSERT_EQ(RunAndWait({"/bin/sh", {"-c", Concat("cd ", station.dir.Root(), " && ", kMailerCalls)}}), 0);

  const std::vector<std::string> links = station.dir.List("received");
  ASSERT_THAT(links, SizeIs(2));
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    const std::string received = station.dir.Read("received/" + link);
    EXPECT_THAT(test::TimesEachArrived(received, "Old", kMessages), testing::Each(1));
    EXPECT_THAT(test::TimesEachArrived(received, "New", kMessages), testing::Each(1));
  }
}

// Every message for a damaged base waits until the operator mends it, as for a *.MSG area that is full, and the run
// says it failed.
TEST(GorvanEcho, ADamagedSquishBaseKeepsThePacketWaitingAndEndsTheRunAsAFailure) {
  test::Station station(kHub);
  EchoMGRrec& area = station.AddMsgArea("GAMES", {kUplink});
  area.BaseType = MsgBaseType::Squish;
  area.BasePath = station.dir / "msgbase/games";
  const std::string packet = test::PacketHeader(kUplink, kHub) +
                             test::PackedMessage(kUplink, kHub, "AREA:GAMES\rHello\r\x01PATH: 280/1\r") +
                             std::string(test::kPacketEnd);
  station.dir.Write("in/0000000a.pkt", packet);
  // A header length of 0: not a base that any program made.
  station.dir.Write("msgbase/games.sqd", std::string(256, '\0'));
  station.dir.Write("msgbase/games.sqi", "");

  test::ProgramRun run = RunGorvan(station, {"Echo"});
  EXPECT_EQ(run.ExitCode, 254) << run.Output;
  EXPECT_THAT(station.LogText(),
              AllOf(HasSubstr("Unable to update Squish message base : "), HasSubstr("the base is damaged")));
  EXPECT_THAT(station.dir.List("in"), testing::ElementsAre("0000000a.pkt"));
  EXPECT_EQ(station.dir.Read("in/0000000a.pkt"), packet);

  station.dir.Remove("msgbase/games.sqd");
  station.dir.Remove("msgbase/games.sqi");
  run = RunGorvan(station, {"Echo"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(station.dir.List("in"), IsEmpty());
  EXPECT_THAT(station.dir.Read("msgbase/games.sqd"), HasSubstr("Hello"));
}

TEST(GorvanEcho, ALocalAttachFromAPacketSendsNothingAfterScan) {
  test::Station station(kHub);
  station.AddNode(kUplink);
  station.AddNode(kLink);
  const std::string setup = station.SystemDir() + "setup.gvn";
  station.dir.Write("in/0000000a.pkt", test::PacketHeader(kUplink, kHub) +
                                           test::PackedMessage(kUplink, kLink, "\x01INTL 2:280/200 2:280/1\rHere\r",
                                                               setup, 0x0010 | 0x0100 | 0x0080) +
                                           std::string(test::kPacketEnd));
  test::ProgramRun run = RunGorvan(station, {"Echo"});
  ASSERT_EQ(run.ExitCode, 11) << run.Output;
  run = RunGorvan(station, {"Scan"});
  for (const std::string& name : station.dir.List("flow/out")) {
    EXPECT_THAT(station.dir.Read("flow/out/" + name), Not(HasSubstr("setup.gvn"))) << run.Output;
  }
  EXPECT_TRUE(station.dir.Exists("system/setup.gvn"));
}

// Strangers' mail fills the bad area: nothing is lost, and both the log and the exit code tell the operator where.
TEST(GorvanEcho, AFullBadAreaKeepsItsPacketAndEndsTheRunAsAFailure) {
  test::Station station(kHub);
  station.AddMsgArea("GAMES", {kUplink});
  station.setup.BadMailArea = {MsgBaseType::Msg, {}, ShortString<60>(station.dir.MakeDir("msgbase/bad")), {}};
  station.dir.Write("msgbase/bad/65535.msg", "");
  const std::string packet = test::PacketHeader(kUplink, kHub) +
                             test::PackedMessage(kUplink, kHub, "AREA:NOWHERE\rHi\r") + std::string(test::kPacketEnd);
  station.dir.Write("in/0000000a.pkt", packet);
  test::ProgramRun run = RunGorvan(station, {"Echo"});
  EXPECT_EQ(run.ExitCode, 254) << run.Output;
  EXPECT_THAT(station.LogText(), HasSubstr("  Unable to create .MSG file: " + station.dir / "msgbase/bad/" +
                                           " is full: it holds message number 65535\n"));
  EXPECT_EQ(station.dir.Read("in/0000000a.pkt"), packet);

  // As renumbering the area would.
  station.dir.Remove("msgbase/bad/65535.msg");
  run = RunGorvan(station, {"Echo"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(station.dir.List("in"), IsEmpty());
  EXPECT_THAT(station.dir.List("msgbase/bad"), SizeIs(1));
}

}  // namespace
}  // namespace gorvan
