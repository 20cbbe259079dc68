/*
 * Checks the file bases of thirteen BBS types byte for byte: an entry goes in through the
 * fixture's list operations, and the files on the test drive are compared with images built from
 * offsets. One table holds the expected bytes of each type and what a reading gives back, and the
 * parameterised tests run over it. The single tests after them cover damage, shared indexes,
 * counters, chained texts and sorting. Each test builds its own station, so nothing passes from
 * one to the next, but within a test the order of the adds decides record numbers and offsets.
 */
#include <gmock/gmock.h>

#include "filebase/bbs_fixture.h"
#include "shared/text/strings.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// Both lines are 31 characters long, too much together for the short description fields, so the
// second has to go to a type's extended text or be cut. A new length would move bytes in the
// images below, such as the 18 characters that type 4 keeps of kTwo.
const std::string kOne = "The first line of a description";
const std::string kTwo = "and the second, to make it long";
const std::string kText = kOne + '\r' + kTwo;
const std::string kUploader = Counted("GORVAN");
const std::string kName = Counted("FOO.ZIP");
const std::string kPadded = Counted("FOO     .ZIP");
const std::string kSize = Long(1000);
// kFileTime packed as DOS keeps it, the day in the high word and the time in the low one: 0x1883
// is 3 << 11 | 4 << 5 | 6 / 2. Seconds count in twos, so an odd second would not survive the round
// trip.
const std::string kDosTime = Long(0x22221883);
const std::string kDosNow = Long(0x586570E4);

// What a base holds after Entry("FOO.ZIP", kText) went into area 7, and what a search gives for it.
struct BaseCase {
  std::uint8_t Type;
  FileSet Files;
  // Differs from kText where a type cuts the text, joins the lines with a space or ends them with
  // a carriage return.
  std::string TextRead;
  // 0 where the base gives no size back. Types 7 and 14 keep whole blocks of 128 bytes, so 1000
  // becomes 8 blocks and reads as 1024.
  std::int64_t SizeRead;
  // 0 where no date comes back, and a midnight where only the day is kept.
  FileTime DateRead;
};

// Gives count records of width bytes with text in the first one only; the others stay zero.
// Lines(51, 4, kTwo) is 204 bytes: a length byte of 31, the text, and zeros to the end, as when a
// type reserves a whole group of lines for one description.
std::string Lines(std::size_t width, std::size_t count, const std::string& first) {
  return Image(width * count, {{0, Counted(first)}});
}

// Types 7 and 14 share their record layout and differ in how many extended lines they reserve and
// in how the first line is joined to the rest when read. The date read back is the day stored as
// 03/05/24, not the entry's own kFileTime.
BaseCase Renegade(std::uint8_t type, std::size_t groupLines, char joint) {
  const Fields entry = {{0, kPadded},    {13, Counted(kOne)},        {79, Word(8)},
                        {83, kUploader}, {120, Counted("03/05/24")}, {129, Word(14308)},
                        {135, Long(8)}};
  return {type,
          {{"B/7", Image(149) + Image(149, entry)}, {"BBS/EXTENDED.DAT", Lines(51, groupLines, kTwo)}},
          kOne + joint + kTwo + '\r',
          1024,
          1709596800};
}

