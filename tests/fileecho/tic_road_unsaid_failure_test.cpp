// A write or close that fails where nothing else would show it is named in the log.
#include "support/faults.h"
#include "tic_station.h"

namespace gorvan::test {
namespace {

using testing::StartsWith;

TEST(UnsaidFailure, AFailedCloseOrWriteOfWhatTheRunKeepsIsLoggedWithItsReason) {
  const struct {
    Call On;
    const char* PathHolds;
    const char* Line;
  } cases[] = {
      {Call::Close, "FAREAS.GVN", "Unable to close {}FAREAS.GVN: Insufficient disk space"},
      {Call::Close, "FILEDUPE.GVN", "Msg  Unable to close {}FILEDUPE.GVN: Insufficient disk space"},
      {Call::Close, "HATCH.GVN", "Msg  Unable to close {}HATCH.GVN: Insufficient disk space"},
      {Call::Close, "STATFILE.GVN", " to STATFILE.GVN: Insufficient disk space"},
      {Call::Write, "STATFILE.GVN", " to STATFILE.GVN: Insufficient disk space"},
      {Call::Write, "FAREAS.GVN", "Msg  Unable to save fileecho GAMES in {}FAREAS.GVN: Insufficient disk space"},
  };
  // The last of the calls fails: a file that is made first is closed empty.
  for (const auto& [call, pathHolds, line] : cases) {
    // Each case runs twice, on a fresh hub. In the first pass calls is still 0, so Nth is 0 and
    // the pass serves to count the matching calls; the second asks for Nth = calls. If HATCH.GVN
    // were closed three times, the third close would fail.
    int calls = 0;
    for (const int nth : {0, 1}) {
      TicStation hub;
      // The settings and the two files give the run something to store in the files that the cases
      // name; ASSERT_GT below stops the test at a case whose file saw no such call.
      hub.setup.StatisticsSize = 100;
      hub.echo.Options.Set(EchoOption::DupeCheck);
      hub.AddHatch("GAMES", hub.dir / "up/*.TXT").Days = {RunDay::EveryDay};
      hub.dir.Write("up/B.TXT", "data");
      hub.Deliver("A.TXT");
      {
        const Faults faults({.On = call, .Nth = nth * calls, .PathHolds = pathHolds});
        hub.RunFile();
        // Close has to come before the faults go out of scope, so that what is written or closed
        // at the shutdown is counted too, and can fail.
        hub.Close();
        calls = faults.Count();
      }
      ASSERT_GT(calls, 0) << pathHolds;
      if (nth == 0) continue;
      std::string expected = line;
      if (const std::size_t at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, hub.SystemDir());
      // LineWith returns an empty string when no line matches, so this prefix check also fails for
      // a message that was not logged at all.
      EXPECT_THAT(LineWith(hub.LogText(), expected), StartsWith("? ")) << pathHolds << hub.LogText();
    }
  }
}

TEST(UnsaidFailure, ALineOfTheBadTicLogThatIsLostIsLoggedWithItsReason) {
  for (const Call call : {Call::OpenForWriting, Call::Write, Call::Close}) {
    TicStation hub;
    // "Crc 1" is added behind the TIC's own lines and does not match the contents, so the file is
    // refused and a line for BADTICS.LOG falls due.
    hub.Deliver("A.ZIP", "data", "Crc 1");
    {
      const Faults faults({.On = call, .PathHolds = "BADTICS.LOG"});
      hub.RunFile();
      hub.Close();
      ASSERT_TRUE(faults.Fired()) << CallName(call);
    }
    // The adjacent literals are joined first and / binds tighter than +, so the station's
    // directory lands between the opening quote and bad/BADTICS.LOG.
    EXPECT_THAT(LineWith(hub.LogText(), "Msg  Error writing '" + hub.dir / "bad/BADTICS.LOG': Insufficient disk space "
                                                                           "(No space left on device); its line: "),
                StartsWith("? "))
        << CallName(call) << hub.LogText();
  }
}

// With the disk full the main log cannot take the line either, and it goes to standard error.
TEST(UnsaidFailure, ALostLineOfTheBadTicLogReachesTheSpillWhenTheLogIsFullToo) {
  TicStation hub;
  std::string spilled;
  hub.log.SetSpill([&](std::string_view line) { spilled.append(line) += '\n'; }, false);
  hub.Deliver("A.ZIP", "data", "Crc 1");
  {
    // Without PathHolds the fault is not tied to one file. It starts after Deliver, so the file
    // and its TIC arrive whole.
    const Faults full({.On = Call::Write, .AndAllLater = true});
    hub.RunFile();
    hub.Close();
  }
  EXPECT_TRUE(hub.dir.Exists("bad/1.TIC"));
  EXPECT_THAT(LineWith(spilled, "Msg  Error writing '" + hub.dir / "bad/BADTICS.LOG': Insufficient disk space "
                                                                   "(No space left on device); its line: "),
              testing::AllOf(StartsWith("? "), testing::HasSubstr(" GAMES                1.TIC        A.ZIP        "
                                                                  "CRC check failed: 'A.ZIP'")))
      << spilled;
  EXPECT_THAT(spilled, testing::HasSubstr("Unable to write log file: '" + hub.dir / "system/gorvan.log'"));
}

}  // namespace
}  // namespace gorvan::test
