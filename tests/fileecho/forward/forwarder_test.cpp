/*
 * Checks the forwarding of a file to the links of its echo: who is served, what their TICs say,
 * which road the file takes, what it costs and how imports are counted. A test fills in the
 * fixture's echo, link, setup and incoming, calls Forward, and compares the log, flow files, TICs,
 * counters and node records with what it expects. Faults make chosen file operations fail for as
 * long as the object lives, so their place in a test decides which steps are hit. What has to
 * outlast a run is read again after NextRun or Reopen.
 */
#include "config/databases/gvn_statfile.h"
#include "forwarding_fixture.h"
#include "reports/notify/bill_file.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using test::kLink;
using test::kOtherLink;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

struct Forwarding : testing::Test, test::Hub {
  // Enters the address in the echo's export list and among the nodes. The record comes back by
  // reference, so that a test can go on to change it; an address given to AddExport alone is an
  // unlisted system.
  NodeMGRrec& Connect(const netaddress& address, LinkFlags flags = {LinkFlag::SendFiles}) {
    AddExport(echo.Links, address, flags);
    return AddNode(address);
  }
  static void Bill(NodeMGRrec& node, double credit, BillingType billing = BillingType::Yes) {
    node.Billing = billing;
    node.BillGroups = {0};
    node.Credit = credit;
  }
  void ChargePerFile(double cost) {
    echo.CostUnit = CostUnitType::PerFile;
    echo.UnitCost = cost;
    // Not divided, so each billed system pays the whole amount however many others get the file.
    echo.CostShare = CostShareType::NotDivided;
  }
};

TEST_F(Forwarding, ServesOnlyThoseWhoNeedTheFile) {
  link.EchoPassword = "SECRET";
  Connect({2, 280, 201, 0}, {LinkFlag::SendFiles, LinkFlag::Pause});
  Connect({2, 280, 202, 0}).Inactive = true;
  Connect({2, 280, 203, 0}, {LinkFlag::ReceiveFiles});
  Connect({2, 280, 204, 0});
  AddExport(echo.Links, {2, 280, 205, 0}, {LinkFlag::SendFiles, LinkFlag::StatusHold});
  // Already seen by 204, which is therefore skipped although its export and its node are in order.
  incoming.SeenBy = {{2, 280, 204, 0}};

  EXPECT_TRUE(Forward("a.zip"));
  // The whole log is compared, so it also shows that 203, which lacks SendFiles, is passed over
  // without a line.
  EXPECT_EQ(shown, Concat("Msg  Skipping 2:280/1, already in seenby list\n", "Msg  Updating flo file for 2:280/200 (",
                          TicName(0), ")\n",
                          "Msg  Skipping 2:280/201, inactive system\nMsg  Skipping 2:280/202, inactive system\n",
                          "Msg  Skipping 2:280/204, already in seenby list\n", "Msg  Updating flo file for 2:280/205 (",
                          TicName(1), ") (unlisted system)\n"));
  EXPECT_EQ(counters.FilesExported, 2);
  EXPECT_EQ(Flow(), Concat("files/games/a.zip\n^tic/", TicName(0), '\n'));
  // The name holds net and node in hexadecimal: 0118 is 280 and 00cd is 205. StatusHold turns the
  // extension from flo into hlo. The ^ tells the mailer to delete the TIC once sent; the file has
  // no such mark, as it must stay in its area.
  EXPECT_EQ(Flow("011800cd.hlo"), Concat("files/games/a.zip\n^tic/", TicName(1), '\n'));
  // The paused 201 is listed although it gets nothing now, whereas the inactive 202 and the
  // receive-only 203 are not.
  EXPECT_THAT(dir.Read("tic/" + TicName()),
              testing::EndsWith("Seenby 2:280/100\nSeenby 2:280/204\nSeenby 2:280/1\nSeenby 2:280/200\n"
                                "Seenby 2:280/201\nSeenby 2:280/205\nPw SECRET\n"));
}