// Filled at start-up from the strings above, which works because objects in one source file are
// initialised in the order of their definitions. Keep the table below them. Each type may appear
// once only, since its number becomes the test's name.
const BaseCase kCases[] = {
    {4,
     {{"B/7",
       Image(110,
             {{0, kName}, {13, Counted(kOne + kTwo.substr(0, 18))}, {64, kSize}, {68, Word(0x2201)}, {72, kUploader}})},
      {"BBS/FFIDX.EZY", kPadded + Word(7) + '\0'},
      {"CFG/SYSINFO.BBS", Image(168, {{46, Word(1)}})}},
     kOne + kTwo.substr(0, 18),
     1000,
     kFileDay},
    {6,
     {{"FDB/HDR/FDB7.HDR",
       Image(194,
             {{0, kName}, {13, kSize}, {17, Long(0xA1B2C3D4)}, {21, kUploader}, {57, kDosNow + kDosTime + kDosTime}})},
      {"FDB/IDX/FDB7.IDX", Image(41, {{0, kName}, {13, kDosNow}})},
      {"FDB/TXT/FDB7.TXT", kOne + "\r\n" + kTwo + '\0'}},
     kText,
     1000,
     kFileTime},
    {12,
     {{"B/7/AREA1/FLH00007.BBS",
       Image(128, {{4, Word(65)}, {7, kName}, {20, Word(107) + kSize + Word(0x2201) + Word(0x5844)}, {35, kUploader}})},
      {"B/7/AREA1/FLT00007.BBS", kText + '\r' + '\0'},
      {"BBS/FFIDX.BBS", kPadded + Word(107) + '\0' + kSize}},
     kText + '\r',
     1000,
     kFileDay},
    {13,
     {{"B/7.DIR", Image(150, {{95, Word(2)}}) + Image(150, {{0, kPadded},
                                                            {13, Counted(kOne + ' ' + kTwo)},
                                                            {95, Word(7) + kUploader},
                                                            {134, Counted("01/02/97") + Word(4384)}})}},
     kOne + ' ' + kTwo,
     0,
     0},
    {23,
     {{"B/7.HDR", Image(30, {{0, "FOO     ZIP" + kSize + kDosNow}, {27, Word(64) + '\x07'}})},
      {"B/7.TXT", kText + '\0' + "GORVAN" + '\0'}},
     kText,
     0,
     0},
    Renegade(7, 4, ' '),
    Renegade(14, 9, '\r'),
    {10,
     {{"B/7", Image(149, {{79, Word(1)}}) + Image(149, {{0, kPadded},
                                                        {13, Counted(kOne)},
                                                        {78, '\x68' + Word(8)},
                                                        {83, kUploader},
                                                        {120, Counted("01/02/97") + Word(4384)}})},
      {"BBS/VERBOSE.DAT", Lines(51, 4, kTwo)}},
     kOne + ' ' + kTwo + '\r',
     1128,
     kFileDay},
    {33,
     {{"B/7", Image(127) + Image(127, {{0, kPadded},
                                       {13, Counted(kOne)},
                                       {70, kSize},
                                       {76, kUploader},
                                       {113, Long(kTestTime)},
                                       {121, Word(1) + Long(8)}})},
      {"BBS/EXTENDED.DAT", Lines(51, 1, kTwo)}},
     kText + '\r',
     1000,
     kTestTime},
    {19,
     {{"B/7.FB", Image(145, {{0, kPadded + Counted(kOne)},
                             {63, kSize + Long(kTestTime) + Long(kFileTime)},
                             {79, ","},
                             {84, kUploader}})},
      {"B/7.FBE", Image(257, {{0, kPadded + Counted(kTwo)}, {243, Long(-1)}})},
      {"BBS/FILES.IDX", Image(25, {{0, kPadded + Long(7)}})}},
     kText,
     1000,
     kFileTime},
    {32,
     {{"B/7.FA", Image(96, {{0, kPadded},
                            {17, Word(63) + kSize + Long(kTestTime) + Long(kFileTime)},
                            {35, Long(44)},
                            {43, kUploader}})},
      {"B/7.FAD", kPadded + kText},
      {"BBS/QFILES.IDX", kPadded + Long(7) + Long(0)}},
     kText,
     1000,
     kFileTime},
    {21,
     {{"B/7.DAT",
       Image(118,
             {{0, "1000"}, {7, "\r\n" + kOne}, {67, "\r\nGORVAN"}, {99, "\r\n0"}, {106, "\r\n0"}, {111, "\r\n100\r\n"}},
             '\x03')},
      {"B/7.IXB", Image(22, {{0, "FOO     ZIP"}, {14, Long(kFileTime)}})},
      {"B/7.EXB", Image(512, {{0, kTwo}})},
      {"B/7.DAB", Long(kTestTime)}},
     kText,
     0,
     kFileTime},
    {25,
     {{"B/7.FIL", Image(72, {{0, kName}, {13, kSize + kDosTime + Long(1) + '\x02'}, {32, kUploader}, {63, kDosNow}})},
      {"B/7.TXT", Lines(47, 1, kOne) + Lines(47, 1, kTwo)},
      {"BBS/FA000000.DAT", ""},
      {"BBS/FA000107.DAT", ""}},
     kText,
     1000,
     kFileTime},
};

