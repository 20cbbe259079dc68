/*
 * Checks the programs an operator can plug in: virus scanner, converter, magic commands and the
 * database utility. Scripts from Recorder take their places, so a test can compare the exact
 * arguments received, while the exit codes they are given show how each result is judged.
 */
#include "archive/build_database.h"
#include "archive_station.h"

namespace gorvan::test {
namespace {

using testing::HasSubstr;

using ProgramTest = ArchiveStation;

// Location ends in a slash, which the programs do not get to see.
std::string Bare(const WorkDirectory& work) { return work.Location().substr(0, work.Location().size() - 1); }

TEST_F(ProgramTest, TheScannerIsJudgedByTheSetupsLimit) {
  const WorkDirectory texts = Work({{"readme.txt", ""}});
  const WorkDirectory programs = Work({{"bin/game.Exe", ""}});
  ProgramRec& scanner = live.ExternalPrograms.VirusScanner;
  EXPECT_FALSE(archives.HasVirusScanner());
  // HasVirusScanner goes by the setup alone; that the program does not exist comes out in the
  // scan.
  scanner.Program = "no-such-scanner";
  EXPECT_TRUE(archives.HasVirusScanner());
  EXPECT_EQ(archives.VirusScan(programs), ScanResult::NoScanner);

  scanner.Program = Recorder("scan", "exit 2");
  scanner.Params = "-r @1";
  live.AlwaysScan = false;
  // Exit 2 lies above this limit and means infected; once the limit is raised to 2, the same exit
  // is clean.
  live.VirusExitLimit = 1;
  EXPECT_EQ(archives.VirusScan(WorkDirectory(dir / "gone/")), ScanResult::NoDirectory);
  EXPECT_EQ(archives.VirusScan(texts), ScanResult::Clean);
  EXPECT_EQ(archives.VirusScan(programs), ScanResult::Infected);
  // There is one call, for programs: texts holds no program file and is passed as clean without a
  // scan.
  EXPECT_EQ(Calls(), "[-r][" + Bare(programs) + "]");

  live.AlwaysScan = true;
  EXPECT_EQ(archives.VirusScan(texts), ScanResult::Infected);
  live.VirusExitLimit = 2;
  EXPECT_EQ(archives.VirusScan(texts), ScanResult::Clean);
  // A scanner killed by a signal must count as infected, whatever the limit.
  scanner.Program = dir.WriteScript("crash", "kill -9 $$");
  EXPECT_EQ(archives.VirusScan(texts), ScanResult::Infected);
}

TEST_F(ProgramTest, TheConverterWorksInTheWorkDirectory) {
  // The leading dash is kept from looking like a switch by ./ in front, and the @2 in the name is
  // not expanded.
  const WorkDirectory work = Work({{"-a @2.txt", "1"}});
  EXPECT_FALSE(archives.HasConverter());
  EXPECT_EQ(archives.RunConverter("-a @2.txt", work), kProgramFailed);

  live.ExternalPrograms.NonArchiveProgram.Program =
      Recorder("convert", "mv \"$1\" a.zip; ln -s /etc/passwd a.lnk; exit 7");
  live.ExternalPrograms.NonArchiveProgram.Params = "@1 @2";
  EXPECT_TRUE(archives.HasConverter());
  EXPECT_EQ(archives.RunConverter("-a @2.txt", work), 7);
  EXPECT_EQ(Calls(), "[./-a @2.txt][" + Bare(work) + "]");
  EXPECT_EQ(FilesOf(work), (Files{{"a.zip", "1"}}));
}

TEST_F(ProgramTest, MagicCommandsRunInOrderAndNamesAreNeverCommands) {
  Recorder("bin/note");
  // As shell text this name would create b and c. Its %A must stay too, so replaced text may not
  // be expanded again.
  const std::string name = "a;touch b $(touch c) %A";
  const std::string file = dir.Write("files/" + name + ".zip", "");
  archives.RunMagicCommand(file, "cd " + dir / "bin;./note %p %N %e;;./note \"%F\" %D %A", "`touch d`");
  EXPECT_EQ(Calls(), "[" + dir / "files][" + name + "][zip][" + file + "][65][`touch d`]");
  // The cd made bin the directory of the later commands, so files from a stray touch would show up
  // here.
  EXPECT_THAT(dir.List("bin"), testing::ElementsAre("note"));
  EXPECT_THAT(shown, HasSubstr("Msg  Executing command : cd " + dir / "bin;./note " + dir / "files " + name + " zip;"));
}

TEST_F(ProgramTest, TheDatabaseIsBuiltOnlyByAUtilityBesideTheProgram) {
  const auto build = [&] { return RunBuildDataBase(Open().Programs(), "/files/a b/", dir / "bin/"); };
  EXPECT_FALSE(build());
  EXPECT_THAT(shown, testing::Not(HasSubstr("Call")));
  Recorder("bin/GVNUTIL.EXE");
  EXPECT_TRUE(build());
  EXPECT_EQ(Calls(), "[/SILENT][BuildDataBase][/files/a b/]");
  Recorder("bin/gvnutil", "exit 1");
  EXPECT_FALSE(build());
}

}  // namespace
}  // namespace gorvan::test
