/*
 * Runs the archiver layer against real zip archives and against small scripts put in an archiver's
 * place. The real ones show that contents survive unpacking, repacking and appending; the scripts
 * record their arguments or fail on purpose, which shows what an operator's program is given and
 * what is left behind after an error. Tests change the setup through live and zip, and read
 * messages back from shown.
 */
#include "archive_station.h"
#include "shared/crc32.h"
#include "support/scoped_env.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

using ArchiverTest = ArchiveStation;

TEST_F(ArchiverTest, RepackingKeepsEveryMemberWhateverItsName) {
  // A program that read these names as arguments of its own could take -x for a switch, @list for
  // a list file and * for a pattern.
  const Files files{{"README", "1"}, {"doc/a b.txt", "2"}, {"-x", "3"}, {"@list", "4"}, {".hidden", "5"}, {"*", "6"}};
  const Path archive = Zip("in/-a;b $(c).zip", files);
  ASSERT_EQ(archives.DetectArchiveType(archive), ArchiveType{kZip});
  {
    const WorkDirectory work = archives.RunArchiver({kZip}, archive).value();
    EXPECT_EQ(FilesOf(work), files);
    // zip adds .zip to an archive name without a dot, so the listing below also shows that the
    // result came back under the exact name.
    dir.Write("files/DOTLESS", "replaced");
    ASSERT_TRUE(archives.PackDirectory(dir / "files/DOTLESS", work, kZip, PackMode::Replace));
  }
  EXPECT_EQ(Unzipped(dir / "files/DOTLESS"), files);
  EXPECT_THAT(dir.List("files"), ElementsAre("DOTLESS"));
  EXPECT_THAT(dir.List("temp"), IsEmpty());
}

TEST_F(ArchiverTest, AHostileArchiveRunsNothingAndReachesNothingOutside) {
  // With . first in PATH, a bare program name could be found in the work directory, where the
  // member run is later renamed to zip.
  const ScopedEnv path("PATH", ".:" + std::string(std::getenv("PATH")));
  dir.Write("private/secret", "secret");
  const std::string script = "#!/bin/sh\ntouch " + dir / "ran\n";
  const Path archive =
      dir.Write("in/a.zip", ZipBytes({{"run", script}}, "chmod +x run && ln -s " + dir / "private" + " sub && ln -s " +
                                                            dir / "private/secret" + " FILE_ID.DIZ"));
  {
    const WorkDirectory work = archives.RunArchiver({kZip}, archive).value();
    // FilesOf would show a link as "link", so this equality proves that both links are gone after
    // unpacking.
    EXPECT_EQ(FilesOf(work), (Files{{"run", script}}));
    Shell(work.Location(), "mv run zip");
    EXPECT_EQ(archives.ImportFileIdDiz(work), std::nullopt);
    EXPECT_TRUE(archives.WriteFileIdDiz(work, "", "ours"));
    EXPECT_TRUE(archives.PackDirectory(archive, work, kZip, PackMode::Replace));
  }
  EXPECT_EQ(Unzipped(archive), (Files{{"FILE_ID.DIZ", "ours\n"}, {"zip", script}}));
  EXPECT_FALSE(dir.Exists("ran"));
  EXPECT_EQ(dir.Read("private/secret"), "secret");
}

TEST_F(ArchiverTest, AnArchiveNamedLikeAPatternIsNotTakenForItsNeighbour) {
  // As a pattern, a[1].zip matches a1.zip and not itself, so the two must lie side by side for a
  // mix-up to show.
  Zip("in/a1.zip", {{"harmless", ""}});
  EXPECT_EQ(Unzipped(Zip("in/a[1].zip", {{"virus.exe", ""}})), (Files{{"virus.exe", ""}}));
}