// Areas 7 and 8, with their bases at C:\B\7 and C:\B\8.
struct TwoAreas : Bbs {
  // The BBS number is 107 or 108 while the area number is 7 or 8, so a base that stores the wrong
  // one of the two shows up in the images. Type 12 stores 107 in its index, for example, and type
  // 4 stores 7.
  explicit TwoAreas(std::uint8_t type) : Bbs(type) {
    for (int number : {7, 8}) AddBbsArea(number, Concat("C:\\B\\", number)).BbsNumber = 100 + number;
  }
};

class EveryBase : public testing::TestWithParam<BaseCase> {
 protected:
  TwoAreas bbs{GetParam().Type};
};
// The prefix is left empty, so the names are made of the suite and the type alone. Googletest
// refuses two parameters with the same name.
INSTANTIATE_TEST_SUITE_P(, EveryBase, testing::ValuesIn(kCases),
                         [](const auto& info) { return Concat("Type", int{info.param.Type}); });

TEST_P(EveryBase, WritesItsFormatAndReadsItBack) {
  ASSERT_TRUE(bbs.Add(Entry("FOO.ZIP", kText)));
  EXPECT_EQ(bbs.Files(), GetParam().Files);

  // From here on writing under the drive fails, which proves that a walk needs no write access.
  // The object has to keep its name: a temporary would end its effect at the semicolon.
  const Faults readOnly = Faults::Unwritable("/c/");
  const auto entries = bbs.Walk();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "FOO.ZIP");
  EXPECT_EQ(entries[0].LongDesc, GetParam().TextRead);
  EXPECT_EQ(entries[0].Size, GetParam().SizeRead);
  EXPECT_EQ(entries[0].Date, GetParam().DateRead);
}

TEST_P(EveryBase, ReplacesAndRemoves) {
  for (const char* name : {"FOO.ZIP", "OLD.ZIP", "README", "BAR.ARJ"}) bbs.Add(Entry(name, kText));
  // Replaces one entry under a name in another case and removes a second in the same operation, so
  // both must be matched without regard to case.
  bbs.Add(Entry("foo.zip", "Newer"), {"old.zip"});
  EXPECT_THAT(bbs.Names(), UnorderedElementsAre("foo.zip", "README", "BAR.ARJ"));
  EXPECT_THAT(bbs.Names("*.ARJ"), ElementsAre("BAR.ARJ"));
  // Some types end a text that they read back with a carriage return and others don't.
  EXPECT_THAT(bbs.Describe("FOO.ZIP"), testing::MatchesRegex("Newer\r?"));
  EXPECT_EQ(bbs.Describe("readme", {.RemoveEntry = true}), GetParam().TextRead);
  EXPECT_THAT(bbs.Names(), UnorderedElementsAre("foo.zip", "BAR.ARJ"));
  EXPECT_EQ(bbs.Describe("BAR.ARJ"), GetParam().TextRead);
}

// FILENAME.ZIP fills all 12 characters of an 8.3 name, and FILENAME.ZIP.SIG begins with the same
// 12. A base that compared only the cut name would replace one with the other; four adds must
// leave three entries, as only the repeated long name replaces itself.
TEST_P(EveryBase, ALongNameReplacesItsOwnEntryButNotAnotherFiles) {
  for (const char* name : {"a-long-name.tar.gz", "a-long-name.tar.gz", "FILENAME.ZIP", "FILENAME.ZIP.SIG"}) {
    bbs.dir.Write(bbs.AreaDir(7) + name, "");
    bbs.Add(Entry(name, name));
  }
  EXPECT_EQ(bbs.Walk().size(), 3u);
  EXPECT_THAT(bbs.Describe("a-long-name.tar.gz"), HasSubstr("a-long-name"));
}

