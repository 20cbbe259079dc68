/*
 * Takes the start, the end and the credit change of a processing run through a temporary station
 * and compares the log text, the exit codes and the files left on disk. The fixture is itself a
 * test::Station, so the steps of one test share its dir, log, shown, counters and clock. Where the
 * whole of shown is compared, it has to be cleared between rounds. test::Faults makes chosen file
 * operations fail for as long as the object lives, so the inner scopes and the order of
 * declarations are part of what is tested.
 */
#include <csignal>
#include <sstream>

#include <gmock/gmock.h>

#include "fileecho/run/credit.h"
#include "fileecho/run/run_end.h"
#include "fileecho/run/run_start.h"
#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/scoped_env.h"
#include "support/station.h"

namespace gorvan {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct ProcessingRun : testing::Test, test::Station {
  // Sends a callback through RunCoreExitProc in place of a whole run, so that an exception thrown
  // in it comes back as an exit code and log text. The counters are the fixture's, which a test
  // sets beforehand.
  int End(const std::function<int()>& run) {
    std::ostringstream out;
    Console console(out, false, TerminalEncoding::Ascii);
    return RunCoreExitProc(run, counters, log, console);
  }
};

// By the path that was looked for, and by the setting too where ftrans.cfg or the current directory made it another.
TEST_F(ProcessingRun, NamesEveryDirectoryThatIsWrong) {
  dir.Write("system/ftrans.cfg", Concat("C:\\FD\\ ", dir / "fd/\n"));
  EXPECT_NO_THROW(CheckDirectories(Open(), log));
  // The three wrong settings are all logged before the one exception, so a single start shows the
  // complete list. An empty path is reported as not defined, a filled one as not found.
  Open().Setup().InboundPath = "";
  Open().Setup().QueuePath = "C:/FD/QUEUE/";
  Open().Setup().RcvdPath = "/no/such/";
  EXPECT_THROW(CheckDirectories(Open(), log), FatalError);
  EXPECT_EQ(shown, Concat("'Inbound' directory not defined: ''\n'Queue path' directory not found: '", dir / "fd/QUEUE/",
                          "' (set as 'C:/FD/QUEUE/')\n'Rcvd path' directory not found: '/no/such/'\n"));
}

// Started anywhere but in the station's directory, a run would find none of them, or one that only happens to be there.
TEST_F(ProcessingRun, SaysWhereARelativeDirectoryWasLookedFor) {
  Open().Setup().RcvdPath = "rcvd/";
  shown.clear();
  EXPECT_THROW(CheckDirectories(Open(), log), FatalError);
  const std::string current = CurrentDirectory();
  EXPECT_EQ(shown, Concat("'Rcvd path' directory not found: '", current,
                          "rcvd/' (set as 'rcvd/')\nA relative directory is taken from the current directory '",
                          current, "': start the program in the station's directory '", SystemDir(), "'\n"));
}

// The flow files are written there; without it no bundle would ever be handed to the mailer.
TEST_F(ProcessingRun, AFlowFileMailerNeedsItsOutbound) {
  const struct {
    MailerModeType Mode;
    std::string_view Path;
    std::string_view Shown;
  } cases[] = {
      {MailerModeType::BinkleyMode, "", "'Mailer outbound' directory not defined: ''\n"},
      {MailerModeType::PortalOfPower, "/no/such/", "'Mailer outbound' directory not found: '/no/such/'\n"},
      {MailerModeType::McMailMode, "", "'Mailer outbound' directory not defined: ''\n"},
      {MailerModeType::FrontDoorMode, "", ""},
  };
  // The first three rows pair a mode with an empty or missing outbound and must throw; the
  // FrontDoorMode row has an empty path too and passes without a line.
  for (const auto& [mode, path, logged] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    shown.clear();
    Open().Setup().MailerMode = mode;
    Open().Setup().MailerQueuePath = path;
    if (logged.empty()) {
      EXPECT_NO_THROW(CheckDirectories(Open(), log));
    } else {
      EXPECT_THROW(CheckDirectories(Open(), log), FatalError);
    }
    EXPECT_EQ(shown, logged);
  }
}

TEST_F(ProcessingRun, KeepsASecondRunOutButTakesOverFromADeadOne) {
  // A busy file that no running process holds, as a crash leaves it, must not block: the next
  // OccupyStation succeeds with a wait of 0.
  dir.Write("system/GORVAN.BSY", "");
  {
    const BusyFile first = OccupyStation(Open(), log, 0);
    // Dates the file an hour back, so the message has to show the file's own time, 13:07:09, and
    // not the clock's. The zone is fixed because the time is printed as local time.
    ASSERT_TRUE(SetFileTimeOf(Path::Exact(dir / "system/GORVAN.BSY"), test::kTestTime - 3600));
    const test::ScopedEnv utc("TZ", "UTC");
    EXPECT_THROW(OccupyStation(Open(), log, 30), FatalError);
    // The wait is spent on the station's test clock: 30 seconds were allowed, and the clock stands
    // exactly 30 later once the attempt has given up.
    EXPECT_EQ(clock.NowPacked(), test::kTestTime + 30);
    EXPECT_THAT(LogText(), HasSubstr(Concat("Another run is busy: '", dir / "system/GORVAN.BSY",
                                            "' (there since 05-03-24 13:07:09)\n")));
    EXPECT_TRUE(dir.Exists("system/GORVAN.BSY"));
  }
  // The refused attempt left the file in place; it goes when the holder's scope ends and its
  // BusyFile is destroyed.
  EXPECT_FALSE(dir.Exists("system/GORVAN.BSY"));

  const auto faults = test::Faults::Unwritable("GORVAN.BSY");
  EXPECT_NO_THROW(OccupyStation(Open(), log, 0));
}

TEST_F(ProcessingRun, ABusyFileThatCannotBeMadeOrErasedIsNamed) {
  for (const auto& [call, action] : {std::pair{test::Call::OpenForWriting, "create"}, {test::Call::Erase, "erase"}}) {
    shown.clear();
    {
      // Declared before busy and so destroyed after it: the erase at the end of BusyFile's life
      // still meets the fault. In the opposite order the erase round would have nothing to log.
      const test::Faults faults({.On = call, .PathHolds = "GORVAN.BSY"});
      const BusyFile busy = OccupyStation(Open(), log, 0);
    }
    EXPECT_EQ(shown, Concat("Unable to ", action, ' ', dir / "system/GORVAN.BSY",
                            ": Insufficient disk space (No space left on device)\n"));
    dir.Remove("system/GORVAN.BSY");
  }
}

TEST_F(ProcessingRun, ErasesItsBusyFileWhenInterrupted) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    const auto interrupted = [&] {
      // Runs in the child process of EXPECT_EXIT, starting from the default action whatever was
      // inherited. The file has to be erased and the signal must still kill the process, since
      // KilledBySignal does not accept an ordinary exit.
      std::signal(number, SIG_DFL);
      const BusyFile busy = OccupyStation(Open(), log, 0);
      std::raise(number);
    };
    EXPECT_EXIT(interrupted(), testing::KilledBySignal(number), "");
    EXPECT_FALSE(dir.Exists("system/GORVAN.BSY"));
  }
}

