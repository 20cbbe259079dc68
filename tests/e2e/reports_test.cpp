// New-file reports, notify lists and bills as the operator's batch job gets them from the processing program.
#include <gmock/gmock.h>

#include "config/keyed/gvn_bbsareas.h"
#include "config/keyed/gvn_nodes.h"
#include "msgbase/msg/msg_file.h"
#include "reports/newfiles/report_queue.h"
#include "reports/notify/bill_file.h"
#include "run_program.h"
#include "shared/crc32.h"
#include "shared/records/export_array.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "support/bbs_station.h"
#include "support/sample_templates.h"

namespace gorvan {
namespace {

using test::kLink;
using test::kOtherLink;
using test::kUplink;
using test::ProgramRun;
using test::RunGorvan;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A station with the sample templates, whose input is written as files and whose results are read
// back from disk. A test sets up its records, calls Begin() if needed, then Run(), and reads the
// outcome through Texts() and Credit(). Every test gets a fresh fixture, so message numbers start
// at 1 again.
struct Reports : testing::Test, test::BbsStation {
  Reports() : BbsStation(0) { InstallSampleTemplates(*this); }

  // The file's content is its own name, so its size is the length of that name: ZORK.ZIP has 8
  // bytes and CHESS.ZIP has 9. The sizes and totals that the tests expect follow from this.
  void Receive(std::string_view echo, std::string_view name, std::string_view description) const {
    dir.Write(Concat("in/", name), name);
    dir.Write(Concat("in/", name, ".tic"), Concat("area ", echo, "\nfrom 2:280/1\norigin 2:280/1\nfile ", name,
                                                  "\ndesc ", description, "\ncrc ", HexLong(StrCrc32(name)), '\n'));
  }

  // The report is written as *.msg files into a directory of its own, which is the form that
  // Texts() can read. The reference lets a test add links to the same report.
  GroupMgrRec& AddEchoReport(std::string_view templateName, std::string_view directory) {
    GroupMgrRec& report = AddReport(templateName);
    report.BaseType = MsgBaseType::Msg;
    report.BasePath = dir.MakeDir(directory);
    return report;
  }

  // The texts of the *.MSG files of a directory, by number, with LF in place of CR.
  std::vector<std::string> Texts(const std::string& directory = "netmail") const {
    std::vector<std::string> texts;
    // Counts up from 1 and stops at the first number without a file, so messages after a gap would
    // not be seen.
    for (int number = 1; dir.Exists(Concat(directory, '/', number, ".msg")); ++number) {
      const std::string text = DecodeMsgFile(dir.Read(Concat(directory, '/', number, ".msg"))).value().Text;
      texts.push_back(ReplaceChar(text, '\r', '\n'));
    }
    return texts;
  }

  ProgramRun Run(const std::vector<std::string>& arguments) {
    // Ends the test's present run of the station before the program works on the same files.
    Close();
    return RunGorvan(*this, arguments);
  }

