/*
 * Follows new files from the queue, toberep.gvn with its index toberep.idx, to the posted reports.
 * Entries get into the queue directly or from a scan of the BBS file areas, and Announce turns
 * them into echomail, netmail or packets and empties the queue. The helpers build their queue,
 * lists or poster anew for each call, so what one step hands to the next goes through the
 * station's files and setup. The tests then look at the bytes of the queue, the messages, the
 * counters and the text shown.
 */
#include "config/databases/btree.h"
#include "config/keyed/gvn_bbsareas.h"
#include "filebase/file_lists.h"
#include "msgbase/poster.h"
#include "reports/newfiles/area_scan.h"
#include "reports/newfiles/report_poster.h"
#include "reports/newfiles/report_queue.h"
#include "reports/templates/template_writer.h"
#include "reports_fixture.h"
#include "support/bbs_station.h"
#include "support/faults.h"
#include "support/sample_templates.h"

namespace gorvan::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class NewFilesTest : public testing::Test {
 protected:
  NewFilesTest() {
    InstallSampleTemplates(station);
    station.AddBbsArea(3).Name = "Uploads";
    station.AddBbsArea(4).Name = "Not scanned";
    TBBSAreasFile definitions;
    // Area 3 is scanned for group 7 under the title "Local files"; area 4 belongs to no
    // definition, so its files must stay unannounced.
    NewFileMgrRec local{ShortString<55>("Local files"), 7};
    local.FileAreas.Set(2);
    local.FileAreas.Set(3);
    EXPECT_TRUE(definitions.CreateNew(station.SystemDir()) && definitions.Add(local));
    // Stands in for the utility that builds an area's database: it only creates an empty FILES.GVN
    // in the directory given as third argument, and only for BuildDataBase.
    station.dir.WriteScript("bin/gvnutil", "test \"$2\" = BuildDataBase && : > \"$3/FILES.GVN\"");
  }

  GroupMgrRec& AddEchoReport(std::string_view templateName) {
    GroupMgrRec& report = station.AddReport(templateName);
    report.BaseType = MsgBaseType::Msg;
    report.BasePath = station.dir.MakeDir("news");
    return report;
  }

  // Queues files named "0", "1" and so on. A failed ASSERT here ends this helper alone, not the
  // test that called it.
  void QueueMany(int count) {
    ReportQueue queue(station.Begin(), station.log);
    for (int n = 0; n < count; ++n) ASSERT_EQ(queue.AddToBeReported(FileEntry("MANY", Concat(n), 1)), Queueing::Queued);
  }

  // Lists the queue in index order as "name:description". An entry that cannot be read keeps its
  // place as "damaged", so a test sees which one was lost.
  std::vector<std::string> Queued() {
    const ReportQueue queue(station.Begin(), station.log);
    std::vector<std::string> files;
    for (const ToBeRepIDX& place : queue.LoadToBeRepIndex()) {
      const auto entry = queue.ReadEntry(place);
      files.push_back(entry ? Concat(entry->FileName, ':', entry->FileDesc) : "damaged");
    }
    return files;
  }

  // `programs` is the directory, below the station's, in which the scan looks for the utility; one
  // that does not exist plays a missing utility.
  void Scan(std::string_view programs = "bin/") {
    FileLists lists(station.Begin(), station.log);
    ScanFileAreasForNewFiles(station.Open(), lists, station.log, station.counters, station.dir / programs);
  }

  void Announce() {
    Poster poster(station.Begin(), station.log, station.counters);
    AnnounceNewFiles(station.Open(), poster, station.log, station.counters);
  }

  bool HasQueueFiles() { return station.dir.Exists("system/toberep.gvn") || station.dir.Exists("system/toberep.idx"); }

  BbsStation station{0};
};