TEST_F(ProcessingRun, ExitCodeTellsWhatWasDoneEvenAfterAFatalError) {
  // Netmail with a report gives 10 and with an imported file 11. A file-find reply beside an
  // import gives 9, an import 8 even beside a hatch, and a hatch alone 7.
  const std::pair<RunCounters, int> cases[] = {
      {{.NetmailWritten = 1, .FilesImported = 1}, 11},
      {{.NetmailWritten = 1, .ReportsPosted = 1}, 10},
      {{.FileFindReplies = 1, .FilesImported = 1}, 9},
      {{.FilesImported = 1, .FilesHatched = 1}, 8},
      {{.FilesHatched = 1}, 7},
      {{.NotifyPosted = 1, .BadTics = 1}, 254},
  };
  for (const auto& [done, exitCode] : cases) {
    counters = done;
    EXPECT_EQ(End([]() -> int { throw FatalError(); }), exitCode);
  }
  // No new counters are assigned here. A run that returns normally ends with 0, where the last row
  // gave 254 after a fatal error.
  EXPECT_EQ(End([] { return 0; }), 0);
  // What waits for the operator ends the run as a failure, whatever else it did.
  for (const RunCounters& done : {RunCounters{.Failures = 1}, RunCounters{.NetmailWritten = 1, .Failures = 1},
                                  RunCounters{.FilesImported = 1, .Failures = 1}}) {
    counters = done;
    EXPECT_EQ(End([] { return 0; }), 254);
  }
}

