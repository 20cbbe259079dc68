/*
 * Runs whole scans on a scratch station and checks which files the clean-up deletes, which lines
 * of flow files and queue records are carried out, and which inbound files are moved away. A test
 * lays out files and settings, scans, then compares directory listings, file contents and what was
 * shown or logged. Faults are held in an inner block or loop round, so that a later scan runs
 * undisturbed and shows whether the work is recovered. Much of it turns on one rule: a file goes
 * only when nothing that could still name it is pending, busy or unreadable. The last test asks
 * the diversion rules directly, without a station.
 */
#include <cstdlib>
#include <set>

#include "robots/maintenance/diversion.h"
#include "robots/maintenance/received_files.h"
#include "robots/scan_fixture.h"
#include "shared/fatal_error.h"
#include "support/faults.h"
#include "support/file_run.h"

namespace gorvan {
namespace {

using test::kLink;
using test::kOtherLink;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

// The clock stands at a Tuesday. 011800c8 is the link, 0119012c the other link.
struct UpkeepTest : testing::Test, test::ScanStation {
  // Each file holds its own name as its contents. So it is not empty, which matters for bundles,
  // and a test can tell it from a newer file of the same name.
  void Touch(std::string_view directory, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) dir.Write(JoinPath(directory, name), name);
  }

