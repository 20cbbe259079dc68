/*
 * Checks how a new file echo is added as an area to BBSes of many types, each with its own area
 * files. A case gives the files before and after the addition; Adding writes the first set, runs
 * AddAreaToBbs and hands back the log lines, and the tests compare the files and the new record in
 * the station's own area list. The table cases run twice, once plainly and once with file
 * operations made to fail. Further tests cover numbering, placement and refusals.
 */
#include "filebase/adders/auto_add.h"

#include <gmock/gmock.h>

#include "filebase/bbs_fixture.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

constexpr const char* kAdded = "Msg  New area added to BBS\n";
constexpr const char* kSamePath = "Msg  Not adding new area to BBS, area with same path already exists\n";
constexpr const char* kFailed = "Msg  Unable to add new area to BBS\n";

// The echo has this directory without the final backslash and its description with a line break,
// so each case also checks that the first is added and the second becomes a space.
const std::string kDir = "C:\\AREA7\\";
const std::string kDescription = "New games";

// A BBS with one area, and an echo that is to become its second.
struct Adding : Bbs {
  Adding(std::uint8_t type, const FileSet& files) : Bbs(type) {
    AddBbsArea(1);
    // Type 23 depends on this size when its area file is empty: an addition works with 400, while
    // RefusalsChangeNothing sets 0 and expects a refusal.
    header.BbsRecordSize = 400;
    Write(files);
    echo.Tag = "../GAMES.NEW.X";
    echo.Description = "New\ngames";
    echo.DestDir = "C:\\AREA7";
    echo.TemplateBbsArea = 1;
  }

  // Gives the log's lines.
  std::string AutoAdd() {
    Lists();
    // Drops what was logged earlier, so that a second call returns its own lines alone.
    shown.clear();
    AddAreaToBbs(Open(), log, echo);
    return shown;
  }

  // Reads the second area's record, the first being the one from the constructor. Where nothing
  // was added its Number reads as 0, which the tests of failures and refusals rely on.
  FileAreaRecord NewArea() const { return RecordFrom<FileAreaRecord>(dir.Read("system/FILEAREA.GVN"), 512 + 230); }

  FileMGRrec echo;
};

// The file sets hold the whole state of the BBS files, so a file changed by mistake shows up as
// well. ListPath is what the new area's record must name as its file list.
struct AdderCase {
  std::uint8_t Type;
  FileSet Before;
  FileSet After;
  std::string ListPath;
};

// A text field with all its padding, on a template that is otherwise "#".
std::string Field(std::size_t capacity, const std::string& text) { return Image(capacity + 1, {{0, Counted(text)}}); }

AdderCase Records(std::uint8_t type, const std::string& file, std::size_t size, const Fields& given, Fields written,
                  std::string listPath, FileSet before = {}, FileSet after = {}) {
  // What is given fills just the offsets that the new record does not set itself. In type 6 the
  // template has the word 1 at offset 0 and the new record keeps its 2. Bytes set by neither are
  // '#' in both, which shows that they were copied from the template.
  written.insert(given.begin(), given.end());
  before["CFG/" + file] = Image(size, given, '#');
  after["CFG/" + file] = Image(size, given, '#') + Image(size, written, '#');
  return {type, before, after, std::move(listPath)};
}

const std::string kMaximusTemplate = "FileArea One\n ACS Normal\n Download c:/one\n Upload C:\\ONE\\\nEnd FileArea\n";
// "ACS Normal" comes from the template area. That area uploads into its own download directory, as
// "c:/one" and "C:\ONE\" are the same place, so the new area's uploads follow its new directory
// too.
const std::string kMaximusBlock =
    "FileArea ../GAMES.NEW.X\nDesc New games\nDownload C:\\AREA7\\\nUpload C:\\AREA7\\\nFileList C:\\AREA7\\FILES.BBS\n"
    "ACS Normal\nEnd FileArea\n\n";