TEST_F(ProcessingRun, RunTimeErrorIsLoggedAndAlwaysEndsWith254) {
  Open();
  // An import would give 8 after a FatalError; a run-time error has to override that with 254.
  counters.FilesImported = 1;
  EXPECT_EQ(End([]() -> int { throw IoError(IoResult(IoResult::kWriteError)); }), 254);
  EXPECT_THAT(LogText(), testing::ContainsRegex("Disk write error, program aborted.\n.*Error address : ....:....\n"));
  EXPECT_EQ(End([] { return std::vector<int>().at(0); }), 254);
  EXPECT_THAT(shown, HasSubstr("Range check error, program aborted."));
}

// The file layer names the file that a failure ending the run was met on, whether it was a result left unchecked or
// the value of a failed open.
TEST_F(ProcessingRun, RunTimeErrorNamesItsFile) {
  dir.Write("system/FAREAS.GVN", "");
  const Path areas = dir / "system/FAREAS.GVN";
  const Path missing = dir / "system/MISSING.GVN";
  const struct {
    std::function<int()> Run;
    std::string Logged;
  } cases[] = {
      {[&] {
         // The fault is destroyed while the exception unwinds, so it no longer acts when the
         // handler writes the error to the log.
         test::Faults full({.On = test::Call::Write});
         File::Open(areas, OpenMode::ReadWrite)->WriteAt(0, "x").OrThrow();
         return 0;
       },
       Concat("Disk write error (No space left on device) in ", areas.Text(), ", program aborted.")},
      {[&] { return static_cast<int>(File::Open(missing, OpenMode::Read)->Size()); },
       Concat("File not found (No such file or directory) in ", missing.Text(), ", program aborted.")},
  };
  for (const auto& [run, logged] : cases) {
    EXPECT_EQ(End(run), 254);
    EXPECT_THAT(shown, HasSubstr(logged));
  }
}

TEST_F(ProcessingRun, LogsItsStatistics) {
  // Netmail alone still counts as nothing to do in these file statistics. Minutes do not roll over
  // into hours: 6005 seconds are 100 * 60 + 5, shown as 100:05.
  LogRunStatistics({.NetmailWritten = 1}, 20, log);
  LogRunStatistics({.FilesImported = 3, .FilesExported = 1200, .MagicActions = 2, .CostOut = 1.5}, 6005, log);
  EXPECT_EQ(shown,
            "\nNothing to do (00:20)\n\n"
            "File : Import   [3  ] Export   [1200] Hatched  [0  ] In cost  [0.00]\n"
            "File : Autoadd  [0  ] Magic    [2  ] New files[0  ] Out cost [1.50]\n"
            "Active (100:05)\n");
}

