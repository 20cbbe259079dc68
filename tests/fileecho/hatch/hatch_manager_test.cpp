/*
 * Runs whole inbound runs over a station's directories and checks what leaves it by hatching, by
 * the magic actions for new and picked-up files, and by pre-release. Tests set up entries and
 * files, call RunFile once or more, moving the clock where days matter, and then read flow files,
 * TICs, logs and the system's data files. Repeated runs are the heart of it, since state kept on
 * disk between them decides whether a file is sent once, tried again or held until its day.
 */
#include "config/databases/gvn_statfile.h"
#include "config/keyed/gvn_hatch.h"
#include "fileecho/tic_station.h"

namespace gorvan::test {
namespace {

class Hatching : public InboundTest {
 protected:
  // Makes an entry for GAMES that is due on the station's first day, a Tuesday. Tests then change
  // the one field they are about.
  HatchMGRrec& Entry(std::string_view mask, std::string_view description = "Day %D") {
    HatchMGRrec& entry = AddHatch("GAMES", dir / mask);
    entry.Days = {RunDay::Tuesday};
    entry.Description = description;
    return entry;
  }
};

class PreRelease : public InboundTest {
 protected:
  // This link gets files ahead of their release day, while the echo's other link has to wait for
  // it.
  PreRelease() { AddExport(echo.Links, kOtherLink, {LinkFlag::SendFiles, LinkFlag::PreRelease}); }