TEST_F(ArchiverTest, MasksSelectInAnyCaseAndAtAnyDepth) {
  const Path archive = Zip("in/a.zip", {{"bin/game.exe", "1"}, {"doc/file_id.diz", "2"}, {"README", "3"}});
  EXPECT_EQ(Unzipped(archive, {.Masks = {"*.EXE", "*.COM"}}), (Files{{"bin/game.exe", "1"}}));
  EXPECT_EQ(Unzipped(archive, {.Masks = {"FILE_ID.DIZ"}}), (Files{{"doc/file_id.diz", "2"}}));
  EXPECT_FALSE(archives.RunArchiver({kZip}, archive, {.Masks = {"*.PKT"}}));
  EXPECT_FALSE(archives.RunArchiver({kZip}, dir.Write("in/broken.zip", "PK\3\4")));
  EXPECT_FALSE(archives.RunArchiver({}, archive));
  EXPECT_THAT(dir.List("temp"), IsEmpty());
}

TEST_F(ArchiverTest, UnpackersGetTheOperatorsSwitchesAndWholeNames) {
  // The path holds blanks and a placeholder, and must still arrive as one argument without being
  // expanded again.
  const std::string archive = dir.Write("in/a @1 -b", "");
  zip.UnpackProgram = Recorder("unpack", "touch FILE_ID.DIZ");
  zip.ExtractSwitches = "x -y";
  zip.BundleExtractSwitches = "e";
  live.ExternalPrograms.UnknownUnpacker.Program = Recorder("extra", "exit 3");
  live.ExternalPrograms.UnknownUnpacker.Params = "x @1 @2";

  EXPECT_TRUE(archives.RunArchiver({kZip, true}, archive, {.Masks = {"FILE_ID.DIZ"}}));
  EXPECT_TRUE(archives.RunArchiver({kZip}, archive, {.Bundle = true}));
  EXPECT_FALSE(archives.RunArchiver({ArchiveType::kExtra}, archive, {.ReportErrors = true}));
  // In the third call @2 stands for nothing and is dropped, not passed on as an empty argument.
  EXPECT_EQ(Calls(), "[x][-y][" + archive + "][FILE_ID.DIZ][e][" + archive + "][x][" + archive + "]");
  const std::string failure = "Msg  Errorlevel 3 from " + dir / "extra\n";
  EXPECT_THAT(shown, HasSubstr(failure + failure));
}

TEST_F(ArchiverTest, AppendingChangesNoOtherNameOfTheArchiveAndKeepsItsMode) {
  const Path archive = Zip("files/a.zip", {{"old", "1"}});
  // The hard link gives the same file a second name. Appending in place would change both, so the
  // result must be a new file that takes over the name and the mode.
  Shell(dir.Root(), "chmod 640 files/a.zip && ln files/a.zip in/a.zip");
  ASSERT_TRUE(archives.PackDirectory(archive, Work({{"new", "2"}}), kZip, PackMode::Append));
  EXPECT_EQ(Unzipped(archive), (Files{{"new", "2"}, {"old", "1"}}));
  EXPECT_EQ(Unzipped(dir / "in/a.zip"), (Files{{"old", "1"}}));
  // Shell expects status 0, which grep gives only if the mode is still 640.
  Shell(dir.Root(), "ls -l files/a.zip | grep '^-rw-r-----'");
}

TEST_F(ArchiverTest, AFailingPackerLeavesTheOriginal) {
  const Path archive = dir.Write("files/a.zip", "original");
  const WorkDirectory work = Work({{"a", "1"}});
  // Without switches the archive's path is the script's $1, so the half-written file and the .tmp
  // beside it land where the packer was told to write.
  zip.AddSwitches = "";
  zip.PackProgram = dir.WriteScript("pack", "echo half >\"$1\"; touch \"$1.tmp\"; exit 1");
  for (const PackMode mode : {PackMode::Replace, PackMode::Append}) {
    EXPECT_FALSE(archives.PackDirectory(archive, work, kZip, mode));
  }
  const std::vector<std::string> names{"a"};
  // Numbers count from 1, so 0 must be turned away before it serves as an index.
  for (const int archiver : {0, 1, 11, 255}) {
    EXPECT_EQ(archives.PackFiles(archive, work.Location(), names, archiver, PackMode::Replace), PackResult::NoProgram);
  }
  EXPECT_EQ(dir.Read(archive.Text()), "original");
  EXPECT_THAT(dir.List("files"), ElementsAre("a.zip"));
}