  // The ASSERT ends only this helper; a test that calls it runs on after a failure.
  void Enqueue(const netaddress& address, const Attachment& file, FlavourTypeSet flavours = {}) {
    ASSERT_TRUE(Outbound(Open(), log).StqAddEntry(address, file, flavours));
  }
};

// With the clock at Tuesday, 0000ff9c.mo1 is a bundle of another day that no flow file names,
// while TU0 and TU1 are of today and stay, even empty. The names that only resemble bundles, such
// as TUNE.MOD and 0000FF9C.QQQ, must survive as well.
TEST_F(UpkeepTest, OnlyWhatLooksLikeSentFilesIsDeleted) {
  Touch("tic", {"a.tic", "B.ZIC", "0000002A.c01", "X.COM", "NOTE.TXT"});
  Touch("queue", {"PASSED"});
  Touch("out", {"0000ff9c.mo1", "0000FF9C.TU0", "TUNE.MOD", "SAVEGAME.SAV", "0000FF9C.QQQ", "0000FF9C.MO1.BAK"});
  for (const char* empty : {"out/0000FF9C.SU0", "out/0000FF9C.TU1", "out/EMPTY.SAV"}) dir.Write(empty, "");

  // NoKill spares the five files in tic and the one in queue, six in all, but an empty bundle of
  // another day goes all the same.
  commands.NoKill = true;
  Scan();
  EXPECT_EQ(dir.List("tic").size() + dir.List("queue").size(), 6);
  EXPECT_FALSE(dir.Exists("out/0000FF9C.SU0"));

  // Assigning the whole struct also resets NoKill. A File run clears tic and queue only; the
  // orphan bundle has to wait for an Echo run.
  commands = {.CmdFile = true};
  Scan();
  EXPECT_THAT(dir.List("tic"), ElementsAre("NOTE.TXT", "X.COM"));
  // The slash binds before the plus, so the closing quote is part of the name joined to the
  // directory and ends up right after the path in the expected text.
  EXPECT_THAT(shown, AllOf(HasSubstr("Deleting sent TIC file '" + dir / "tic/a.tic'"),
                           HasSubstr("Deleting sent TIC archive file '" + dir / "tic/B.ZIC'"),
                           HasSubstr("Deleting sent pass through file '" + dir / "queue/PASSED'")));
  EXPECT_TRUE(dir.Exists("out/0000ff9c.mo1"));

  commands = {.CmdEcho = true};
  Scan();
  EXPECT_THAT(shown, HasSubstr("Deleting orphan ArcMail file '" + dir / "out/0000ff9c.mo1'"));
  EXPECT_THAT(dir.List("out"), ElementsAre("0000FF9C.MO1.BAK", "0000FF9C.QQQ", "0000FF9C.TU0", "0000FF9C.TU1",
                                           "EMPTY.SAV", "SAVEGAME.SAV", "TUNE.MOD"));
}

// NEW.TIC has a name that is deleted from a TIC directory of its own. Here only the fact that the
// directory is also the inbound saves it, as the system directory is saved from being emptied as a
// queue.
TEST_F(UpkeepTest, DirectoriesWithASecondUseAreNotEmptied) {
  setup.QueuePath = SystemDir();
  setup.TicPath = setup.InboundPath;
  Touch("in", {"NEW.TIC"});
  Scan();
  EXPECT_TRUE(dir.Exists("in/NEW.TIC"));
  EXPECT_TRUE(dir.Exists("system/setup.gvn"));
}

TEST_F(UpkeepTest, EveryFlowFileOfTheOutboundKeepsItsFiles) {
  // Zone 21 gets a domain name, and its outbound is found as othernet.015 because the extension is
  // the zone in hexadecimal: 21 is 15 hex.
  setup.ZoneDomains[0] = {21, ShortString<25>("OtherNet")};
  setup.FlowExtension = "HRQ";
  dir.Write("system/ftrans.cfg", "D:\\FD\\ " + dir.Root());
  const std::string queue = dir / "queue/";
  // The lines differ in prefix, case, slashes, line ends and detours, yet 1 to 6 all count as
  // wanted. The rest keep nothing in queue: "sent" is marked with ~ as done, "elsewhere" is named
  // in another directory, and flow/outer is not one of the outbounds.
  const std::pair<const char*, std::string> flows[] = {
      {"flow/out/011800c8.flo", queue + "1"},
      {"flow/out/011800C8.HLO", '^' + UpperStr(queue) + "2\r\n"},
      {"flow/out/011800c8.pnt/00000001.clo", "-C:" + ReplaceChar(queue, '/', '\\') + "3\r\n"},
      {"flow/OUT.001/00010001.dlo", '@' + dir / "tic/..//queue/4"},
      {"flow/othernet.015/00010001.ilo", "#D:\\FD\\QUEUE\\5"},
      {"flow/out/0119012c.hrq", "6"},
      {"flow/out/0119012c.flo", Concat('~', queue, "sent\n", dir / "files/elsewhere\n")},
      {"flow/outer/011800c8.flo", queue + "foreign"}};
  for (const auto& [name, text] : flows) dir.Write(name, text);
  Touch("queue", {"1", "2", "3", "4", "5", "6", "sent", "elsewhere", "foreign"});
  Scan();
  EXPECT_THAT(dir.List("queue"), ElementsAre("1", "2", "3", "4", "5", "6"));
  // Looking for wanted files must leave the flow files byte for byte as they were, line ends and
  // the sent line included.
  for (const auto& [name, text] : flows) EXPECT_EQ(dir.Read(name), text);
}

TEST_F(UpkeepTest, PackagesAndPreReleasesKeepTheirFiles) {
  Touch("tic", {"1.TIC", "2.TIC", "0000002A.C03", "0000002A.C02"});
  Touch("queue", {"Packed.zip", "A long early name.zip", "EARLY.TIC", "GONE.ZIP"});
  // The list ._03 belongs to the archive .C03 and keeps that archive, 1.TIC and Packed.zip. C02
  // has no list and 2.TIC stands in none, so both go.
  dir.Write("tic/0000002A._03", dir / "tic/1.TIC\n" + dir / "queue/Packed.zip\n");
  PreReleaseRecord early;
  // The record differs in case from the files on disk, for the long name and the TIC alike, and
  // must still match them.
  early.FileName = "A LONG EARLY NAME.ZIP";
  early.TicName = "early.tic";
  dir.Write("system/RELEASE.GVN", BytesOf(early));
  Scan();
  EXPECT_THAT(dir.List("tic"), ElementsAre("0000002A.C03", "0000002A._03", "1.TIC"));
  EXPECT_THAT(dir.List("queue"), ElementsAre("A long early name.zip", "EARLY.TIC", "Packed.zip"));
}

TEST(UpkeepDoubtTest, NothingIsDeletedWhileAnythingIsBusyOrUnreadable) {
  using enum MailerModeType;
  // A case either makes a file that is busy or fails to open, or takes away a directory that the
  // mode has to look through. An absent directory counts as doubt, not as an empty one.
  const struct {
    MailerModeType Mode;
    std::string File;  // is made, and cannot be read
    std::string Removed;
  } cases[] = {{BinkleyMode, "flow/out/011800c8.flo"}, {BinkleyMode, "flow/out.001/00010001.pnt/00000001.BSY"},
               {BinkleyMode, "", "flow/out"},          {FrontDoorMode, "netmail/1.msg"},
               {FrontDoorMode, "", "netmail"},         {FrontDoorMode, "tic/0000002A._00"},
               {FrontDoorMode, "system/RELEASE.GVN"},  {DBridgeMode, "flow/out/q-002001.001"},
               {DBridgeMode, "", "flow/out"},          {FrontDoorSTQ, "", "flow/out"},
               {FrontDoorSTQ, "flow/out/FILQUEUE.FD"}};
  for (const auto& [mode, file, removed] : cases) {
    SCOPED_TRACE(file + removed);
    test::ScanStation station;
    station.setup.MailerMode = mode;
    // Nothing names WANTED, so an undisturbed scan would be free to delete it; only the doubt
    // keeps it.
    station.dir.Write("queue/WANTED", "file");
    // As FrontDoor's queue, this begins with a record that is too long.
    if (!file.empty()) station.dir.Write(file, std::string(2000, 'x'));
    ASSERT_TRUE(removed.empty() || RemoveDirTree(station.dir / removed));
    // A fault strikes one kind of call, so the netmail is made to fail on opening for writing and
    // the other files on opening for reading.
    const auto call = file.ends_with(".msg") ? test::Call::OpenForWriting : test::Call::OpenForReading;
    // With a file, the first such call and the later ones fail with EIO. Without one the count is
    // 0, and the removed directory is the only trouble.
    const test::Faults faults({call, file.empty() ? 0 : 1, !file.empty(), file, EIO});
    station.Scan();
    EXPECT_TRUE(station.dir.Exists("queue/WANTED"));
    EXPECT_THAT(station.shown, testing::ContainsRegex("System is busy|Unable to read"));
  }
}

TEST_F(UpkeepTest, PendingLinesJoinTheirFlowFileUnlessTheMailerIsBusy) {
  const std::string line = '^' + dir.Write("tic/A.TIC", "tic") + '\n';
  dir.Write("flow/out/011800c8.hlo", "/first");
  dir.Write("flow/out/011800C8.HGV", line);
  const std::string flag = dir.Write("flow/out/011800c8.bsy", "");
  Scan();
  // The flag's name gives the address in hexadecimal: 0118 is net 280 and 00c8 is node 200.
  EXPECT_THAT(shown, HasSubstr("System is busy, .?LO files will not be scanned: 2:280/200 is held by " + flag));
  EXPECT_EQ(dir.List("flow/out").size(), 3);

  // Nor is a run of ours that died holding the flag.
  dir.Remove("flow/out/011800c8.bsy");
  // The child takes the claim and leaves through _Exit, which runs no destructors, so the flag
  // stays behind with the number of a process that has ended.
  const int dead = test::RunInChild([&] {
    const std::optional<FlowClaim> claim = Outbound(Open(), log).Claim(kLink);
    std::_Exit(0);
  });
  // The first scan's "System is busy" must go, or the check below that it is not shown would fail.
  shown.clear();
  Scan();
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("011800c8.hlo"));
  // "/first" had no line end, so one has to be put in before the pending line, or the two would
  // run together. The joined line then keeps A.TIC from being deleted.
  EXPECT_EQ(dir.Read("flow/out/011800c8.hlo"), "/first\n" + line);
  EXPECT_TRUE(dir.Exists("tic/A.TIC"));
  EXPECT_THAT(shown, AllOf(HasSubstr(Concat("Taking over busy flag ", dir / "flow/out/011800c8.bsy",
                                            " left by ended process ", dead, '\n')),
                           Not(HasSubstr("System is busy"))));
}

