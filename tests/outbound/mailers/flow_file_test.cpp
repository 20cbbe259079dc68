/*
 * Tests how files queued for another system get into its flow file, and how busy flags keep this
 * program and the mailer from changing that file at once. An attach claims the system's .bsy flag,
 * moves waiting lines from the pending file into the flow file, adds its own lines and lets the
 * flag go. While another holder has the flag, new lines go to the pending file instead. The tests
 * compare bytes, names and inodes in the station's directory, often with one file call made to
 * fail. The last ones cover merging by maintenance and the scan of the station's own flow files.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <span>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outbound/outbound.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/station.h"

namespace gorvan {
namespace {

using enum FlavourType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Net 250 is 00fa and node 1 is 0001 in hexadecimal, so the files of this system are named
// 00fa0001.
constexpr netaddress kNode{2, 250, 1, 0};

class FlowFileTest : public testing::Test, public test::Station {
 protected:
  // A second call stands for a later run: it works on the same directory and log but has none of
  // the claims of the first.
  Outbound Make() { return {Open(), log}; }
  void SetDomain(std::size_t index, std::uint16_t zone, std::string_view domain) {
    setup.ZoneDomains[index] = {zone, ShortString<25>(domain)};
  }
};

TEST_F(FlowFileTest, NamesAreInLowerCaseLinesAsOnDiskAndBothLeadBack) {
  // Zones 2 and 3 get out and out.003 below, so neither spelling of FidoNet names a directory.
  // Zone 21 does take its domain, in lower case and cut at the dot: othernet.015.
  SetDomain(0, 2, "fidonet.org");
  SetDomain(1, 3, "FidoNet");
  SetDomain(2, 21, "OtherNet.ftn");
  const std::string file = dir.Write("Mixed/FILE.ZIP", "x");
  // Flavours choose the extension and Then chooses the mark. Crash with Hold gives .clo, and no
  // flavour gives .flo. A zone has at least three hexadecimal digits, so 10 becomes 00a and 4099
  // becomes 1003. A point lies in a .pnt directory named after its boss, with 12 written as
  // 0000000c.
  const struct {
    netaddress Address;
    FlavourTypeSet Flavours;
    std::string FlowFile;
    AfterSending Then = AfterSending::Keep;
    std::string Mark;
  } cases[] = {
      {kNode, {Normal, Standard}, "out/00fa0001.flo"},
      {kNode, {Normal, Hold, Truncate, Zapp}, "out/00fa0001.hlo", AfterSending::Truncate, "#"},
      {kNode, {Immediate}, "out/00fa0001.ilo"},
      {{2, 250, 1, 12}, {Crash, Hold, Zapp}, "out/00fa0001.pnt/0000000c.clo", AfterSending::Delete, "^"},
      {{10, 250, 1, 12}, {Direct, Normal}, "out.00a/00fa0001.pnt/0000000c.dlo"},
      {{3, 2, 3, 0}, {}, "out.003/00020003.flo"},
      {{21, 2, 3, 0}, {Normal}, "othernet.015/00020003.flo"},
      {{4099, 2, 3, 0}, {Normal}, "out.1003/00020003.flo"},
  };
  Outbound outbound = Make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FlowFile);
    const Path flowFile = Path::Exact(dir / ("flow/" + c.FlowFile));
    // The name is given in lower case while the disk has Mixed/FILE.ZIP; the line must carry the
    // spelling on disk.
    const Attachment attachment{dir / "mixed/file.zip", c.Then};
    EXPECT_EQ(outbound.FlowFileAttach(c.Address, std::span(&attachment, 1), c.Flavours), flowFile.Name());
    EXPECT_EQ(dir.Read(flowFile.Text()), c.Mark + file + "\n");
    EXPECT_FALSE(dir.Exists(WithExtension(flowFile.Text(), ".bsy")));
    EXPECT_EQ(outbound.Names().AddressFromOutboundPath(flowFile.Directory(), flowFile.Name()), c.Address);
  }
}

TEST_F(FlowFileTest, SomeMailersKnowNoDomains) {
  SetDomain(0, 21, "othernet");
  for (const MailerModeType mode : {MailerModeType::PortalOfPower, MailerModeType::McMailMode}) {
    // In these modes the domain is ignored, and zone 21 gets the default directory with 015 as its
    // extension.
    setup.MailerMode = mode;
    EXPECT_EQ(FlowNames(setup, "/ftn/out/").ZoneDirectory(21), "/ftn/out.015/");
  }
}

TEST_F(FlowFileTest, AddressesAreReadInAnyCaseAndOnlyFromNamesThatSpellOne) {
  const FlowNames names(setup, "/ftn/mail.out/");
  EXPECT_EQ(names.AddressFromOutboundPath("/ftn/OUT.00A/00FA0001.PNT", "0000000C.CLO"), (netaddress{10, 250, 1, 12}));
  // The configured directory has an extension of its own, .out, which must not be read as a zone.
  EXPECT_EQ(names.AddressFromOutboundPath("/ftn/mail.out/", "00fa0001.flo"), kNode);
  // A zone is three digits, or four without a leading zero, and never 000. A point directory
  // counts only if its own name spells a net and node, which junk does not.
  for (const char* directory : {"/out.02", "/out.0002", "/out.bak", "/out.000", "/out/junk.pnt"}) {
    EXPECT_EQ(names.AddressFromOutboundPath(directory, "00020003.flo"), std::nullopt) << directory;
  }
  EXPECT_EQ(names.AddressFromOutboundPath("/out", "readme.flo"), std::nullopt);
}

TEST_F(FlowFileTest, LinesWaitWhileTheMailerIsBusyAndThenArriveInOrder) {
  for (const std::string flag : {"00fa0001.bsy", "00FA0001.BSY", "00FA0001.bsy"}) {
    SCOPED_TRACE(flag);
    Outbound outbound = Make();
    // This line has no line end, so whatever is added must end it first; otherwise /unended and /a
    // would become one name.
    dir.Write("flow/out/00fa0001.flo", "/unended");
    dir.SetTime("flow/out/00fa0001.flo", 1000);
    dir.Write("flow/out/" + flag, "");
    EXPECT_EQ(outbound.FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {Normal}), "00fa0001.fgv");
    EXPECT_EQ(outbound.FlowFileAttach(kNode, std::array{Attachment{"/b", AfterSending::Delete}}, {Normal}),
              "00fa0001.fgv");
    EXPECT_EQ(dir.Read("flow/out/00fa0001.flo"), "/unended");
    EXPECT_THAT(dir.ListShown("flow/out"), testing::UnorderedElementsAre(flag, "00fa0001.fgv", "00fa0001.flo"));

    dir.Remove("flow/out/" + flag);
    // This attach brings in the two waiting lines before its own, so the order is that of the
    // calls, and the pending file is gone afterwards.
    EXPECT_TRUE(
        outbound.FlowFileAttach(kNode, std::array{Attachment{"/c"}, Attachment{"/d", AfterSending::Delete}}, {}));
    EXPECT_EQ(dir.Read("flow/out/00fa0001.flo"), "/unended\n/a\n^/b\n/c\n^/d\n");
    // Adding lines must keep the old time of the flow file.
    EXPECT_EQ(FileTimeOf(dir / "flow/out/00fa0001.flo"), 1000);
    EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("00fa0001.flo"));
  }
}

TEST_F(FlowFileTest, ASessionInTheMiddleOfARunStrandsNoLine) {
  Outbound outbound = Make();
  // A mailer's session is played within the life of one Outbound: /sent goes away with its flow
  // file while /a waits. The next attach must start a new flow file with /a in front, and none may
  // bring /sent back or repeat /a, whatever the Outbound remembers.
  EXPECT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/sent"}}, {}));
  dir.Write("flow/out/00fa0001.bsy", "");
  EXPECT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {}));
  dir.Remove("flow/out/00fa0001.flo");
  dir.Remove("flow/out/00fa0001.bsy");
  for (const char* file : {"/b", "/c", "/d"})
    EXPECT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{file}}, {}));
  EXPECT_EQ(dir.Read("flow/out/00fa0001.flo"), "/a\n/b\n/c\n/d\n");
}

TEST_F(FlowFileTest, AClaimKeepsOthersOutAndAttachesUnderItsOwnFlag) {
  Outbound outbound = Make();
  {
    const std::optional<FlowClaim> claim = outbound.Claim(kNode);
    ASSERT_TRUE(claim && !claim->IsBusy());
    // Even the Outbound that holds the first claim gets no second one, so code that has a claim
    // attaches through it.
    EXPECT_TRUE(outbound.Claim(kNode)->IsBusy());
    EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("00fa0001.bsy"));
    EXPECT_EQ(claim->Attach(std::array{Attachment{"/a"}}, {Hold}), "00fa0001.hlo");
  }
  EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("00fa0001.hlo"));
}

TEST_F(FlowFileTest, ARunThatIsToldToEndLeavesNoFlag) {
  Outbound outbound = Make();
  const auto interrupted = [&] {
    const std::optional<FlowClaim> claim = outbound.Claim(kNode);
    // The signal comes while the claim stands, yet the attach after it is still carried out, as
    // the flow file exists in the end. The process must then die of SIGTERM with its flag erased,
    // so the signal may take effect only when the claim is let go.
    std::raise(SIGTERM);
    (void)claim->Attach(std::array{Attachment{"/a"}}, {});
  };
  EXPECT_EXIT(interrupted(), testing::KilledBySignal(SIGTERM), "");
  // The original of its flags is cleared away by the next run that makes one there.
  EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("00fa0001.flo"));
}

TEST_F(FlowFileTest, NothingIsAttachedWithoutAPlaceOrForANameThatWouldAddALine) {
  Outbound outbound = Make();
  // One bad name refuses the whole call, /fine included. A line break would add a line of its own,
  // here one that has /etc/passwd deleted after sending.
  for (const char* name : {"/in/a\n^/etc/passwd", "/in/a\rb", ""}) {
    EXPECT_FALSE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/fine"}, Attachment{name}}, {Normal}));
  }
  // Zone 3 needs the directory out.003, which cannot be made while a file has that name.
  const std::string inTheWay = dir.Write("flow/out.003", "a file in the way");
  EXPECT_FALSE(outbound.FlowFileAttach({3, 1, 1, 0}, std::array{Attachment{"/a"}}, {Normal}));
  EXPECT_THAT(shown, HasSubstr("Unable to create holding directory for 3:1/1: " + inTheWay + "/ (File exists)\n"));
  Open().Setup().MailerQueuePath = "";
  EXPECT_FALSE(Make().FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {Normal}));
  EXPECT_THAT(dir.ListShown("flow/out"), IsEmpty());
}

TEST_F(FlowFileTest, WhateverFailsNoLineIsLostOrTornAndTheLogSaysWhy) {
  // An attach may erase the pending file, so a missing file counts as empty.
  const auto contents = [&](const char* name) { return dir.Exists(name) ? dir.Read(name) : ""; };
  for (const auto call :
       {test::Call::OpenForReading, test::Call::OpenForWriting, test::Call::Write, test::Call::Close}) {
    // Each round starts from the same two files and lets the nth call of one kind fail. The first
    // round in which the fault does not fire ends the loop, as every such call of an attach has
    // then had its turn.
    for (int nth = 1;; ++nth) {
      dir.Write("flow/out/00fa0001.flo", "/old\n");
      dir.Write("flow/out/00fa0001.fgv", "/pending\n");
      shown.clear();
      Outbound outbound = Make();
      const test::Faults faults({.On = call, .Nth = nth});
      const bool attached = outbound.FlowFileAttach(kNode, std::array{Attachment{"/new"}}, {Normal}).has_value();
      if (!faults.Fired()) break;
      // Joined, the two files show a line that is lost, torn or doubled, whichever of them holds
      // it. After success /new may stand before /pending; after failure it must be in neither,
      // because the caller was told that it was not taken.
      const std::string all = contents("flow/out/00fa0001.flo") + contents("flow/out/00fa0001.fgv");
      EXPECT_THAT(all, attached ? testing::AnyOfArray({"/old\n/pending\n/new\n", "/old\n/new\n/pending\n"})
                                : testing::AnyOfArray({"/old\n/pending\n"}));
      EXPECT_FALSE(dir.Exists("flow/out/00fa0001.bsy"));
      if (!attached) {
        EXPECT_EQ(shown, Concat("Msg  Unable to update ", dir / "flow/out/00fa0001.flo",
                                ": Insufficient disk space (No space left on device)\n"));
      }
    }
  }
}

// Files gathered for one flow file that cannot be written are named with the flow file, below the line that says why.
TEST_F(FlowFileTest, GatheredFilesThatCannotBeWrittenNameTheirFlowFile) {
  Outbound outbound = Make();
  outbound.BeginGathering();
  ASSERT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/first"}}, {Normal}));
  ASSERT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/second"}}, {Normal}));
  shown.clear();
  // The fault is set only now because held back lines are written by EndGathering; both attaches
  // have already reported success.
  const test::Faults faults({.On = test::Call::Write, .PathHolds = ".flo"});
  EXPECT_FALSE(outbound.EndGathering());
  const std::string flowFile = dir / "flow/out/00fa0001.flo";
  EXPECT_EQ(shown, Concat("Msg  Unable to update ", flowFile, ": Insufficient disk space (No space left on device)\n",
                          "Msg  Unable to update flo file ", flowFile, " for 2:250/1\n"));
}

TEST_F(FlowFileTest, GatheredFilesThatTheMailerKeptFromTheFlowFileSaySo) {
  Outbound outbound = Make();
  outbound.BeginGathering();
  ASSERT_EQ(outbound.FlowFileAttach(kNode, std::array{Attachment{"/first"}}, {Normal}), "00fa0001.flo");
  // Only this second line is held back, as the pending file ends up with /second alone; the first
  // was written at once. The name returned here is a promise that the flag made below breaks, so
  // the log must tell where the line went.
  ASSERT_EQ(outbound.FlowFileAttach(kNode, std::array{Attachment{"/second"}}, {Normal}), "00fa0001.flo");
  dir.Write("flow/out/00fa0001.bsy", "");
  shown.clear();
  // Still a success, since the line is kept, though in the pending file.
  EXPECT_TRUE(outbound.EndGathering());
  EXPECT_EQ(shown,
            "Msg  Updating pending flo file 00fa0001.fgv for 2:250/1 with the lines said to go into "
            "00fa0001.flo\n");
  EXPECT_EQ(dir.Read("flow/out/00fa0001.fgv"), "/second\n");
}

// A flag of ours that stays keeps the mailer, and every later run, away from the system.
TEST_F(FlowFileTest, OurFlagThatWillNotGoIsTriedAgainAndElseNamed) {
  for (const bool lasting : {false, true}) {
    SCOPED_TRACE(lasting);
    shown.clear();
    {
      const test::Faults faults({.On = test::Call::Erase, .AndAllLater = lasting, .PathHolds = ".bsy"});
      // Declared after the faults and so destroyed before them: a lasting fault also stops the
      // last try to erase the flag.
      Outbound outbound = Make();
      EXPECT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {Normal}));
      EXPECT_TRUE(faults.Fired());
      // This Outbound knows a flag that it could not erase as its own, and so writes to the flow
      // file and not to the pending one.
      EXPECT_EQ(outbound.FlowFileAttach(kNode, std::array{Attachment{"/b"}}, {Normal}), "00fa0001.flo");
    }
    EXPECT_EQ(dir.Read("flow/out/00fa0001.flo"), "/a\n/b\n");
    if (!lasting) {
      EXPECT_THAT(dir.List("flow/out"), ElementsAre("00fa0001.flo"));
      EXPECT_THAT(shown, IsEmpty());
    } else {
      EXPECT_THAT(dir.List("flow/out"), ElementsAre("00fa0001.bsy", "00fa0001.flo"));
      // However often erasing was tried, the log names the flag once.
      EXPECT_EQ(shown, Concat("Unable to erase busy flag ", dir / "flow/out/00fa0001.bsy",
                              "; IO error 101 (No space left on device)\n"));
      // The next run knows it for ours.
      EXPECT_EQ(Make().FlowFileAttach(kNode, std::array{Attachment{"/c"}}, {Normal}), "00fa0001.flo");
      // The process named is this test, which still runs, so a living process number alone does
      // not protect a flag once the Outbound that held it is gone.
      EXPECT_THAT(shown, HasSubstr(Concat("Taking over busy flag ", dir / "flow/out/00fa0001.bsy",
                                          " left by ended process ", ::getpid(), '\n')));
      EXPECT_THAT(dir.List("flow/out"), ElementsAre("00fa0001.flo"));
    }
    dir.Remove("flow/out/00fa0001.flo");
  }
}

// A mailer set to clear flags older than some minutes must not take a live one of ours for dead.
TEST_F(FlowFileTest, EachFlagIsAsYoungAsItIs) {
  // A flag is a second name of this file and shares its time. The file stays between claims, so
  // without a fresh time the next flag made of it would look an hour old.
  const std::string original = dir / Concat("flow/out/.GVN", ::getpid(), ".$$$");
  const auto age = [&](const std::string& name) {
    struct stat status {};
    EXPECT_EQ(::stat((dir / ("flow/out/" + name)).c_str(), &status), 0) << name;
    return std::time(nullptr) - status.st_mtime;
  };
  const auto makeOld = [](const std::string& path) {
    const timespec anHourAgo[] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), anHourAgo, 0), 0);
  };
  Outbound outbound = Make();
  ASSERT_FALSE(outbound.Claim(kNode)->IsBusy());
  makeOld(original);
  const std::optional<FlowClaim> first = outbound.Claim(kNode);
  ASSERT_TRUE(first && !first->IsBusy());
  EXPECT_LE(age("00fa0001.bsy"), 5);

  makeOld(dir / "flow/out/00fa0001.bsy");
  // The first flag still stands, so the second needs a file of its own. Renewing the time of a
  // shared one would make the first flag young too, which the last check rules out.
  const std::optional<FlowClaim> second = outbound.Claim({2, 250, 2, 0});
  ASSERT_TRUE(second && !second->IsBusy());
  EXPECT_LE(age("00fa0002.bsy"), 5);
  EXPECT_GE(age("00fa0001.bsy"), 3600);
}

// At its end a run erases only what is still its own: a mailer that took our flag for dead works under its own.
TEST_F(FlowFileTest, AFlagThatAMailerPutInPlaceOfOursIsLeftToIt) {
  for (const bool stuck : {false, true}) {
    SCOPED_TRACE(stuck);
    shown.clear();
    {
      Outbound outbound = Make();
      {
        // Declared before the claim, so the fault is still set when the claim ends and tries to
        // erase its flag.
        std::optional<test::Faults> faults;
        if (stuck) faults.emplace(test::FaultPlan{.On = test::Call::Erase, .PathHolds = ".bsy"});
        const std::optional<FlowClaim> claim = outbound.Claim(kNode);
        ASSERT_TRUE(claim && !claim->IsBusy());
        if (!stuck) {
          // The mailer replaces the flag while the claim stands; the claim must notice at its end
          // that the file of this name is no longer its own.
          dir.Remove("flow/out/00fa0001.bsy");
          dir.Write("flow/out/00fa0001.bsy", "4711\n");
        }
      }
      // Ours would not go, and is tried again by the next claim.
      if (stuck) {
        dir.Remove("flow/out/00fa0001.bsy");
        dir.Write("flow/out/00fa0001.bsy", "4711\n");
      }
      EXPECT_EQ(outbound.FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {Normal}), "00fa0001.fgv");
    }
    EXPECT_THAT(dir.ListShown("flow/out"), ElementsAre("00fa0001.bsy", "00fa0001.fgv"));
    EXPECT_EQ(dir.Read("flow/out/00fa0001.bsy"), "4711\n");
    EXPECT_THAT(shown, HasSubstr(Concat("Busy flag ", dir / "flow/out/00fa0001.bsy",
                                        " was replaced by another program's, which is left to it\n")));
    dir.Remove("flow/out/00fa0001.bsy");
    dir.Remove("flow/out/00fa0001.fgv");
  }
}

// A flag says which run of ours holds it; the mailer and other programs make their own.
TEST_F(FlowFileTest, AFlagThatADeadRunOfOursLeftIsTakenOverAndNoOtherIs) {
  const std::string flag = dir / "flow/out/00fa0001.bsy";
  Outbound outbound = Make();
  // _Exit runs no destructors, so the child leaves its flag behind as a killed run would.
  const int dead = test::RunInChild([&] {
    const std::optional<FlowClaim> claim = outbound.Claim(kNode);
    std::_Exit(0);
  });
  std::array<char, 256> host{};
  // The last byte is kept back and stays zero, so the name is ended even if it had to be cut.
  ASSERT_EQ(::gethostname(host.data(), host.size() - 1), 0);
  const std::string ours = Concat(dead, " GORVAN ", host.data(), '\n');
  EXPECT_EQ(dir.Read(flag), ours);

  // Of others, and of ours that are in use, elsewhere or changed: each is left as it is.
  const std::string others[] = {
      "",
      Concat(dead, '\n'),
      Concat(1, " GORVAN ", host.data(), '\n'),
      Concat(dead, " GORVAN elsewhere.example\n"),
      Concat(dead, " GORVAN ", host.data()),
      ours + "and more",
  };
  // In order: an empty flag, a number alone, process 1, which runs, another host, a line without
  // its end, and the right line with more after it. Each attach leaves one /a in the pending file,
  // which makes the six lines moved below.
  for (const std::string& text : others) {
    SCOPED_TRACE(text);
    dir.Write("flow/out/00fa0001.bsy", text);
    EXPECT_EQ(Make().FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {Normal}), "00fa0001.fgv");
    EXPECT_EQ(dir.Read(flag), text);
  }
  EXPECT_THAT(shown, Not(HasSubstr("Taking over")));

  dir.Write("flow/out/00fa0001.bsy", ours);
  EXPECT_EQ(Make().FlowFileAttach(kNode, std::array{Attachment{"/b"}}, {Normal}), "00fa0001.flo");
  EXPECT_EQ(shown,
            Concat("Taking over busy flag ", flag, " left by ended process ", dead,
                   "\nMsg  Moved 6 lines of pending flo file ", dir / "flow/out/00fa0001.fgv", " into 00fa0001.flo\n"));
  EXPECT_EQ(dir.Read("flow/out/00fa0001.flo"), "/a\n/a\n/a\n/a\n/a\n/a\n/b\n");
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("00fa0001.flo"));

  // Where names cannot be linked, one that died while it made the flag leaves part of the text under another name.
  const test::Faults noLinks({.On = test::Call::Rename, .AndAllLater = true, .PathHolds = ".GVN", .Error = EPERM});
  dir.Write("flow/out/00fa0001.bs$", ours.substr(0, 3));
  EXPECT_EQ(Make().FlowFileAttach(kNode, std::array{Attachment{"/c"}}, {Normal}), "00fa0001.flo");
  EXPECT_TRUE(noLinks.Fired());
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("00fa0001.flo"));
}

// Every flag of a run is a name of a file in its directory that the run holds locked, one for each flag that stands at
// the same time; they go with the run.
TEST_F(FlowFileTest, TheFlagsOfARunAreNamesOfLockedOriginals) {
  const std::string original = Concat(".GVN", ::getpid(), ".$$$");
  const std::string next = Concat(".GVN", ::getpid(), "-1.$$$");
  const auto inode = [&](const std::string& name) {
    struct stat status {};
    EXPECT_EQ(::stat((dir / ("flow/out/" + name)).c_str(), &status), 0) << name;
    return status.st_ino;
  };
  {
    Outbound outbound = Make();
    // These claims end at once and give their file back, so four claims in all need just two
    // originals.
    for (const std::uint16_t node : {2, 3}) ASSERT_FALSE(outbound.Claim({2, 250, node, 0})->IsBusy());
    const std::optional<FlowClaim> first = outbound.Claim(kNode);
    const std::optional<FlowClaim> second = outbound.Claim({2, 250, 2, 0});
    ASSERT_TRUE(first && !first->IsBusy() && second && !second->IsBusy());
    // The hyphen sorts before the dot, so the second original is listed first.
    EXPECT_THAT(dir.List("flow/out"), ElementsAre(next, original, "00fa0001.bsy", "00fa0002.bsy"));
    EXPECT_TRUE(outbound.Claim(kNode)->IsBusy());
    EXPECT_EQ(inode("00fa0001.bsy"), inode(original));
    EXPECT_EQ(inode("00fa0002.bsy"), inode(next));
    const int reader = ::open((dir / "flow/out/00fa0002.bsy").c_str(), O_RDONLY);
    // A flock belongs to the open file and not to the process, so even this process is refused
    // when it opens the flag anew.
    EXPECT_NE(::flock(reader, LOCK_EX | LOCK_NB), 0);
    ::close(reader);

    // One that somebody erases is made anew, and the flags made of it stay locked.
    dir.Remove("flow/out/" + original);
    const std::optional<FlowClaim> fourth = outbound.Claim({2, 250, 4, 0});
    ASSERT_TRUE(fourth && !fourth->IsBusy());
    // Erasing the original took away one name only; the flag is another name of the same locked
    // file, so the system stays busy.
    EXPECT_TRUE(outbound.Claim(kNode)->IsBusy());
    EXPECT_TRUE(dir.Exists("flow/out/" + original));

    // Another outbound of the same process keeps its own.
    Outbound another = Make();
    const std::optional<FlowClaim> third = another.Claim({2, 250, 3, 0});
    ASSERT_TRUE(third && !third->IsBusy());
    const std::vector<std::string> names = dir.List("flow/out");
    // The original of the second Outbound is found by its inode, since its name is not fixed here.
    const auto isIts = [&](const std::string& name) {
      return name.starts_with(".GVN") && inode(name) == inode("00fa0003.bsy");
    };
    EXPECT_EQ(std::count_if(names.begin(), names.end(), isIts), 1);
    for (const char* flag : {"00fa0001.bsy", "00fa0002.bsy", "00fa0004.bsy"}) EXPECT_FALSE(isIts(flag));
  }
  EXPECT_THAT(dir.List("flow/out"), IsEmpty());

  // Killed, a run leaves it, and the next run clears it away.
  Outbound outbound = Make();
  // The Outbound is built in the parent, yet the original left behind bears the child's process
  // number, so that number must be taken when the original is made.
  const int dead = test::RunInChild([&] {
    const std::optional<FlowClaim> claim = outbound.Claim(kNode);
    std::_Exit(0);
  });
  EXPECT_THAT(dir.List("flow/out"), ElementsAre(Concat(".GVN", dead, ".$$$"), "00fa0001.bsy"));
  EXPECT_TRUE(outbound.FlowFileAttach(kNode, std::array{Attachment{"/a"}}, {Normal}));
  // The dead run's original is cleared away with its flag; the one listed belongs to the Outbound
  // that is still alive.
  EXPECT_THAT(dir.List("flow/out"), ElementsAre(original, "00fa0001.flo"));
  EXPECT_THAT(shown, HasSubstr("Taking over busy flag"));
}

TEST_F(FlowFileTest, MaintenanceReadsEveryMarkAndMergesPendingFiles) {
  // Upper case, CR LF, an empty line and a last line without an end must all come through as five
  // plain entries in a lower case flow file.
  const Path pending = dir.Write("flow/out/00FA0001.HGV", "#/a\r\n-/b\r\n\r\n@/c\n~/d\n/e");
  const Path flowFile = SystemFiles::Beside(pending).FlowFile('H');
  ASSERT_TRUE(MergePendingFlowFile(pending, flowFile));
  EXPECT_THAT(dir.List("flow/out"), ElementsAre("00fa0001.hlo"));
  using testing::FieldsAre;
  // An entry holds the line, the name without its mark, what happens after sending, and a field
  // that only ~ sets. Here - means delete, as ^ does elsewhere.
  EXPECT_THAT(*ReadFlowFile(flowFile), ElementsAre(FieldsAre("#/a", "/a", AfterSending::Truncate, false),
                                                   FieldsAre("-/b", "/b", AfterSending::Delete, false),
                                                   FieldsAre("@/c", "/c", AfterSending::Keep, false),
                                                   FieldsAre("~/d", "/d", AfterSending::Keep, true),
                                                   FieldsAre("/e", "/e", AfterSending::Keep, false)));
}

// Its lines are in the flow file, and the next attach or merge would move them there once more.
TEST_F(FlowFileTest, APendingFileThatWillNotGoHasItsLinesMovedOnce) {
  const Path pending = dir / "flow/out/00fa0001.fgv";
  const Path flowFile = SystemFiles::Beside(pending).FlowFile('f');
  for (const bool merging : {false, true}) {
    for (const test::Call call : {test::Call::Erase, test::Call::AnyChange}) {
      SCOPED_TRACE(Concat(merging ? "merged" : "attached", ", ", test::CallName(call), " fails"));
      dir.Write(flowFile.Text(), "/old\n");
      dir.Write(pending.Text(), "/pending\n");
      shown.clear();
      Outbound outbound = Make();
      const auto move = [&](const char* file) {
        return merging ? static_cast<bool>(MergePendingFlowFile(pending, flowFile))
                       : outbound.FlowFileAttach(kNode, std::array{Attachment{Path::Exact(file)}}, {}).has_value();
      };
      bool moved = false;
      {
        const test::Faults faults({.On = call, .AndAllLater = true, .PathHolds = "00fa0001.fgv"});
        moved = move("/new");
        ASSERT_TRUE(faults.Fired());
      }
      // If only erasing fails, the lines can be moved and the pending file stays without them. If
      // it cannot be changed at all, nothing may be moved, since its lines would be moved again
      // next time.
      EXPECT_EQ(moved, call == test::Call::Erase);
      if (!merging) {
        EXPECT_EQ(Contains(shown, "Moved 1 line of pending flo file " + pending.Text() + " into 00fa0001.flo\n"), moved)
            << shown;
      }
      EXPECT_TRUE(move("/newer"));
      const std::string flow = dir.Read(flowFile.Text());
      // Attaching gives /old, /pending, /new, /newer when only erasing failed, and the same
      // without /new when the first attach was refused. Merging gives /old, /pending either way.
      EXPECT_EQ(flow, Concat("/old\n/pending\n", moved && !merging ? "/new\n" : "", merging ? "" : "/newer\n"));
      EXPECT_FALSE(dir.Exists(pending.Text()) && Contains(dir.Read(pending.Text()), "/pending"));
    }
  }
}

class OwnFlowFileTest : public FlowFileTest {
 protected:
  // Gives the packets that were offered; one named "stays.pkt" is not dealt with.
  std::vector<std::string> Scan(std::string_view flag) {
    std::vector<std::string> offered;
    Make().ScanOwnFlowFiles([&](const Path& packet) {
      // The scan must hold the flag of its own system while it offers packets.
      EXPECT_TRUE(dir.Exists(flag));
      offered.push_back(packet.Text());
      // False keeps the packet's line in the flow file.
      return packet.Name() != "stays.pkt";
    });
    return offered;
  }
};

TEST_F(OwnFlowFileTest, APointAkaLeavesItsBossAloneAndOtherLinesStay) {
  setup.Addresses[40] = {2, 250, 1, 12};
  const std::string mail = dir.Write("out/A.PKT", "");
  const std::string stays = dir.Write("out/stays.pkt", "");
  dir.Write("flow/out/00fa0001.flo", "^" + mail + "\n");
  const std::string own = "flow/out/00fa0001.pnt/0000000c.";
  // Only the first and third lines are offered. The first is dealt with and goes, while the third
  // stays because Scan returns false for it.
  dir.Write(own + "clo", mail + "\n^/elsewhere/b.pkt\n#" + stays + "\n~sent.pkt\n");
  // A name without a directory belongs beside its flow file. The extension is in upper case, and
  // the file goes once its only line is dealt with.
  dir.Write(own + "FLO", "^c.pkt\n");

  EXPECT_THAT(Scan(own + "bsy"), ElementsAre(mail, stays, dir / "flow/out/00fa0001.pnt/c.pkt"));
  EXPECT_THAT(shown, HasSubstr("Reading .?LO file: " + dir / (own + "clo\n")));
  EXPECT_EQ(dir.Read("flow/out/00fa0001.flo"), "^" + mail + "\n");
  EXPECT_EQ(dir.Read(own + "clo"), "^/elsewhere/b.pkt\n#" + stays + "\n~sent.pkt\n");
  EXPECT_THAT(dir.List("flow/out/00fa0001.pnt"), ElementsAre("0000000c.clo"));
}

// Its lines stay for the next scan, and the log says why.
TEST_F(OwnFlowFileTest, AFlowFileThatCannotBeRewrittenIsNamed) {
  const std::string mail = dir.Write("out/A.PKT", "");
  const std::string flowFile = dir.Write("flow/out/01180064.flo", "^" + mail + "\n~sent.pkt\n");
  // The fault hits the new text under another extension, so the old flow file must still be whole.
  // The packet has been offered by then and its line remains.
  const test::Faults faults({.PathHolds = "/flow/out/01180064.$"});
  EXPECT_THAT(Scan("flow/out/01180064.bsy"), ElementsAre(mail));
  ASSERT_TRUE(faults.Fired());
  EXPECT_THAT(shown, HasSubstr(Concat("Msg  Unable to update ", flowFile, ": Insufficient disk space")));
  EXPECT_EQ(dir.Read(flowFile), "^" + mail + "\n~sent.pkt\n");
}

TEST_F(OwnFlowFileTest, APointSystemScansItsPointButNotWhileThatIsBusy) {
  // As point 1 the station reads 00000001.flo in the .pnt directory, and boss.pkt is not offered.
  setup.PointNumber = 1;
  dir.Write("flow/out/01180064.flo", "boss.pkt\n");
  dir.Write("flow/out/01180064.pnt/00000001.flo", "own.pkt\n");
  const std::string flag = dir.Write("flow/out/01180064.pnt/00000001.bsy", "");
  EXPECT_THAT(Scan(flag), IsEmpty());
  dir.Remove(flag);
  EXPECT_THAT(Scan(flag), ElementsAre(dir / "flow/out/01180064.pnt/own.pkt"));
}

}  // namespace
}  // namespace gorvan