// A word with the record length, 600, and then two records, 1202 bytes in all. The second record
// holds the paths of the two list files that the adder has to extend.
const std::string kConferences =
    Word(600) + Image(600) + Image(600, {{488, "C:\\CFG\\DIR.LST"}, {521, "C:\\CFG\\DLPATH.LST"}}, ' ');
// Field(40) takes 41 bytes with its length byte, so the next word is at 41. The tag is cut to 12
// characters, "../GAMES.NEW", and in the path its dots and slash become underscores:
// "___GAMES_NEW". The word at 41 is the template's 3, and FA000003.DAT receives the same record.
const Fields kShotGunArea = {{0, Field(40, kDescription)},
                             {41, Word(3)},
                             {43, Field(50, kDir + "___GAMES_NEW")},
                             {111, Field(40, kDir)},
                             {152, Counted("../GAMES.NEW")},
                             {165, Image(6)},
                             {171, Word(2)}};

// Besides the new area, several types have a second file to keep in step. Type 23 raises a counter
// from 1 to 2, type 6 puts number 2 in the index slot that was 0, and type 20 gives every user one
// more byte. Type 8 inserts its path before the closing \x1A and first ends the line that lacked
// an end. Its lists are found although their names differ in case from the paths in CNAMES.@@@.
const AdderCase kAdders[] = {
    Records(24, "FILECFG.DAT", 234, {}, {{0, Field(66, kDescription) + Field(66, kDir)}}, kDir + "FILES.BBS"),
    Records(5, "FILECFG.PRO", 266, {}, {{0, Image(240, {{0, kDescription}, {80, kDir + "FILES.BBS"}, {160, kDir}})}},
            kDir + "FILES.BBS"),
    Records(9, "SFFAREA.DAT", 268, {{106, Field(60, "")}},
            {{4, Field(40, kDescription) + Field(60, kDir)}, {106, Field(60, kDir)}}, kDir + "SFFILES.BBS"),
    Records(13, "FBOARDS.DAT", 135, {{80, Field(30, "C:\\UP\\")}},
            {{0, Field(39, kDescription) + Field(8, "FILES") + Field(30, kDir)}}, kDir + "FILES"),
    Records(7, "FBASES.DAT", 242, {},
            {{0, Field(40, kDescription) + Field(12, "___GAMES") + Field(40, kDir) + Field(40, kDir)}},
            "C:\\CFG\\___GAMES.DIR"),
    Records(23, "FAREAS.DAT", 400, {{4, Long(1)}},
            {{8, Field(60, "../GAMES.NEW.X")},
             {160, Field(67, kDir) + Counted("A8FBD113")},
             {311, Field(79, kDir + "FILES.BBS")}},
            "C:\\FDB\\A8FBD113", {{"CFG/CONFIG.DAT", Image(50, {{34, Long(1)}}, '#')}},
            {{"CFG/CONFIG.DAT", Image(50, {{34, Long(2)}}, '#')}}),
    Records(6, "FILES.RA", 168, {{0, Word(1)}}, {{0, Word(2)}, {4, Field(40, kDescription)}, {46, Field(40, kDir)}},
            "2", {{"CFG/FILES.RDX", Word(1) + Word(0) + Word(9)}}, {{"CFG/FILES.RDX", Word(1) + Word(2) + Word(9)}}),
    Records(20, "FAREA.DAT", 4096, {},
            {{0, Image(122, {{0, kDescription}, {41, kDir}})}, {203, Image(81, {{0, kDir + "FILES.LST"}})}},
            kDir + "FILES.LST", {{"CFG/USERS.SPF", "ab"}}, {{"CFG/USERS.SPF", Image(4, {{0, "a"}, {2, "b"}})}}),
    Records(25, "FA000000.DAT", 304, {{41, Word(3)}, {171, Word(1)}}, kShotGunArea, kDir + "___GAMES_NEW",
            {{"CFG/FA000003.DAT", ""}}, {{"CFG/FA000003.DAT", Image(304, kShotGunArea, '#')}}),
    {22,
     {{"cfg/filearea.ctl", kMaximusTemplate}},
     {{"cfg/filearea.ctl", kMaximusTemplate + kMaximusBlock}},
     kDir + "FILES.BBS"},
    {8,
     {{"CFG/CNAMES.@@@", kConferences}, {"CFG/dir.lst", ""}, {"CFG/dlpath.lst", "C:\\ONE\\\x1A"}},
     {{"CFG/CNAMES.@@@", kConferences},
      {"CFG/dir.lst", Image(96, {{0, kDir + "DIR"}, {30, kDir}, {60, kDescription}, {95, "\1"}}, ' ')},
      {"CFG/dlpath.lst", "C:\\ONE\\\r\nC:\\AREA7\\\r\n\x1A"}},
     kDir + "DIR"},
};

