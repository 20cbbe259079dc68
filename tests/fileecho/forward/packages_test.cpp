// Holding directories, TIC+File archives and packages.
#include "config/databases/dbase.h"
#include "forwarding_fixture.h"
#include "reports/tic_names.h"
#include "shared/text/numbers.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using test::Hub;
using test::kLink;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// Differs from kLink in its zone only, which the distance between addresses ignores.
constexpr netaddress kTwin{3, 280, 200, 0};

// Replaces the pack program of the default archiver, either by a script that does nothing but exit
// with 1 or by the real zip. The change is made in the setup that is open now, so a test that
// reopens the station has to make it again.
void UseFailingPacker(Hub& hub, bool failing) {
  const std::string program = failing ? hub.dir.WriteScript("zip", "exit 1") : "zip";
  // kDefaultCompression counts archivers from 1 and the array counts from 0, hence the - 1.
  hub.Open().Setup().ExternalPrograms.Archivers[NodeMGRrec::kDefaultCompression - 1].PackProgram = program;
}

// What a mailer would send for a flow file: the contents of its files, archives unpacked.
std::string Delivered(const Hub& hub, const std::string& flow) {
  // A line that names no existing file adds nothing, so a flow file that names an archive which
  // was never made shows up as missing text in the caller's matcher.
  std::string contents;
  for (std::string_view line : SplitWords(flow, {'\n'})) {
    if (line.starts_with('^')) line.remove_prefix(1);
    if (!hub.dir.Exists(line)) continue;
    // Zip files begin with PK and the test files hold only x's or short words, so those two
    // letters decide what is unpacked. TIC text and file contents then end up in one string,
    // whichever way they were packed.
    contents += hub.dir.Read(line).starts_with("PK") ? hub.Unzipped(line) : hub.dir.Read(line);
  }
  return contents;
}

// The test fixture is a Hub itself, so tests use its link, echo, dir and Forward directly.
struct Packing : testing::Test, Hub {
  // Gives the name of a package of kLink: the address key in hex with an extension. The list ._00
  // is packed into the archive .C00, ._01 into .C01 and so on.
  std::string Package(std::string_view extension) { return HexLong(Open().AddressKey(kLink)).append(extension); }
  // Opens the database anew on each call, so the answer comes from what has been saved in the
  // system directory. A record is expected to stay until a flow file names the package's archive.
  bool RemembersAPackage() const { return bool(Dbase(SystemDir()).DbaseFindFirst<TicArchiveDbaseRec>()); }
};

// Net 280 is 0118 in hex and node 200 is 00c8, so both systems have a flow file called
// 011800c8.flo and only the directory, out.003 for zone 3, tells them apart. Each pack mode has to
// keep their TICs apart as well, which the two passwords prove.
TEST(EqualKeys, SystemsNeverGetEachOthersTics) {
  for (const auto mode :
       {PackModeType::None, PackModeType::TicFiles, PackModeType::AllFiles, PackModeType::TicAndFile}) {
    Hub hub;
    AddExport(hub.echo.Links, kTwin, {LinkFlag::SendFiles});
    for (const auto& [address, password] : {std::pair{kLink, "OURS"}, {kTwin, "THEIRS"}}) {
      NodeMGRrec& node = hub.AddNode(address);
      node.EchoPassword = password;
      node.PackMode = mode;
      if (mode == PackModeType::None) node.HoldingDir = hub.dir / Concat("hold/", password);
    }
    // The sizes differ so that the contents can be told apart: a run of nine x's can come from
    // B.ZIP only, as A.ZIP has three.
    EXPECT_TRUE(hub.Forward("A.ZIP", 3) && hub.Forward("B.ZIP", 9));
    hub.Running().PackOutboundFiles();

    for (const auto& [flow, own, other] :
         {std::tuple{"011800c8.flo", "OURS", "THEIRS"}, {"../out.003/011800c8.flo", "THEIRS", "OURS"}}) {
      // Files in the holding directory are written as flow file lines, so one check serves the
      // mode with holding directories and the three that pack.
      std::string lines = hub.Flow(flow);
      for (const auto& name : hub.dir.List(Concat("hold/", own))) lines += Concat("hold/", own, '/', name, '\n');
      EXPECT_THAT(Delivered(hub, lines), AllOf(HasSubstr("File A.ZIP"), HasSubstr("File B.ZIP"), HasSubstr("xxxxxxxxx"),
                                               HasSubstr(Concat("Pw ", own)), Not(HasSubstr(other))))
          << hub.shown;
    }
    // Neither loose TICs nor package lists may be left once everything is packed.
    for (const std::string& name : hub.dir.List("tic")) EXPECT_THAT(name, testing::ContainsRegex("\\.(C00|ZIC)$"));
    EXPECT_THAT(hub.dir.List("files/games"), SizeIs(2));
    EXPECT_THAT(hub.dir.List("temp"), IsEmpty());
  }
}