  // Gives a TIC line with a release time counted from the station's first day: InDays(1) is due
  // after one clock.AdvanceDays(1).
  static std::string InDays(int days) { return Concat("Release ", 1709596800 + days * kSecondsPerDay, '\n'); }
};

TEST_F(Hatching, MovedCopiedAndInPlaceFilesAreSentOnce) {
  Entry("move/*.zip").Replaces = "OLD.ZIP";
  Entry("copy/*.*").CopyOnly = true;
  Entry("files/games/*.*", " /get");
  // D.ZIP matches all three idle entries, and each is kept from hatching it for a different
  // reason: the wrong day, being disabled, or an echo that does not exist.
  Entry("idle/*.*").Days = {RunDay::Monday};
  Entry("idle/*.*").Disabled = true;
  Entry("idle/*.*").Tag = "NOWHERE";
  dir.SetTime(dir.Write("move/A.ZIP", "a"), kTestTime);
  // The last name contains a line break, which would put a Pw line of its own into the TIC. It is
  // not among the three files hatched.
  for (const char* file : {"copy/dotless", "files/games/C.ZIP", "idle/D.ZIP", "copy/E\nPw X"}) dir.Write(file, "data");
  dir.Write("files/games/FILES.BBS", "C.ZIP Listed\r\n");
  // T.ZIP arrives in the directory that the in-place entry watches, yet must not be hatched again
  // from there.
  Deliver("T.ZIP");
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Msg  Undefined fileecho in Hatch manager"));
  EXPECT_EQ(counters.FilesHatched, 3);
  RunFile();

  EXPECT_THAT(FilesSent(),
              ElementsAre("files/games/T.ZIP", "files/games/A.ZIP", "files/games/dotless", "files/games/C.ZIP"));
  EXPECT_THAT(SentTo().at(1).TicText, HasSubstr("Origin 2:280/100\nFrom 2:280/100\nReplaces OLD.ZIP\nFile A.ZIP\n"));
  EXPECT_EQ(SentTo().at(1).Tic.Desc + SentTo().at(3).Tic.Desc, "Day 65Listed");
  THatchFile entries;
  ASSERT_TRUE(entries.Open(SystemDir()));
  // The entry now replaces what it sent last, so the next file to match it will name A.ZIP.
  EXPECT_EQ(entries.Read(0).value().Replaces, "A.ZIP");
  EXPECT_TRUE(!dir.Exists("move/A.ZIP") && dir.Exists("copy/dotless"));
}

TEST_F(Hatching, AFailedHatchIsLoggedAndTriedAgainButADupeIsNot) {
  echo.Options.Set(EchoOption::DupeCheck);
  Entry("up/*.ZIP", "/REMOVE");
  dir.Write("up/FILES.BBS", "A.ZIP Listed\r\n");
  dir.Write("up/A.ZIP", "data");
  // Without its destination the hatch fails, and A.ZIP must stay in up for the next run.
  dir.Remove("files/games");
  RunFile();
  EXPECT_THAT(LogText(), HasSubstr("Msg  Error moving file to destination: Path not found"));

  dir.MakeDir("files/games");
  RunFile();
  EXPECT_EQ(SentTo().at(0).Tic.Desc, "Listed");
  EXPECT_EQ(dir.Read("up/FILES.BBS"), "");
  EXPECT_THAT(dir.List("files/games"), ElementsAre("A.ZIP"));

  // The name alone makes this a dupe, since the contents differ. It is reported once, and the run
  // after that does not mention it.
  dir.Write("up/A.ZIP", "again");
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Msg  Not hatching duplicate file : " + dir / "up/A.ZIP"));
  RunFile();
  EXPECT_THAT(shown, Not(HasSubstr("A.ZIP")));
}

TEST_F(Hatching, TwoNewFilesOfOneNameAreBothSentInTheEnd) {
  AddEcho("OTHER", {kOtherLink});
  Entry("one/*.*").CopyOnly = true;
  Entry("two/*.*").Tag = "OTHER";
  dir.Write("one/README", "one");
  dir.Write("two/README", "other");
  RunFile();
  // Both files are called README, so the second has to wait for a later run. The first stays in
  // its directory because of CopyOnly, and must not hold up the other again.
  EXPECT_THAT(FilesSent(kOtherFlow), IsEmpty());
  RunFile();
  EXPECT_THAT(FilesSent(kOtherFlow), ElementsAre("files/other/README"));
}

TEST_F(Hatching, HatchNewAndPickUpFileSendEachFileOnce) {
  MagicFileMgrRec& hatchNew = AddMagic(MagicKind::HatchNew, "*.*");
  hatchNew.Area = "GAMES";
  hatchNew.Days = {RunDay::EveryDay};
  echo.ConvertType = NodeMGRrec::kDefaultCompression;
  echo.Options2.Set(EchoOption2::PackNonArchives);
  MagicFileMgrRec& pickUp = AddMagic(MagicKind::PickUpFile, "*.LOG");
  pickUp.Directory = dir.MakeDir("logs");
  AddExport(pickUp.Links, kOtherLink, {LinkFlag::SendFiles});
  // The mask *.LOG must take a.log whatever its case, and descript.ion must not be hatched
  // although *.* matches it.
  for (const char* file : {"logs/a.log", "files/games/NEW.TXT", "files/games/descript.ion"}) dir.Write(file, "data");
  dir.Write("files/games/FILES.BBS", "NEW.TXT Uploaded\r\n");
  dir.Write("files/games/FILES.GVN", "");
  RunFile();
  EXPECT_EQ(counters.MagicActions, 2);
  RunFile();

  EXPECT_THAT(FilesSent(), ElementsAre("files/games/NEW.ZIP"));
  // The converted file takes over the listing of NEW.TXT, with the new name and the old
  // description.
  EXPECT_THAT(dir.Read("files/games/FILES.BBS"), testing::MatchesRegex("NEW.ZIP [^\n]*Uploaded\r\n"));
  EXPECT_FALSE(dir.Exists("files/games/NEW.TXT"));
  EXPECT_EQ(Flow(kOtherFlow), dir / "logs/a.log\n");
}

TEST_F(PreRelease, OneIsAddedWhileAnotherIsReleasedAndBothReachEveryone) {
  setup.StatisticsSize = 100;
  echo.Banner = "STAMP";
  dir.Write("templates/stamp.apl", "Stamped\r\n");
  Deliver("FIRST.ZIP", Zip({{"x", "x"}}), InDays(1));
  RunFile();
  EXPECT_THAT(shown, HasSubstr("Rel  Release on 06-Mar-24\n"));
  EXPECT_THAT(FilesSent(), IsEmpty());
  EXPECT_THAT(dir.List("in"), IsEmpty());

  // On day 1 FIRST.ZIP is released while second.txt is put in the queue. On day 2 THIRD.TXT
  // arrives with its day already come, so it goes out at once, ahead of the release of second.txt.
  for (const char* name : {"second.txt", "THIRD.TXT"}) {
    clock.AdvanceDays(1);
    Deliver(name, "data", InDays(2));
    RunFile();
  }
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/FIRST.ZIP", "files/games/THIRD.TXT", "files/games/second.txt"));
  // What was sent early goes from the queue, and THIRD.TXT, which never waited, from the echo's
  // directory.
  EXPECT_THAT(FilesSent(kOtherFlow), ElementsAre("queue/FIRST.ZIP", "queue/second.txt", "files/games/THIRD.TXT"));
  EXPECT_NE(SentTo(kOtherFlow).at(0).Tic.Release, 0);
  EXPECT_EQ(SentTo().at(0).Tic.Release, 0);
  EXPECT_THAT(dir.List("queue"), ElementsAre("FIRST.ZIP", "second.txt"));
  EXPECT_EQ(dir.Read("system/RELEASE.GVN"), "");

  // A file that waited is entered when it is released, by this system.
  TStatFile statistics;
  ASSERT_TRUE(statistics.Open(SystemDir()));
  std::vector<std::string> entries;
  for (std::size_t number = 0; number < statistics.Count(); ++number) {
    const TStatEntry entry = statistics.Read(number).value();
    entries.push_back(Concat(entry.Record.FileName, ' ', AddressToStr(entry.Record.From)));
  }
  EXPECT_THAT(entries, ElementsAre("FIRST.ZIP 2:280/100", "THIRD.TXT 2:280/1", "second.txt 2:280/100"));
}

TEST_F(PreRelease, ARefusedCopyOnTheDayDoesNotStopTheRelease) {
  echo.Options.Set(EchoOption::DupeCheck);
  // The copy that arrives on day 1 is a dupe of the one that waits. Refusing it must leave the
  // release alone, so one file is counted as a dupe and one is sent.
  for (int day = 0; day < 2; ++day) {
    Deliver("A.ZIP", "data", InDays(1));
    RunFile();
    clock.AdvanceDays(1);
  }
  EXPECT_EQ(counters.DupeFiles, 1);
  EXPECT_THAT(FilesSent(), ElementsAre("files/games/A.ZIP"));
}

TEST_F(PreRelease, ThatCannotBeStoredStaysAndOneThatWasDamagedEndsAsBad) {
  echo.Options.Set(EchoOption::DupeCheck);
  // With this RELEASE.GVN in place the pre-release cannot be stored, so file and TIC stay in the
  // inbound and the early link gets nothing.
  dir.Write("system/RELEASE.GVN", std::string(1024 * 315, '\0'));
  Deliver("A.ZIP", "data", InDays(1));
  RunFile();
  EXPECT_THAT(dir.List("in"), ElementsAre("1.TIC", "A.ZIP"));
  EXPECT_EQ(Flow(kOtherFlow), "");

  dir.Remove("system/RELEASE.GVN");
  RunFile();
  // The queued copy no longer matches what arrived, so on its day it goes to bad with a TIC, and
  // its entry is dropped instead of being tried again.
  dir.Write("queue/A.ZIP", "damaged");
  clock.AdvanceDays(1);
  RunFile();
  EXPECT_THAT(dir.List("bad"), ElementsAre("1.TIC", "A.ZIP", "BADTICS.LOG"));
  EXPECT_EQ(dir.Read("system/RELEASE.GVN"), "");
}

}  // namespace
}  // namespace gorvan::test