// Fails the first disk call, then the second and so on, until the add gets through. After each
// failure the files must equal the state before, and the same open list object must be fit for
// another try.
TEST_P(EveryBase, AFailedWriteChangesNothing) {
  for (const char* name : {"FOO.ZIP", "OLD.ZIP"}) bbs.Add(Entry(name, kText));
  const FileSet before = bbs.Files();
  FilesBBSobj list(bbs.Lists(), bbs.AreaDir(7), {.UseBase = true});
  list.AddRemoveName("OLD.ZIP");
  ASSERT_TRUE(list.Open());
  for (int nth = 1;; ++nth) {
    // Cleared for each round, so that the message checked below belongs to this failure and not to
    // an earlier one.
    bbs.shown.clear();
    const Faults faults({.Nth = nth, .PathHolds = "/c/"});
    if (list.AddFile("", Placement::ByMask, Entry("FOO.ZIP", kText + " again"), "") == ListWrite::Written) break;
    // Ends the test if the add failed for some other reason than the planned fault; without it the
    // loop could run forever.
    ASSERT_TRUE(faults.Fired());
    ASSERT_EQ(bbs.Files(), before) << nth;
    EXPECT_THAT(bbs.shown, HasSubstr("Error: unable to use "));
  }
  // OLD.ZIP goes only with the write that succeeds, since its removal is part of the same
  // operation.
  EXPECT_THAT(bbs.Names(), ElementsAre("FOO.ZIP"));
}

// Records of this type are 150 bytes, so 151 can't be a whole number of them. The add still
// returns true, because the plain list has taken the entry, and the base keeps its bytes.
TEST(FileBase, ADamagedBaseIsLeftAloneAndTheEntryGoesToFilesBbs) {
  TwoAreas bbs(13);
  bbs.Write({{"b/7.dir", Image(151)}});
  EXPECT_TRUE(bbs.Add(Entry("FOO.ZIP", "text")));
  EXPECT_EQ(bbs.Files(), (FileSet{{"b/7.dir", Image(151)}, {"area7/FILES.BBS", "FOO.ZIP      text\r\n"}}));
  EXPECT_THAT(bbs.shown, HasSubstr("7.dir IO=100"));
}

TEST(FileBase, SharedIndexesKeepTheSameNameInAnotherArea) {
  const std::tuple<std::uint8_t, std::string, std::string> indexes[] = {
      {4, "BBS/FFIDX.EZY", kPadded + Word(8) + '\0' + kPadded + Word(7) + '\1'},
      {12, "BBS/FFIDX.BBS", kPadded + Word(108) + '\0' + kSize + kPadded + Word(107) + '\1' + kSize},
      {19, "BBS/FILES.IDX", Image(50, {{0, kPadded + Long(8)}, {25, kPadded + Long(-1)}})},
      {32, "BBS/QFILES.IDX", kPadded + Long(8) + Long(0) + kPadded + Long(7) + Long(1)},
  };
  for (const auto& [type, file, expected] : indexes) {
    TwoAreas bbs(type);
    // Area 7 comes last so that it is still the current one when the entry is removed. The record
    // of area 8 stands first in the index under the same name, so a search by name alone would hit
    // the wrong one.
    for (int area : {8, 7}) {
      bbs.area = area;
      bbs.Add(Entry("FOO.ZIP", "text"));
    }
    bbs.Describe("FOO.ZIP", {.RemoveEntry = true});
    // The subscript gives an empty string when the index was never created, so that case fails the
    // comparison too.
    EXPECT_EQ(bbs.Files()[file], expected) << file;
  }
}

TEST(FileBase, CountsFollowTheEntries) {
  TwoAreas ezycom(12);
  // Area 7 has the word at (7 - 1) * 2 = 12, and the 9 behind it belongs to area 8 and must not
  // change.
  ezycom.Write({{"B/7/flcount.bbs", Image(16, {{12, Word(5) + Word(9)}})}, {"CFG/SYSINFO.BBS", Image(200, {}, '!')}});
  TwoAreas telegard(10);
  for (Bbs* bbs : {&ezycom, &telegard}) {
    // A.ZIP replaces itself twice, so five adds make three entries, and two are left after the
    // removal: 5 + 2 = 7.
    for (const char* name : {"A.ZIP", "A.ZIP", "A.ZIP", "B.ZIP", "C.ZIP"}) bbs->Add(Entry(name, "text"));
    bbs->Describe("B.ZIP", {.RemoveEntry = true});
  }
  EXPECT_EQ(ezycom.Files()["B/7/flcount.bbs"], Image(16, {{12, Word(7) + Word(9)}}));
  // This counter goes up with each add and never down: '!' is 33, and five adds make it 38, which
  // is '&'.
  EXPECT_EQ(ezycom.Files()["CFG/SYSINFO.BBS"], Image(200, {{46, "&"}}, '!'));
  EXPECT_EQ(telegard.Files()["B/7"].substr(79, 2), Word(2));
  // The entry added later is listed first.
  EXPECT_THAT(telegard.Names(), ElementsAre("C.ZIP", "A.ZIP"));
}