// A holding directory is a preference, not a condition: whether its renames fail or the echo
// forbids it, Forward still returns true and the file with its TIC goes by the flow file.
TEST_F(Packing, HoldingDirectoryThatFailsOrIsForbiddenGivesWayToAnAttach) {
  link.HoldingDir = dir / "hold/";
  // The forwarder is started before the fault is set, so that the fault can only hit the
  // forwarding itself.
  Running();
  {
    const test::Faults faults({.On = test::Call::Rename, .AndAllLater = true, .PathHolds = "hold/"});
    EXPECT_TRUE(Forward());
  }
  EXPECT_THAT(Short(shown), HasSubstr("Msg  Created new holding directory for 2:280/200\n"
                                      "Msg  Error copying files to holding dir for 2:280/200(hold/) : "));
  // No fault is active any more, so this option alone keeps B.ZIP out of the directory.
  echo.Options2.Set(EchoOption2::NoHoldingDirs);
  EXPECT_TRUE(Forward("B.ZIP"));
  EXPECT_THAT(dir.List("hold"), IsEmpty());
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File A.ZIP"), HasSubstr("File B.ZIP")));
}

// The system may collect what waits at any time, so each TIC there must keep meaning the file beside it.
TEST_F(Packing, WhatWaitsInAHoldingDirectoryIsNeverReplaced) {
  link.HoldingDir = dir / "hold/";
  // The old TIC gets its name from TicNames and the station's clock, as a real one would, and must
  // still hold its own text after the next forward.
  const NewTicFile oldTic = TicNames(clock).CreateTicFile(dir.MakeDir("hold"), "File OLD.ZIP\n");
  ASSERT_TRUE(oldTic.Status);
  const std::string ticName = oldTic.Location.Name();
  dir.Write("hold/B.ZIP", "old B");
  const std::vector<std::string> waiting = dir.List("hold");

  EXPECT_TRUE(Forward("A.ZIP"));
  const std::vector<std::string> held = dir.List("hold");
  ASSERT_THAT(held, SizeIs(4));
  EXPECT_EQ(dir.Read("hold/" + ticName), "File OLD.ZIP\n");
  // The four names are the two TICs, A.ZIP and B.ZIP. The TICs are taken to sort first, so the new
  // one is whichever of the first two is not ticName.
  const std::string newTic = held[0] == ticName ? held[1] : held[0];
  EXPECT_THAT(dir.Read("hold/" + newTic), HasSubstr("File A.ZIP\n"));
  EXPECT_THAT(Short(shown), HasSubstr("Msg  Copying files to holding dir for 2:280/200 (hold/)\n"));

  // The system collects A.ZIP and its TIC, which leaves exactly the names in waiting. An unchanged
  // list after the next forward then shows that neither B.ZIP nor a TIC for it was added.
  dir.Remove("hold/A.ZIP");
  dir.Remove("hold/" + newTic);
  shown.clear();
  EXPECT_TRUE(Forward("B.ZIP"));
  EXPECT_EQ(dir.List("hold"), waiting);
  EXPECT_EQ(dir.Read("hold/B.ZIP"), "old B");
  EXPECT_THAT(Short(shown),
              HasSubstr("Msg  Error copying files to holding dir for 2:280/200(hold/) : B.ZIP waits there already\n"));
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File B.ZIP"), HasSubstr("xxxxx")));
}

