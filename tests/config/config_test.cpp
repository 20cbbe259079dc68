/*
 * Runs the station's configuration code against real files in a station directory. A test fills a
 * Station with nodes, areas or other records, gets a Config from Open, and after changing
 * something goes through Reopen, so that what it then reads comes from the files and not from
 * memory. Faults, a second holder of a file, or bytes damaged on purpose stand in for trouble on
 * the disk, and the expected outcome is either a false result or a FatalError with an exact log
 * text.
 */
#include "config/config.h"

#include <gmock/gmock.h>

#include "config/area_dir_name.h"
#include "config/keyed/reindex.h"
#include "shared/crc32.h"
#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/station.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

TEST(Config, TranslatesDosPathsAtUseAndNeverStoresThem) {
  Station station;
  station.setup.InboundPath = "C:\\FIDO\\IN";
  station.setup.TempPath = "";
  station.Save();
  // The setup file gets an upper-case name, so a save has to find the file whatever its case.
  // Writing setup.gvn by its literal name would leave two setup files, which the Exists check
  // below would notice.
  ASSERT_TRUE(RenameFileIO(station.dir / "system/setup.gvn", Path::Exact(station.dir / "system/SETUP.GVN")));
  station.dir.Write("system/FTRANS.CFG", "c:\\fido\\ " + station.dir.Root() + "\r\n");

  Config& config = station.Open();
  EXPECT_EQ(config.HostDirectory(config.Setup().InboundPath), station.dir / "in/");
  EXPECT_EQ(config.HostDirectory("C:\\FIDO"), station.dir.Root());
  EXPECT_EQ(config.HostPath("{system_path}Ftrans.cfg"), station.dir / "system/FTRANS.CFG");
  // An empty path stays empty and does not become the root or the current directory. The empty
  // TempPath is different: TempDirectory falls back to the system directory.
  EXPECT_EQ(config.HostDirectory(""), "");
  EXPECT_EQ(config.TempDirectory(), station.SystemDir());

  ++config.Setup().InvoiceNumber;
  ASSERT_TRUE(config.SaveSetupRecord());
  EXPECT_FALSE(station.dir.Exists("system/setup.gvn"));
  // The stored path has its backslashes turned into slashes but keeps the DOS drive. Had the
  // translated host path been saved, the setup would be tied to this machine's directory.
  EXPECT_EQ(station.Reopen().Setup().InboundPath, "C:/FIDO/IN");
  EXPECT_EQ(station.Open().Setup().InvoiceNumber, 1);
}

// A StoredNode has to find its way back to its own record even when the table has changed since it
// was fetched.
TEST(Config, EveryNodeIsSavedToItsOwnRecord) {
  Station station;
  station.AddNode(kUplink);
  station.AddNode(kOtherLink).InternetAddress = "other@example.org";
  Config& config = station.Open();
  // Fetched while there are two nodes. Adding kLink moves this node to the third place, since the
  // places 0 and 1 are kUplink and kLink at the end, so a save by remembered position would
  // overwrite another node.
  StoredNode last = config.FindNode(kOtherLink);
  ASSERT_TRUE(config.AddNode({.Address = kLink}));
  last.SysOp = "Last";
  ASSERT_TRUE(config.SaveCurrentNode(last));
  for (const netaddress& address : {kUplink, kLink}) {
    StoredNode node = config.FindNode(address);
    node.SysOp = AddressToStr(address);
    ASSERT_TRUE(config.SaveCurrentNode(node));
  }

  // An unknown address gives a record with default values instead of an error. Callers have to ask
  // NodeFound, and such a record cannot be saved.
  const StoredNode stranger = config.FindNode({3, 1, 1, 0});
  EXPECT_FALSE(stranger.NodeFound() || config.SaveCurrentNode(stranger));
  EXPECT_EQ(stranger.SysOp, "SysOp");
  EXPECT_EQ(stranger.UseAka, -1);
  // Changing the address of a fetched node to that of another node makes the save fail, so
  // kUplink's record is not overwritten with this one's data.
  last.Address = kUplink;
  EXPECT_FALSE(config.SaveCurrentNode(last));

  Config& again = station.Reopen();
  ASSERT_EQ(again.NodeCount(), 3U);
  EXPECT_EQ(again.LoadNode(0).SysOp, "2:280/1");
  EXPECT_EQ(again.LoadNode(1).SysOp, "2:280/200");
  EXPECT_EQ(again.LoadNode(1).NodeLayoutMark, NodeLayout::Current);
  EXPECT_EQ(again.FindNodeByEmail("other@example.org").SysOp, "Last");
  EXPECT_FALSE(again.FindNodeByEmail("").NodeFound());
  // The search by e-mail address respects case. The "SysOp" seen here is the default of a record
  // that was not found, not a stored name.
  EXPECT_EQ(again.FindNodeByEmail("OTHER@example.org").SysOp, "SysOp");
}

