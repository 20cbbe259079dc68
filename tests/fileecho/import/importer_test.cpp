/*
 * Imports files through whole runs and checks every place where an import leaves a trace: the
 * echo's directory, its lists, the request index, the flow files and the inbound. Import and Magic
 * are two suite names for the same fixture. A typical test sets echo options or magic records,
 * delivers files with their TICs, calls RunFile and reads the results back from disk. The failure
 * tests run again without the fault, because a file that could not be listed has to wait in the
 * inbound and succeed later without being sent twice.
 */
#include "config/databases/btree.h"
#include "fileecho/import/bbs_lists.h"
#include "fileecho/tic_station.h"
#include "reports/newfiles/report_queue.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using Import = InboundTest;
using Magic = InboundTest;

// Takes each line of FILES.BBS up to its first space, in file order. Splitting at both CR and LF
// keeps a CR LF pair from yielding an empty name.
std::vector<std::string> Listed(const TicStation& hub, const std::string& area = "games") {
  const std::string text = hub.dir.Read("files/" + area + "/FILES.BBS");
  std::vector<std::string> names;
  for (const std::string_view line : SplitWords(text, {'\r', '\n'})) names.push_back(CutAtChar(line, ' '));
  return names;
}

TEST_F(Import, EntersTheFileInEveryListThatIsKept) {
  setup.UpdateDescriptIon = true;
  setup.StripAnsi = true;
  setup.BreakAtCR = true;
  // The question marks stand for any character, so "@X0F" is cut from the long description.
  setup.DescRemove1 = "@X??";
  echo.Group = 12;
  echo.Options = {EchoOption::ReportNewFiles, EchoOption::PictureSize};
  echo.DescSource = DescSourceType::LongDesc;
  FileMGRrec& transit = AddEcho("TRANSIT", {kUplink, kLink});
  transit.Options = {EchoOption::PassThru};
  dir.Write("system/request.idx", "old\n");
  dir.Write("files/games/FILES.GVN", "");
  // The GIF header holds the size low byte first: 80 02 is 640 and E0 01 is 480. The low three
  // bits of 87 are 7, which gives 2 to the power 7 + 1 = 256 colours. The length 13 keeps the
  // closing NULs.
  Deliver("PIC.GIF", std::string("GIF87a\x80\x02\xE0\x01\x87\0\0", 13), "Ldesc \x1B[1mBold @X0Ftext\nLdesc more");
  Deliver("B.ZIP", "data", "Area TRANSIT");
  RunFile();

  EXPECT_THAT(dir.Read("files/games/FILES.BBS"), HasSubstr(" Bold text more\r\n"));
  EXPECT_EQ(dir.Read("files/games/DESCRIPT.ION"), "pic.gif (640x480x256) About it\n");
  // New lines are appended after what was there, with byte 5 before the directory and byte 6
  // before the file. The pass-through file B.ZIP gets no line.
  EXPECT_EQ(dir.Read("system/request.idx"), Concat("old\n\5", echo.DestDir, " GAMES 12\n\6PIC.GIF\n"));
  gvDataBase seen;
  // The database is searched by the CRC of the file name.
  EXPECT_TRUE(seen.Open(dir / "files/games/FILES.GVN") && seen.Search(StrCrc32("PIC.GIF")));
  EXPECT_EQ(ReportQueue(Open(), log).LoadToBeRepIndex().size(), 1U);
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/PIC.GIF", "queue/B.ZIP"));
  EXPECT_THAT(dir.List("queue"), ElementsAre("B.ZIP"));
}

TEST_F(Import, ListsFilesInNameOrderWhateverOrderTheyComeIn) {
  dir.Write("files/games/FILES.BBS", "B.ZIP old\r\nY.ZIP old\r\n");
  // Y.ZIP is in the list already, so it must replace its old entry and not appear twice.
  for (const char* name : {"Z.ZIP", "M.ZIP", "A.ZIP", "Y.ZIP", "C.ZIP"}) Deliver(name);
  RunFile();
  EXPECT_THAT(Listed(*this), ElementsAre("A.ZIP", "B.ZIP", "C.ZIP", "M.ZIP", "Y.ZIP", "Z.ZIP"));
}