// A run that was stopped may have left the file there without its TIC; it stays, and takes the TIC of the next.
TEST_F(Packing, FileThatWaitsInAHoldingDirectoryAlreadyTakesItsTic) {
  link.HoldingDir = dir / "hold/";
  // Five x's are just what Forward writes by default, so the file that waits has the same contents
  // as the one being forwarded.
  dir.Write("hold/A.ZIP", "xxxxx");
  Running();
  {
    // Without AndAllLater only the first rename fails. The file that was there before must not be
    // cleared away along with the failed attempt.
    const test::Faults faults({.On = test::Call::Rename, .PathHolds = "/hold/"});
    EXPECT_TRUE(Forward("A.ZIP"));
  }
  EXPECT_THAT(dir.List("hold"), ElementsAre("A.ZIP"));
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File A.ZIP"), HasSubstr("xxxxx")));

  // With the flow file of the first attempt gone, an empty Flow() below proves that the second
  // used the holding directory alone.
  dir.Remove(Path(dir / "flow/out/011800c8.flo").Text());
  EXPECT_TRUE(Forward("A.ZIP"));
  const std::vector<std::string> held = dir.List("hold");
  ASSERT_THAT(held, SizeIs(2));
  EXPECT_THAT(dir.Read("hold/" + held[held[0] == "A.ZIP" ? 1 : 0]), HasSubstr("File A.ZIP\n"));
  EXPECT_EQ(Flow(), "");
}

// Whichever step fails, the system finds both files in its holding directory or neither.
TEST_F(Packing, HoldingDirectoryThatFailsHalfwayIsLeftAsItWas) {
  link.HoldingDir = dir / "hold/";
  dir.Write("hold/OLD.ZIP", "old");
  Running();
  // Each round fails one later call on a path in the holding directory. The loop ends with the
  // first round in which the fault never fires, because forwarding then needed fewer than nth such
  // calls.
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    dir.Remove(Path(dir / "flow/out/011800c8.flo").Text());
    bool forwarded = false;
    {
      const test::Faults faults({.Nth = nth, .PathHolds = "/hold/"});
      forwarded = Forward("A.ZIP");
      if (!faults.Fired()) break;
    }
    EXPECT_TRUE(forwarded);
    const std::vector<std::string> held = dir.List("hold");
    // Only OLD.ZIP is left, so the attempt was undone and the flow file must carry both file and
    // TIC. Otherwise the failed call did no harm: TIC, A.ZIP and OLD.ZIP are there and the flow
    // file must stay empty, or the system would get the file twice.
    if (held.size() == 1) {
      EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File A.ZIP"), HasSubstr("xxxxx")));
    } else {
      ASSERT_THAT(held, SizeIs(3));
      EXPECT_THAT(dir.Read("hold/" + held[0]), HasSubstr("File A.ZIP\n"));
      EXPECT_EQ(Flow(), "");
      // Every round has to start with OLD.ZIP alone, or the count of names above would mean
      // nothing.
      for (const std::string& name : {held[0], std::string("A.ZIP")}) dir.Remove("hold/" + name);
    }
    EXPECT_EQ(dir.Read("hold/OLD.ZIP"), "old");
  }
}