TEST_F(NewFilesTest, StoresEntriesInTheQueueFormat) {
  station.setup.ReportExcludeMasks[19] = "*.DIZ";
  // This data file has no index beside it. It must be gone after the next add, even though that
  // add is refused: the mask *.DIZ in slot 19 also matches the lower-case name.
  station.dir.Write("system/toberep.gvn", "stale");
  EXPECT_FALSE(AddToBeReported(station.Begin(), station.log, FileEntry("A", "file_id.diz", 1)));
  EXPECT_FALSE(HasQueueFiles());

  ToBeRepRec entry = FileEntry("A", "X", 1, "Hi");
  entry.Group = 9;
  ASSERT_TRUE(AddToBeReported(station.Open(), station.log, entry));
  ASSERT_TRUE(AddToBeReported(station.Open(), station.log, FileEntry("A", "Y", 1)));
  ASSERT_TRUE(AddToBeReported(station.Open(), station.log, FileEntry("A", "Z", 1, std::string(2000, 'z'))));

  // An index record is five bytes: the group, then the entry's offset in toberep.gvn, low byte
  // first. The entry takes 749 bytes plus the description and a zero byte, so "Hi" puts the second
  // entry at 749 + 3 = 752 (0x2F0), and its empty description puts the third at 752 + 750 = 1502
  // (0x5DE).
  EXPECT_EQ(station.dir.Read("system/toberep.idx"), std::string("\x09\0\0\0\0"
                                                                "\0\xF0\x02\0\0"
                                                                "\0\xDE\x05\0\0",
                                                                15));
  std::string data = station.dir.Read("system/toberep.gvn");
  // Bytes 711 and 712 are the description's length with its zero byte, here 3. The text starts at
  // 749, and the second entry at 752 with its file name, led by a length byte.
  EXPECT_EQ(data.substr(711, 2) + data.substr(748, 6), std::string("\3\0HHi\0\1Y", 8));
  EXPECT_THAT(Queued(), ElementsAre("X:Hi", "Y:", "Z:" + std::string(2000, 'z')));

  // The first entry's length becomes 0x0803 instead of 3, and the third loses its final zero byte.
  // The second is still read, since its place comes from the index and not from the length of the
  // entry before it.
  data[712] = '\x08';
  data.pop_back();
  station.dir.Write("system/toberep.gvn", data);
  EXPECT_THAT(Queued(), ElementsAre("damaged", "Y:", "damaged"));
}

TEST_F(NewFilesTest, AFailedWriteLeavesTheQueueUsableAndIsNamed) {
  std::vector<std::string> expected;
  for (const char* file : {"toberep.gvn", "toberep.idx"}) {
    ASSERT_TRUE(AddToBeReported(station.Begin(), station.log, FileEntry("A", file, 1)));
    expected.push_back(Concat(file, ':'));
    station.shown.clear();
    // The fault lasts until the end of this pass, so the good entry of the next pass, or LAST
    // after the loop, shows that the queue still takes entries after the failed one.
    const Faults faults({.On = Call::Write, .PathHolds = file});
    EXPECT_FALSE(AddToBeReported(station.Open(), station.log, FileEntry("A", "LOST", 1)));
    EXPECT_EQ(station.shown, Concat("Msg  Unable to update ", station.dir / "system/", file,
                                    ": Insufficient disk space (No space left on device)\n"));
  }
  ASSERT_TRUE(AddToBeReported(station.Open(), station.log, FileEntry("A", "LAST", 1)));
  expected.emplace_back("LAST:");
  EXPECT_EQ(Queued(), expected);
}