TEST_F(Import, OldVersionsAndReplacedFilesGo) {
  echo.KeepCount = 3;
  echo.Options.Set(EchoOption::HonourReplaces);
  std::string list;
  for (const char* name : {"LIST.005", "list.001", "LIST.002", "LIST.003", "LIST.004", "FILESOLD.ZIP", "KEEPTHIS.ZIP",
                           "KEEPTHAT.ZIP", "KEEPMORE.ZIP"}) {
    // The growing length of the list serves as the clock: each name adds 14 or more, so every file
    // is newer than the one before. LIST.005 is therefore the oldest, which shows that age and not
    // the number decides. With KeepCount 3, LIST.003 and LIST.004 stay beside the new LIST.006.
    dir.SetTime(dir.Write(Concat("files/games/", name), "old"), kTestTime - 1000 + std::ssize(list));
    list += Concat(name, " old\r\n");
  }
  dir.Write("files/games/FILES.BBS", list);
  // FILES.BBS fits this mask as well, yet must survive; FILESOLD.ZIP goes.
  Deliver("LIST.006", "data", "Replaces FILES*.*");
  // This mask is too wide to be honoured, so the three KEEP files stay.
  Deliver("00000000.ZIP", "data", "Replaces ???*.ZIP");
  RunFile();
  EXPECT_THAT(dir.List("files/games"), ElementsAre("00000000.ZIP", "FILES.BBS", "KEEPMORE.ZIP", "KEEPTHAT.ZIP",
                                                   "KEEPTHIS.ZIP", "LIST.003", "LIST.004", "LIST.006"));
  EXPECT_THAT(Listed(*this), testing::UnorderedElementsAre("00000000.ZIP", "KEEPMORE.ZIP", "KEEPTHAT.ZIP",
                                                           "KEEPTHIS.ZIP", "LIST.003", "LIST.004", "LIST.006"));
}

TEST(ImportFailures, AFileIsNotInUntilItIsListed) {
  struct Failure {
    FaultPlan Plan;
    std::string Logged;
  };
  const Failure failures[] = {
      {{.On = Call::Write, .PathHolds = "FILES.$$0"}, "Error: unable to write {}files/games/FILES.$$0 IO=101"},
      {{.On = Call::OpenForWriting, .PathHolds = "FILES.$$0", .Error = EACCES}, "Error: unable to create "},
      {{.On = Call::Rename, .PathHolds = "FILES.$$0", .Error = EIO},
       "Error: unable to rename {}files/games/FILES.$$0 to {}files/games/FILES.BBS IO=101 (Input/output error)"},
      {{.On = Call::OpenForWriting, .AndAllLater = true, .PathHolds = "FILES.BBS", .Error = EACCES},
       "Warn Unable to update file database for echo GAMES"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.Logged);
    TicStation hub;
    // In the last case the fault strikes when FILES.BBS itself is opened for writing, so the hub
    // starts without that list. The other cases fail on the temporary FILES.$$0, which takes an
    // existing list's place by a rename.
    const bool listExists = failure.Plan.PathHolds != "FILES.BBS";
    if (listExists) hub.dir.Write("files/games/FILES.BBS", "B.ZIP old\r\n");
    hub.Deliver("A.ZIP");
    {
      // The inner block ends the fault before the second run, which then has to finish the import.
      const Faults faults(failure.Plan);
      hub.RunFile();
      ASSERT_TRUE(faults.Fired());
    }
    EXPECT_THAT(hub.LogText(), HasSubstr(ReplaceTextNoCase(failure.Logged, "{}", hub.dir / "")));
    // TIC and file both stay, as the next run needs the pair.
    EXPECT_THAT(hub.dir.List("in"), ElementsAre("1.TIC", "A.ZIP"));

    hub.RunFile();
    EXPECT_EQ(Join(Listed(hub), " "), listExists ? "A.ZIP B.ZIP" : "A.ZIP");
    EXPECT_THAT(hub.dir.List("in"), IsEmpty());
    EXPECT_THAT(hub.FilesSent(), testing::Contains("files/games/A.ZIP"));
  }
}

