/*
 * Delivers TICs and their files to a temporary station, runs RunFile over them and checks what was
 * stored, passed on, refused or set aside. Deliver puts a file and its announcing TIC in the
 * inbound and numbers the TICs by the shared counter tics, so names such as 2.TIC in the results
 * follow from the order of the calls. Settings changed between two runs are saved before the
 * second one. Results are read from the directories, the flow files, the counters and the log, and
 * tests that need several independent stations create a TicStation for each case.
 */
#include <functional>

#include "config/databases/dbase.h"
#include "fileecho/tic/local_tic.h"
#include "fileecho/tic_station.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using Validation = InboundTest;
using AutoAdd = InboundTest;

TEST_F(Validation, ALowerCaseFileIsImportedListedAndAcceptedByTheNextSystem) {
  const netaddress third{2, 280, 201, 0};
  for (const netaddress& link : {kOtherLink, third}) AddExport(echo.Links, link, {LinkFlag::SendFiles});
  AddNode(kLink).EchoPassword = "DOWN";
  uplink.EchoPassword = "Up";
  dir.Write("in/doom.zip", "data");
  // The whole TIC is put in lower case, keywords, area and file name included. The password
  // differs in case from the node's as well, so matching must ignore case throughout.
  dir.Write("in/tk1.tic", LowerStr(TicFromUplink("GAMES", "DOOM.ZIP", "data")) + "pw uP\ncreated by X\ncost 150\n");
  RunFile();

  EXPECT_THAT(shown, HasSubstr("\nProcessing tk1.tic from 2:280/1\n \xFA (by X)\nArea GAMES\nFile doom.zip\n"
                               "Desc about it\nCrc  ADF3F363\nPath 2:280/1 1709640000 tue mar 05 12:00:00 2024 utc\n"
                               "Cost Incoming: 1.50\n"));
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(UpperStr(dir.Read("files/games/FILES.BBS")), testing::MatchesRegex("DOOM.ZIP .*ABOUT IT\r\n"));
  // The third flow file is named after 2:280/201 in hexadecimal: net 280 is 0118 and node 201 is
  // 00c9.
  for (const std::string_view flow : {kLinkFlow, kOtherFlow, std::string_view("011800c9.flo")}) {
    EXPECT_THAT(FilesSent(flow), ElementsAre("files/games/doom.zip"));
  }
  // Read digit by digit: one file imported, three exported, and one counted in the echo's own
  // statistics.
  EXPECT_EQ(Concat(counters.FilesImported, counters.FilesExported, Open().FindFileArea("GAMES")->StatFiles), "131");

  // A second station under the link's address receives the TIC text just as the first one wrote
  // it, so the writer is checked against the validator of a different system.
  TicStation next(kLink);
  AddExport(next.echo.Links, kHub, {LinkFlag::ReceiveFiles});
  next.AddNode(kHub).EchoPassword = "down";
  next.dir.Write("in/doom.zip", "data");
  next.dir.Write("in/A.TIC", SentTo().at(0).TicText);
  next.RunFile();
  EXPECT_EQ(next.dir.Read("files/games/doom.zip"), "data");
  // Nothing is sent on, not even back to the hub, which is connected here as well.
  EXPECT_EQ(next.counters.FilesExported, 0);
}

struct RefusalCase {
  // Keywords passed to Deliver that take precedence over its usual ones: "Crc 1" spoils the check
  // of an otherwise good delivery.
  std::string Lines;
  std::string Logged;
  // What the inbound and the bad-TIC directory hold afterwards.
  std::string In;
  // Directory listings joined by blanks. An empty text means that the TIC was skipped and not
  // refused, so it stays in the inbound with its file.
  std::string Bad = "1.TIC A.ZIP BADTICS.LOG";
  // Changes the station before it is saved and run; the default changes nothing.
  std::function<void(TicStation&)> Prepare = [](TicStation&) {};
};