// When packing fails, the TIC must survive and be attached beside the file. Its line starts with
// ^, which has the mailer delete it after sending, while the echo's own file has no mark and
// stays.
TEST_F(Packing, FailedTicFileArchiveLeavesTheTicToBeAttached) {
  link.PackMode = PackModeType::TicAndFile;
  UseFailingPacker(*this, true);
  EXPECT_TRUE(Forward());
  EXPECT_THAT(shown, HasSubstr(Concat("Msg  Error creating TIC+File archive for 2:280/200 (",
                                      WithExtension(dir / ("tic/" + TicName()), ".ZIC"), ")\n")));
  EXPECT_THAT(dir.List("tic"), ElementsAre(testing::EndsWith(".TIC")));
  EXPECT_EQ(Flow(), Concat("files/games/A.ZIP\n^tic/", TicName(), '\n'));
}

TEST_F(Packing, AFileThatCannotBeCopiedForItsTicFileArchiveIsNamed) {
  link.PackMode = PackModeType::TicAndFile;
  {
    // Only the copy into the temporary directory is made to fail. Asserting that the fault fired
    // keeps the test from passing if that copy is no longer made there.
    const test::Faults faults({.On = test::Call::OpenForWriting, .PathHolds = "/temp/"});
    EXPECT_TRUE(Forward());
    ASSERT_TRUE(faults.Fired());
  }
  EXPECT_THAT(shown, testing::ContainsRegex(Concat("Msg  Error moving file to temporary directory ", dir / "temp/",
                                                   "[^ ]+ \\(", dir / "files/games/A.ZIP",
                                                   "\\): Insufficient disk space \\(No space left on device\\)\n")));
}

TEST_F(Packing, LimitsCloseAPackageOrKeepAFileOut) {
  link.PackMode = PackModeType::AllFiles;
  setup.TicArchiveMaxKB = 5;
  // Files of 3 KB and 2 KB together reach the limit of 5 KB. BIG.ZIP reaches it alone, so it
  // travels outside the packages with a TIC of its own, and its lines come first in the flow file.
  EXPECT_TRUE(Forward("1.ZIP", 3 * 1024) && Forward("2.ZIP", 2 * 1024) && Forward("3.ZIP", 1024));
  EXPECT_TRUE(Forward("BIG.ZIP", 5 * 1024));
  EXPECT_THAT(Flow(), testing::StartsWith("files/games/BIG.ZIP\n^tic/"));
  EXPECT_THAT(shown,
              AllOf(HasSubstr("Creating list file for 2:280/200"), HasSubstr("Updating list file for 2:280/200")));

  // These files add only 20 x 5 = 100 bytes, but their names are 46 or 47 characters long, 930 in
  // all, so the list grows much faster than the contents.
  for (int n = 0; n < 20; ++n) EXPECT_TRUE(Forward(Concat("SMALL", n, std::string(40, '_'))));
  EXPECT_TRUE(dir.Exists("tic/" + Package("._02"))) << "a long list closes its package";
  EXPECT_THAT(Flow(), Not(HasSubstr(Package(".C0"))));
  Running().PackOutboundFiles();
  EXPECT_THAT(
      Flow(),
      AllOf(HasSubstr(Concat("^tic/", Package(".C00"), "\n^tic/", Package(".C01"), "\n^tic/", Package(".C02"), "\n")),
            testing::StartsWith("files/games/BIG.ZIP\n^tic/")));
  EXPECT_THAT(shown, HasSubstr(Concat("Msg  Updating flo file for 2:280/200 (", Package(".C00"), ")\n")));
}

TEST_F(Packing, PackagesThatWereNotPackedAreByALaterRun) {
  link.PackMode = PackModeType::AllFiles;
  setup.TicArchiveMaxKB = 5;
  UseFailingPacker(*this, true);
  // Two files of 4 KB exceed the 5 KB limit together, so each gets a package: ._00 and ._01.
  EXPECT_TRUE(Forward("1.ZIP", 4096) && Forward("2.ZIP", 4096));
  Running().PackOutboundFiles();
  EXPECT_THAT(shown, HasSubstr("Msg  Packing files for 2:280/200 (01)\n"));
  EXPECT_THAT(shown,
              HasSubstr(Concat("Msg  Error packing files for 2:280/200 (", dir / ("tic/" + Package(".C01")), ")\n")));
  EXPECT_EQ(Flow(), "") << "no flow file names an archive that was never made";

  // The next run has a new forwarder and a reopened setup in which the packer works again, so it
  // can know of the two packages only from what was saved.
  NextRun();
  Running().PackOutboundFiles();
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File 1.ZIP"), HasSubstr("File 2.ZIP")));
  EXPECT_THAT(dir.List("tic"), ElementsAre(Package(".C00"), Package(".C01")));
  EXPECT_FALSE(RemembersAPackage());
}