// A flow file with one line of each kind, and two packets.
void FillOutbound(const test::TempDir& dir) {
  // The prefixes decide what becomes of a file after delivery: none keeps it, ^ deletes it, #
  // empties it, and ~ marks a line already done. GONE.ZIP does not exist, and PASS.ZIP has no
  // prefix but lies in the queue directory, where the clean-up takes it once no line names it.
  dir.Write("flow/out/011800c8.flo",
            Concat(dir.Write("files/ECHO.ZIP", "echo"), "\n^", dir.Write("tic/A.TIC", "tic"), "\n#",
                   dir.Write("out/0000FF9C.TU0", "bundle"), '\n', dir.Write("queue/PASS.ZIP", "pass"), '\n',
                   dir / "files/GONE.ZIP\n~", dir.Write("files/SENT.ZIP", "sent"), '\n'));
  dir.Write("flow/out/011800c8.out", "normal");
  dir.Write("flow/out/011800c8.hut", "held");
}

std::set<std::string> ContentsOfHoldingDir(const test::TempDir& dir) {
  // Comparing contents leaves the names free, since packets are renamed on the way. A set also
  // counts a file delivered twice under two names as one.
  std::set<std::string> contents;
  for (const std::string& name : dir.List("hold")) {
    if (!name.ends_with(".$$$")) contents.insert(dir.Read("hold/" + name));
  }
  return contents;
}

