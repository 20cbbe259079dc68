/*
 * Tests how command lines are built from an operator's text and run, and how programs are found
 * along the path. Placeholders are filled into words already split, so a value stays one argument
 * whatever it contains, both in a direct call and through a shell. The runner then starts the
 * command, logs each end with a code and counts the programs it could not start. Real scripts in a
 * temporary directory show what was actually executed.
 */
#include "shared/programs/program_runner.h"

#include <gmock/gmock.h>

#include "shared/environment.h"
#include "support/recording_log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;

// Holds quotes, a separator, a pipe, two forms of command substitution, a wildcard and even
// placeholders. If a shell ran any part of it, a file X would tend to appear in the working
// directory.
constexpr std::string_view kHostile = "a b\"';touch X|y $(touch X) `touch X` * @1 @2";

class Programs : public testing::Test, protected RecordingLog {
 protected:
  int RunIn(std::string_view directory, const Command& command) {
    return runner.RunExternalProgram(command, {.WorkDirectory = dir.MakeDir(directory), .Quiet = true});
  }

  TempDir dir;
  // The log comes from a base class, which is constructed before the members, so it is ready when
  // the runner takes it.
  ProgramRunner runner{log};
};

TEST(CommandBuilder, SplitsTheOperatorsTextAndFillsItOnce) {
  // Filling in does not look at values again, so the "@1 @2" inside the hostile text stays as it
  // is. "%S" matches "%s" in the other case, and each "@" takes the next value of the list. File
  // names starting with "-" or "@" get "./" in front, so a program does not take them for an
  // option or a list file.
  const Command command = CommandBuilder("prog", "-a  'two words' -z@1 @2 \"\" %s @ <@> @")
                              .Fill("@1", std::string(kHostile))
                              .FillFileName("@2", "-x")
                              .Fill("%S", "Name")
                              .FillInTurn("@", {"first", "second"})
                              .AppendFileName("@list")
                              .BuildDirect();
  EXPECT_THAT(command.Arguments, ElementsAre("-a", "two words", "-z" + std::string(kHostile), "./-x", "", "Name",
                                             "first", "<second>", "./@list"));
  EXPECT_EQ(CommandBuilder("prog", "@1").Fill("@1", "a>b").Build().Text(), "prog a>b");
  EXPECT_EQ(CommandBuilder("/x/TOSS.BAT", "-x").Build().Text(), "/bin/sh /x/TOSS.BAT -x");
}

TEST_F(Programs, AValueStaysOneWordInAShellWhereverItStands) {
  const std::string show = dir.WriteScript("my bin/show", "printf '[%s]' \"$@\"");
  const std::string value(kHostile);
  // Puts the placeholder bare, in double and single quotes, after a DOS separator and inside a
  // command substitution. The redirection is the operator's own and must still work.
  const std::string text = "@1 \"<@1>\" '<@1>' dir\\@1 \"$(printf %s @1)\" > out";
  ASSERT_EQ(RunIn("work", CommandBuilder(show, text).Fill("@1", value).Append(value).Build()), 0);
  EXPECT_EQ(dir.Read("work/out"),
            "[" + value + "][<" + value + ">][<" + value + ">][dir/" + value + "][" + value + "][" + value + "]");
  EXPECT_THAT(dir.List("work"), ElementsAre("out"));
}

TEST_F(Programs, ZipAndUnzipCarryHostileNamesAndNoMemberIsRun) {
  // Both "." and the empty entry stand for the working directory, and they come first. A member
  // called "zip" would thus be found before the real program, and would leave the file "ran" if it
  // were started.
  const ScopedEnv path("PATH", ".::" + GetEnv("PATH"));
  const std::vector<std::string> names{"-x", "README", "a b", "q\";touch X|y", "zip"};
  CommandBuilder pack("zip", "-q");
  pack.Append(dir / "all.zip");
  for (const std::string& name : names) {
    dir.WriteScript("work/" + name, "touch " + dir / "ran");
    pack.AppendFileName(name);
  }
  ASSERT_EQ(RunIn("work", pack.Build()), 0);
  ASSERT_EQ(RunIn("work", CommandBuilder("", "zip -v").BuildScript()), 0);
  ASSERT_EQ(RunIn("back", CommandBuilder("UNZIP", "-o @1").FillFileName("@1", dir / "all.zip").Build()), 0);
  // The names above are listed in byte order, so they can be compared with the sorted listings as
  // they stand.
  EXPECT_EQ(dir.List("back"), names);
  EXPECT_EQ(dir.List("work"), names);
  EXPECT_FALSE(dir.Exists("ran"));
}

