/*
 * Tests the run's log and the console that echoes it. Log lines pass a mask on their way to the
 * main or the area log, go to the screen unless they are marked unechoed, and reach a spill
 * function when the file cannot take them. The console tests cover banners, progress lines,
 * buffering towards a pipe and the translation of code page 437. A recording log with a fixed
 * clock stands in for the real surroundings, so the expected text can carry exact times.
 */
#include "shared/log.h"

#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include <gmock/gmock.h>

#include "shared/console.h"
#include "shared/identity.h"
#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/recording_log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class Logging : public testing::Test, protected RecordingLog {
 protected:
  TempDir dir;
};

TEST_F(Logging, WritesEveryStyle) {
  const std::string frontDoor = "\n----------  Tue 05 Mar 24, H@\n# 14:07:09  a ^ line\n";
  // The position in this list is the style number. Style 7 writes the same as style 0.
  const std::vector<std::string> expected{
      frontDoor,
      "03/05/24 14:07  H@\n03/05/24 14:07  a ^ line\n",
      "\n> 05-Mar 14:07:09 H@\n> 05-Mar 14:07:09 GORVAN a ^ line\n",
      "05-Mar-24 14:07  " + std::string(50, '*') + "\n05-Mar-24 14:07  H@\n05-Mar-24 14:07  a ^ line\n",
      "\n+ 05 Mar 14:07:09 GRVN H@\n# 05 Mar 14:07:09 GRVN a ^ line\n",
      "\n+ 05 Mar 14:07:09 GORVAN H@\n# 05 Mar 14:07:09 GORVAN a ^ line\n",
      std::string(79, '-') + "\n14:07 H@, 03/05/24\n      # a ^ line\n",
      frontDoor,
  };
  for (std::size_t style = 0; style < expected.size(); ++style) {
    // Without this the next style would append to the file of the one before.
    dir.Remove("main.log");
    log.Configure({.LogStyle = static_cast<std::uint8_t>(style), .SystemDir = dir.Root()});
    log.OpenLogFile("main.log", "H@");
    // The line break inside the text comes out as a blank, so one call yields one line in the log.
    log.WriteLog(0, LogSet::Main, '#', "a ^\nline");
    EXPECT_EQ(dir.Read("main.log"), expected[style]);
  }
}

TEST_F(Logging, TheMaskChoosesLinesForTheFileButNotForTheScreen) {
  log.OpenLogFile(dir / "main.log", "");
  log.WriteLog(16, LogSet::Main, '#', "passes");
  // Level 16 alone passes the mask set at the start. The added bit 8192 lies outside it, and that
  // is enough to keep the line out of the file, though not off the screen.
  log.WriteLog(8192 + 16, LogSet::Main, '#', "masked");
  // With -1 every bit is set, so level 8192 now reaches the file.
  log.Configure({.LogLevelMask = -1});
  clock.WaitSeconds(1);
  log.WriteLogUnechoed(8192, LogSet::AreaMgr, '!', "quiet");
  EXPECT_THAT(dir.Read("main.log"), EndsWith("\n# 14:07:09  passes\n! 14:07:10  quiet\n"));
  EXPECT_EQ(shown, "passes\nmasked\n");
}

TEST_F(Logging, AreaMgrLinesGoToTheirOwnLogOrElseToTheMainOne) {
  const ScopedEnv logDir("LOGDIR", dir.MakeDir("logs"));
  // The variable is found although the setup spells it in lower case.
  log.Configure({.AreaMgrLogFile = "%logdir%/area.log"});
  log.OpenLogFile(dir / "main.log", "");
  log.WriteLog(0, LogSet::AreaMgr, '#', "own");
  EXPECT_THAT(dir.Read("logs/area.log"), testing::MatchesRegex(".*, GORVAN AreaMgr 6.1.8-[0-9a-f]{7} .*own\n"));
  EXPECT_THAT(dir.Read("main.log"), Not(HasSubstr("own")));

  RecordingLog other;
  // The directory does not exist, so the area log cannot be created. That is reported once, not
  // for each line, and both lines go to the main log instead.
  other.log.Configure({.AreaMgrLogFile = dir / "none/area.log"});
  other.log.OpenLogFile(dir / "main.log", "");
  other.log.WriteLog(0, LogSet::AreaMgr, '#', "first");
  other.log.WriteLog(0, LogSet::AreaMgr, '#', "second");
  EXPECT_EQ(other.shown, "Unable to create log file: '" +
                             dir / "none/area.log'; IO error 3 (No such file or directory)\nfirst\nsecond\n");
  EXPECT_THAT(dir.Read("main.log"), EndsWith("first\n# 14:07:09  second\n"));
}