TEST_F(Forwarding, PreReleaseSystemsGetTheFileFirstAndOnce) {
  Connect(kOtherLink, {LinkFlag::SendFiles, LinkFlag::PreRelease});
  incoming.Cost = 2;
  // The two selections split the links between them: the first call serves only the pre-release
  // system, the second only the rest.
  EXPECT_TRUE(Forward("EARLY.ZIP", 5, {.Selection = LinkSelection::PreReleaseOnly}));
  EXPECT_TRUE(Forward("LATE.ZIP", 5, {.Selection = LinkSelection::OthersOnly}));
  EXPECT_THAT(Flow("0119012c.flo"), AllOf(HasSubstr("EARLY"), Not(HasSubstr("LATE"))));
  EXPECT_THAT(Flow(), AllOf(HasSubstr("LATE"), Not(HasSubstr("EARLY"))));
  // Both calls carry an incoming cost of 2, so counting it in each would give 4.
  EXPECT_EQ(counters.CostIn, 2);
}

TEST_F(Forwarding, HatchedFileComesFromTheAkaChosenForEachSystem) {
  setup.Addresses[1] = {9, 1, 1, 0};
  setup.Addresses[2] = {9, 2, 2, 0};
  echo.AkaIndex = 1;
  // The node's own choice of address goes before the echo's: this link sees 9:2/2, the other one
  // the echo's 9:1/1.
  Connect(kOtherLink).UseAka = 2;
  incoming = {.From = test::kUplink, .Ldesc = "First\rSecond", .Hatch = true};
  // AddNode has to hand back the record made by Connect, as the TIC expected below needs both
  // UseAka and the advanced mode.
  AddNode(kOtherLink).TicMode = TicModeType::Advanced;
  EXPECT_TRUE(Forward("A.ZIP", 5, {.SeenByAll = true}));
  EXPECT_THAT(dir.Read("tic/" + TicName(0)), HasSubstr("Origin 9:1/1\nFrom 9:1/1\n"));
  // An advanced TIC without a short description takes the first line of the long one, up to the
  // carriage return.
  EXPECT_THAT(dir.Read("tic/" + TicName(1)),
              AllOf(HasSubstr("Origin 9:2/2\nFrom 9:2/2\n"), HasSubstr("\nDesc First\n")));
}

TEST_F(Forwarding, RoutedFileTakesTheRoadOfTheSystemInBetween) {
  link.TicMode = TicModeType::Advanced;
  link.RouteVia = kOtherLink;
  // Packing is set for the final link only. The system in between has none, so the file is
  // expected in that system's flow file and not in a package.
  link.PackMode = PackModeType::AllFiles;
  AddNode(kOtherLink).FileAttachStatus = SendStatus::CrashDirect;
  EXPECT_TRUE(Forward());
  EXPECT_THAT(shown, HasSubstr(Concat("flo file for 2:281/300 (", TicName(), ") (routed for 2:280/200)\n")));
  EXPECT_THAT(Flow("0119012c.clo"), HasSubstr("A.ZIP"));
  // The road is that of 2:281/300, but the TIC is still made out to the link for which the file is
  // meant.
  EXPECT_THAT(dir.Read("tic/" + TicName()), HasSubstr("To 2:280/200\n"));
}

TEST_F(Forwarding, FileGoesWithoutATicOnlyWhereNoneIsWanted) {
  Connect(kOtherLink).TicMode = TicModeType::None;
  EXPECT_TRUE(Forward("PLAIN.TXT", 5, {.PlainFile = true}));
  EXPECT_TRUE(Forward("A.ZIP"));
  EXPECT_EQ(Flow(), Concat("files/games/PLAIN.TXT\nfiles/games/A.ZIP\n^tic/", TicName(), '\n'));
  // A plain file goes without a TIC to everybody; an ordinary one only to the link whose TicMode
  // is None.
  EXPECT_EQ(Flow("0119012c.flo"), "files/games/PLAIN.TXT\nfiles/games/A.ZIP\n");
}