TEST(Refusals, AreLoggedSetAsideAndChangeNothing) {
  // When the named file is missing or may not be taken, the TIC goes aside alone and A.ZIP stays
  // in the inbound.
  const std::string ticOnly = "1.TIC BADTICS.LOG";
  // Several rows guard a boundary. 65816 is 65536 + 280, so a net cut to 16 bits would turn
  // 2:65816/1 into the known uplink 2:280/1. The File rows with a path or a wildcard must not
  // reach beyond the inbound, and a Hatch without its check value must not fetch from Pth.
  const RefusalCase cases[] = {
      {"From 2:9/9\nArea NEW", "Msg  Undefined node : 2:9/9"},
      {"From 2:65816/1", "Msg  Undefined node : 2:65816/1\n"},
      {"Pw GUESS\nArea NEW", "Msg  Invalid password '***' from : 2:280/1"},
      {.Logged = "Msg  Invalid password '***' from : 2:280/1",
       .Prepare = [](TicStation& hub) { hub.uplink.EchoPassword = "UP"; }},
      {"From 2:280/200\nArea NEW", "Msg  Undefined area: 'NEW', 2:280/200 not allowed to auto-add fileechos"},
      {"Area BAD TAG", "Msg  Undefined area: 'BAD TAG'\n"},
      {"From 2:281/300", "Msg  2:281/300 is not allowed to send files in: GAMES"},
      {"Crc 1", "Msg  CRC check failed: 'A.ZIP'"},
      {"Size 5", "Msg  Skipping 1.TIC file (A.ZIP) is not complete", "1.TIC A.ZIP", ""},
      {"To 2:9/9", "Msg  Skipping 1.TIC not for us (2:9/9)", "1.TIC A.ZIP", ""},
      {"File ../system/setup.gvn", "Msg  File missing: '../SYSTEM/SETUP.GVN'", "A.ZIP", ticOnly},
      {"File *", "Msg  File missing: '*'", "A.ZIP", ticOnly},
      {"File", "Msg  File missing: ''", "A.ZIP", ticOnly},
      {"Hatch\nPth {SYSTEM_PATH}\nFile setup.gvn\nSize 0\nCrc", "Msg  File not hatched by local system: 'SETUP.GVN'",
       "A.ZIP", ticOnly},
      {"File files.bbs", "Msg  File missing: 'FILES.BBS'", "A.ZIP", "1.TIC BADTICS.LOG files.bbs",
       [](TicStation& hub) { hub.dir.Write("in/files.bbs", "data"); }},
      {.Logged = "Msg  System is inactive, not accepting files",
       .Prepare = [](TicStation& hub) { hub.uplink.Inactive = true; }},
      {.Logged = "Msg  Invalid destination directory : ''", .Prepare = [](TicStation& hub) { hub.echo.DestDir = ""; }},
      {.Logged = "Msg  Invalid destination directory : '/",
       .Prepare = [](TicStation& hub) { hub.echo.DestDir = hub.dir.Write("plain", ""); }},
      {.Logged = "Msg  Invalid destination drive : '/",
       .Prepare = [](TicStation& hub) { hub.echo.DestDir = hub.dir.Write("plain", "") + "/below"; }},
      {.Logged = "Msg  No Queue directory defined for pass through areas",
       .Prepare =
           [](TicStation& hub) {
             // A pass-through area needs the queue directory, so clearing that path makes the
             // delivery fail.
             hub.echo.Options.Set(EchoOption::PassThru);
             hub.setup.QueuePath = "";
           }},
      {.Logged = "Msg  Error moving file to destination: File access denied",
       .Prepare = [](TicStation& hub) { hub.dir.MakeDir("files/games/A.ZIP"); }},
  };
  for (const RefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.Logged);
    TicStation hub;
    hub.AddGroup(1, "All");
    hub.AddNode(kOtherLink);
    // The uplink may add echoes and kLink may not. A row with an unknown sender or a wrong
    // password and "Area NEW" thus also shows that the refusal comes before an echo is created.
    hub.uplink.AllowAutoAdd = true;
    hub.AddNode(kLink).AllowAutoAdd = false;
    refusal.Prepare(hub);
    hub.Save();
    // Reads both files anew at each call, so the comparison after the run sees what is on disk
    // then.
    const auto configuration = [&] { return hub.dir.Read("system/FAREAS.GVN") + hub.dir.Read("system/NODEFILE.GVN"); };
    const std::string before = configuration();
    hub.Deliver("A.ZIP", "data", refusal.Lines);
    hub.RunFile();

    EXPECT_THAT(hub.LogText(), HasSubstr(refusal.Logged));
    // A wrong password is logged as asterisks; the text that was sent must not show up.
    EXPECT_THAT(hub.LogText(), Not(HasSubstr("GUESS")));
    EXPECT_EQ(Join(hub.dir.List("in"), " "), refusal.In);
    EXPECT_EQ(Join(hub.dir.List("bad"), " "), refusal.Bad);
    // A skipped TIC, whose row has an empty Bad, leaves A.ZIP on the pending list; a refused one
    // does not.
    EXPECT_EQ(hub.Open().PendingFiles().NotInPendingList("A.ZIP"), !refusal.Bad.empty());
    EXPECT_TRUE(configuration() == before && hub.dir.Exists("system/setup.gvn"));
    // No text in the flow file and no imported file leave just the digit 0.
    EXPECT_EQ(hub.Flow() + Concat(hub.counters.FilesImported), "0");
  }
}