// A header that exists already is updated where it stands: uploader and the unrelated bytes "!!"
// stay, while size, checksum and dates are renewed. Only the new BAR.ZIP takes its uploader from
// the echo tag.
TEST(FileBase, RemoteAccessRenewsAnEntryInPlace) {
  TwoAreas bbs(6);
  bbs.setup.UploaderName = UploaderNameType::EchoTag;
  bbs.Write({{"fdb/hdr/fdb7.hdr", Image(194, {{0, kName}, {21, Counted("Someone")}, {69, "!!"}})}});
  bbs.Add(Entry("BAR.ZIP", "bar"));
  bbs.Add(Entry("FOO.ZIP", "foo"));
  const std::string headers = bbs.Files()["fdb/hdr/fdb7.hdr"];
  // The text offset is 4 because BAR.ZIP was added first and its "bar" with the closing zero takes
  // bytes 0 to 3.
  EXPECT_EQ(headers.substr(0, 194), Image(194, {{0, kName},
                                                {13, kSize + Long(0xA1B2C3D4) + Counted("Someone")},
                                                {57, kDosNow + kDosTime + kDosTime + "!!"},
                                                {170, Long(4)}}));
  EXPECT_EQ(headers.substr(194 + 21, 5), Counted("ECHO"));
  // Directories and files that exist are used in the case they have on disk, and new ones get the
  // type's own spelling, hence the mixed path.
  EXPECT_EQ(bbs.Files()["fdb/IDX/FDB7.IDX"], Image(41, {{0, kName}, {13, kDosNow}, {37, Long(4)}}));
}

// The index may hold more records than the headers or fewer. The new record goes behind the last
// one present and not to the position of its header, so the old bytes stay as they are.
TEST(FileBase, RemoteAccessAppendsANewIndexRecordHoweverLongTheIndexIs) {
  const std::string other = Image(41, {{0, Counted("OTHER.ZIP")}});
  const std::string added = Image(41, {{0, Counted("BAR.ZIP")}, {13, kDosNow}});
  // Headers and index as another program or a crash has left them.
  const std::pair<int, std::string> cases[] = {{1, other + other + other}, {3, ""}, {3, other}};
  for (const auto& [headers, index] : cases) {
    TwoAreas bbs(6);
    bbs.Write({{"fdb/hdr/fdb7.hdr", Lines(194, headers, "OLD.ZIP")}, {"fdb/idx/fdb7.idx", index}});
    bbs.Add(Entry("BAR.ZIP", ""));
    EXPECT_EQ(bbs.Files()["fdb/idx/fdb7.idx"], index + added) << headers;
  }
}

// An extended line is a length byte and at most 50 characters. The line of 50 b's and ten digits
// is therefore broken after the b's, and the break stays when the text is read back.
TEST(FileBase, RenegadeWrapsAtFiftyAndSaturates) {
  TwoAreas bbs(14);
  bbs.header.BbsBlockSize = 10;
  bbs.Write({{"BBS/EXTENDED.DAT", Image(51)}});
  bbs.Add(Entry("A.ZIP", std::string(50, 'a'), 20'000'000));
  bbs.Add(Entry("B.ZIP", std::string(50, 'b') + "0123456789\rend"));
  const std::string records = bbs.Files()["B/7"];
  // 20,000,000 bytes are 1953 whole units of 10 KB, but 156,250 blocks of 128 bytes, which a word
  // can't hold, so that field stops at 65535.
  EXPECT_EQ(records.substr(149 + 74, 7), Word(1953) + Image(3) + Word(65535));
  EXPECT_EQ(records.substr(149 + 131, 4), Long(-1));
  EXPECT_EQ(records.substr(298 + 131, 4), Long(1));
  EXPECT_EQ(bbs.Describe("B.ZIP"), std::string(50, 'b') + "\r0123456789\rend\r");
}