// Four files and two packets; "sent" is absent because its line was already marked as done.
const auto kEverything = UnorderedElementsAre("echo", "tic", "bundle", "pass", "normal", "held");

TEST_F(UpkeepTest, AHoldingDirGetsEverythingOnceItCanBeWritten) {
  ServeByHoldingDir(kLink);
  FillOutbound(dir);
  {
    const auto faults = test::Faults::Unwritable("/hold/");
    Scan();
  }
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("011800c8.flo", "011800c8.hut", "011800c8.out"));
  // Of the six lines four remain to be read, for the files that are still to be delivered; the
  // missing and the sent file no longer count.
  EXPECT_EQ(ReadFlowFile(dir / "flow/out/011800c8.flo")->size(), 4);

  Scan();
  EXPECT_THAT(ContentsOfHoldingDir(dir), kEverything);
  EXPECT_THAT(dir.List("hold"), testing::Contains(testing::MatchesRegex("[0-9A-F]{8}\\.PKT")).Times(2));
  EXPECT_EQ(dir.Read("files/ECHO.ZIP"), "echo");
  EXPECT_EQ(dir.Read("out/0000FF9C.TU0"), "");
  for (const char* emptied : {"flow/out", "tic", "queue"}) EXPECT_THAT(dir.List(emptied), IsEmpty());
}

// Each round builds a new station and stops the run at its nth change, by a kill or an error. The
// loop ends at the first number that the run does not reach, so every change has then been tried.
TEST(UpkeepDoubtTest, NoFailureOrKillOnTheWayToAHoldingDirLosesAFile) {
  for (const bool kill : {false, true}) {
    for (int nth = 1;; ++nth) {
      test::ScanStation station;
      station.ServeByHoldingDir(kLink);
      station.Save();
      FillOutbound(station.dir);
      if (kill) {
        if (!test::KilledAtChange(nth, [&] { station.Scan(); })) break;
      } else {
        const test::Faults faults({.Nth = nth});
        try {
          station.Scan();
        } catch (const FatalError&) {
          // The node file could not be opened.
        }
        if (!faults.Fired()) break;
      }
      // The fault is gone by now, so this run has to finish what the broken one left half done.
      station.Scan();
      EXPECT_THAT(ContentsOfHoldingDir(station.dir), kEverything) << kill << ' ' << nth;
      EXPECT_FALSE(station.dir.Exists("flow/out/011800c8.flo")) << kill << ' ' << nth;
    }
  }
}