TEST_F(Validation, ADupeGoesToItsOwnDirectoryAndLogUnlessItReplacesItself) {
  echo.Options.Set(EchoOption::DupeCheck);
  setup.DupeTicPath = dir.MakeDir("dupes");
  setup.TicAuxPath2 = dir / "dupes.log";
  Deliver("a.zip");
  RunFile();
  // The same name in other case is still a dupe. With a directory and a log set for dupes, both
  // are used for it.
  Deliver("A.ZIP");
  RunFile();
  EXPECT_THAT(dir.List("dupes"), ElementsAre("2.TIC", "A.ZIP"));
  EXPECT_EQ(dir.Read("dupes.log"),
            "Date     Fileecho             TIC file     File         Error\n" + std::string(95, '-') +
                "\n05-03-24 GAMES                2.TIC        A.ZIP        Duplicate file: 'A.ZIP'\n");
  EXPECT_EQ(counters.DupeFiles, 1);

  // A TIC that replaces the very file it duplicates is let through with a warning. The stored name
  // stays a.zip, although the new file came as A.ZIP.
  Deliver("A.ZIP", "newer", "Replaces a.zip");
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Msg  Warning handling duplicate file"));
  EXPECT_THAT(dir.List("files/games"), ElementsAre("FILES.BBS", "a.zip"));
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/a.zip?", "files/games/a.zip"));
}

TEST_F(Validation, ManyFilesGoOutInOrderAndADupeAmongThemIsCaught) {
  echo.Options.Set(EchoOption::DupeCheck);
  setup.DupeKeyKind = DupeKeyType::Crc;
  std::vector<std::string> expected;
  // Deliver raises tics, so the loop has no step of its own, and the expected name has to be noted
  // before the call.
  for (tics = 100; tics < 170;) {
    expected.push_back(Concat("files/games/F", tics));
    Deliver(Concat("F", tics), Concat(tics));
  }
  // Has the contents of F169, and with keys made from the CRC alone that is a dupe despite the new
  // name. Both are handled in the same run, so a key must be found as soon as it was added.
  Deliver("AGAIN", "169");
  RunFile();
  EXPECT_EQ(FilesSent(), expected);
  EXPECT_THAT(dir.List("bad"), ElementsAre("171.TIC", "AGAIN", "BADTICS.LOG"));
  EXPECT_THAT(dir.List("in"), IsEmpty());
}

TEST_F(Validation, TheSwitchesLetWhatWasRefusedIn) {
  // This directory does not exist yet; the second run has to create both levels.
  echo.DestDir = dir / "new/below";
  Deliver("A.ZIP", "data", "Crc 1");
  Deliver("B.ZIP", "data", "Size 9");
  Deliver("C.ZIP", "data", "Pw WRONG");
  RunFile();
  // Tosses the set-aside TICs again with the checks off. A passes with its CRC recalculated and B
  // despite its wrong size, but no switch excuses the password of C.
  RunFile({.DoCrcCheck = false, .DoSizeCheck = false, .TossBad = true});
  EXPECT_THAT(shown, HasSubstr("Warn Crc recalculated\nWarn Created missing destination directory\n"));
  EXPECT_THAT(FilesSent(), ElementsAre("new/below/A.ZIP", "new/below/B.ZIP"));
  EXPECT_THAT(dir.List("bad"), ElementsAre("3.TIC", "BADTICS.LOG", "C.ZIP"));
}