// Under cron standard output goes nowhere, and standard error is mailed: a full disk must not lose the run's lines.
TEST_F(Logging, WhatTheLogCannotTakeIsSpilledOnceWhereverTheEchoGoes) {
  const std::string full =
      Concat("Unable to write log file: '", dir / "main.log", "'; IO error 101 (No space left on device)\n");
  for (const bool echoGoesThere : {false, true}) {
    SCOPED_TRACE(echoGoesThere);
    // Declared before the log, whose spill function refers to it, so that it outlives the log.
    std::string spilled;
    RecordingLog run;
    run.log.SetSpill([&](std::string_view line) { spilled.append(line) += '\n'; }, echoGoesThere);
    run.log.OpenLogFile(dir / "main.log", "");
    run.log.WriteLog(0, LogSet::Main, '#', "taken");
    {
      // Only writes to main.log fail, and only within this block, so the line "again" after it
      // shows that the log takes up writing to the file once there is room.
      const Faults disk({.On = Call::Write, .AndAllLater = true, .PathHolds = "main.log"});
      run.log.WriteLog(0, LogSet::Main, '!', "first");
      run.log.WriteLogUnechoed(0, LogSet::Main, '#', "quiet");
      run.log.WriteLog(8192, LogSet::Main, '#', "masked");
    }
    run.log.WriteLog(0, LogSet::Main, '#', "again");
    // Where the echo goes to the same place as the spill, "first" is already there and is not
    // repeated; "quiet" was not echoed and is spilled either way. "masked" was never meant for the
    // file, so it is not lost and not spilled.
    EXPECT_EQ(spilled, echoGoesThere ? full + "# 14:07:09  quiet\n" : full + "! 14:07:09  first\n# 14:07:09  quiet\n");
    EXPECT_THAT(dir.Read("main.log"), EndsWith("# 14:07:09  again\n"));
    EXPECT_EQ(run.shown, "taken\nfirst\nmasked\nagain\n");
  }

  std::string spilled;
  RecordingLog run;
  run.log.SetSpill([&](std::string_view line) { spilled.append(line) += '\n'; }, false);
  // Before the setup, which names the log, has been read.
  run.log.WriteLog(0, LogSet::Main, '!', "unread");
  {
    const Faults denied = Faults::Unwritable("denied.log");
    run.log.OpenLogFile(dir / "denied.log", "");
  }
  run.log.WriteLog(0, LogSet::Main, '!', "kept");
  // The line written before the log was named comes first, then the reason, then what follows, so
  // nothing is lost and the order is kept.
  EXPECT_EQ(spilled, Concat("! 14:07:09  unread\nUnable to create log file: '", dir / "denied.log",
                            "'; IO error 5 (Permission denied)\n! 14:07:09  kept\n"));

  // A setup that names no log wants none.
  std::string unlogged;
  RecordingLog quiet;
  quiet.log.SetSpill([&](std::string_view line) { unlogged.append(line) += '\n'; }, false);
  // An empty name turns the file off. No line is missing from it then, so none may be spilled.
  quiet.log.OpenLogFile("", "");
  quiet.log.WriteLog(0, LogSet::Main, '#', "shown only");
  EXPECT_EQ(unlogged, "");
}