// The TICs of one batch come from any echo: a list that stays unwritable holds back its own files only.
TEST_F(Import, AListThatCannotBeWrittenHoldsBackOnlyItsOwnFiles) {
  AddEcho("TOOLS", {kUplink, kLink});
  dir.Write("files/tools/FILES.BBS", "OLD.ZIP old\r\n");
  Deliver("A.ZIP");
  dir.Write("in/B.ZIP", "tool");
  // Deliver writes its TIC for another echo, so this pair is made by hand. Raising tics keeps the
  // numbering in step: B.ZIP has 2.TIC, and C.ZIP gets the next number.
  dir.Write(Concat("in/", ++tics, ".TIC"), TicFromUplink("TOOLS", "B.ZIP", "tool"));
  Deliver("C.ZIP");
  for (int run = 0; run < 2; ++run) {
    const Faults faults = Faults::Unwritable("tools/FILES.");
    RunFile();
    ASSERT_TRUE(faults.Fired()) << LogText();
  }
  EXPECT_THAT(dir.List("in"), ElementsAre("2.TIC", "B.ZIP"));
  EXPECT_EQ(Join(Listed(*this), " "), "A.ZIP C.ZIP");
  // The held file is imported again by each run, but the link, which has it, is not sent it again.
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP", "files/tools/B.ZIP", "files/games/C.ZIP"));

  RunFile();
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_EQ(Join(Listed(*this, "tools"), " "), "B.ZIP OLD.ZIP");
  // The list is complete now, but the flow file is unchanged: each file is queued once although
  // B.ZIP was imported three times.
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP", "files/tools/B.ZIP", "files/games/C.ZIP"));
}

TEST(ReplaceMasks, MustBeNarrow) {
  for (const char* mask : {"NODELI*.*", "ABC*.Z*", "NEWS????.ZIP", "A_VERY_LONG_NAME.ZIP"}) {
    EXPECT_TRUE(IsSafeReplaceMask(mask)) << mask;
  }
  for (const char* mask : {"", "*.ZIP", "AB*.ZIP", "???*.ZIP", "A?????.ZIP", "ABC*", "../X.ZIP", "A\\B.ZIP"}) {
    EXPECT_FALSE(IsSafeReplaceMask(mask)) << mask;
  }
}

TEST_F(Import, AnInboundThatIsTheEchosDirectoryByAnotherNameKeepsItsFile) {
  // Inbound and destination are one directory under two paths. Comparing the paths as text would
  // miss this, and removing the source after the import would then remove the imported file.
  Shell("ln -s in same");
  echo.DestDir = dir / "same";
  Deliver("A.ZIP");
  RunFile();
  EXPECT_THAT(FilesSent(), ElementsAre("same/A.ZIP"));
}

TEST_F(Magic, ChangesTheImportBeforehand) {
  AddEcho("TRANSIT", {kUplink}).Options.Set(EchoOption::PassThru);
  AddMagic(MagicKind::MoveToArea, "MOVE.*").TargetArea = "games";
  // The target area does not exist, so STAY.ZIP remains in GAMES, and the next record keeps it
  // from the links.
  AddMagic(MagicKind::MoveToArea, "STAY.*").TargetArea = "NOWHERE";
  AddMagic(MagicKind::NoForward, "STAY.*");
  AddMagic(MagicKind::OtherPath, "OTHER.*").Directory = dir.MakeDir("other");
  AddMagic(MagicKind::PassThruFile, "OTHER.*");
  AddMagic(MagicKind::DeletingFile, "JUNK.*");
  // The "#" stands for a digit. V2.ZIP fits and one version is kept, so V1.ZIP goes.
  AddMagic(MagicKind::KeepNum, "V#.*").KeepNum = 1;
  dir.Write("files/games/V1.ZIP", "old");
  Deliver("MOVE.ZIP", "data", "Area TRANSIT");
  for (const char* name : {"STAY.ZIP", "OTHER.ZIP", "junk.zip", "V2.ZIP"}) Deliver(name);
  RunFile();
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/MOVE.ZIP", "other/OTHER.ZIP", "files/games/V2.ZIP"));
  EXPECT_THAT(dir.List("files/games"), ElementsAre("FILES.BBS", "MOVE.ZIP", "STAY.ZIP", "V2.ZIP"));
  EXPECT_THAT(dir.List("other"), ElementsAre("OTHER.ZIP"));
  EXPECT_THAT(dir.List("in"), IsEmpty());
  // Seven records apply, but the move to the unknown area does not count.
  EXPECT_EQ(counters.MagicActions, 6);

  Deliver("JUNK.TXT");
  RunFile({.NoMagic = true});
  EXPECT_TRUE(dir.Exists("files/games/JUNK.TXT"));
}