TEST_F(Validation, ABadTicWhoseNameIsTakenGoesAsideUnderAFreeOneAndIsTossedAgain) {
  dir.Write("bad/1.TIC", "earlier");
  dir.Write("bad/1~1.TIC", "earlier");
  dir.Write("bad/a.zip", "earlier");
  Deliver("A.ZIP", "data", "Pw WRONG");
  RunFile();
  EXPECT_THAT(dir.List("in"), IsEmpty());
  // 1.TIC and 1~1.TIC are taken, so the TIC becomes 1~2.TIC. A.ZIP collides with a.zip even though
  // the case differs, and gets A.ZI1.
  EXPECT_THAT(dir.List("bad"), ElementsAre("1.TIC", "1~1.TIC", "1~2.TIC", "A.ZI1", "BADTICS.LOG", "a.zip"));
  EXPECT_EQ(dir.Read("bad/1.TIC") + dir.Read("bad/1~1.TIC") + dir.Read("bad/a.zip"), "earlierearlierearlier");
  EXPECT_THAT(shown, HasSubstr("' as 1~2.TIC\nMsg  Moving orphaned file 'A.ZIP' to '" + dir / "bad/' as A.ZI1\n"));
  EXPECT_THAT(dir.Read("bad/BADTICS.LOG"), HasSubstr(" GAMES                1~2.TIC      A.ZIP        Invalid "));

  // The earlier file of that name is not the announced one, so the latest variant is, and they swap names.
  uplink.EchoPassword = "WRONG";
  Save();
  RunFile({.TossBad = true});
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/a.zip"));
  EXPECT_EQ(dir.Read("files/games/a.zip") + dir.Read("bad/A.ZI1"), "dataearlier");
}

TEST_F(Validation, ABadTicThatCannotBeMovedSaysWhyAndKeepsItsFile) {
  {
    // The operations on the bad-TIC directory fail, while the inbound, whose path does not hold
    // "bad/", still works.
    const Faults faults({.AndAllLater = true, .PathHolds = "bad/"});
    Deliver("A.ZIP", "data", "Crc 1");
    RunFile();
  }
  EXPECT_THAT(dir.List("in"), ElementsAre("1.TIC", "A.ZIP"));
  EXPECT_THAT(shown, HasSubstr("Msg  Error moving bad TIC file '" + dir / "in/1.TIC' to '" +
                               dir / "bad/': Insufficient disk space (No space left on device)\n"));

  // Without a directory for bad TICs they are renamed to .BAD where they are.
  setup.BadTicPath = "";
  Save();
  {
    const Faults faults({.On = Call::Rename, .PathHolds = ".BAD", .Error = EROFS});
    RunFile();
    // Makes sure that the rename was really attempted; otherwise the checks below would say
    // nothing about the failure.
    ASSERT_TRUE(faults.Fired());
  }
  EXPECT_THAT(shown, HasSubstr("Msg  Error renaming '" +
                               dir / "in/1.TIC' to 1.BAD: " + "File access denied (Read-only file system)\n"));
  Deliver("B.ZIP", "data", "Crc 1");
  RunFile();
  // 1.TIC had kept its name after the failed rename, so this run takes it up again and renames it
  // along with 2.TIC. The data files keep their names.
  EXPECT_THAT(dir.List("in"), ElementsAre("1.BAD", "2.BAD", "A.ZIP", "B.ZIP"));
}

TEST_F(Validation, AFileIsSoughtInTheOtherDirectoriesAndTakenOnce) {
  setup.RcvdPath = dir.MakeDir("rcvd");
  setup.TicAuxPath1 = dir.MakeDir("aux");
  setup.SecondInboundPath = dir.MakeDir("in2");
  // The TICs all lie in the second inbound, while each file is in a different directory. tics is
  // raised by hand because Deliver is not used here.
  for (const char* file : {"rcvd/A.ZIP", "aux/B.ZIP", "in2/C.ZIP"}) {
    dir.Write(file, "data");
    dir.Write(Concat("in2/", ++tics, ".TIC"), TicFromUplink("GAMES", FileNameOf(file), "data"));
  }
  // 4.TIC announces 9 bytes where D.ZIP has 4, so it waits and D.ZIP stays reserved for it. 5.TIC
  // would fit, but is told that the file is missing.
  Deliver("D.ZIP", "data", "Size 9");
  Deliver("D.ZIP");
  RunFile();
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP", "files/games/B.ZIP", "files/games/C.ZIP"));
  EXPECT_THAT(shown, HasSubstr("Msg  File missing: 'D.ZIP'"));
  EXPECT_THAT(dir.List("in"), ElementsAre("4.TIC", "D.ZIP"));
}