// Group 1 holds A, B, C and D, walked in the order of their tags and not in that of their
// creation. BB lies between B and C but belongs to group 2, so it is passed over and is the one
// area left at the end.
TEST(Config, AWalkVisitsEveryAreaWhateverIsDeletedOnTheWay) {
  Station station;
  for (const char* tag : {"D", "B", "A", "C"}) station.AddEcho(tag).Group = 1;
  station.AddEcho("BB").Group = 2;
  Config& config = station.Open();
  std::vector<std::string> visited;
  // The walk must keep its place although the area it stands on is deleted in each round. A place
  // kept as a plain index would skip the next area as soon as the table closes up.
  for (auto walk = config.WalkFileAreas(1); auto echo = config.NextFileArea(walk);) {
    visited.push_back(echo->Tag.Str());
    ASSERT_TRUE(config.DeleteCurrentFileArea(*echo));
    // Saving an area that has just been deleted must fail, or it would bring the area back.
    EXPECT_FALSE(config.SaveCurrentFileArea(*echo));
    // Succeeds in the first round, at A, and deletes C before the walk gets there. That is why C
    // is missing from the visited tags. The lower-case "c" also shows that tags are found in any
    // case.
    if (const auto ahead = config.FindFileArea("c")) {
      ASSERT_TRUE(config.DeleteCurrentFileArea(*ahead));
    }
  }
  EXPECT_THAT(visited, ElementsAre("A", "B", "D"));
  EXPECT_EQ(station.Reopen().FileAreaCount(), 1U);
}

TEST(Config, AFailedAddSaysSo) {
  Station station;
  Config& config = station.Open();
  // Both tables are loaded before the fault is set up, so that the adds fail at writing and not at
  // loading.
  config.OpenFileAreaTable();
  config.LoadNodeTable();
  const Faults faults = Faults::Unwritable("system");
  // The || makes one check of two: the add reports failure, and the area cannot be found
  // afterwards, so memory does not run ahead of the file.
  EXPECT_FALSE(config.AddFileArea({.Tag = FileEchoTagStr("NEW")}) || config.FindFileArea("NEW"));
  EXPECT_FALSE(config.AddNode({.Address = kLink}) || config.FindNode(kLink).NodeFound());
}

// The files are removed after Open, so the errors come from the first use of a table. A missing
// file must not be replaced by a new, empty one while there are signs that it held records.
TEST(Config, AMissingTableEndsTheRunAndIsLeftAlone) {
  Station station;
  station.AddEcho("GAMES", {kLink});
  station.AddMsgArea("CHAT");
  Config& config = station.Open();
  station.dir.Remove("system/FAREAS.GVN");
  EXPECT_THROW(config.FindFileArea("GAMES"), FatalError);
  EXPECT_THAT(station.LogText(), HasSubstr("File missing FAREAS.gvn\n"));

  station.dir.Remove("system/NODEFILE.GVN");
  EXPECT_THAT([&] { config.FindNode(kLink); }, ThrowsMessage<FatalError>("No nodes defined"));

  // The index is still there, which shows that message areas existed. The run therefore ends, and
  // the index keeps its 44 bytes.
  station.dir.Remove("system/MAREAS.GVN");
  EXPECT_THROW(config.FindMsgArea("CHAT"), FatalError);
  EXPECT_EQ(station.dir.Read("system/MAREAS.IDX").size(), 44U);
  station.dir.Remove("system/MAREAS.IDX");
  // With both files gone the station counts as one without message areas: the walk ends at once
  // and nothing is thrown.
  MsgAreaWalk walk = config.WalkMsgAreas();
  EXPECT_FALSE(config.NextMsgArea(walk));
}