class EveryAdder : public testing::TestWithParam<AdderCase> {
 protected:
  Adding bbs{GetParam().Type, GetParam().Before};
};
// The type names the test, as in Type24. Test names must be unique, so a type can have one case in
// this table.
INSTANTIATE_TEST_SUITE_P(, EveryAdder, testing::ValuesIn(kAdders),
                         [](const auto& info) { return Concat("Type", int{info.param.Type}); });

TEST_P(EveryAdder, AddsTheAreaOnce) {
  EXPECT_EQ(bbs.AutoAdd(), kAdded);
  EXPECT_EQ(bbs.Files(), GetParam().After);
  const FileAreaRecord area = bbs.NewArea();
  EXPECT_EQ(area.Path.Str(), kDir);
  EXPECT_EQ(area.Name.Str(), kDescription);
  EXPECT_EQ(area.ListPath.Str(), GetParam().ListPath);
  EXPECT_EQ(area.Number, 2);
  EXPECT_EQ(area.PathCrc, StrCrc32(kDir));
  EXPECT_EQ(bbs.Reopen().FileAreas().Header().HighestArea, 2);

  // Another spelling of the same directory must be recognised as the same path. Type 8 is the
  // exception: it adds the area again, and its files change.
  bbs.echo.DestDir = "C:/AREA7/";
  const bool pcboard = GetParam().Type == 8;
  EXPECT_EQ(bbs.AutoAdd(), pcboard ? kAdded : kSamePath);
  EXPECT_EQ(bbs.Files() == GetParam().After, !pcboard);
}

TEST_P(EveryAdder, AFailureLeavesEachFileOldOrNew) {
  // Fails the first file operation, then the second and so on, each time on a fresh BBS. The loop
  // ends when an attempt finishes without reaching its fault, which means that every operation has
  // had its turn.
  for (int nth = 1;; ++nth) {
    Adding attempt(GetParam().Type, GetParam().Before);
    attempt.Lists();
    const Faults faults({.Nth = nth, .PathHolds = "/c/"});
    const std::string lines = attempt.AutoAdd();
    if (!faults.Fired()) break;
    SCOPED_TRACE(lines);
    // Success without a warning requires the complete result. A warning followed by the success
    // line counts as added, but the files need not all be new; with no success line everything
    // must be as before.
    EXPECT_TRUE(lines != kAdded || attempt.Files() == GetParam().After);
    if (!lines.ends_with(kAdded)) {
      EXPECT_EQ(attempt.Files(), GetParam().Before);
      EXPECT_EQ(attempt.NewArea().Number, 0);
    }
    for (const auto& [name, bytes] : attempt.Files()) {
      // Whatever the outcome, a file is wholly old or wholly new and not cut off halfway. A file
      // that belongs to neither set makes at() throw.
      EXPECT_THAT(bytes, testing::AnyOf(GetParam().Before.at(name), GetParam().After.at(name))) << name;
    }
  }
}