TEST_F(Programs, EveryEndIsLoggedWithACode) {
  const ScopedEnv path("PATH", dir.Root() + ":" + GetEnv("PATH"));
  dir.WriteScript("three", "exit 3");
  dir.WriteScript("killed", "kill -9 $$");
  // Writes more than a pipe usually holds and then reads its input to the end. It would hang if
  // its output were not taken or its input were left open.
  dir.WriteScript("noisy", "head -c 1000000 /dev/zero; cat");
  EXPECT_EQ(runner.RunExternalProgram({"three", {"-o", "x.zip"}}, {.Repeat = true}), 3);
  EXPECT_EQ(runner.RunExternalProgram({"killed"}), 255);
  EXPECT_EQ(runner.RunExternalProgram({"noisy"}, {.Quiet = true, .Repeat = true}), 0);
  // Repeat logs the end a second time and Quiet leaves one out, so "noisy" with both has a single
  // line. A program killed by a signal counts as 255.
  EXPECT_EQ(shown,
            "Call three -o x.zip\nMsg  Errorlevel 3 from three\nMsg  Errorlevel 3 from three\n"
            "Call killed\nMsg  Errorlevel 255 from killed\n"
            "Call noisy\nMsg  Errorlevel 0 from noisy\n");
  EXPECT_EQ(runner.Failures(), 0);
}

// Only a program that never ran is a failure of the run; what its exit code means is for the caller to say.
TEST_F(Programs, OneThatCannotBeFoundOrStartedIsAFailureWithItsNameAndPath) {
  const ScopedEnv path("PATH", dir / "bin:/nonexistent");
  const std::string orphan = dir.WriteScript("bin/orphan", "");
  // Overwrites an executable script, so the file is still found along the path, but the
  // interpreter it names does not exist and the start fails.
  dir.Write("bin/orphan", "#!/nonexistent/sh\n");
  dir.WriteScript("bin/three", "exit 3");
  shown.clear();
  EXPECT_EQ(runner.SearchPath("C:\\ARC\\PKZIP.EXE"), std::nullopt);
  EXPECT_EQ(runner.RunExternalProgram({"missing"}), 255);
  EXPECT_EQ(runner.RunExternalProgram({"orphan"}), 255);
  EXPECT_EQ(runner.RunExternalProgram({"three"}, {.WorkDirectory = dir / "none"}), 255);
  const std::string along = " in path " + dir / "bin:/nonexistent";
  EXPECT_EQ(shown, "Looking for PKZIP.EXE" + along + "\nMsg  Unable to find C:\\ARC\\PKZIP.EXE or PKZIP.EXE" + along +
                       "\nCall missing\nMsg  Unable to find missing" + along + "\nCall orphan\nMsg  Unable to start " +
                       orphan + ": No such file or directory\nCall three\nMsg  Unable to start " + dir / "bin/three" +
                       " in " + dir / "none" + ": No such file or directory\n");
  // The search that found nothing counts as well as the three runs.
  EXPECT_EQ(runner.Failures(), 4);
  // The same program runs once no missing working directory is asked for, so the failure above was
  // not its own.
  EXPECT_EQ(RunProgram({"three"}).ExitCode, 3);
}

TEST_F(Programs, AreSoughtAlongThePathUnderTheirDosNamesToo) {
  const ScopedEnv path("PATH", dir / "a:" + dir / "b");
  // Neither a file that is not executable nor a directory of that name may end the search.
  dir.Write("a/pkzip", "not executable");
  dir.MakeDir("a/PKZIP");
  EXPECT_EQ(runner.SearchPath("C:\\ARC\\PKZIP."), std::nullopt);
  EXPECT_EQ(shown, "Looking for PKZIP in path " + GetEnv("PATH") +
                       "\nMsg  Unable to find C:\\ARC\\PKZIP. or PKZIP in path " + GetEnv("PATH") + '\n');
  const std::string batch = dir.WriteScript("a/PKZIP.BAT", "");
  EXPECT_EQ(FindProgram("PKZIP"), batch);
  const std::string wrapper = dir.WriteScript("b/pkzip", "");
  // The wrapper lies in the later directory and still wins: the name itself is sought along the
  // whole path before the one with .BAT.
  EXPECT_EQ(runner.SearchPath("PKZIP"), wrapper);
  EXPECT_EQ(runner.SearchPath(dir / "A\\pkzip.bat"), batch);
}

}  // namespace
}  // namespace gorvan::test