// Such a file is neither missing nor damaged, and rebuilding its index would not help.
TEST(Config, ARecordFileThatIsThereButCannotBeOpenedEndsTheRunWithTheReason) {
  const std::pair<const char*, Call> cases[] = {
      {"FAREAS.GVN", Call::OpenForWriting}, {"NODEFILE.GVN", Call::OpenForWriting},
      {"MAREAS.GVN", Call::OpenForWriting}, {"MGICFILE.GVN", Call::OpenForWriting},
      {"FAREAS.IDX", Call::OpenForReading},
  };
  for (const auto& [file, call] : cases) {
    Station station;
    station.AddEcho("GAMES", {kLink});
    station.AddMsgArea("CHAT");
    station.AddMagic(MagicKind::CopyFile, "*.ZIP");
    station.Save();
    // Refuses the named call for paths that hold the file's name, the first time and from then on,
    // so a second attempt cannot succeed either.
    const Faults faults({.On = call, .AndAllLater = true, .PathHolds = file, .Error = EACCES});
    EXPECT_THROW(station.Open().CheckRecordFiles(), FatalError) << file;
    // The log has to give the system's reason. The texts for a missing file, for no nodes and for
    // an index rebuild must be absent, as they would send the user after the wrong cause.
    EXPECT_THAT(station.LogText(),
                AllOf(HasSubstr(Concat("Unable to open ", station.SystemDir(), file,
                                       ": File access denied (Permission denied)\n")),
                      Not(HasSubstr("missing")), Not(HasSubstr("No nodes")), Not(HasSubstr("GSETUP"))))
        << file;
  }

  // The message areas' files that a run makes when there are none.
  for (const char* file : {"MAREAS.GVN", "MAREAS.IDX"}) {
    Station station;
    station.Save();
    station.dir.Remove("system/MAREAS.GVN");
    station.dir.Remove("system/MAREAS.IDX");
    const Faults faults({.AndAllLater = true, .PathHolds = file, .Error = EACCES});
    EXPECT_THROW(station.Open().FindMsgArea("CHAT"), FatalError) << file;
    EXPECT_THAT(station.LogText(), AllOf(HasSubstr(Concat("Unable to create ", station.SystemDir(), file,
                                                          ": File access denied (Permission denied)\n")),
                                         Not(HasSubstr("missing"))))
        << file;
  }
}

// The clock of a run that another program shares the station with.
class SharedClock final : public Clock {
 public:
  explicit SharedClock(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}

  std::chrono::milliseconds SinceEpoch() const override { return now_; }
  std::chrono::milliseconds Steady() const override { return now_; }
  // Takes no real time: it moves the clock on and then lets the other program act. A waiting loop
  // thus reaches its time limit through its own sleeps alone, and the test is both quick and
  // repeatable.
  void Sleep(std::chrono::milliseconds duration) override {
    now_ += duration;
    meanwhile_();
  }

 private:
  std::function<void()> meanwhile_;
  std::chrono::milliseconds now_{};
};