TEST_F(Validation, TheLastVariantGetsTheRealNameUnlessThatHasTheFile) {
  Deliver("A.ZIP", "newest");
  Deliver("B.ZIP", "right");
  for (const auto& [name, contents] : {std::pair{"A.ZIP", "old"},
                                       {"a.zi1", "newer"},
                                       {"A.ZI2", "newest"},
                                       {"A.ZI4", "past a gap"},
                                       {"B.ZI1", "other"}}) {
    // Overwrites the delivered A.ZIP, so the announced contents are now in A.ZI2 alone. The search
    // ends at the gap before A.ZI4. B.ZIP already holds the right file, so B.ZI1 is not touched.
    dir.Write(Concat("in/", name), contents);
  }
  RunFile();
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP", "files/games/B.ZIP"));
  // The files have swapped names: A.ZI2 now holds what was in A.ZIP, and nothing is lost.
  EXPECT_EQ(dir.Read("in/A.ZI2") + dir.Read("in/B.ZI1"), "oldother");
}

// Nine numbered copies are looked for, and the last of them is the file the TIC announces.
TEST(Variants, TheNinthIsTheLastLookedFor) {
  // The character after '9' is ':', so a search that simply counts on would find A.ZI: as a tenth
  // copy.
  for (const std::string_view extra : {"", "A.ZI9", "A.ZI:"}) {
    SCOPED_TRACE(extra);
    TicStation hub;
    const std::string_view latest = extra.empty() ? "A.ZI8" : "A.ZI9";
    hub.Deliver("A.ZIP", "announced");
    hub.dir.Write("in/A.ZIP", "older");
    for (char number = '1'; number <= '8'; ++number) hub.dir.Write(Concat("in/A.ZI", number), Concat("copy ", number));
    if (!extra.empty()) hub.dir.Write(Concat("in/", extra), "copy 9");
    if (extra == "A.ZI:") hub.dir.Write("in/A.ZI9", "copy 9");
    // Written last, so that the highest copy that counts holds the announced contents, whatever
    // the lines above put there.
    hub.dir.Write(Concat("in/", latest), "announced");
    hub.RunFile();
    EXPECT_EQ(hub.dir.Read("files/games/A.ZIP"), "announced");
    EXPECT_EQ(hub.dir.Read(Concat("in/", latest)), "older");
    if (extra == "A.ZI:") {
      EXPECT_EQ(hub.dir.Read("in/A.ZI:"), "copy 9");
    }
  }
}

// The file must leave the setup's minimum free, and never less than 100 KB.
TEST(FreeSpace, AFileIsTakenOnlyWhenWhatItLeavesIsEnough) {
  constexpr std::int64_t kSize = 1000;
  const struct {
    std::uint16_t MinFreeKB;
    std::int64_t Free;
    bool Taken;
    bool NoSpaceCheck = false;
    // Free space is rounded down and the need rounded up, so that a refusal by one byte does not
    // show equal figures. For {0, kSize + 102399}, 103399 bytes are shown as 100 KB free and the
    // 103400 required as 101 KB.
    std::string_view Figures;
  } cases[] = {
      {0, kSize + 102400, true},
      {0, kSize + 102399, false, false, "(100 KB free, 101 KB needed)"},
      {99, kSize + 102400, true},
      {99, kSize + 102399, false, false, "(100 KB free, 101 KB needed)"},
      {101, kSize + 103424, true},
      {101, kSize + 103423, false, false, "(101 KB free, 102 KB needed)"},
      {0, 0, false, false, "(0 KB free, 101 KB needed)"},
      {0, 5, true, true},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(Concat(sample.MinFreeKB, " KB at least, ", sample.Free, " bytes free"));
    TicStation hub;
    hub.setup.MinFreeKB = sample.MinFreeKB;
    hub.Deliver("A.ZIP", std::string(kSize, 'x'));
    {
      // Pretends the amount of free space during the run only.
      const FreeSpace space(sample.Free);
      hub.RunFile({.NoSpaceChk = sample.NoSpaceCheck});
    }
    EXPECT_EQ(hub.dir.Exists("files/games/A.ZIP"), sample.Taken);
    const std::string refusal =
        Concat("Msg  Insufficient disk space on destination drive: '", hub.dir / "files/games/' ", sample.Figures);
    // For an accepted file Figures is empty, so the message must be absent whatever its figures.
    EXPECT_EQ(Contains(hub.LogText(), refusal), !sample.Taken) << hub.LogText();
  }
}