TEST_F(ProcessingRun, LeavesFlagFilesForWhatItWrote) {
  const test::ScopedEnv flags("FLAGS", dir.MakeDir("flags"));
  setup.NetmailFlagFile = "%flags%netmail.now";
  setup.ReportFlagFile = dir / "flags/report.now";
  CreateRunFlagFiles({.NetmailWritten = 1}, Open(), log);
  EXPECT_THAT(dir.List("flags"), ElementsAre("netmail.now"));
  // Only report.now is added here; netmail.now is still there from the call before.
  CreateRunFlagFiles({.FileFindReplies = 1}, Open(), log);
  EXPECT_THAT(dir.List("flags"), ElementsAre("netmail.now", "report.now"));
  EXPECT_THAT(shown, testing::IsEmpty());

  // A failure on closing is reported just like one on opening, so a flag file that was opened but
  // not completed does not pass unnoticed.
  for (const test::Call call : {test::Call::OpenForWriting, test::Call::Close}) {
    const test::Faults faults({.On = call, .PathHolds = "report.now"});
    CreateRunFlagFiles({.FileFindReplies = 1}, Open(), log);
    EXPECT_EQ(shown, Concat("Unable to create ", dir / "flags/report.now",
                            ": Insufficient disk space (No space left on device)\n"));
    shown.clear();
  }
}

TEST_F(ProcessingRun, CreditChangesTheMatchingSystemsOnly) {
  for (const netaddress& address : {test::kUplink, test::kLink, test::kOtherLink}) AddNode(address).Credit = 3;
  // The pattern takes in 2:280/1 and 2:280/200, each going from 3 to -2. The next spec has no zone
  // and does not reach 2:281/300, whose credit stays 3 without a log line.
  UpdateCredits(ParseAddressSpec("2:280/*")->Spec, -5, Open(), log, counters);
  UpdateCredits(ParseAddressSpec("281/300")->Spec, 1, Open(), log, counters);
  EXPECT_EQ(counters.MgrRequests, 2);
  EXPECT_EQ(shown,
            "Updating credit for 2:280/1 from 3.00 to -2.00\nUpdating credit for 2:280/200 from 3.00 to -2.00\n");
  EXPECT_EQ(Reopen().FindNode(test::kLink).Credit, -2);
  EXPECT_EQ(Open().FindNode(test::kOtherLink).Credit, 3);

  const test::Faults faults({.On = test::Call::Write, .PathHolds = "NODEFILE"});
  EXPECT_THROW(UpdateCredits(ParseAddressSpec("*")->Spec, 1, Open(), log, counters), FatalError);
}

TEST_F(ProcessingRun, CreditChangesNothingWhenACreditWouldLeaveWhatTheNodeScreenShows) {
  AddNode(test::kLink).Credit = 9999990;
  AddNode(test::kOtherLink).Credit = 0;
  // 9999990 + 10 is one above the limit of 9999999, and 1e308 checks an amount far beyond any
  // integer type.
  for (const double amount : {10.0, 1e308}) {
    EXPECT_EQ(CreditRefusal(ParseAddressSpec("*")->Spec, amount, Open()),
              "Credit of 2:280/200 would leave -9999999 to 9999999, no credit changed");
  }
  EXPECT_FALSE(CreditRefusal(ParseAddressSpec("281/300")->Spec, 10, Open()));
  // The change is all or nothing: 2:281/300 could go from 0 to 10, but keeps 0 because 2:280/200
  // cannot take the amount.
  UpdateCredits(ParseAddressSpec("*")->Spec, 10, Open(), log, counters);
  EXPECT_EQ(Reopen().FindNode(test::kLink).Credit, 9999990);
  EXPECT_EQ(Open().FindNode(test::kOtherLink).Credit, 0);
  EXPECT_EQ(counters.MgrRequests, 0);
  EXPECT_THAT(LogText(), testing::ContainsRegex("\\? .* Credit of 2:280/200 would leave -9999999 to 9999999"));

  // The largest credit is logged as it is stored.
  UpdateCredits(ParseAddressSpec("2:280/200")->Spec, 9, Open(), log, counters);
  // The limit itself is allowed: 9999990 + 9 is exactly 9999999.
  EXPECT_EQ(Reopen().FindNode(test::kLink).Credit, 9999999);
  EXPECT_THAT(shown, testing::HasSubstr("Updating credit for 2:280/200 from 9999990.00 to 9999999.00\n"));
}

}  // namespace
}  // namespace gorvan