TEST_F(Magic, ActsOnTheImportedFile) {
  const netaddress friendly{2, 280, 201, 0};
  AddEcho("BEST", {kLink, kOtherLink});
  AddMagic(MagicKind::AdoptFile, "*.ZIP").TargetArea = "BEST";
  AddExport(AddMagic(MagicKind::ForwardTo, "*.ZIP").Links, friendly, {LinkFlag::SendFiles});
  AddMagic(MagicKind::CopyFile, "*.ZIP").Directory = dir.MakeDir("copies");
  // The missing directories here and below must each cost a log line and nothing more; the other
  // copy and unpack records still have to run.
  AddMagic(MagicKind::CopyFile, "A.*").Directory = dir / "missing";
  AddMagic(MagicKind::UnpackFile, "*.ZIP").Directory = dir.MakeDir("open");
  AddMagic(MagicKind::UnpackFile, "A.*").Directory = dir / "missing";
  // The name differs from the member README in case. The member has to overwrite this file and not
  // land beside it.
  dir.Write("open/readme", "older");
  Deliver("A.ZIP", Zip({{"README", "new"}, {"doc/x", "x"}}));
  RunFile();

  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP"));
  EXPECT_THAT(FilesSent(kOtherFlow), ElementsAre("files/best/A.ZIP"));
  // The flow file is named by net and node in hex: 280 is 0118 and 201 is 00c9.
  EXPECT_THAT(FilesSent("011800c9.flo"), ElementsAre("files/games/A.ZIP"));
  // An adopted file goes out under its new area, a forwarded one keeps the area it came in.
  EXPECT_EQ(SentTo(kOtherFlow).at(0).Tic.Area + SentTo("011800c9.flo").at(0).Tic.Area, "BESTGAMES");
  EXPECT_THAT(Listed(*this, "best"), ElementsAre("A.ZIP"));
  EXPECT_TRUE(dir.Exists("copies/A.ZIP"));
  EXPECT_EQ(dir.Read("open/readme") + dir.Read("open/doc/x"), "newx");
  EXPECT_THAT(shown, HasSubstr("Msg  Error encountered copying file to " + dir / "missing: Path not found"));
  EXPECT_THAT(shown, HasSubstr("Msg  Invalid directory"));
}

TEST_F(Magic, AStrangersFileNameIsNeverACommand) {
  // The file name delivered below holds a semicolon, a space and a command substitution. It has to
  // reach cp as one argument, so that COPY is the one extra file.
  AddMagic(MagicKind::ExecCommand, "*.*").Command = "cd %P;cp %F COPY";
  Deliver("a;b $(c)");
  RunFile();
  EXPECT_THAT(dir.List("files/games"), ElementsAre("COPY", "FILES.BBS", "a;b $(c)"));
}

TEST_F(Magic, AliasesFollowTheImportedFile) {
  setup.AliasFile = dir.Write("alias", "@NEWS /old/X\n@ALL  " + dir / "files/games/DIFF.001\n");
  echo.Options.Set(EchoOption::HonourMagic);
  AddMagic(MagicKind::UpdateAlias, "DIFF.###");
  // The Magic word finds @NEWS in spite of its case. @ALL is reached the other way, through the
  // magic record, whose mask DIFF.### fits the old DIFF.001.
  Deliver("DIFF.002", "data", "Magic news");
  RunFile();
  const std::string file = dir / "files/games/DIFF.002\n";
  EXPECT_EQ(dir.Read("alias"), "@NEWS " + file + "@ALL  " + file);
}

}  // namespace
}  // namespace gorvan::test
