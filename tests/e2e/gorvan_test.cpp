/*
 * Runs the built gorvan program as a child process against a station laid out in a temporary
 * directory, then checks its exit code, output, log and the files it leaves. The fixture is itself
 * the station, so a test sets nodes, areas and setup fields as its own members before the first
 * run. The usual path is Receive, then a run, then a look at the file area and the outbound flow
 * files; Deliver carries what a flow file names to a second station. Runs within a test share one
 * directory and log, so a later run sees what an earlier one left.
 */
#include <gmock/gmock.h>

#include "run_program.h"
#include "shared/crc32.h"
#include "shared/files/busy_file.h"
#include "shared/files/file_operations.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/pseudo_terminal.h"
#include "support/scoped_env.h"

namespace gorvan {
namespace {

using test::kHub;
using test::kLink;
using test::kOtherLink;
using test::kUplink;
using test::ProgramRun;
using test::PseudoTerminal;
using test::RunGorvan;
using test::RunProgram;
using test::Station;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Shown where the usage text stops at a full page. Its absence is how the tests tell that output
// was not paged.
constexpr std::string_view kPrompt = "Press any key to continue, [ESC] to abort";

// Google Test builds a new fixture for each test, so no station outlives its test.
struct Gorvan : testing::Test, Station {
  // The ticket's CRC is computed from the same text that is written as the file, so the two agree;
  // change one "contents" and the other must follow. The ticket says "games" while the tests
  // define the area as GAMES, so the import also relies on area names matching in either case.
  void Receive(std::string_view name) const {
    dir.Write(Concat("in/", name), "contents");
    dir.Write(Concat("in/", name, ".tic"), Concat("area games\nfrom 2:280/1\norigin 2:280/1\nfile ", name,
                                                  "\ndesc A game\ncrc ", HexLong(StrCrc32("contents")), '\n'));
  }

  // Plays the mailer.
  void Deliver(std::string_view flowFile, const Station& receiver) const {
    // A flow file lists full paths, one to a line. A leading '^' marks a file the mailer deletes
    // after sending; here the mark is only stripped, and the sender's copy stays where it is. The
    // receiver gets the file under its bare name in its inbound directory.
    const std::string flow = dir.Read(Path(dir / Concat("flow/out/", flowFile)).Text());
    for (std::string_view line : SplitWords(flow, {'\n'})) {
      if (line.starts_with('^')) line.remove_prefix(1);
      receiver.dir.Write("in/" + FileNameOf(line), dir.Read(line));
    }
  }

  // Standard error alone, with standard output thrown away.
  ProgramRun RunWithOutputElsewhere(const std::vector<std::string>& arguments) {
    // The first run writes the station out. Later runs find setup.gvn and only close the station,
    // so what an earlier run changed on disk is not written over.
    dir.Exists("system/setup.gvn") ? Close() : Save();
    const test::TempDir capture;
    // The word after the script becomes $0, which carries the capture path without taking a place
    // in "$@". That leaves "$@" as the program followed by the arguments appended below. The
    // capture directory lies outside the station, so it adds nothing to the listings the tests
    // compare.
    Command command{"/bin/sh",
                    {"-c", R"(errors=$0; exec "$@" </dev/null >/dev/null 2>"$errors")", capture / "errors",
                     test::ProgramPath("gorvan")}};
    command.Arguments.insert(command.Arguments.end(), arguments.begin(), arguments.end());
    const int exitCode = RunAndWait(command, {.WorkDirectory = SystemDir()});
    return {exitCode, capture.Read("errors")};
  }