TEST_F(Packing, WaitingArchiveIsFilledUpAndAttachedAgainOnlyOnceItHasGone) {
  link.PackMode = PackModeType::AllFiles;
  // Both files go into .C00 although they come in different runs, and the flow file must name that
  // archive once, not once per run.
  for (const char* name : {"1.ZIP", "2.ZIP"}) {
    EXPECT_TRUE(Forward(name));
    Running().PackOutboundFiles();
    NextRun();
  }
  ASSERT_EQ(Flow(), Concat("^tic/", Package(".C00"), '\n'));
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File 1.ZIP"), HasSubstr("File 2.ZIP")));

  EXPECT_TRUE(Forward("3.ZIP"));
  // Removing archive and flow file plays the mailer that has sent them after 3.ZIP was listed. The
  // archive made now is a new one, so its line must be written again.
  dir.Remove("tic/" + Package(".C00"));
  dir.Remove(Path(dir / "flow/out/011800c8.flo").Text());
  Running().PackOutboundFiles();
  EXPECT_THAT(Delivered(*this, Flow()), HasSubstr("File 3.ZIP"));
}

// A mailer that takes no notice of the flag may send and erase a waiting archive while files are added to it. What it
// took is never put back in its place: the new files go in an archive of their own, which the flow file names.
TEST_F(Packing, AnArchiveThatTheMailerTakesWhileItIsAddedToIsNotPutBack) {
  link.PackMode = PackModeType::AllFiles;
  EXPECT_TRUE(Forward("1.ZIP"));
  Running().PackOutboundFiles();
  NextRun();
  const std::string archive = dir / ("tic/" + Package(".C00"));
  ASSERT_EQ(Flow(), Concat("^tic/", Package(".C00"), '\n'));

  // This script stands in for zip. On its first call it copies the waiting archive to sent.zip and
  // erases both archive and flow file, then runs the real zip with the same arguments; the file
  // called makes later calls skip that part.
  const std::string mailer =
      Concat("A=", archive, " F=", dir / "flow/out/011800c8.flo", " S=", dir / "sent.zip", " M=", dir / "called",
             "\n[ -e $M ] || { : >$M; cp $A $S; rm $A $F; }\n", "exec zip \"$@\"");
  // This has to come after NextRun, which reopens the setup and would lose the change.
  Open().Setup().ExternalPrograms.Archivers[NodeMGRrec::kDefaultCompression - 1].PackProgram =
      dir.WriteScript("mailer/zip", mailer);
  EXPECT_TRUE(Forward("2.ZIP"));
  Running().PackOutboundFiles();
  EXPECT_THAT(shown, HasSubstr("was changed by another program while it was added to"));
  EXPECT_THAT(Unzipped("sent.zip"), AllOf(HasSubstr("File 1.ZIP"), Not(HasSubstr("File 2.ZIP"))));
  EXPECT_EQ(Flow(), Concat("^tic/", Package(".C00"), '\n'));
  // The new archive may bear the old name, but must hold only what the mailer has not taken yet.
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File 2.ZIP"), Not(HasSubstr("File 1.ZIP"))));
}