// A description added after the new area must be stored in the file base that the BBS itself will
// look in, whose name depends on the type.
TEST(AutoAdd, AnImportLandsInTheBaseThatTheBbsNames) {
  const std::tuple<std::uint8_t, std::string, std::string> cases[] = {{14, "CFG/FBASES.DAT", "CFG/abc.DIR"},
                                                                      {23, "CFG/FAREAS.DAT", "FDB/5C7CFCB7.HDR"},
                                                                      {25, "CFG/FA000000.DAT", "area7/abc.FIL"}};
  for (const auto& [type, areaFile, base] : cases) {
    Adding bbs(type, {{areaFile, ""}});
    bbs.header.BbsPath = "C:\\CFG\\";
    bbs.echo.Tag = "abc";
    bbs.dir.MakeDir(bbs.AreaDir(7));
    EXPECT_EQ(bbs.Describe("FOO.ZIP"), "Description not found");
    EXPECT_EQ(bbs.AutoAdd(), kAdded);
    ASSERT_TRUE(bbs.Add(Entry("FOO.ZIP", "text")));
    EXPECT_THAT(bbs.Files()[base], HasSubstr("FOO"));
    if (type != 25) continue;
    // The record is 304 bytes long, so 139 remain from offset 165. The six bytes there, zero in a
    // new area, now hold 1 and 1000, and the word at 171 is the area number, 1 because the file
    // was empty.
    EXPECT_EQ(bbs.Files()[areaFile].substr(165), Image(139, {{0, Word(1) + Long(1000) + Word(1)}}));
  }
}

TEST(AutoAdd, ShotGunRecordsWhereTheAreaLies) {
  // The template is the record with 1 at offset 171, not the first one. The new number is one
  // above the highest, 9 + 1 = 10, the 3 comes from the template, and the new record is third, at
  // position 2 counted from 0.
  Adding bbs(25, {{"CFG/FA000000.DAT", Image(608, {{171, Word(9)}, {304 + 41, Word(3)}, {304 + 171, Word(1)}})}});
  bbs.AutoAdd();
  const FileAreaRecord area = bbs.NewArea();
  EXPECT_THAT((std::vector<int>{area.Number, area.BbsNumber, area.BbsPos1, area.BbsPos2}),
              testing::ElementsAre(10, 3, 2, 0));
}

TEST(AutoAdd, RemoteAccessWithoutIndexCountsOnAndKeepsTheListCurrent) {
  // The records are numbered 5 and 1, so the new area gets 6, one above the highest and not one
  // above the last. The text at offset 100 must be copied from the first record.
  Adding bbs(15, {{"CFG/FILES.RA", Image(336, {{0, Word(5)}, {100, "first"}, {168, Word(1)}})}});
  bbs.header.WatchedFile = "C:\\CFG\\FILES.RA";
  // Two records of 168 bytes. The addition makes the watched file longer, and the area list opens
  // again afterwards only if the stored state has followed.
  bbs.header.WatchedSize = 336;
  bbs.AutoAdd();
  EXPECT_EQ(bbs.NewArea().Number, 6);
  EXPECT_EQ(bbs.Files()["CFG/FILES.RA"].substr(336 + 100, 5), "first");
  EXPECT_TRUE(bbs.Reopen().FileAreas().IsOpen());
}

TEST(AutoAdd, AListThatIsOutOfDateStaysSo) {
  Adding bbs(24, {{"CFG/FILECFG.DAT", ""}});
  bbs.header.WatchedFile = "C:\\CFG\\FILECFG.DAT";
  // The BBS still gets its area. The list is left alone, so it stays marked as out of date and
  // does not open.
  EXPECT_EQ(bbs.AutoAdd(), Concat("Warn FILEAREA.GVN not updated.\n", kAdded));
  EXPECT_FALSE(bbs.Reopen().FileAreas().IsOpen());
}

TEST(AutoAdd, TriBbsKeepsAShortLastUserBlock) {
  // Two areas mean two bytes for each user, so "abcde" is "ab", "cd" and a lone "e". With a third
  // area the full blocks gain a zero byte and the short one stays as it is.
  Adding bbs(20, {{"CFG/FAREA.DAT", Image(2 * 4096)}, {"CFG/USERS.SPF", "abcde"}});
  bbs.AutoAdd();
  EXPECT_EQ(bbs.Files()["CFG/USERS.SPF"], Image(7, {{0, "ab"}, {3, "cd"}, {6, "e"}}));
}