// Whatever road the file would take, a file without its TIC would only be refused at the other end.
TEST_F(Forwarding, LinkWhoseTicCannotBeMadeGetsNothingThisRun) {
  const struct {
    const char* Road;
    PackModeType Packing = PackModeType::None;
    bool Holding = false;
    MailerModeType Mailer = MailerModeType::BinkleyMode;
  } roads[] = {{"flow file"},
               {"netmail", PackModeType::None, false, MailerModeType::FrontDoorMode},
               {"holding directory", PackModeType::None, true},
               {"package of TICs", PackModeType::TicFiles},
               {"package of all", PackModeType::AllFiles},
               {"TIC+File archive", PackModeType::TicAndFile}};
  for (const auto& road : roads) {
    for (const test::Call call : {test::Call::OpenForWriting, test::Call::Write, test::Call::Close}) {
      SCOPED_TRACE(Concat(road.Road, ", call ", static_cast<int>(call)));
      test::Hub hub;
      hub.setup.MailerMode = road.Mailer;
      hub.link.PackMode = road.Packing;
      if (road.Holding) hub.link.HoldingDir = hub.dir / "hold/";
      hub.Running();
      {
        // Only paths in the tic directory fail, so the road itself stays open and nothing but the
        // missing TIC can hold the file back.
        const test::Faults faults({.On = call, .PathHolds = "/tic/"});
        EXPECT_FALSE(hub.Forward());
        // Without this check a round in which the fault never struck could pass for the wrong
        // reason.
        EXPECT_TRUE(faults.Fired());
      }
      // Packages are made in a step of their own. It runs after the fault is lifted, so a file
      // that had been put down for a package in spite of its TIC would turn up now.
      hub.Running().PackOutboundFiles();
      EXPECT_THAT(hub.dir.List("flow/out"), IsEmpty());
      EXPECT_THAT(hub.dir.List("netmail"), IsEmpty());
      EXPECT_THAT(hub.dir.List("hold"), IsEmpty());
      EXPECT_THAT(hub.dir.List("tic"), IsEmpty());
      EXPECT_THAT(hub.shown, AllOf(HasSubstr("Msg  Unable to create TIC file in " + hub.dir / "tic/. IO error "),
                                   HasSubstr("Msg  Unable to send A.ZIP to 2:280/200 without its TIC file\n"),
                                   Not(HasSubstr("Updating"))));
    }
  }
}

// Made once for a file, the text that its plain TICs share still shows each link its own password, and an advanced
// TIC is made for its link alone.
TEST_F(Forwarding, TheTicsOfOneFileDifferWhereTheirLinksDo) {
  link.EchoPassword = "ONE";
  Connect(kOtherLink).EchoPassword = "TWO";
  NodeMGRrec& advanced = Connect({2, 280, 204, 0});
  advanced.TicMode = TicModeType::Advanced;
  EXPECT_TRUE(Forward("a.zip"));
  const auto tic = [&](int n) { return dir.Read("tic/" + TicName(n)); };
  EXPECT_THAT(tic(0), testing::EndsWith("\nPw ONE\n"));
  // Though connected last, 2:280/204 comes second, ahead of 2:281/300. It has no password of its
  // own, and its empty Pw line shows that none leaked in from the TIC made before.
  EXPECT_THAT(tic(1), AllOf(HasSubstr("Destination 2:280/204"), testing::EndsWith("\nPw \n")));
  // Cutting the last four characters, "ONE" and the line end, and adding the other password must
  // give the third TIC exactly, so nothing else may differ.
  EXPECT_EQ(tic(2), tic(0).substr(0, tic(0).size() - 4) + "TWO\n");
}