// The line of a new package's archive is written only once the archive is made, so no flow file names one that never
// was; an archive that the flow file could not take is named by the next run.
TEST_F(Packing, NewPackageIsInTheFlowFileOnlyOnceItIsMade) {
  link.PackMode = PackModeType::AllFiles;
  Running();
  {
    // The flow file cannot be opened for writing during both the forwarding and the packing, so
    // the archive gets made but not named. The saved record is what lets the next run name it.
    const test::Faults faults({.On = test::Call::OpenForWriting, .AndAllLater = true, .PathHolds = "011800c8.flo"});
    EXPECT_TRUE(Forward("SMALL.ZIP"));
    EXPECT_FALSE(dir.Exists("flow/out/011800c8.flo"));
    Running().PackOutboundFiles();
  }
  EXPECT_TRUE(dir.Exists("tic/" + Package(".C00")));
  EXPECT_EQ(Flow(), "");
  EXPECT_TRUE(RemembersAPackage());

  NextRun();
  Running().PackOutboundFiles();
  EXPECT_EQ(Flow(), Concat("^tic/", Package(".C00"), '\n'));
  EXPECT_THAT(Delivered(*this, Flow()), HasSubstr("File SMALL.ZIP"));
  EXPECT_FALSE(RemembersAPackage());
}

TEST_F(Packing, ArchiveThatCouldNotBeAttachedAgainIsByTheNextRun) {
  link.PackMode = PackModeType::AllFiles;
  EXPECT_TRUE(Forward("1.ZIP"));
  Running().PackOutboundFiles();
  NextRun();
  EXPECT_TRUE(Forward("2.ZIP"));
  dir.Remove("tic/" + Package(".C00"));  // the mailer has sent it meanwhile
  dir.Remove(Path(dir / "flow/out/011800c8.flo").Text());
  {
    // Only the first attempt to open the flow file fails. The archive is then named by the next
    // run, and no netmail may be written in its stead.
    const test::Faults faults({.On = test::Call::OpenForWriting, .PathHolds = "011800c8.flo"});
    Running().PackOutboundFiles();
  }
  EXPECT_EQ(Flow(), "");
  NextRun();
  Running().PackOutboundFiles();
  EXPECT_THAT(Delivered(*this, Flow()), HasSubstr("File 2.ZIP"));
  EXPECT_THAT(dir.List("netmail"), IsEmpty());

  // When GORVAN.DAT cannot take that either, the log says so.
  NextRun();
  EXPECT_TRUE(Forward("3.ZIP"));
  dir.Remove("tic/" + Package(".C00"));
  dir.Remove(Path(dir / "flow/out/011800c8.flo").Text());
  // A directory in the flow file's place keeps it from being written without any fault, which
  // leaves the one fault below for GORVAN.DAT.
  dir.MakeDir("flow/out/011800c8.flo");
  {
    const test::Faults faults({.On = test::Call::OpenForWriting, .AndAllLater = true, .PathHolds = "GORVAN.DAT"});
    Running().PackOutboundFiles();
    ASSERT_TRUE(faults.Fired());
  }
  EXPECT_THAT(LogText(), HasSubstr(Concat("  Msg  Unable to change ", SystemDir(),
                                          "GORVAN.DAT: Insufficient disk space (No space left on device); the mailer "
                                          "may never be told of ")));
}

// Its list is named after the failure that kept its archive from being remembered.
TEST_F(Packing, APackageThatCannotBeRememberedNamesItsList) {
  link.PackMode = PackModeType::TicFiles;
  {
    const test::Faults faults({.On = test::Call::OpenForWriting, .AndAllLater = true, .PathHolds = "GORVAN.DAT"});
    // Forward succeeds even though its package cannot be saved.
    EXPECT_TRUE(Forward("1.ZIP"));
    ASSERT_TRUE(faults.Fired());
  }
  EXPECT_THAT(shown, HasSubstr(Concat("Msg  Error adding files to package list ", dir / ("tic/" + Package("._00")),
                                      ": Unable to save the package in ", SystemDir(),
                                      "GORVAN.DAT: Insufficient disk space (No space left on device)\n")));
}