TEST(FileBase, TelegardChainsDescriptionsAndRenumbersItsIndex) {
  TwoAreas bbs(19);
  const std::string text = "1\r2\r3\r4\r5\r6\r7\r8";
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) bbs.Add(Entry(name, text));
  EXPECT_EQ(bbs.Describe("B.ZIP", {.RemoveEntry = true}), text);
  // Removing B.ZIP moves C.ZIP from record 2 to record 1, and its entry in the shared index, the
  // third of 25 bytes, has to follow.
  EXPECT_EQ(bbs.Files()["BBS/FILES.IDX"].substr(50 + 13, 8), Long(7) + Long(1));

  // Points the second text record back to the first, where -1 would end the chain. Reading must
  // stop instead of going round, and still give the whole text once.
  bbs.Write({{"B/7.FBE", bbs.Files()["B/7.FBE"].replace(257 + 243, 4, Long(0))}});
  EXPECT_EQ(bbs.Describe("A.ZIP"), text);
}

TEST(FileBase, SynchroNetKeepsItsRecordsInStep) {
  TwoAreas bbs(21);
  // Two records stand in the data file without an index, so the first add becomes record 2 and its
  // replacement record 3.
  bbs.Write({{"B/7.DAT", Image(2 * 118, {}, '9')}});
  bbs.Add(Entry("A.ZIP", "short", 20'000'000));
  bbs.Add(Entry("A.ZIP", "1\r2\r3"));
  FileSet files = bbs.Files();
  // The size was held to seven digits, and the removal overwrote the first of them. The literal is
  // split because "\x03999999" would be read as one long hex escape.
  EXPECT_EQ(files["B/7.DAT"].substr(2 * 118, 9),
            "\x03"
            "999999\r\n");
  EXPECT_EQ(files["B/7.DAT"][2 * 118 + 113], ' ');
  EXPECT_EQ(files["B/7.IXB"].substr(11, 3), LittleEndian(3 * 118, 3));
  // Extended blocks run parallel to the data records: record 3 has its text at 3 * 512, and blocks
  // 0 to 2 only fill the gap.
  EXPECT_EQ(files["B/7.EXB"], Image(4 * 512, {{3 * 512, "2\n\r3"}}));
}

TEST(FileBase, ShotGunSortsAndCountsInBothAreaFiles) {
  // Orders 2 and 3 sort by name, 4 and 5 by date, 6 and 7 by size, each up and then down. Order 1
  // keeps the order of adding, where the replaced A.ZIP's namesake "A" comes last: BCA.
  const std::pair<char, std::string> orders[] = {{2, "ABC"}, {3, "CBA"}, {4, "CAB"}, {5, "BAC"},
                                                 {6, "BCA"}, {7, "ACB"}, {1, "BCA"}};
  for (const auto& [order, expected] : orders) {
    TwoAreas bbs(25);
    bbs.areas[0].BbsPos1 = 1;
    bbs.Write({{"BBS/FA000000.DAT", Image(608, {{304 + 110, {order}}})}, {"BBS/FA000107.DAT", Image(304)}});
    const filerecord entries[] = {
        {"A", 500, kFileTime}, {"B", 1, kFileTime + 60}, {"C", 2, kFileTime - 60}, {"A", 3, kFileTime}};
    for (const filerecord& entry : entries) bbs.Add(entry);
    EXPECT_EQ(Join(bbs.Names(), ""), expected);
    // The totals count the second A instead of the first: 3 files and 3 + 1 + 2 = 6 bytes, not
    // 506. Both area files must carry them.
    EXPECT_EQ(bbs.Files()["BBS/FA000000.DAT"], Image(608, {{304 + 110, {order}}, {304 + 165, Word(3) + Long(6)}}));
    EXPECT_EQ(bbs.Files()["BBS/FA000107.DAT"], Image(304, {{165, Word(3) + Long(6)}}));
  }
  TwoAreas bbs(25);
  bbs.Write({{"BBS/FA000000.DAT", Image(304, {{110, "\2"}})}, {"BBS/FA000107.DAT", ""}});
  // Names sort by character code, so the capital C comes before both small letters.
  for (const char* name : {"b", "C", "a"}) bbs.Add(Entry(name, ""));
  EXPECT_EQ(Join(bbs.Names(), ""), "Cab");
}

}  // namespace
}  // namespace gorvan::test