  PseudoTerminal AtTerminal(std::vector<std::string> command, int rows = 25,
                            std::vector<std::string> environment = {}) {
    // Saved at each call, unlike in RunWithOutputElsewhere, so the program starts from the members
    // as they stand now.
    Save();
    command.insert(command.begin(), test::ProgramPath("gorvan"));
    return PseudoTerminal(command, {.Rows = rows, .Environment = std::move(environment), .Directory = SystemDir()});
  }
};

// One import has to serve three links, each with its own pack mode, and each package must then be
// accepted by a real run on the receiving side.
TEST_F(Gorvan, FileReachesTheNextSystemsPlainOrPacked) {
  constexpr netaddress kThirdLink{2, 280, 201, 0};
  AddEcho("GAMES", {kUplink, kLink, kOtherLink, kThirdLink});
  AddNode(kOtherLink).PackMode = PackModeType::AllFiles;
  AddNode(kThirdLink).PackMode = PackModeType::TicAndFile;
  // The password is the node number as text, "201" for 2:280/201. The receiving station below sets
  // the same text for the hub, so both ends agree.
  for (const netaddress& link : {kLink, kOtherLink, kThirdLink}) AddNode(link).EchoPassword = IntStr(link.Node);
  Receive("game.zip");

  const ProgramRun run = RunGorvan(*this, {"file"});
  ASSERT_EQ(run.ExitCode, 8) << run.Output;
  // Output goes to no terminal here, so no escape sequence may appear in it.
  EXPECT_THAT(run.Output, AllOf(HasSubstr("File : Import   [1  ] Export   [3  ]"), Not(HasSubstr("\x1B"))));
  EXPECT_THAT(LogText(), AllOf(HasSubstr("Command : File\n"), HasSubstr("Active (00:")));
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_FALSE(dir.Exists("system/GORVAN.BSY"));

  // Flow files are named by net and node in four hex digits each: 280 is 0118 and 200 is 00c8, so
  // 2:280/200 has 011800c8.flo, and 2:281/300 has 0119012c.flo.
  for (const auto& [address, flowFile] :
       {std::pair{kLink, "011800c8.flo"}, {kOtherLink, "0119012c.flo"}, {kThirdLink, "011800c9.flo"}}) {
    Station next(address);
    next.AddEcho("GAMES", {kHub});
    next.AddNode(kHub).EchoPassword = IntStr(address.Node);
    Deliver(flowFile, next);
    const ProgramRun nextRun = RunGorvan(next, {"File"});
    ASSERT_EQ(nextRun.ExitCode, 8) << nextRun.Output;
    // The same content arrives whether the file came plain or in an archive, which the next
    // station had to unpack by itself.
    EXPECT_EQ(next.dir.Read("files/games/game.zip"), "contents");
  }
  // The first run emptied the inbound directory, so a second has nothing left to import.
  EXPECT_EQ(RunGorvan(*this, {"File"}).ExitCode, 0);
  EXPECT_THAT(LogText(), HasSubstr("Nothing to do (00:"));
}

// As cron runs it, with a PATH that leads to no archiver: nothing is named to the mailer that was not made, and the
// run says it failed. The next run with the archiver in reach makes the package and names it.
TEST_F(Gorvan, AnArchiverOutOfReachIsAFailureAndItsPackageWaitsUnnamed) {
  AddEcho("GAMES", {kUplink, kLink, kOtherLink});
  AddNode(kLink).PackMode = PackModeType::TicFiles;
  AddNode(kOtherLink).PackMode = PackModeType::TicAndFile;
  Receive("game.zip");
  // The package name is the hex key of the link's address with the extension .C00. The test asks
  // the station for that key rather than writing it out.
  const std::string package = HexLong(Open().AddressKey(kLink)) + ".C00";
  {
    // The child inherits this PATH. The block ends before the later run, which therefore finds the
    // archiver again.
    const test::ScopedEnv path("PATH", "/nonexistent");
    const ProgramRun run = RunGorvan(*this, {"File"});
    EXPECT_EQ(run.ExitCode, 254) << run.Output;
  }
  const std::string log = LogText();
  EXPECT_THAT(log,
              AllOf(ContainsRegex("\\? [0-9:]+  Msg  Unable to find zip in path /nonexistent\n"),
                    HasSubstr(Concat("  Msg  Error packing files for 2:280/200 (", dir / ("tic/" + package), ")\n")),
                    HasSubstr("  Msg  Error creating TIC+File archive for 2:281/300 ("),
                    HasSubstr("  Msg  Updating flo file for 2:280/200 (game.zip)\n")));
  const std::string flow = dir.Read(Path(dir / "flow/out/011800c8.flo").Text());
  // Compared whole, not searched: the file is named, and no line for the missing package may
  // follow it.
  EXPECT_EQ(flow, dir / "files/games/game.zip\n");
  // With the archive not made, the file goes out plain, followed by a '^' line, and no .ZIC
  // archive is named.
  EXPECT_THAT(dir.Read(Path(dir / "flow/out/0119012c.flo").Text()),
              AllOf(HasSubstr("files/games/game.zip\n^"), Not(HasSubstr(".ZIC"))));

  const ProgramRun later = RunGorvan(*this, {"File"});
  EXPECT_EQ(later.ExitCode, 0) << later.Output;
  // No new file came in, yet the waiting tickets are packed now. The earlier flow text must stay
  // as it was, with one '^' line added at its end.
  EXPECT_EQ(dir.Read(Path(dir / "flow/out/011800c8.flo").Text()), Concat(flow, '^', dir / ("tic/" + package), '\n'));
}

TEST_F(Gorvan, CommandsCombineAndNetmailRaisesItsFlag) {
  AddNode(kLink).SendNotify = true;
  setup.NetmailFlagFile = dir / "netmail.now";
  dir.Write("templates/CREDIT.apl", "You have @CREDIT\n");
  const ProgramRun run = RunGorvan(*this, {"Notify", "2:280/200", "-File", "credit", "Credit", "*", "2.5"});
  ASSERT_EQ(run.ExitCode, 11) << run.Output;
  const std::string netmail = dir.Read("netmail/1.msg");
  // The text comes from CREDIT.apl with @CREDIT filled in to two decimals, so 2.5 on the command
  // line reads 2.50. Credit stands last on the line, yet the notice already carries the amount.
  EXPECT_THAT(netmail, HasSubstr("You have 2.50"));
  EXPECT_TRUE(dir.Exists("netmail.now"));
}

// An infinite credit could never be brought back.
TEST_F(Gorvan, ACreditBeyondWhatTheNodeScreenShowsIsRefused) {
  AddNode(kLink).Credit = 9999990;
  AddNode(kOtherLink).Credit = 0;
  // The runs build on each other, starting from 9999990 and 0. Adding 10 would bring the first to
  // 10000000, one past the limit, so neither changes. Taking 9999990 off leaves 0 and -9999990.
  // Taking off 10 more would bring the second to -10000000, so that run is refused as well.
  const struct {
    std::string_view Amount;
    int ExitCode;
    std::string_view Shown;
  } runs[] = {{"1e308", 254, "Bad amount: '1e308', it must be from -9999999 to 9999999"},
              {"10", 254, "Credit of 2:280/200 would leave -9999999 to 9999999, no credit changed\n\nUsage: GORVAN"},
              {"-9999990", 0, "Updating credit for 2:281/300 from 0.00 to -9999990.00"},
              {"-10", 254, "Credit of 2:281/300 would leave -9999999 to 9999999"}};
  for (const auto& [amount, exitCode, shown] : runs) {
    const ProgramRun run = RunGorvan(*this, {"Credit", "2:*/*", std::string(amount)});
    EXPECT_EQ(run.ExitCode, exitCode) << amount;
    EXPECT_THAT(run.Output, HasSubstr(shown)) << amount;
  }
  // The last refusal was caused by the other node alone. This one could have gone to -10 but must
  // still be 0, since a refused update changes no node.
  EXPECT_EQ(Reopen().FindNode(kLink).Credit, 0);
  EXPECT_EQ(Open().FindNode(kOtherLink).Credit, -9999990);
}

TEST_F(Gorvan, RefusesToRunOnAStationThatIsBusyOrBroken) {
  AddEcho("GAMES", {kUplink});
  Receive("game.zip");
  // Besides the refusal itself, the inbound file must survive, or a misconfigured station would
  // lose mail.
  const auto expectRefusal = [&](std::string_view text) {
    const ProgramRun run = RunGorvan(*this, {"File"});
    EXPECT_EQ(run.ExitCode, 254);
    EXPECT_THAT(run.Output, HasSubstr(text));
    EXPECT_TRUE(dir.Exists("in/game.zip"));
  };
  {
    // Held by the test process until the block ends, as a second run of the program would hold it.
    const std::optional<BusyFile> otherRun = BusyFile::CreateBusyFile(dir / "system/GORVAN.BSY", log);
    expectRefusal("GORVAN.BSY");
    // A refused run must leave the other run's busy file in place, or a third run could start
    // beside it.
    EXPECT_TRUE(dir.Exists("system/GORVAN.BSY"));
  }
  // From here the damage piles up, and nothing is repaired between runs. Each new fault is
  // reported although the earlier ones remain, which pins the order of the checks: setup file,
  // then directories, then nodes.
  dir.Remove("system/NODEFILE.GVN");
  expectRefusal("No nodes defined");
  EXPECT_THAT(LogText(), ContainsRegex("\n! [0-9:]+  No nodes defined\n"));
  EXPECT_FALSE(dir.Exists("system/GORVAN.BSY"));
  dir.Remove("tic");
  expectRefusal("'Tic path' directory not found");
  dir.Write("system/setup.gvn", "short");
  expectRefusal("SETUP file is corrupt");
}

TEST_F(Gorvan, ShowsItsLinesInTheTerminalsEncodingAndLogsThemAsTheyAre) {
  AddEcho("GAMES", {kUplink});
  // LC_ALL outranks LANG, so it is cleared to let LANG decide. The log keeps the single byte FA
  // for the dot; a UTF-8 terminal gets the real middle dot and a plain C locale a full stop.
  for (const auto& [locale, shown] : {std::pair{"LANG=C.UTF-8", " · (Unknown)"}, {"LANG=C", " . (Unknown)"}}) {
    Receive("game.zip");
    PseudoTerminal terminal = AtTerminal({"File", "-NoDupe"}, 25, {"LC_ALL=", locale});
    EXPECT_EQ(terminal.WaitForExit(), 8);
    EXPECT_THAT(terminal.Text(), AllOf(HasSubstr(shown), Not(HasSubstr("\uFFFD")))) << locale;
  }
  EXPECT_THAT(LogText(), HasSubstr(" \xFA (Unknown)\n"));
}

TEST_F(Gorvan, ADamagedIndexStopsEveryRunBeforeItTouchesAFileUntilItIsRebuilt) {
  AddEcho("GAMES", {kUplink, kLink});
  Receive("game.zip");
  // Saved first, so that there is an index on disk to empty.
  Save();
  dir.Write("system/NODEFILE.IDX", "");
  const std::string advice = Concat("Unrecoverable error encountered with ", SystemDir(),
                                    "NODEFILE.IDX index file: it has no entries, while the data file holds "
                                    "records\nPlease run GSETUP INDEX to rebuild the index files.\n");
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"File"}, {"Mgr"}, {"Echo"}, {"Credit", "*", "2"}}) {
    // The log grows from run to run. Removing it makes the match below prove something about this
    // command alone.
    if (dir.Exists("system/gorvan.log")) dir.Remove("system/gorvan.log");
    const ProgramRun run = RunGorvan(*this, command);
    EXPECT_EQ(run.ExitCode, 254);
    EXPECT_THAT(run.Output, HasSubstr(advice));
    EXPECT_THAT(LogText(), ContainsRegex("\n! [0-9:]+  Please run GSETUP INDEX to rebuild the index files.\n"))
        << command[0];
  }
  EXPECT_THAT(dir.List("in"), ElementsAre("game.zip", "game.zip.tic"));
  EXPECT_THAT(dir.List("bad"), IsEmpty());

  ASSERT_EQ(RunProgram(*this, "gsetup", {"INDEX"}).ExitCode, 0);
  // The files the refused runs left in place are imported now, which shows that the rebuild was
  // all that was needed.
  EXPECT_EQ(RunGorvan(*this, {"File"}).ExitCode, 8);
  EXPECT_EQ(dir.Read("files/games/game.zip"), "contents");
}