TEST_F(Packing, FailedListKeepsItsEarlierEntries) {
  link.PackMode = PackModeType::TicFiles;
  EXPECT_TRUE(Forward("1.ZIP"));
  {
    // Adding 2.ZIP to the list fails midway. The entry of 1.ZIP must outlive that, and the TIC of
    // 2.ZIP has to reach the link all the same.
    const test::Faults faults({.On = test::Call::Write, .PathHolds = "._00"});
    EXPECT_TRUE(Forward("2.ZIP"));
  }
  Running().PackOutboundFiles();
  EXPECT_THAT(shown, HasSubstr(Concat("Msg  Error adding files to package list ", dir / ("tic/" + Package("._00")),
                                      ": Insufficient disk space (No space left on device)\n")));
  EXPECT_THAT(Delivered(*this, Flow()), AllOf(HasSubstr("File 1.ZIP"), HasSubstr("File 2.ZIP")));
}

// A netmail attach is first written as 1.GV, and becomes 1.msg only when PackOutboundFiles has
// made the archive. The modes with a queue get their entry at that point and never a netmail.
TEST(PackageAttach, MailerSeesItOnlyWhenTheArchiveIsThere) {
  for (const auto mode : {MailerModeType::FrontDoorMode, MailerModeType::TMailMode, MailerModeType::DBridgeMode,
                          MailerModeType::FrontDoorSTQ}) {
    Hub hub;
    hub.setup.MailerMode = mode;
    hub.link.PackMode = PackModeType::AllFiles;
    hub.Running();
    {
      // Forward has to succeed while nothing below flow can be written, since the archive is not
      // to be announced there yet.
      const auto faults = test::Faults::Unwritable("/flow/");
      EXPECT_TRUE(hub.Forward());
    }
    const bool byNetmail = mode == MailerModeType::FrontDoorMode || mode == MailerModeType::TMailMode;
    EXPECT_EQ(Join(hub.dir.List("netmail"), " "), byNetmail ? "1.GV" : "");
    hub.Running().PackOutboundFiles();
    EXPECT_EQ(Join(hub.dir.List("netmail"), " "), byNetmail ? "1.msg" : "");
    const std::string archive = HexLong(hub.Open().AddressKey(kLink)) + ".C00";
    EXPECT_THAT(hub.shown, HasSubstr(mode == MailerModeType::FrontDoorSTQ
                                         ? Concat("Msg  Updating STQ for 2:280/200 (", archive, ")\n")
                                     : byNetmail ? "Msg  Creating new file attach for 2:280/200 (1.msg)\n"
                                                 : Concat("Msg  Updating queue file for 2:280/200 (", archive, ")\n")));
  }
}

// The file is forwarded again unless the first run has come to the end of it, as when its TIC stays in the inbound.
TEST(PackageAttach, SurvivesAKillAtAnyMoment) {
  // Each round kills the run one change later, and the loop ends after the round that was not
  // killed, which is checked like the others.
  for (int nth = 1;; ++nth) {
    Hub hub;
    hub.link.PackMode = PackModeType::AllFiles;
    hub.Save();
    const bool killed = test::KilledAtChange(nth, [&] {
      // A marker on disk tells the next run how far the killed one came, which a variable might
      // not.
      if (hub.Forward()) hub.dir.Write("forwarded", "");
      hub.Running().PackOutboundFiles();
    });
    // The killed run may have left its busy flag, which would keep the flow file locked for the
    // next run.
    if (const Path flag = hub.dir / "flow/out/011800c8.bsy"; hub.dir.Exists(flag.Text())) hub.dir.Remove(flag.Text());
    hub.NextRun();
    EXPECT_TRUE(hub.dir.Exists("forwarded") || hub.Forward());
    hub.Running().PackOutboundFiles();
    EXPECT_THAT(Delivered(hub, hub.Flow()), AllOf(HasSubstr("File A.ZIP"), HasSubstr("xxxxx"))) << nth << hub.shown;
    if (!killed) break;
  }
}

}  // namespace
}  // namespace gorvan