TEST_F(Validation, AnOpenEchoConnectsItsSender) {
  AddNode(kOtherLink);
  echo.Raid.RaidUpload = 1;
  // kLink is connected for receiving only and kOtherLink not at all; both end up connected in both
  // directions.
  SetExportFlags(echo.Links, kLink, {LinkFlag::SendFiles});
  FileMGRrec& secure = AddEcho("SECURE");
  secure.Raid.RaidUpload = 1;
  // A secure echo does not connect an unknown sender, even with the same RaidUpload. The third
  // file is therefore the one bad TIC in "21".
  secure.Options.Set(EchoOption::Secure);
  Deliver("A.ZIP", "data", "From 2:281/300");
  Deliver("B.ZIP", "data", "From 2:280/200");
  Deliver("C.ZIP", "data", "Area SECURE");
  RunFile();
  for (const netaddress& sender : {kLink, kOtherLink}) {
    EXPECT_EQ(FindExport(Open().FindFileArea("GAMES")->Links, sender),
              LinkFlags({LinkFlag::SendFiles, LinkFlag::ReceiveFiles}));
  }
  EXPECT_EQ(Concat(counters.FilesImported, counters.BadTics), "21");
}

TEST_F(Validation, AHatchTicWithTheCheckValueTakesItsFileFromPth) {
  dir.Write("up/A.ZIP", "data");
  // This TIC names no sender. What admits it is the check value derived from the station's own
  // setup, written in hexadecimal.
  dir.Write("in/1.TIC", Concat("Area GAMES\nFile A.ZIP\nHatch\nCopyFileOnly\nPth ", dir / "up\nHatchSec ",
                               HexLong(HatchCheckValue(Open().Setup()))));
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Hatching new file\nArea GAMES\nFile A.ZIP (only copying file)\n"));
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP"));
  // CopyFileOnly leaves the original where it was.
  EXPECT_TRUE(dir.Exists("up/A.ZIP") && counters.FilesHatched == 1);
}

TEST_F(Validation, TicArchivesAreUnpackedButOverwriteNothing) {
  setup.TicArchiveMasks = "*.X; PACK*.*";
  const auto pack = [&](const std::string& name) {
    // The file is stored below sub/ in the archive, but has to land in the inbound itself, next to
    // its TIC.
    return Zip({{"sub/" + name, "data"}, {name + ".TIC", TicFromUplink("GAMES", name, "data")}});
  };
  dir.Write("in/abc.c12", pack("A"));
  dir.Write("in/PACK1.001", pack("B"));
  dir.Write("in/CLASH.ZIC", pack("C"));
  // Already has the name of a file in CLASH.ZIC. The archive stays whole, without its TIC being
  // left in the inbound, and this file keeps its contents.
  dir.Write("in/C", "another system's");
  dir.Write("in/ABC.CXY", pack("D"));
  RunFile();
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A", "files/games/B"));
  EXPECT_THAT(dir.List("in"), ElementsAre("ABC.CXY", "C", "CLASH.ZIC"));
  EXPECT_EQ(dir.Read("in/C"), "another system's");
}