TEST_F(ArchiverTest, MoreNamesThanOneCommandLineHoldsArePackedInTurns) {
  Files files;
  for (int number = 0; number < 600; ++number) files[std::string(200, 'n') + std::to_string(number)] = "";
  ASSERT_TRUE(archives.PackDirectory(dir / "out/a.zip", Work(files), kZip, PackMode::Replace));
  // The 600 names come to about 122,000 bytes. Different positions mean that the message came at
  // least twice; with one message or none, find and rfind agree.
  EXPECT_NE(shown.find("Errorlevel"), shown.rfind("Errorlevel"));
  // EXPECT_TRUE keeps 600 long names out of a failure's message.
  EXPECT_TRUE(Unzipped(dir / "out/a.zip") == files);
}

TEST_F(ArchiverTest, ListsGoAsEachArchiverTakesThem) {
  const std::string list =
      dir.Write("tic/1._00", dir.Write("tic/A.TIC", "1") + "\n" + dir.Write("files/a b", "2") + "\n");
  const std::string package = dir.Write("tic/1.C00", "");
  // -j makes zip drop the directories, so the listed files become members with bare names.
  zip.AddSwitches = "-j";
  ASSERT_EQ(archives.PackListedFiles(package, list, kZip), PackResult::Packed);
  EXPECT_EQ(Unzipped(package), (Files{{"A.TIC", "1"}, {"a b", "2"}}));

  for (const int archiver : {2, 7}) {
    live.ExternalPrograms.Archivers[archiver - 1].PackProgram = Recorder("pack");
    EXPECT_EQ(archives.PackListedFiles(package, list, archiver), PackResult::Packed);
  }
  // The unescaped dots also stand for the brackets. Calls gathers both rounds: archiver 2 gets the
  // list behind !, archiver 7 behind @.
  EXPECT_THAT(Calls(), MatchesRegex(".*/1.C00.\\[!" + list + ".*/1.C00.\\[@" + list + "."));
}

TEST_F(ArchiverTest, ABannerBecomesTheCommentAndTheArchiveKeepsItsTime) {
  const Path archive = Zip("files/a;b.zip", {{"a", "1"}});
  // The banner's pieces are joined as they are: "Passed " has no \r and so runs on into
  // "through\r".
  const ChangedArchive changed =
      archives.AddBanner({kZip, true}, archive, 1000, {"HUB", {"Passed ", "through\r", "the hub\r"}, true}).value();
  const std::string bytes = dir.Read(archive.Text());
  EXPECT_NE(bytes.find("Passed through\r"), std::string::npos);
  EXPECT_EQ(changed.Size, std::ssize(bytes));
  EXPECT_EQ(changed.Crc, StrCrc32(bytes));
  EXPECT_EQ(FileTimeOf(archive), 1000);
  EXPECT_THAT(shown, HasSubstr("Msg  Adding banner HUB (loosing AV protection)\n"));
  EXPECT_THAT(dir.List("temp"), IsEmpty());

  // The comment comes in on standard input, where \r has become \r\n and \x1A closes the text. $2
  // is the archive, left half written to show that the original survives a failure.
  zip.PackProgram = dir.WriteScript("comment", "cat >" + dir / "comment.txt; echo half >\"$2\"; exit 1");
  EXPECT_FALSE(archives.AddBanner({kZip}, archive, 2000, {"HUB", {"a", "b\r"}}));
  EXPECT_EQ(dir.Read("comment.txt"), "ab\r\n\x1A");
  EXPECT_EQ(dir.Read(archive.Text()), bytes);
}

TEST_F(ArchiverTest, ABannerThatCannotBeAddedSaysWhy) {
  const std::pair<ArchiveType, std::string> cases[] = {
      {{kZip, true}, "Msg  Not adding banner to AV protected file\n"},
      {{}, "Msg  Unknown archive format; unable to add banner\n"},
      {{ArchiveType::kExtra}, "Msg  Unknown archive format; unable to add banner\n"},
      {{3}, "Msg  Unable to add banner; no options defined for compression program\n"},
  };
  for (const auto& [type, line] : cases) {
    shown.clear();
    // No a.zip was made, so each refusal has to come from the type alone, before the file is
    // needed.
    EXPECT_FALSE(archives.AddBanner(type, dir / "a.zip", 0, {"HUB"}));
    EXPECT_EQ(shown, line);
  }
}

}  // namespace
}  // namespace gorvan::test