// Covers both ends of the wait for one file: the other program lets go just in time, or it does
// not let go at all.
TEST(Config, ARecordFileInUseIsWaitedForHalfAMinute) {
  Station station;
  station.AddEcho("GAMES", {kLink});
  station.Save();
  for (const char* name : {"NODEFILE.GVN", "FAREAS.GVN", "MGICFILE.GVN"}) {
    const std::string path = station.dir / Concat("system/", name);
    // Held in an optional so that the clock's callback can close the file with reset, which ends
    // the exclusive use in the middle of the wait.
    std::optional<Result<File>> otherProgram(File::Open(path, OpenMode::Exclusive));
    ASSERT_TRUE(*otherProgram);
    int waited = 0;
    SharedClock clock([&] {
      // True once per file. In the second wait the count runs on from 30 to 59, so the file stays
      // in use until the check gives up.
      if (++waited == 29) otherProgram.reset();
    });
    std::string shown;
    Log log(clock, [&](std::string_view text) { shown.append(text) += '\n'; });
    Config(station.SystemDir(), log).CheckRecordFiles();
    // The whole text is compared, so the notice has to appear once for the wait and not once per
    // attempt.
    EXPECT_EQ(shown, path + " in use, retrying for 30 seconds\n");

    otherProgram.emplace(File::Open(path, OpenMode::Exclusive));
    EXPECT_THROW(Config(station.SystemDir(), log).CheckRecordFiles(), FatalError);
    EXPECT_THAT(shown, HasSubstr("\n" + path + " is in use by another program\n"));
    // The first wait slept 29 times and went on when the file came free. The second slept 30 times
    // before it ended with the error.
    EXPECT_EQ(waited, 29 + 30);
  }
}

// Each kind of damage must be named in the log together with the remedy, and the remedy must work.
TEST(Config, ADamagedRecordFileEndsTheRunUntilItsIndexIsRebuilt) {
  // Changes one byte near the end and keeps the length, so the index still consists of whole
  // entries and the complaint is about the record that the last entry names.
  const auto pointPastTheRecords = [](std::string index) { return index.replace(index.size() - 2, 1, "\7"); };
  const struct {
    const char* File;
    // Gets the file's bytes and returns the damaged ones. No value means that the file is removed,
    // which is reported differently from a file that is empty.
    std::function<std::optional<std::string>(const std::string&)> Damage;
    const char* Named;
  } cases[] = {
      {"NODEFILE.IDX", [](const std::string& index) { return index + "xyz"; },
       "NODEFILE.IDX index file: it ends in part of an entry"},
      {"NODEFILE.IDX", [](const std::string& index) { return index.substr(0, 15); },
       "NODEFILE.IDX index file: it ends in part of an entry"},
      {"NODEFILE.IDX", [](const std::string&) { return ""; },
       "NODEFILE.IDX index file: it has no entries, while the data file holds records"},
      {"NODEFILE.IDX", [](const std::string&) { return std::nullopt; },
       "NODEFILE.IDX index file: it is missing, while the data file holds records"},
      {"FAREAS.IDX", pointPastTheRecords,
       "FAREAS.IDX index file: an entry names a record past the end of the data file"},
      {"FAREAS.GVN", [](const std::string& data) { return data + "part of a record"; },
       "FAREAS.GVN data file: it ends in part of a record"},
      {"MGICFILE.IDX", [](const std::string&) { return ""; },
       "MGICFILE.IDX index file: it has no entries, while the data file holds records"},
      {"HATCH.GVN", [](const std::string& data) { return data + std::string(100, 'x'); },
       "HATCH.GVN data file: it ends in part of a record"},
  };
  for (const auto& [file, damage, named] : cases) {
    Station station;
    station.AddEcho("GAMES", {kUplink, kLink});
    station.AddMagic(MagicKind::CopyFile, "*.ZIP");
    station.AddHatch("GAMES", "/files/*.zip");
    station.Save();
    const std::string path = Concat("system/", file);
    const std::optional<std::string> damaged = damage(station.dir.Read(path));
    if (damaged) {
      station.dir.Write(path, *damaged);
    } else {
      station.dir.Remove(path);
    }

    EXPECT_THROW(station.Open().CheckRecordFiles(), FatalError) << path;
    // The advice is expected directly after the complaint, on a log line of its own with the time
    // of the station's clock.
    EXPECT_THAT(station.LogText(),
                HasSubstr(Concat("Unrecoverable error encountered with ", station.SystemDir(), named,
                                 "\n! 14:07:09  Please run GSETUP INDEX to rebuild the index files.")));
    station.Close();
    // Works on the files by their directory, after the station has been closed. A Config opened
    // later then reads the rebuilt index.
    RebuildIndexFiles(station.SystemDir(), false);
    Config& config = station.Open();
    // The same check that threw above must now pass, also where the data file was the damaged one.
    // The rebuild therefore has to deal with a partial record at the end of the data as well.
    config.CheckRecordFiles();
    EXPECT_TRUE(config.FindNode(kLink).NodeFound() && config.FindFileArea("GAMES")) << path;
  }
}