TEST_F(Forwarding, BillsDownToStop) {
  dir.Write("templates/WARNING.apl", "Running low\n");
  dir.Write("templates/STOP.apl", "Stopped\n");
  ChargePerFile(1);
  // At 1 per file the credit falls from 4 to 3, 2, 1 and 0; the fifth file finds it used up and is
  // not sent.
  Bill(link, 4);
  link.WarnLevel = 2;
  // A membership is not charged per file: after five files its credit is still 1 and its bill is
  // empty.
  Bill(Connect(kOtherLink), 1, BillingType::Membership);

  for (const char* name : {"1.ZIP", "2.ZIP", "3.ZIP", "4.ZIP", "5.ZIP"}) EXPECT_TRUE(Forward(name));
  EXPECT_THAT(Flow(), AllOf(HasSubstr("4.ZIP"), Not(HasSubstr("5.ZIP"))));
  EXPECT_THAT(shown, HasSubstr("Msg  Skipping 2:280/200, credit low\n"));
  // One warning and one stop message in all, not one for each file sent below the level.
  ASSERT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg"));
  EXPECT_THAT(Netmail(1), HasSubstr("Running low"));
  EXPECT_THAT(Netmail(2), HasSubstr("Stopped"));

  NextRun();
  EXPECT_EQ(Open().FindNode(kLink).Credit, 0);
  EXPECT_EQ(Open().FindNode(kOtherLink).Credit, 1);
  EXPECT_THAT(*ReadBillEntries(Open(), kOtherLink), IsEmpty());
  const std::vector<ToBeRepRec> bill = *ReadBillEntries(Open(), kLink);
  // Four entries for five files, as the skipped one must not be billed; the check also guards the
  // index 3 used below.
  ASSERT_EQ(bill.size(), 4u);
  EXPECT_EQ(Concat(bill[3].FileName, '|', bill[3].FileEcho, '|', bill[3].FileDesc.View(), '|', bill[3].FileCrc),
            "4.ZIP|GAMES|A game|43981");
  EXPECT_EQ(bill[3].FileCost, 1);
}

// The file has gone and the credit is taken, so what the bill misses is named.
TEST_F(Forwarding, ABillThatCannotBeWrittenIsNamed) {
  ChargePerFile(1);
  Bill(link, 4);
  const test::Faults faults({.On = test::Call::Write, .PathHolds = ".BIL"});
  EXPECT_TRUE(Forward());
  ASSERT_TRUE(faults.Fired());
  EXPECT_THAT(shown, HasSubstr(Concat("Msg  Unable to update ", faults.FailedPath(), ": Insufficient disk space")));
  EXPECT_EQ(Open().FindNode(kLink).Credit, 3);
}

TEST_F(Forwarding, FileThatDidNotGoIsNotCharged) {
  ChargePerFile(1);
  Bill(link, 4);
  // In this mode the file travels by netmail, so a netmail folder that cannot be written leaves it
  // no way out, and the credit must stay untouched.
  setup.MailerMode = MailerModeType::FrontDoorMode;
  Running();
  const auto faults = test::Faults::Unwritable("/netmail/");
  EXPECT_FALSE(Forward());
  EXPECT_EQ(Open().FindNode(kLink).Credit, 4);
}

TEST_F(Forwarding, BilledSystemsShareTheCost) {
  ChargePerFile(0.5);
  echo.CostShare = CostShareType::BilledSystems;
  echo.KeepIncomingCost = true;
  echo.CostPercent = 10;
  incoming.Cost = 1;
  Bill(link, 9);
  Bill(Connect(kOtherLink), 0);  // at its stop level: it shares, but is not sent to
  Bill(AddNode(test::kUplink), 9);
  Bill(Connect({2, 280, 201, 0}, {LinkFlag::SendFiles, LinkFlag::Pause}), 9);
  EXPECT_TRUE(Forward());
  EXPECT_THAT(shown, AllOf(HasSubstr("Cost Outgoing: 0.53 per system\n"), HasSubstr("2:281/300, credit low")));
  EXPECT_DOUBLE_EQ(counters.CostOut, 4 * 0.53);
  // The share is rounded before it is taken off: 9 less 0.53 leaves 8.47.
  EXPECT_DOUBLE_EQ(Open().FindNode(kLink).Credit, 8.47);
}