TEST(AutoAdd, MaximusPlacesTheBlockByDivisions) {
  const std::string first =
      "FileDivisionBegin A\r\nFileArea One\r\nUpload c:\\up\r\nEnd FileArea\r\n%" + std::string(300, '-') + "\r\n";
  const std::string second = "filedivisionend\r\nFileDivisionBegin B\r\n";
  // With template area 1 the block goes to the end of that area's division, before
  // "filedivisionend" in whatever case, and keeps the template's upload directory. With 0 it goes
  // to the end of the last division and uploads into its own directory. Both follow the CR LF line
  // ends of the file.
  for (int templateArea : {1, 0}) {
    Adding bbs(22, {{"CFG/FILEAREA.CTL", first + second + "FileDivisionEnd"}});
    bbs.echo.TemplateBbsArea = templateArea;
    bbs.AutoAdd();
    const std::string control = bbs.Files()["CFG/FILEAREA.CTL"];
    const std::string before = templateArea ? first : first + second;
    EXPECT_THAT(control, testing::StartsWith(before + "FileArea ../GAMES.NEW.X\r\n"));
    EXPECT_THAT(control.substr(before.size()),
                HasSubstr(templateArea ? "Upload c:\\up\r\n" : "Upload C:\\AREA7\\\r\n"));
    EXPECT_THAT(control, EndsWith("\r\n\r\n" + (templateArea ? second : "") + "FileDivisionEnd"));
  }
}

TEST(AutoAdd, RefusalsChangeNothing) {
  struct Refusal {
    std::uint8_t Type;
    FileSet Files;
    std::string Logged;
    std::string Directory = kDir;
  };
  // 3 + 27 + 1 = 31 characters, one more than the 30 that the path fields of types 13 and 8 can
  // hold.
  const std::string longDirectory = "C:\\" + std::string(27, 'X') + '\\';
  // The reasons differ: a missing file, a file shorter than one record, a path that does not fit,
  // or a line break that would split a line of the control file. The conference file cut to 1200
  // bytes lacks the last 2 of its second record.
  const Refusal refusals[] = {
      {2, {{"CFG/FILECFG.DAT", ""}}, ""},
      {34, {}, "Msg  Unable to open C:\\CFG\\FILES.RA,FILES.RDX\n"},
      {24, {{"CFG/FILECFG.DAT", "cut"}}, "Msg  Unable to open C:\\CFG\\FILECFG.DAT\n"},
      {13, {{"CFG/FBOARDS.DAT", ""}}, kFailed, longDirectory},
      {8, {{"CFG/CNAMES.@@@", kConferences}, {"CFG/DIR.LST", ""}}, kFailed, longDirectory},
      {8, {{"CFG/CNAMES.@@@", kConferences}}, kFailed},
      {8, {{"CFG/CNAMES.@@@", kConferences.substr(0, 1200)}, {"CFG/DIR.LST", ""}}, kFailed},
      {8, {{"CFG/CNAMES.@@@", Word(0)}}, kFailed},
      {23, {{"CFG/FAREAS.DAT", ""}}, "Msg  Unable to open C:\\CFG\\FAREAS.DAT\n"},
      {22, {{"CFG/FILEAREA.CTL", ""}}, kFailed, "C:\\A\nB"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(int{refusal.Type});
    Adding bbs(refusal.Type, refusal.Files);
    bbs.header.BbsRecordSize = 0;
    bbs.echo.DestDir = refusal.Directory;
    EXPECT_THAT(bbs.AutoAdd(), EndsWith(refusal.Logged));
    EXPECT_EQ(bbs.Files(), refusal.Files);
    EXPECT_EQ(bbs.NewArea().Number, 0);
  }
}

}  // namespace
}  // namespace gorvan::test