TEST_F(Gorvan, UsageIsNotPagedWithoutATerminalAndTouchesNothing) {
  const ProgramRun run = RunGorvan(*this, {});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_THAT(run.Output, AllOf(HasSubstr("Usage: GORVAN"), HasSubstr("is an SRIF file\n"), Not(HasSubstr(kPrompt))));
  EXPECT_EQ(LogText(), "");
}

// A mistyped line in a crontab must not do nothing unnoticed for ever: cron mails what a job writes to standard error,
// while its standard output often goes nowhere.
TEST_F(Gorvan, ALineItCannotReadIsAMistakeNamedOnStandardErrorAndInTheLog) {
  AddEcho("GAMES", {kUplink});
  Receive("game.zip");
  for (const auto& [line, fault] :
       {std::pair<std::vector<std::string>, std::string_view>{{"Scna"}, "Unknown command: 'Scna'"},
        {{"Scan", "-NoKill"}, "-NoKill needs File, Mgr or Echo"}}) {
    const ProgramRun run = RunWithOutputElsewhere(line);
    EXPECT_EQ(run.ExitCode, 254) << fault;
    // The fault must open the text, since that is what the reader of a cron mail sees first. Only
    // standard error is captured, so this also proves where it was written.
    EXPECT_THAT(run.Output, AllOf(testing::StartsWith(Concat(fault, "\n\nUsage: GORVAN")),
                                  HasSubstr("is an SRIF file\n"), Not(HasSubstr(kPrompt))));
    // The trailing $ requires the fault to be the last thing logged. The log is kept between the
    // two runs, so neither may have logged the start of a command.
    EXPECT_THAT(LogText(), AllOf(ContainsRegex(Concat("\n! [0-9:]+  ", fault, "\n$")), Not(HasSubstr("Command :"))));
  }
  EXPECT_THAT(dir.List("in"), ElementsAre("game.zip", "game.zip.tic"));
}

TEST_F(Gorvan, UsageIsPagedAtATerminal) {
  PseudoTerminal terminal = AtTerminal({}, 15);
  ASSERT_TRUE(terminal.WaitFor(kPrompt)) << terminal.Text();
  EXPECT_THAT(terminal.Text(), AllOf(HasSubstr("Usage: GORVAN"), HasSubstr("Mgr  "), Not(HasSubstr("Notify  "))));
  terminal.Send("\n");
  // The second page's own text is awaited before the prompt. The prompt alone could be matched on
  // the first page, before Enter had taken effect.
  ASSERT_TRUE(terminal.WaitFor("-NoCrc") && terminal.WaitFor(kPrompt)) << terminal.Text();
  terminal.Send("\x1B");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  // Escape ends the listing before the page with -SRIF, and the prompt itself is wiped from the
  // screen.
  EXPECT_THAT(terminal.Text(), AllOf(Not(HasSubstr("-SRIF")), Not(HasSubstr(kPrompt))));
  EXPECT_TRUE(terminal.IsAsFound());
}

}  // namespace
}  // namespace gorvan