TEST_F(UpkeepTest, WhatLiesInAHoldingDirIsNotLost) {
  ServeByHoldingDir(kLink);
  Touch("hold", {"0000FF9C.MO0", "LIST.ZIP", "OWN.TIC"});
  // The waiting bundle has the name of one already in the holding directory, so its line stays
  // through both scans and neither file is touched.
  const std::string waiting = '#' + dir.Write("out/0000FF9C.MO0", "a week later") + '\n';
  // OWN.TIC already lies where it should go: its line is dropped, and the ^ must not delete it.
  // The name without a directory is left in the flow file.
  dir.Write("flow/out/011800c8.flo",
            Concat(waiting, dir.Write("files/LIST.ZIP", "newer"), "\n^", dir / "hold/OWN.TIC\nrelative.zip\n"));
  Scan();
  // The older LIST.ZIP waits for the system to collect it, and the newer one until then.
  EXPECT_THAT(ContentsOfHoldingDir(dir), ElementsAre("0000FF9C.MO0", "LIST.ZIP", "OWN.TIC"));
  EXPECT_EQ(dir.Read("flow/out/011800c8.flo"), Concat(waiting, dir / "files/LIST.ZIP\nrelative.zip\n"));
  EXPECT_THAT(LogText(), HasSubstr(Concat("another file of that name waits in ", dir / "hold/")));
  EXPECT_EQ(dir.Read("out/0000FF9C.MO0"), "a week later");

  dir.Remove("hold/LIST.ZIP");
  Scan();
  EXPECT_THAT(ContentsOfHoldingDir(dir), ElementsAre("0000FF9C.MO0", "OWN.TIC", "newer"));
  EXPECT_EQ(dir.Read("flow/out/011800c8.flo"), waiting + "relative.zip\n");
}

TEST_F(UpkeepTest, InternetTakesTheOutboundOnlyWhenItCanAndMay) {
  ServeByInternet(kLink).Gateway = GatewayType::LocalAndRerouted;
  FillOutbound(dir);
  // Takes our address away but keeps it for later; without a sender's address nothing may go out
  // by Internet.
  const auto ownAddress = std::exchange(setup.Internet.OwnAddress, {});
  Scan();
  EXPECT_THAT(sentFiles, IsEmpty());

  setup.Internet.OwnAddress = ownAddress;
  Save();
  internetWorks = false;
  Scan();
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("011800c8.flo", "011800c8.hut", "011800c8.out"));

  internetWorks = true;
  Scan();
  EXPECT_THAT(sentFiles, ElementsAre("ECHO.ZIP=echo encoded", "A.TIC=tic encoded", "0000FF9C.TU0=bundle encoded",
                                     "PASS.ZIP=pass encoded", testing::EndsWith(".PKT=normal encoded")));
  // One for each thing sent: four files and the normal packet. The packet on hold stays in the
  // outbound.
  EXPECT_EQ(counters.NetmailScanned, 5);
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("011800c8.hut"));
  EXPECT_TRUE(dir.Exists("files/ECHO.ZIP"));
}

TEST_F(UpkeepTest, FrontDoorsRecordsAreDroppedOnlyWhenTheirFilesHaveArrived) {
  setup.MailerMode = MailerModeType::FrontDoorSTQ;
  ServeByHoldingDir(kLink);
  ServeByInternet(kOtherLink);
  Enqueue(kLink, {dir.Write("files/ECHO.ZIP", "echo")});
  Enqueue(kLink, {dir.Write("tic/A.TIC", "a"), AfterSending::Delete});
  Enqueue(kLink, {dir / "files/GONE.ZIP"});
  // ECHO.ZIP is queued for both links, so delivery to one must not cost the other its copy.
  Enqueue(kOtherLink, {dir / "files/ECHO.ZIP"});
  // The Crash flavour keeps this record from being diverted, so it is the one left in the queue at
  // the end, with its file.
  Enqueue(kOtherLink, {dir.Write("tic/B.TIC", "b"), AfterSending::Delete}, {FlavourType::Crash});
  internetWorks = false;
  {
    const auto faults = test::Faults::Unwritable("/hold/");
    Scan();
  }
  internetWorks = true;
  Scan();
  EXPECT_THAT(ContentsOfHoldingDir(dir), ElementsAre("a", "echo"));
  EXPECT_THAT(sentFiles, ElementsAre("ECHO.ZIP=echo"));
  EXPECT_TRUE(dir.Exists("files/ECHO.ZIP"));
  EXPECT_THAT(dir.List("tic"), ElementsAre("B.TIC"));
  FileQueue queue = Outbound(Open(), log).OpenFileQueue().value();
  EXPECT_EQ(queue.ReadFileQueueEntry().value().FileName, dir / "tic/B.TIC");
  EXPECT_FALSE(queue.ReadFileQueueEntry());
}