// Deleting an area takes away its index entry, and the check must tell this from an index that
// lost its entries by accident.
TEST(Config, RecordsWithoutEntriesAreNoDamageOnceDeleted) {
  Station station;
  station.AddEcho("GAMES");
  station.AddEcho("UTILS");
  station.AddMagic(MagicKind::CopyFile, "*.ZIP");
  Config& config = station.Open();
  ASSERT_TRUE(config.DeleteCurrentFileArea(config.FindFileArea("GAMES").value()));
  station.Reopen().CheckRecordFiles();
  // Now the last area goes too. The check has to accept a table that has no areas left, although
  // records without entries are damage elsewhere.
  ASSERT_TRUE(station.Open().DeleteCurrentFileArea(station.Open().FindFileArea("UTILS").value()));
  station.Reopen().CheckRecordFiles();
  EXPECT_EQ(station.Open().FileAreaCount(), 0U);

  // The setup program's way of deleting: the key goes too.
  station.Close();
  // A record of zero bytes has no key, so an empty index beside it is in order. The same empty
  // index beside a record with content is reported as damage in the test above.
  station.dir.Write("system/MGICFILE.GVN", std::string(sizeof(MagicFileMgrRec), '\0'));
  station.dir.Write("system/MGICFILE.IDX", "");
  station.Open().CheckRecordFiles();
}

// The place of a search lives in the caller's MagicWalk, so the inner search can run to its end in
// each round without moving the outer one.
TEST(Config, MagicSearchesNest) {
  Station station;
  station.AddMagic(MagicKind::NoForward, "*.ZIP").Area = "OTHER";
  station.AddMagic(MagicKind::CopyFile, "*.ZIP").Area = "*** ALL ***";
  station.AddMagic(MagicKind::KeepNum, "NEWS.ZIP").Area = "GAMES";
  station.AddMagic(MagicKind::HatchNew, "*.ARJ");
  station.AddMagic(MagicKind::PickUpFile, "Z.*");
  Config& config = station.Open();
  std::vector<MagicKind> kinds;
  for (MagicWalk outer;
       const auto* pass = config.NextMagicForKinds({MagicKind::HatchNew, MagicKind::PickUpFile}, outer);) {
    kinds.push_back(pass->Kind);
    // Finds CopyFile, whose area stands for all areas, and KeepNum, which names GAMES. NoForward
    // has a fitting mask but belongs to another area, and the masks *.ARJ and Z.* do not fit
    // news.zip.
    for (MagicWalk inner; const auto* magic = config.FindMagicForFile("news.zip", "GAMES", inner);)
      kinds.push_back(magic->Kind);
  }
  EXPECT_THAT(kinds, ElementsAre(MagicKind::HatchNew, MagicKind::CopyFile, MagicKind::KeepNum, MagicKind::PickUpFile,
                                 MagicKind::CopyFile, MagicKind::KeepNum));
}