TEST_F(NewFilesTest, AQueueThatCannotBeOpenedClosedOrErasedIsNamed) {
  const struct {
    Call On;
    std::string_view Action;
  } cases[] = {{Call::OpenForWriting, "open"}, {Call::Close, "close"}, {Call::Erase, "erase"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    // Queued before the fault is set, so that both queue files exist when the open, close or erase
    // of the index fails.
    ASSERT_TRUE(AddToBeReported(station.Begin(), station.log, FileEntry("A", "FIRST", 1)));
    station.shown.clear();
    const Faults faults({.On = c.On, .PathHolds = "toberep.idx"});
    ReportQueue queue(station.Begin(), station.log);
    // The results are dropped because the failing step differs by case; what counts is that the
    // log names the action and the file.
    std::ignore = queue.AddToBeReported(FileEntry("A", "FILE", 1));
    std::ignore = c.On == Call::Erase ? queue.EraseToBeRep() : queue.CloseToBeRep();
    EXPECT_TRUE(faults.Fired());
    EXPECT_THAT(station.shown, HasSubstr(Concat("Msg  Unable to ", c.Action, ' ', station.dir / "system/toberep.idx",
                                                ": Insufficient disk space (No space left on device)\n")));
  }
}

TEST_F(NewFilesTest, ImportedAndScannedFilesAreAnnouncedByArea) {
  GroupMgrRec& report = AddEchoReport("NEWFILES");
  report.Subject = "New files";
  // Group 0 is that of the entries queued below without one, group 7 that of the scanned area.
  // OTHER.ZIP, in group 1, is in no report, yet it leaves the queue with the others.
  report.Groups = {0, 7};
  station.AddNode(kLink).MailStatus = SendStatus::Hold;
  // The first link gives no status of its own, so its netmail takes Hold from the node record. The
  // second has no node record: its mail goes to "SysOp", with Crash from the link's flag.
  AddExport(report.Links, kLink, {});
  AddExport(report.Links, kOtherLink, {LinkFlag::StatusCrash});
  station.setup.ReportExcludeMasks[0] = "*.BBS";
  ToBeRepRec elsewhere = FileEntry("OTHER", "OTHER.ZIP", 1);
  elsewhere.Group = 1;
  for (const ToBeRepRec& entry :
       {FileEntry("UTILS", "PACK.ZIP", 2048, "Packs"), elsewhere,
        FileEntry("GAMES", "ZORK.ZIP", 1000000, "A game whose description is too long for the one line\rthat it has"),
        FileEntry("GAMES", "CHESS.ZIP", 500, "Chess"), FileEntry("UTILS", "CHESS.ZIP", 500, "Hatched twice")}) {
    ASSERT_TRUE(AddToBeReported(station.Begin(), station.log, entry));
  }
  // The list matches listed.zip whatever the case. GONE.ZIP is not on disk and is left out, the
  // unlisted file gets a stock description, and the folder is no file. FILES.BBS itself is kept
  // out by the mask *.BBS.
  station.dir.Write("c/area3/FILES.BBS", "LISTED.ZIP From the list\r\nGONE.ZIP Not on disk\r\n");
  station.dir.Write("c/area3/listed.zip", "12345");
  station.dir.Write("c/area3/a_long_dotless_name", "1");
  station.dir.MakeDir("c/area3/folder");
  station.dir.Write("c/area4/UNSEEN.ZIP", "");

  Scan();
  // The second scan must find nothing, since the first recorded its files in FILES.GVN; the
  // counter therefore stays at 2.
  Scan();
  Announce();

  const auto row = [](std::string_view start, std::string_view text) {
    return Concat(start, PadRight(text, 51), '\n');
  };
  const std::string rule = std::string(78, '-') + '\n';
  const std::string indent(27, ' ');
  // CHESS.ZIP comes before ZORK.ZIP though queued later, and shows only under GAMES though UTILS
  // had it too. Descriptions wrap at 51 places and break at \r; with the 27 places before them
  // they fill the rule's 78. A name too wide for its column gets a line to itself. The total is
  // 1,000,500 + 2,048 + 6 = 1,002,554 bytes.
  const std::string expected =
      Concat("New files at Test Station (2:280/100), Tuesday 5 March 2024\n\nGAMES: About GAMES\n", rule,
             row("CHESS.ZIP              500 ", "Chess"),
             row("ZORK.ZIP         1,000,000 ", "A game whose description is too long for the one"),
             row(indent, "line"), row(indent, "that it has"), "2 file(s), 1,000,500 bytes\n\nUTILS: About UTILS\n",
             rule, row("PACK.ZIP             2,048 ", "Packs"), "1 file(s), 2,048 bytes\n\nUploads: Local files\n",
             rule, row("LISTED.ZIP               5 ", "From the list"), "a_long_dotless_name\n",
             row("                         1 ", "Description not available"),
             "2 file(s), 6 bytes\n\nIn all 5 file(s), 1,002,554 bytes.\n");
  const auto echomail = MessagesIn(station, "news/");
  const auto netmail = MessagesIn(station);
  ASSERT_EQ(echomail.size(), 1U);
  ASSERT_EQ(netmail.size(), 2U);
  for (const TMsgMessage& message : {echomail[0], netmail[0], netmail[1]}) EXPECT_EQ(BodyOf(message.Text), expected);
  EXPECT_THAT(echomail[0].Text, HasSubstr("\r * Origin: "));
  EXPECT_EQ(netmail[0].Header.ToName.View(), "Sysop 200");
  EXPECT_TRUE(netmail[0].Header.Attribute.Has(MsgAttribute::Hold));
  EXPECT_EQ(netmail[1].Header.ToName.View(), "SysOp");
  EXPECT_EQ(netmail[1].Header.Attribute,
            (MsgAttributes{MsgAttribute::Private, MsgAttribute::Local, MsgAttribute::Crash, MsgAttribute::KillSent}));
  EXPECT_THAT(station.shown, HasSubstr(Concat("New file report, *.MSG path : ", report.BasePath,
                                              "\nNew file report, Netmail folder to 2:280/200 (1.msg)\n")));
  EXPECT_EQ(station.counters.NewFilesFound, 2);
  EXPECT_EQ(station.counters.ReportsPosted, 3);
  EXPECT_FALSE(HasQueueFiles());
}

TEST_F(NewFilesTest, AMessageHoldsAThousandFiles) {
  // The @TEST is false, so no names are printed, but the files still count as used. The second
  // block prints no x, because the first has taken the message's files.
  station.dir.Write("templates/COUNT.apl",
                    "@FILEBEGIN\n@TEST(a,=,b)\n@FILENAME\n@END\n@END\n@TOTALFILES\n@FILEBEGIN\nx\n@END");
  AddEchoReport("COUNT");
  QueueMany(2500);
  Announce();
  std::vector<std::string> bodies;
  for (const TMsgMessage& message : MessagesIn(station, "news/")) bodies.push_back(BodyOf(message.Text));
  // 2500 files make three messages, and @TOTALFILES counts those of its own message, not of the
  // whole queue.
  EXPECT_THAT(bodies, ElementsAre("1,000\n", "1,000\n", "500\n"));
}

TEST_F(NewFilesTest, OneReportsTroubleDoesNotStopTheOthers) {
  // Of the six reports, the missing template is named, the empty name and QUIET give no message,
  // the disabled one is passed over in silence, the netmail one cannot be written, and only the
  // packet is posted. The queue is emptied all the same.
  station.dir.Write("templates/QUIET.apl", "@NOMSGOUTPUT");
  AddEchoReport("MISSING");
  AddEchoReport("");
  AddEchoReport("NEWFILES").Disabled = true;
  AddExport(AddEchoReport("QUIET").Links, kLink, {});
  GroupMgrRec& unwritable = station.AddReport("NEWFILES");
  AddExport(unwritable.Links, kLink, {});
  GroupMgrRec& packed = station.AddReport("NEWFILES");
  packed.BaseType = MsgBaseType::Pkt;
  packed.EchoTag = "NEWS";
  QueueMany(1);
  {
    const Faults faults = Faults::Unwritable("netmail/");
    Announce();
  }
  EXPECT_THAT(station.shown, testing::StartsWith("Unable to open template: MISSING\n"
                                                 "New file report, <no message output>\n"
                                                 "New file report, <no message output>\n"));
  EXPECT_THAT(station.shown, HasSubstr("Unable to write new file report, Netmail folder to 2:280/200"));
  EXPECT_THAT(station.shown, HasSubstr("New file report, EchoTag : NEWS"));
  EXPECT_THAT(station.dir.Read("out/011600B4.QQQ"), HasSubstr("AREA:NEWS\r"));
  EXPECT_EQ(station.counters.ReportsPosted, 1);
  EXPECT_THAT(station.dir.List("news"), IsEmpty());
  EXPECT_FALSE(HasQueueFiles());
}

TEST_F(NewFilesTest, TheQueueWaitsForTheReportDefinitions) {
  QueueMany(1);
  station.dir.Remove("system/REPORTS.IDX");
  Announce();
  // Without the definitions it is unknown who should get the files, so the entry stays for a later
  // run.
  EXPECT_THAT(Queued(), ElementsAre("0:"));
}

TEST_F(NewFilesTest, AFileStaysNewUntilItIsQueued) {
  station.setup.ReportExcludeMasks[0] = "*.BBS";
  station.dir.Write("c/area3/A.ZIP", "");
  station.dir.Write("c/area3/B.ZIP", "");
  // Neither this scan nor the next queues a file: here no utility builds FILES.GVN, and in the
  // next the area still has no FILES.BBS.
  Scan("no utility/");
  EXPECT_THAT(station.dir.List("c/area3"), Not(Contains("FILES.GVN")));
  Scan();
  EXPECT_THAT(station.shown, HasSubstr("Unable to open FDB : Uploads\n"));
  EXPECT_FALSE(HasQueueFiles());

  station.dir.Write("c/area3/FILES.BBS", "");
  // Leaves room for one entry. A.ZIP takes it; B.ZIP does not fit and must not be recorded as
  // seen, or it would never be announced.
  QueueMany(ReportQueue::kCapacity - 1);
  Scan();
  EXPECT_EQ(Queued().back(), "A.ZIP:Description not available");
  // No report is defined here, but announcing still empties the queue, which makes room for B.ZIP.
  // A.ZIP was recorded when it was queued and does not come back.
  Announce();
  Scan();
  EXPECT_THAT(Queued(), ElementsAre("B.ZIP:Description not available"));
}

TEST_F(NewFilesTest, AScanTakes1024FilesOfADirectory) {
  station.dir.Write("c/area3/FILES.BBS", "");
  gvDataBase seen;
  // FILES.GVN holds the CRC-32 of names in capitals. With FILES.BBS entered beforehand, only the
  // 1500 files made below are new.
  ASSERT_TRUE(seen.Open(station.dir / "c/area3/FILES.GVN") && seen.Insert(StrCrc32("FILES.BBS")));
  ASSERT_TRUE(seen.Close());
  for (int n = 0; n < 1500; ++n) station.dir.Write(Concat("c/area3/", n), "");
  // The counter adds up over the scans: 1024 files, then the other 476, then none.
  for (const int found : {1024, 1500, 1500}) {
    Scan();
    EXPECT_EQ(station.counters.NewFilesFound, found);
  }
}

TEST_F(NewFilesTest, TheOtherSampleTemplatesShowAWholeFile) {
  TemplateEngine engine(station.Begin(), station.clock);
  const auto load = [&](std::size_t) { engine.Context().CurrentFile = FileEntry("GAMES", "A.ZIP", 1234, "one\rtwo"); };
  for (const char* name : {"ANNOUNCE", "FILEFIND", "REQUEST"}) {
    ASSERT_EQ(engine.OpenTemplate(name, {}), TemplateResult::Opened) << name;
    engine.SetTemplateVar("AREANR", "3");
    // The writer's text ahead of the first block comes before WriteFiles calls `load`, so a file
    // is made current here first.
    load(0);
    MessageText text;
    TemplateWriter writer(engine, text);
    while (writer.WriteUntilBlock()) writer.WriteFiles(1, load);
    EXPECT_THAT(std::string(text.Whole()), testing::ContainsRegex("A.ZIP.*1,234.*one *\r *two")) << name;
    // A macro left unreplaced would show by its @.
    EXPECT_THAT(text.Whole(), Not(HasSubstr("@"))) << name;
  }
}

}  // namespace
}  // namespace gorvan::test