TEST_F(UpkeepTest, OrphansOfTheInboundsAreMovedWithoutReplacingAnything) {
  setup.SecondInboundPath = dir.MakeDir("in2");
  setup.RcvdPath = dir.MakeDir("rcvd");
  commands.CmdFile = true;
  // Refused and damaged packets wait there for the operator.
  const std::initializer_list<std::string_view> setAside = {"g.ukn", "h.PWD", "i.dst", "j.bad", "k.1.bad"};
  Touch("in", {"a.pkt", "b.tic", "c.PTF", "d.req", "e.su0", "f.c07", ")(.id", "Attached.zip", "news.txt", "x.com"});
  Touch("in", setAside);
  Touch("in2", {"NEWS.TXT", "Incomplete.zip", "stuck"});
  dir.Write("rcvd/News.txt", "earlier");
  // The subject carries a path from another system; only its last part, compared without regard to
  // case, ties it to in/Attached.zip.
  Store(1, {.Dest = test::kHub, .Subject = "C:\\OUT\\ATTACHED.ZIP", .Attributes = {MsgAttribute::FileAttached}});
  Scan();
  Open().PendingFiles().AddPendingTicFile("INCOMPLETE.ZIP");
  const auto faults = test::Faults::Unwritable("stuck");
  MoveOrphanedInboundFiles(Open(), log);

  // A name that is taken gets a number, whatever the case: News.txt was there, so news.txt becomes
  // news.1.txt and NEWS.TXT becomes NEWS.2.TXT.
  EXPECT_THAT(dir.List("rcvd"), ElementsAre("NEWS.2.TXT", "News.txt", "news.1.txt", "x.com"));
  EXPECT_THAT(dir.List("in2"), ElementsAre("Incomplete.zip", "stuck"));
  for (const std::string_view name : setAside) EXPECT_TRUE(dir.Exists(Concat("in/", name))) << name;
  EXPECT_THAT(shown, AllOf(HasSubstr("Moved Orphan '" + dir / "in/x.com' to Rcvd 'x.com'"),
                           HasSubstr("Error moving '" + dir / "in2/stuck' to Rcvd: File access denied")));
  // The name held Incomplete.zip back during the move and is off the list afterwards.
  EXPECT_TRUE(Open().PendingFiles().NotInPendingList("Incomplete.zip"));
}

// A run that was killed while it wrote into the inbound leaves names of its own there. They are no arrivals, and the
// next File run clears them away, or gives an older file that it had parked the name of its variant back.
TEST_F(UpkeepTest, WhatAKilledRunLeftInTheInboundIsNoOrphanAndIsSettledByTheNext) {
  setup.RcvdPath = dir.MakeDir("rcvd");
  // A child that does nothing gives the number of a process that has certainly ended.
  const std::string ended = Concat(test::RunInChild([] {}));
  const std::string copy = "A-GVN" + ended + ".$$$";
  const std::string work = "B-GVN" + ended + ".$$$";
  dir.Write("in/" + copy, "half a copy");
  dir.Write("in/" + work + "/x", "unpacked");
  dir.Write("in/C.ZI1-GVN" + ended + ".OLD", "older");
  // Process 1 runs as long as the system does, so this name belongs to a run that is still going
  // on and must be left alone.
  dir.Write("in/C-GVN1.$$$", "of a run that goes on");
  dir.Write("in/D.$$$", "the mailer's");
  MoveOrphanedInboundFiles(Open(), log);
  EXPECT_THAT(dir.List("rcvd"), ElementsAre("D.$$$"));

  Reopen();
  test::ProcessTicsOf(*this);
  EXPECT_THAT(dir.List("in"), ElementsAre("C-GVN1.$$$", "C.ZI1"));
  EXPECT_EQ(dir.Read("in/C.ZI1"), "older");
  EXPECT_THAT(LogText(), AllOf(HasSubstr("Msg  Erased " + dir / "in/" + copy + ", left by a run that ended\n"),
                               HasSubstr("Msg  Erased " + dir / "in/" + work + ", left by a run that ended\n")));
}