TEST(Config, GroupsGiveNamesAndTemplatesAndReportsMayBeDisabled) {
  Station station;
  station.AddGroup(7, "Games", "GAME*").Template.KeepCount = 3;
  station.AddReport("ON");
  station.AddReport("OFF").Disabled = true;
  Config& config = station.Open();
  // GAMES fits the mask GAME* of group 7, so the new area takes KeepCount 3 from that group's
  // template, while the tag and the uplink come from the arguments. UTILS fits no mask and gives
  // no area.
  const FileMGRrec echo = config.AreaFromGroupTemplate("GAMES", 2).value();
  EXPECT_EQ(echo.Tag, "GAMES");
  EXPECT_EQ(echo.Uplink, 2);
  EXPECT_EQ(echo.KeepCount, 3);
  EXPECT_FALSE(config.AreaFromGroupTemplate("UTILS", 0));
  // Group 8 does not exist and has an empty name, so the sum is the name of group 7 alone.
  EXPECT_EQ(config.GroupName(7) + config.GroupName(8), "Games");
  // The table is indexed by group number and reaches up to 255. Slots without a group carry the
  // record number 65535, while group 7 has record 0, so 0 must not be read as "none".
  const std::vector<GrpFileMgrIdx> slots = config.LoadGroupTable(true);
  EXPECT_EQ(slots.at(7).Title, "Games");
  EXPECT_EQ(slots.at(7).RecNo, 0);
  EXPECT_EQ(slots.at(255).GroupChar, 255);
  EXPECT_EQ(slots.at(255).RecNo, 65535);
  // The disabled report is left out when the table is loaded, so code that uses the table need not
  // look at the flag.
  ASSERT_EQ(config.LoadReportTable().size(), 1U);
  EXPECT_EQ(config.LoadReportTable()[0].Template, "ON");
}

// The nets 281 and 279 lie one to either side of 280 and would compete for the same key. In that
// case the key becomes the CRC-32 of the address text.
TEST(Config, SystemsAtOneDistanceGetKeysOfTheirOwn) {
  const netaddress above{2, 281, 7, 0};
  const netaddress below{2, 279, 7, 0};
  Station station;
  station.AddNode(above);
  Config& config = station.Open();
  EXPECT_EQ(config.AddressKey(above), 0x0001005DU);
  EXPECT_EQ(config.AddressKey(kHub), 0x011600B4U);
  EXPECT_EQ(config.AddressKey(below), StrCrc32("2:279/7"));
  // Adding the second system also changes the key of the first one, so a key is good only for the
  // node table it was worked out from.
  ASSERT_TRUE(config.AddNode({.Address = below}));
  EXPECT_EQ(config.AddressKey(above), StrCrc32("2:281/7"));
  EXPECT_EQ(config.AddressKey(below), StrCrc32("2:279/7"));
}

// The expected names show the rules: of several dots the last one is kept, as in SOMELONG.TAG, and
// blanks, tabs and slashes do not survive. Each tag ends up as a single name below the base, even
// one made of dots and slashes.
TEST(Config, ATagBecomesANewDirectoryBelowTheBase) {
  Station station;
  const std::string base = station.dir.MakeDir("files");
  station.dir.MakeDir("files/taken");
  // TAKEN collides with the directory taken although the case differs, and .000 is in use too, so
  // the number goes up to .001.
  station.dir.MakeDir("files/TAKEN.000");
  const Config& config = station.Open();
  const std::pair<const char*, const char*> cases[] = {
      {"SOME.LONG.TAG", "SOMELONG.TAG/"},
      {"TAKEN", "TAKEN.001/"},
      {"A B\t.C", "A_B_.C/"},
      {"../../X", "__X/"},
      {"..", "_._/"},
      {".", "_/"},
  };
  for (const auto& [tag, name] : cases) EXPECT_EQ(UniqueAreaDirName(config, base, tag, true), base + name);
  // With false as the last argument the tag plays no part: the result is the base itself, ended
  // with a slash.
  EXPECT_EQ(UniqueAreaDirName(config, "/files", "TAG", false), "/files/");
  // With a base of 56 characters there is no result at all, rather than a shortened path that
  // could point to another directory.
  EXPECT_EQ(UniqueAreaDirName(config, "/" + std::string(55, 'x'), "TAG", true), std::nullopt);
}

}  // namespace
}  // namespace gorvan::test