  // Reopens the station, so that the credit is the one the program has stored and not a value the
  // test still holds.
  double Credit(const netaddress& system) { return Reopen().FindNode(system).Credit; }
};

TEST_F(Reports, AnImportAndAScanAreAnnouncedByArea) {
  AddEcho("GAMES", {kUplink, kLink}).Options.Set(EchoOption::ReportNewFiles);
  AddEcho("UTILS", {kUplink}).Options.Set(EchoOption::ReportNewFiles);
  // With a link, the same report also goes out as netmail, which is why the text is looked for
  // both in "news" and in the netmail folder.
  AddExport(AddEchoReport("NEWFILES", "news").Links, kLink, {});
  // Includes itself, and has an area block without a file block.
  dir.Write("templates/TAGS.apl", Concat("@INCLUDEAPL(", dir / "templates/TAGS.apl", ")\n@AREABEGIN\n@FILEECHO\n@END"));
  AddEchoReport("TAGS", "tags");
  dir.Write("templates/QUIET.apl", "@NOMSGOUTPUT\n@AREABEGIN\n@FILEBEGIN\n@FILENAME\n@END\n@END");
  AddExport(AddEchoReport("QUIET", "quiet").Links, kOtherLink, {});

  AddBbsArea(3).Name = "Uploads";
  // Keeps FILES.BBS, which lies in the scanned directory beside upload.zip, out of the report and
  // its totals.
  setup.ReportExcludeMasks[0] = "*.BBS";
  {
    TBBSAreasFile definitions;
    NewFileMgrRec local{ShortString<55>("Local files"), 0};
    // The number has to be that of the "Uploads" area above; the report then shows it under the
    // heading "Uploads: Local files".
    local.FileAreas.Set(3);
    ASSERT_TRUE(definitions.CreateNew(SystemDir()) && definitions.Add(local));
  }
  dir.Write("c/area3/FILES.GVN", "");
  dir.Write("c/area3/FILES.BBS", "UPLOAD.ZIP An upload\r\n");
  dir.Write("c/area3/upload.zip", "12345");
  Receive("GAMES", "ZORK.ZIP", "A game whose description is much too long for the one line that it has");
  Receive("GAMES", "CHESS.ZIP", "Chess");
  Receive("UTILS", "PACK.ZIP", "Packs");
  Begin();

  const ProgramRun run = Run({"File", "Announce"});

  // A run that writes both netmail and reports ends with 10. The tests below get 9 for reports
  // alone and 11 for netmail alone.
  ASSERT_EQ(run.ExitCode, 10) << run.Output;
  // A line is 78 wide: 27 columns for name and size, then 51 for the description. "Chess" is
  // padded with 46 spaces to fill them. The long description breaks after 49 characters, as " one"
  // would make 53, and goes on below the indent: 20 characters and 31 spaces.
  const std::string indent(27, ' ');
  const std::string report =
      Concat("GAMES: About GAMES\n", std::string(78, '-'), "\nCHESS.ZIP                9 Chess", std::string(46, ' '),
             "\nZORK.ZIP                 8 A game whose description is much too long for the  \n", indent,
             "one line that it has", std::string(31, ' '), "\n2 file(s), 17 bytes\n\nUTILS: About UTILS\n");
  const auto echo = Texts("news");
  const auto netmail = Texts();
  ASSERT_EQ(echo.size(), 1U);
  EXPECT_THAT(echo[0], HasSubstr(report));
  EXPECT_THAT(echo[0], HasSubstr("\nUploads: Local files\n"));
  EXPECT_THAT(echo[0], HasSubstr("\nUPLOAD.ZIP               5 An upload"));
  // The sum over both echoes and the scanned area: 9 + 8 + 8 + 5 = 30 bytes.
  EXPECT_THAT(echo[0], HasSubstr("\nIn all 4 file(s), 30 bytes.\n"));
  ASSERT_EQ(netmail.size(), 1U);
  EXPECT_THAT(netmail[0], HasSubstr(report));
  // The template includes itself, yet the three areas are listed a single time and the run comes
  // to an end.
  EXPECT_THAT(Texts("tags").at(0), HasSubstr("\nGAMES\nUTILS\nUploads\n"));
  EXPECT_THAT(dir.List("quiet"), IsEmpty());
  EXPECT_THAT(LogText(), HasSubstr("New file report, <no message output>"));
  EXPECT_FALSE(dir.Exists("system/toberep.idx"));
}

TEST_F(Reports, TwoAndAHalfThousandFilesMakeThreeMessages) {
  AddEchoReport("NEWFILES", "news");
  {
    // The block destroys the queue before the program is started on the same station.
    ReportQueue queue(Begin(), log);
    for (int n = 0; n < 2500; ++n) {
      ToBeRepRec entry;
      entry.FileEcho = "MANY";
      // Starting at 1000 gives the names 1000.ZIP to 3499.ZIP, all different, so no entry can be
      // taken for a duplicate.
      entry.FileName = Concat(1000 + n, ".ZIP");
      entry.FileSize = 1;
      ASSERT_EQ(queue.AddToBeReported(entry), Queueing::Queued);
    }
  }

  const ProgramRun run = Run({"Announce"});

  ASSERT_EQ(run.ExitCode, 9) << run.Output;
  std::vector<std::string> totals;
  // The cut at 20 characters ends the first two totals exactly after "file(s)"; the shorter "500"
  // leaves room for the comma and space. A message without a total makes substr throw, which fails
  // the test.
  for (const std::string& text : Texts("news")) totals.push_back(text.substr(text.find("In all ")).substr(0, 20));
  EXPECT_THAT(totals, ElementsAre("In all 1,000 file(s)", "In all 1,000 file(s)", "In all 500 file(s), "));
}

TEST_F(Reports, ANotifyListSavedWithCrLfHasItsGroupHeadings) {
  // The sample template differs from the new one only in the case of its extension. Where file
  // names are case-sensitive both would exist, and the sample could be used instead.
  dir.Remove("templates/NOTIFY.apl");
  dir.Write("templates/NOTIFY.APL",
            "@GROUPBEGIN\r\n== @GROUP @GROUPNAME\r\n@AREABEGIN\r\n@ECHOSTAT @FILEECHO\r\n@END\r\n"
            "@END\r\n");
  AddGroup(1, "Fun");
  AddGroup(2, "Work");
  AddEcho("CHESS", {kLink}).Group = 1;
  AddEcho("ZORK", {kLink}).Group = 1;
  // BOOKS comes first by name but last in the expected list, which shows that the groups decide
  // the order before the names do.
  AddEcho("BOOKS", {kLink}).Group = 2;

  const ProgramRun run = Run({"Notify", "2:280/200", "-Groups", "1,2"});

  ASSERT_EQ(run.ExitCode, 11) << run.Output;
  EXPECT_THAT(Texts().at(0), HasSubstr("\n== 1 Fun\n& CHESS\n& ZORK\n== 2 Work\n& BOOKS\n"));
  EXPECT_THAT(LogText(), HasSubstr("Sending notify list (NOTIFY) to 2:280/200 (1.msg)"));
}

TEST_F(Reports, ABillIsCopiedDebitedOnceAndCanBringAStop) {
  NodeMGRrec& payer = AddNode(kLink);
  // The entry below costs 20, and 10 percent on top makes 22, so a credit of 100 drops to 98.
  payer.Billing = BillingType::Yes;
  payer.Credit = 100;
  payer.AddPercent = 10;
  NodeMGRrec& member = AddNode(kOtherLink);
  member.Billing = BillingType::Membership;
  member.BillPeriod = BillPeriodType::Direct;
  member.MembershipFee = 30;
  member.Credit = 40;
  // The fee takes the credit from 40 to 10. That equals the stop level, and reaching it is enough
  // to bring the third netmail.
  member.StopLevel = 10;
  // Two bills are written, with the numbers 7 and 8, so the next number stored in the setup is 9.
  setup.InvoiceNumber = 7;
  setup.BillTextPath = dir / "invoices";
  Config& config = Begin();
  ToBeRepRec entry;
  entry.FileEcho = "GAMES";
  entry.FileName = "ZORK.ZIP";
  entry.FileCost = 20;
  ASSERT_TRUE(AppendBillEntry(config, kLink, entry));

  const ProgramRun run = Run({"Bill"});

  ASSERT_EQ(run.ExitCode, 11) << run.Output;
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_THAT(texts[0], ContainsRegex("Invoice 7 .*ZORK.ZIP +0 +20.00\n.*Total +22.00\n\nCredit left: 98.00"));
  EXPECT_THAT(texts[1], HasSubstr("Membership fee: 30.00"));
  EXPECT_THAT(texts[2], HasSubstr("Your credit at Test Station is down to 10.00."));
  EXPECT_THAT(dir.Read("invoices/7.TXT"), ContainsRegex("Invoice 7 .*\r\n.*Total +22.00\r\n"));
  EXPECT_TRUE(dir.Exists("invoices/8.TXT"));
  EXPECT_DOUBLE_EQ(Credit(kLink), 98);
  EXPECT_DOUBLE_EQ(Credit(kOtherLink), 10);
  // The entries are gone once billed, so another run has nothing left to debit a second time.
  EXPECT_THAT(dir.List("bills"), IsEmpty());
  EXPECT_EQ(Reopen().Setup().InvoiceNumber, 9);
}

TEST_F(Reports, AWarningInMidForwardingLeavesTheImportInItsEcho) {
  FileMGRrec& games = AddEcho("GAMES", {kUplink, kLink});
  games.Options.Set(EchoOption::ReportNewFiles);
  games.CostUnit = CostUnitType::PerFile;
  games.UnitCost = 3;
  // The link bears the whole 3 for the file, which takes its credit from 5 to 2, below the warning
  // level of 4.
  games.CostShare = CostShareType::NotDivided;
  AddEcho("OTHER", {kLink});
  NodeMGRrec& payer = AddNode(kLink);
  payer.Billing = BillingType::Yes;
  payer.BillGroups = {0};
  payer.Credit = 5;
  payer.WarnLevel = 4;
  // The area block goes through the link's echoes, GAMES and OTHER, while ZORK.ZIP is still being
  // forwarded. @DESTDIR after the block must still give the directory of GAMES, and the file must
  // be stored and announced there, not under OTHER.
  dir.Write("templates/WARNING.apl", "Low\n@AREABEGIN\n@FILEECHO\n@END\n@DESTDIR");
  AddEchoReport("NEWFILES", "news");
  Receive("GAMES", "ZORK.ZIP", "A game");

  const ProgramRun run = Run({"File", "Announce"});

  ASSERT_EQ(run.ExitCode, 10) << run.Output;
  EXPECT_THAT(Texts().at(0), ContainsRegex("\nLow\nGAMES\nOTHER\n.*/files/games/\n"));
  EXPECT_TRUE(dir.Exists("files/games/ZORK.ZIP"));
  EXPECT_THAT(Texts("news").at(0), AllOf(HasSubstr("\nGAMES: "), Not(HasSubstr("OTHER"))));
  EXPECT_DOUBLE_EQ(Credit(kLink), 2);
}

}  // namespace
}  // namespace gorvan