TEST(OriginLine, IsAConfiguredOneWhereThereIsOne) {
  std::array<ShortString<60>, 20> lines;
  EXPECT_THAT(OriginLine(lines, 0), StartsWith("GORVAN 6.1.8-"));
  lines[19] = "Last";
  // Number 0 settles for a line that is filled in, here the last. Numbers 1 to 20 choose one slot,
  // so 20 is lines[19]. An empty slot, as for 19, or a number out of range, as 200, gives the
  // product's own line.
  EXPECT_EQ(OriginLine(lines, 0), "Last");
  EXPECT_EQ(OriginLine(lines, 20), "Last");
  EXPECT_THAT(OriginLine(lines, 19), StartsWith("GORVAN "));
  EXPECT_THAT(OriginLine(lines, 200), StartsWith("GORVAN "));
}

TEST(Console, SendsNoControlSequenceIntoAPipeAndNoneOfAStrangers) {
  std::ostringstream out;
  Console console(out, false, TerminalEncoding::Ascii);
  console.ShowBanner();
  // Towards something other than a terminal a progress text is left out altogether, and the escape
  // character in the next line becomes a blank.
  console.WriteProgress("busy");
  console.WriteLine("a\x1B[2Jb");
  EXPECT_THAT(out.str(),
              testing::AllOf(StartsWith("GORVAN for DOS 6.1.8-"), EndsWith("\n\na [2Jb\n"), Not(HasSubstr("\x1B"))));
}

// As under cron: lines wait, and go before what a child program writes.
TEST(Console, APipeGetsLinesInBlocksThatStayInOrderWithAChildProgram) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    Console console(std::cout, false, TerminalEncoding::Ascii);
    // These lines are to stay in the buffer. The byte count taken from the pipe afterwards shows
    // whether they did, and the console has to pass them on before the shell writes its own.
    for (int line = 0; line < 3; ++line) console.WriteLine("ours");
    int waiting = -1;
    ::ioctl(ends[0], FIONREAD, &waiting);
    (void)RunAndWait({"/bin/sh", {"-c", "echo theirs"}});
    console.WriteLine(waiting == 0 ? "held" : "not held");
    // Ends the child here, so that it does not go on to run the remaining tests, and flushes the
    // standard streams on the way.
    std::exit(0);
  }
  ::close(ends[1]);
  std::string shown;
  char block[256];
  // The read reports the end only when no write end is open any more. The parent has closed its
  // own for that reason, and the child's goes when it exits.
  for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;) shown.append(block, got);
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(shown, "ours\nours\nours\ntheirs\nheld\n");
}

TEST(Console, WritesTheNextLineOverAProgressLine) {
  std::ostringstream out;
  Console console(out, true, TerminalEncoding::Ascii);
  console.WriteProgress("one\a");
  console.WriteLine("done");
  console.WriteLine("next");
  // The bell is written as a blank. Before "done" the cursor returns and the progress text is
  // erased; "next" follows no progress text and needs neither.
  EXPECT_EQ(out.str(), "one \r\x1B[Kdone\nnext\n");
}

TEST(Console, WritesCodePage437InTheEncodingOfTheLocale) {
  const struct {
    std::optional<std::string> All;
    std::optional<std::string> Lang;
    std::string_view Shown;
  } cases[] = {{std::nullopt, "C.UTF-8", "\u2502 \u00B7 M\u00FCller\u00A0 \uFFFD\uFFFD(Unknown)\n"},
               {"de_DE.ISO8859-1", "C.UTF-8", "| . Muller  ?\?(Unknown)\n"},
               {std::nullopt, std::nullopt, "| . Muller  ?\?(Unknown)\n"}};
  // LC_CTYPE ranks between the two, so a value from the surroundings would decide the first case
  // instead of LANG.
  const ScopedEnv noCharacterType("LC_CTYPE", std::nullopt);
  for (const auto& c : cases) {
    const ScopedEnv all("LC_ALL", c.All);
    const ScopedEnv lang("LANG", c.Lang);
    std::ostringstream out;
    Console console(out, true, EncodingOfLocale());
    // The tosser's mark of a packet's product is in UTF-8; the code page's own blank stays a blank.
    console.WriteLine("\xB3 \xFA M\x81ller\xFF \xEF\xBF\xBD\xEF\xBF\xBD(Unknown)");
    EXPECT_EQ(out.str(), c.Shown) << c.All.value_or("") << c.Lang.value_or("");
  }
}

}  // namespace
}  // namespace gorvan::test