TEST(OutgoingCost, FollowsTheEchosUnitAndIsRounded) {
  const struct {
    CostUnitType Unit;
    double UnitCost;
    std::int64_t Size;
    // Unless the file was hatched here, the cost is split into one part more than there are
    // sharers: 512 KB at 3 per 1024 KB is 1.5, and with two sharers each pays 0.5. The hatched
    // file at 3 is split by two alone, which gives 1.5.
    int Sharers;
    bool Hatch;
    // A cost of 0.004 is raised to 0.01 instead of vanishing, and 0.125 becomes 0.12. An unknown
    // unit gives 0, and so does a product too large for a double, such as 1e308 for each 100 KB of
    // a gigabyte.
    double Expected;
  } cases[] = {
      {CostUnitType::Per100KB, 2, 10240, 0, false, 0.2},     {CostUnitType::Per1024KB, 3, 1 << 19, 2, false, 0.5},
      {CostUnitType::PerFile, 3, 1, 2, true, 1.5},           {CostUnitType::PerFile, 0.004, 1, 0, false, 0.01},
      {CostUnitType::PerFile, 0.125, 1, 0, false, 0.12},     {CostUnitType{7}, 3, 1, 1, false, 0},
      {CostUnitType::Per100KB, 1e308, 1 << 30, 1, false, 0},
  };
  for (const auto& c : cases) {
    const FileMGRrec echo{.UnitCost = c.UnitCost, .CostUnit = c.Unit};
    // The incoming cost of 50 must not show in any result, since the echo is not set to keep it.
    EXPECT_DOUBLE_EQ(OutgoingCost({.Hatch = c.Hatch, .Cost = 50}, echo, c.Size, c.Sharers), c.Expected) << c.UnitCost;
  }
}

TEST_F(Forwarding, ImportIsCountedInTheEchoAndTheStatistics) {
  setup.StatisticsSize = 100;
  StoredEcho stored = *Open().FindFileArea("GAMES");
  AreaCounters counters;
  counters.Count(stored, 500);
  counters.Count(stored, 3000);
  // Counting alone leaves the stored echo as it was; the figures reach it with Save.
  EXPECT_EQ(Reopen().FindFileArea("GAMES")->StatFiles, 0);
  ASSERT_THAT(counters.Save(Open(), clock), IsEmpty());
  counters.Count(FileMGRrec{.Tag = FileEchoTagStr("GONE")}, 1);
  // Only the echo that cannot be found is reported. GAMES was saved before and must not be added a
  // second time, which the final figures confirm.
  EXPECT_THAT(counters.Save(Open(), clock), ElementsAre(StartsWith("Unable to save fileecho GONE: ")));
  const ForwardList list{{kLink, {LinkFlag::StatusHold}}, {kOtherLink, {LinkFlag::StatusHold, LinkFlag::StatusCrash}}};
  ASSERT_TRUE(RecordAreaStatistics(Open(), clock, stored, {"A_LONG_NAME.ZIP", 3000, 77}, test::kUplink, list));

  stored = *Reopen().FindFileArea("GAMES");
  // Two files of 500 and 3000 bytes are 3500 bytes, counted as 3 KB.
  EXPECT_EQ(Concat(stored.StatFiles, ' ', stored.StatKBytes, ' ', stored.StatYear, '-', stored.StatMonth), "2 3 24-3");
  TStatFile statistics;
  ASSERT_TRUE(statistics.Open(SystemDir()));
  const TStatEntry entry = statistics.Read(0).value();
  // The name is cut to twelve characters, which here leaves the dot and drops the extension.
  EXPECT_EQ(Concat(entry.Record.Tag, ' ', entry.Record.FileName, ' ', entry.Record.FileSize),
            "GAMES A_LONG_NAME. 3000");
  // The link with StatusHold alone is recorded, while the one that has StatusCrash as well is left
  // out.
  EXPECT_THAT(entry.Items, ElementsAre(kLink));
}

}  // namespace
}  // namespace gorvan