TEST_F(UpkeepTest, TheFileOfARefusedTicIsNotTakenForAnOrphan) {
  setup.RcvdPath = dir.MakeDir("rcvd");
  AddEcho("GAMES", {test::kUplink});
  const auto deliver = [&](std::string_view tic, std::string_view file) {
    dir.Write(Concat("in/", file), "data");
    // The added Crc does not fit the contents "data", which gets the TIC refused.
    dir.Write(Concat("in/", tic), test::TicFromUplink("GAMES", file, "data") + "Crc 1\r\n");
  };
  const auto runFile = [&] {
    Reopen();
    test::ProcessTicsOf(*this);
    MoveOrphanedInboundFiles(Open(), log);
  };
  // Where it cannot be set aside, it stays a TIC with its file, and the next run sets both aside.
  deliver("1.TIC", "A.ZIP");
  {
    const auto faults = test::Faults::Unwritable("bad/");
    runFile();
  }
  EXPECT_THAT(dir.List("in"), ElementsAre("1.TIC", "A.ZIP"));
  EXPECT_THAT(LogText(),
              testing::ContainsRegex("\n\\? [^\n]* Error moving bad TIC file '.*/in/1\\.TIC' to '.*/bad/': File "
                                     "access denied \\(Permission denied\\)\n"));
  runFile();
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(dir.List("bad"), ElementsAre("1.TIC", "A.ZIP", "BADTICS.LOG"));

  // Refused in place, it waits there with its file.
  setup.BadTicPath = "";
  Save();
  deliver("2.TIC", "B.ZIP");
  // The second run meets a TIC already renamed to 2.BAD, and must still see that B.ZIP belongs to
  // it.
  for (int run = 0; run < 2; ++run) runFile();
  EXPECT_THAT(dir.List("in"), ElementsAre("2.BAD", "B.ZIP"));
  EXPECT_THAT(dir.List("rcvd"), IsEmpty());
}

TEST(Diversion, CrashAndHoldMailStaysUnlessTheSystemWantsItRerouted) {
  GORVANcfg setup;
  setup.Internet.OwnAddress = "here@example.org";
  StoredNode node;
  node.InternetAddress = "link@example.org";
  node.InternetSend = InternetSendType::EverythingOnHold;
  node.RerouteMail = {RerouteOption::HoldMail};
  node.HoldingDir = "hold/";
  EXPECT_FALSE(DiversionFor(setup, node, {}).Internet) << "not a configured system";
  // A record number makes the node a configured one. RerouteMail lists hold mail alone, so Hold is
  // diverted and Crash is not.
  node.RecNo = 0;
  EXPECT_TRUE(DiversionFor(setup, node, {.Hold = true}).Internet);
  EXPECT_FALSE(DiversionFor(setup, node, {.Crash = true}).Internet);
  // A holding directory is not enough for files without a flavour; CopyOtherFiles has to be set
  // too.
  EXPECT_FALSE(DiversionFor(setup, node, {}).Holding);
  node.CopyOtherFiles = true;
  EXPECT_TRUE(DiversionFor(setup, node, {}).Holding);
  setup.Internet.OwnAddress = "";
  EXPECT_FALSE(DiversionFor(setup, node, {.Hold = true}).Internet) << "no address of our own";
}

}  // namespace
}  // namespace gorvan
