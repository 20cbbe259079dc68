/*
 * Sends files through a whole run and checks what the archive step makes of them: repacking, an
 * added description or banner, virus scanning and conversion by an outside program. The fixture
 * sets up a second archiver, so that a conversion from one archive type to another can be seen by
 * the extension. The tests then look at both ends, the files in the echo's directory and the paths
 * queued for the links, since these differ when links are served from the queue. Where a step
 * fails, the file is mostly expected to go on as it came.
 */
#include "fileecho/tic_station.h"
#include "shared/files/file_operations.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

// Archiver 6 is zip again, for files called *.ZAP: detection takes the first signature that fits, so it only packs.
class ArchiveStage : public InboundTest {
 protected:
  static constexpr int kZip = 5;
  static constexpr int kZap = 6;

  ArchiveStage() {
    // Archiver numbers count from 1 and the array from 0. Since zap is a reference, this copies
    // the whole zip record into the second slot, and the next line changes the extension there
    // alone.
    zap = setup.ExternalPrograms.Archivers[kZip - 1];
    zap.Extension = "ZAP";
  }

  ArcRecord& zap = setup.ExternalPrograms.Archivers[kZap - 1];
};

TEST_F(ArchiveStage, AConvertedArchiveKeepsEveryMemberAndGoesOutUnderItsNewSizeAndCrc) {
  echo.ConvertType = kZap;
  echo.DescSource = DescSourceType::FileIdDiz;
  echo.Options2.Set(EchoOption2::ConvertNested);
  setup.KeepArchiveDate = true;
  setup.UnwantedFilesList = dir.Write("unwanted", "*.AD\n");
  // The inner call writes HUB.TXT and yields its path, which becomes the one line of the list. The
  // list thus names a file to add, while the unwanted list holds a mask that takes out BBS.AD.
  setup.AddFilesList = dir.Write("wanted", dir.Write("HUB.TXT", "ours") + "\n");
  // With ConvertNested set, the archive inside is repacked too, so sub/IN.ZIP has to come out as
  // sub/IN.ZAP.
  const std::string inner = Zip({{"x", "x"}});
  Deliver("A.ZIP", Zip({{"file_id.diz", "From the DIZ"}, {"README", "r"}, {"sub/IN.ZIP", inner}, {"BBS.AD", "ad"}}));
  dir.SetTime("in/A.ZIP", 1'000'000'000);
  RunFile();

  EXPECT_THAT(shown, HasSubstr("Msg  Converting A.ZIP to A.ZAP"));
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZAP"));
  EXPECT_EQ(Members("files/games/A.ZAP"), "HUB.TXT README file_id.diz sub/IN.ZAP ");
  EXPECT_EQ(SentTo().at(0).Tic.Desc, "From the DIZ");
  EXPECT_THAT(dir.Read("files/games/FILES.BBS"), testing::MatchesRegex("A.ZAP .*From the DIZ\r\n"));
  EXPECT_EQ(FileTimeOf(dir / "files/games/A.ZAP"), 1'000'000'000);
  // The two files are A.ZAP and FILES.BBS. Any leftover in the inbound or the work directory would
  // raise the sum.
  EXPECT_EQ(dir.List("in").size() + dir.List("temp").size() + dir.List("files/games").size(), 2U);
}

TEST_F(ArchiveStage, AFailingPackerLeavesTheOriginal) {
  echo.ConvertType = kZap;
  // The script leaves a partial output file and then reports failure, so the run must both heed
  // the exit code and remove the remains.
  zap.PackProgram = dir.WriteScript("broken", "echo half >\"$2\"; exit 1");
  const std::string archive = Zip({{"x", "x"}});
  Deliver("A.ZIP", archive);
  RunFile();
  EXPECT_THAT(dir.List("files/games"), ElementsAre("A.ZIP", "FILES.BBS"));
  EXPECT_EQ(dir.Read("files/games/A.ZIP"), archive);
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP"));
}

TEST_F(ArchiveStage, WithAQueueCopyTheLinksGetTheFileAsItCame) {
  echo.ConvertType = kZip;
  // The echo's directory gets the new archive, but the links are sent the unpacked file from the
  // queue, so the two names differ on purpose.
  echo.Options.Set(EchoOption::ForwardFromQueue);
  echo.Options2.Set(EchoOption2::PackNonArchives);
  Deliver("NOTES.TXT");
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Msg  Making new archive NOTES.ZIP"));
  EXPECT_EQ(Members("files/games/NOTES.ZIP"), "NOTES.TXT ");
  EXPECT_THAT(FilesSent(), ElementsAre("queue/NOTES.TXT"));
}

TEST_F(ArchiveStage, ADizAndABannerAreAddedToTheCopyOfAHatchedFile) {
  echo.DescSource = DescSourceType::FileIdDiz;
  echo.Options.Set(EchoOption::CreateFileIdDiz);
  echo.Banner = "STAMP";
  // The banner name STAMP leads to this template, whose macros are filled in with the file and
  // echo names.
  dir.Write("templates/stamp.apl", "@FILENAME passed through @FILEECHO\r\n");
  HatchMGRrec& hatch = AddHatch("GAMES", dir / "up/*.*");
  hatch.Days = {RunDay::EveryDay};
  hatch.Description = "Home made";
  hatch.CopyOnly = true;
  const std::string archive = Zip({{"x", "x"}});
  dir.Write("up/A.ZIP", archive);
  RunFile();
  EXPECT_EQ(Members("files/games/A.ZIP"), "FILE_ID.DIZ x ");
  // The archive is searched as raw bytes, so the banner text has to lie in it uncompressed.
  EXPECT_THAT(dir.Read("files/games/A.ZIP"), HasSubstr("A.ZIP passed through GAMES"));
  EXPECT_THAT(FilesSent(kLinkFlow), ElementsAre("files/games/A.ZIP"));
  // CopyOnly means that the DIZ and the banner go into the copy; the hatched source must stay byte
  // for byte.
  EXPECT_EQ(dir.Read("up/A.ZIP"), archive);
}

// The file goes on as it came, and the log says why it was not packed.
TEST(ArchiveStageFailure, IsNamedWithTheReason) {
  const struct {
    Call On;
    std::string PathHolds;
    std::string Said;
  } cases[] = {
      {Call::MakeDirectory, "/temp/", "Msg  Unable to make a work directory in {}temp/: Insufficient disk space"},
      {Call::Write, "/temp/", "Msg  Error moving file to Tmp directory: Insufficient disk space"},
      {Call::MakeDirectory, "/games/",
       "Msg  Unable to make a work directory in {}files/games/: Insufficient disk space"},
      {Call::Rename, "/games/", "Msg  Unable to update {}files/games/A.ZIP: Insufficient disk space"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Said);
    TicStation hub(kHub, RamDisk());
    hub.echo.ConvertType = NodeMGRrec::kDefaultCompression;
    hub.echo.Options2.Set(EchoOption2::PackNonArchives);
    // The directory is made and the file delivered before the faults begin, so that the failing
    // call belongs to the run and not to the preparation.
    hub.dir.MakeDir("files/games");
    hub.Deliver("A.TXT");
    const Faults faults({.On = c.On, .PathHolds = c.PathHolds});
    hub.RunFile();
    // Without this check a case whose fault never struck could pass for the wrong reason.
    EXPECT_TRUE(faults.Fired());
    EXPECT_THAT(hub.shown, HasSubstr(ReplaceTextNoCase(c.Said, "{}", hub.dir.Root())));
    EXPECT_THAT(hub.FilesSent(), ElementsAre("files/games/A.TXT"));
  }
}

TEST_F(ArchiveStage, AnAvProtectedArchiveIsNotConverted) {
  echo.ConvertType = kZap;
  std::string archive = Zip({{"x", "x"}});
  // A zip local header takes 30 bytes and the member name "x" one more, so the extra field starts
  // at offset 31. Its two-byte id is set to 7, low byte first; the explicit length keeps the NUL.
  archive.replace(31, 2, std::string("\7\0", 2));
  Deliver("A.ZIP", archive);
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Msg  Not converting/updating AV protected archive"));
  EXPECT_EQ(dir.Read("files/games/A.ZIP"), archive);
}

TEST_F(ArchiveStage, AVirusKeepsTheFileOutAndOnlyProgramsAreScanned) {
  echo.Options = {EchoOption::VirusScan, EchoOption::ForwardFromQueue};
  // The "!" turns grep's result round: exit code 0 when the word is absent, 1 when it is found.
  // With VirusExitLimit at 0, the 1 counts as a virus.
  setup.ExternalPrograms.VirusScanner.Program = dir.WriteScript("scan", "! grep -rq VIRUS .");
  setup.AlwaysScan = false;
  setup.VirusExitLimit = 0;
  Deliver("BAD.ZIP", Zip({{"sub/run.exe", "VIRUS"}}));
  // The marker sits in a text file beside a program. The script searches its whole directory, so
  // the archive passes only if NEWS.TXT is kept out of the scan.
  Deliver("GOOD.ZIP", Zip({{"RUN.COM", "fine"}, {"NEWS.TXT", "VIRUS"}}));
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Msg  Possible virus detected in BAD.ZIP\nMsg  Possible virus detected\n"));
  EXPECT_THAT(dir.List("bad"), ElementsAre("1.TIC", "BAD.ZIP", "BADTICS.LOG"));
  // BAD.ZIP must not have reached the queue either, as the links would be served from there.
  EXPECT_THAT(dir.List("queue"), ElementsAre("GOOD.ZIP"));
  EXPECT_THAT(dir.List("files/games"), ElementsAre("FILES.BBS", "GOOD.ZIP"));
  EXPECT_EQ(counters.FilesImported, 1);
}

TEST_F(ArchiveStage, AHostileArchiveRunsNothingAndShowsNoLocalFile) {
  echo.ConvertType = kZap;
  echo.DescSource = DescSourceType::FileIdDiz;
  echo.Options.Set(EchoOption::CreateFileIdDiz);
  dir.Write("private/secret", "top secret");
  // What lies in scratch is packed along with "-x", as the expected member list shows. The member
  // zip would create the file "ran" if it were started in place of the real packer.
  dir.WriteScript("scratch/zip", "touch " + dir / "ran");
  // One link poses as the description file and the other leads out of the work directory.
  // Following them would pull the secret text into the description or the new archive.
  Shell("ln -s \"$PWD/private/secret\" scratch/FILE_ID.DIZ && ln -s \"$PWD/private\" scratch/out");
  Deliver("A.ZIP", Zip({{"-x", "x"}}));
  RunFile();
  EXPECT_EQ(Members("files/games/A.ZAP"), "-x FILE_ID.DIZ zip ");
  EXPECT_FALSE(dir.Exists("ran"));
  EXPECT_EQ(dir.Read("private/secret"), "top secret");
  // The description is still that of the TIC, so the linked FILE_ID.DIZ was not read.
  EXPECT_EQ(SentTo().at(0).Tic.Desc, "About it");
}

TEST(ConversionProgram, DecidesByItsExitCode) {
  // Each case gives the script, the path sent to the link and what stays in the inbound. With
  // limits 2 and 4, exit code 1 sends the file from the queue and leaves it in the inbound, 2
  // drops it, and 4 lets the original through. Code 0 without an output file also keeps the
  // original.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"cat \"$1\" \"$1\" >A.XYZ", "files/games/A.XYZ", ""},
      {"rm \"$1\"", "files/games/A.TXT", ""},
      {"exit 1", "queue/A.TXT", "A.TXT"},
      {"exit 2", "", ""},
      {"exit 4", "files/games/A.TXT", ""},
      {"", "files/games/A.TXT", ""},
  };
  for (const auto& [script, sent, leftInInbound] : cases) {
    TicStation hub;
    hub.echo.ConvertType = FileMGRrec::kConvertByProgram;
    hub.setup.CheckLimit1 = 2;
    hub.setup.CheckLimit2 = script.empty() ? 0 : 4;
    ProgramRec& program = hub.setup.ExternalPrograms.NonArchiveProgram;
    // The empty script stands for a program that cannot be started, which must not stop the file.
    program.Program = script.empty() ? hub.dir / "missing" : hub.dir.WriteScript("convert", script);
    program.Params = "@1";
    hub.Deliver("A.TXT");
    hub.RunFile();
    EXPECT_EQ(Join(hub.FilesSent(), " "), sent) << script;
    EXPECT_EQ(Join(hub.dir.List("in"), " "), leftInInbound) << script;
  }
}

}  // namespace
}  // namespace gorvan::test