TEST_F(AutoAdd, MakesTheEchoFromItsGroupAndConnectsWhoAskedForIt) {
  AddGroup(7, "Utilities", "UTIL*").Template.Options2.Set(EchoOption2::OwnDirectory);
  // The uplink itself may not add echoes. UTILS.DOS is let in because kLink's request for it is on
  // record; UTILS.OS2 has no such record and is refused.
  uplink.AllowAutoAdd = false;
  AddNode(kLink).NotifyNewEchoes = true;
  setup.Uplinks[1] = {.Address = kUplink, .AreaListFile = ShortString<12>("UP.NA")};
  // The description in the uplink's list wins over the Areadesc of the TIC. The file is found
  // although its name differs in case from the setting.
  dir.Write("system/up.na", "UTILS.DOS Tools for DOS\r\n");
  const Dbase dbase(SystemDir());
  ASSERT_TRUE(dbase.DbaseAppend(UplinkDbaseRec{.Tag = FileEchoTagStr("UTILS.DOS"), .Requester = kLink}));
  Deliver("A.ZIP", "data", "Area utils.dos\nAreadesc From the TIC");
  Deliver("B.ZIP", "data", "Area UTILS.OS2");
  RunFile();

  EXPECT_THAT(shown, HasSubstr("Msg  Unknown fileecho: UTILS.DOS\nMsg  Auto-adding   : UTILS.DOS\n"
                               "Msg  Using Comment : Tools for DOS\nMsg  Using Group   : 7 defaults\n"
                               "Msg  Uplink        : 2:280/1\nMsg  Destdir       : "));
  const StoredEcho added = Open().FindFileArea("UTILS.DOS").value();
  // Takes the root off the stored path, so that it can be compared with the relative names that
  // FilesSent gives.
  EXPECT_THAT(FilesSent(), ElementsAre(added.DestDir.Str().substr(dir.Root().size()) + "A.ZIP"));
  EXPECT_THAT(added.DestDir.Str(), HasSubstr("files/UTILS"));
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg"));
  EXPECT_THAT(dir.Read("netmail/1.msg"), HasSubstr("/\rGroup   Utilities\rSystems:\r2:280/1\r2:280/200\r"));
  EXPECT_THAT(dir.Read("netmail/2.msg"), HasSubstr("added:\r\rName    UTILS.DOS\rComment Tools for DOS\rGroup   Util"));
  // The request is removed once it has been met.
  EXPECT_FALSE(dbase.DbaseFindFirst<UplinkDbaseRec>());
  EXPECT_THAT(shown, HasSubstr("Msg  Node 2:280/1 not allowed to auto-add fileechos"));
  EXPECT_EQ(Concat(counters.EchoesAutoAdded, counters.UnknownAreaTics), "11");
}

TEST_F(AutoAdd, SaysWhyItRefuses) {
  uplink.AllowAutoAdd = true;
  setup.UplinkRules.RemovedKeepDays = 9;
  AddGroup(1, "Plain", "P*");
  AddGroup(2, "Homeless", "H*").Template.DestDir = "";
  FileMGRrec& deep = AddGroup(3, "Deep", "D*").Template;
  // The group's directory is already 57 characters long before a directory for the echo is added
  // to it, and DEEP is refused.
  deep.DestDir = PadRight(dir.Root(), 57, 'x');
  deep.Options2.Set(EchoOption2::OwnDirectory);
  ASSERT_TRUE(Dbase(SystemDir()).DbaseAppend(RemovedEchoDbaseRec{FileEchoTagStr("PAST")}));
  // The names follow the counter, F0 to F4. F3 asks for the removed echo PAST and is turned away;
  // F4 asks again and is accepted.
  for (const char* area : {"OTHER", "HOME", "DEEP", "PAST", "PAST"})
    Deliver(Concat("F", tics), "data", Concat("Area ", area));
  RunFile();
  for (const char* line :
       {"     No matching mask/uplink combination found in Group manager",
        "Msg  Can not auto-add new fileecho: no default directory defined", "     for new area: DEEP",
        "     auto-removed less than 9 days ago", "Msg  Using Comment : Automatically added area"}) {
    EXPECT_THAT(shown, HasSubstr(line));
  }
  // GAMES and the PAST added by the second request; the other requests created nothing.
  EXPECT_EQ(Open().FileAreaCount(), 2U);
  EXPECT_TRUE(dir.Exists("files/F4"));
}

TEST_F(AutoAdd, AnEchoThatCannotBeStoredIsNamedWithItsFileAndReason) {
  uplink.AllowAutoAdd = true;
  AddGroup(1, "Plain", "P*");
  Deliver("A.ZIP", "data", "Area PLAIN");
  {
    const Faults faults({.On = Call::Write, .PathHolds = "FAREAS.GVN"});
    RunFile();
    ASSERT_TRUE(faults.Fired());
  }
  // The text ends at the colon, which leaves the system's reason for the failure open.
  EXPECT_THAT(shown, HasSubstr("Msg  Can not auto-add new fileecho\n     Unable to write the fileecho's record in " +
                               dir / "system/FAREAS.GVN: "));
}

}  // namespace
}  // namespace gorvan::test
