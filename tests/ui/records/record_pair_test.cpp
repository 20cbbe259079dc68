/*
 * Checks how index keys are compared and how a data file and its index are opened, repaired,
 * changed and packed, mostly by comparing whole file contents. The fixture uses two-byte records
 * whose first byte is the key, and an index entry is that key followed by the record's number in
 * two bytes, low byte first. Write sets up both files, Files reads them back, and LiveRecords
 * shows what a new opening finds. The last tests convert old record layouts in memory.
 */
#include "ui/records/record_pair.h"

#include <gmock/gmock.h>

#include "shared/records/file_echo.h"
#include "shared/records/node.h"
#include "shared/records/report.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"
#include "ui/records/record_upgrades.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

TEST(SortKeys, EachKindHasItsOwnOrder) {
  // In each row Lower must sort first. A Str counts just the characters within its length byte,
  // and a length of 255 is cut to the bytes there are. A Path puts Z before the longer AA. A Wrd
  // is numeric, 255 before 256, but a Long is not: 65536 comes before 1. An Int is unsigned, so
  // 0x7F comes before 0x80.
  const struct {
    SortType Kind;
    std::string Lower;
    std::string Higher;
  } cases[] = {
      {SortType::Str, "\3ABCzz", "\4ABCDa"},
      {SortType::Str, "\2ZZ", "\1a."},
      {SortType::Str, "\xFFQQ", "\1R."},
      {SortType::Path, "\1Z.", "\2AA"},
      {SortType::Wrd, "\xFF\0"s, "\0\1"s},
      {SortType::Long, "\0\0\1\0"s, "\1\0\0\0"s},
      {SortType::Aka, "\2\0\xFF\0\xFF\xFF\0\0"s, "\2\0\0\1\0\0\0\0"s},
      {SortType::Int, "\x7F", "\x80"},
  };
  for (const auto& each : cases) {
    const IndexArray segments{{{each.Kind, 0, each.Lower.size()}}};
    EXPECT_EQ(CompareIndexKeys(each.Lower, each.Higher, segments), -1) << each.Lower;
    EXPECT_EQ(CompareIndexKeys(each.Higher, each.Lower, segments), 1) << each.Lower;
  }

  const IndexArray two{{{SortType::Str, 0, 3}, "", 0}, {{SortType::Int, 3, 1}, "", 3}};
  // The x and y lie beyond the length of 1, so they do not count.
  EXPECT_EQ(CompareIndexKeys("\1Ax5", "\1Ay5", two), 0);
  EXPECT_EQ(CompareIndexKeys("\1Ax6", "\1Ay5", two), 1);
  // A fourth argument of 2 leaves out the names and compares 6 with 5. The 3 in the next check is
  // past the last segment and gives -1, although B and 6 are both the higher.
  EXPECT_EQ(CompareIndexKeys("\1Ax6", "\1By5", two, 2), 1);
  EXPECT_EQ(CompareIndexKeys("\1Bx6", "\1Ay5", two, 3), -1);

  // A word at an odd key position is compared by the words of the key, not by its own value.
  const IndexArray odd{{{SortType::Int, 0, 1}, "", 0}, {{SortType::Wrd, 1, 2}, "", 1}, {{SortType::Int, 3, 1}, "", 3}};
  EXPECT_EQ(CompareIndexKeys("\0\0\1\0"s, "\0\xFF\0\0"s, odd), -1);
  // Taken by themselves the words are 0x0105 and 0x0205, which would give -1. The key's own words
  // are equal at byte 0, and at byte 2 they are 0x0701 and 0x0302, which gives 1.
  EXPECT_EQ(CompareIndexKeys("\0\5\1\7"s, "\0\5\2\3"s, odd, 2), 1);
}

TEST(SortKeys, ValuesBecomeTextWithinTheirBytes) {
  EXPECT_EQ(KeyFieldText("\xFFxy", SortType::Str), "xy");
  // The words are 2, 0x0118, 1 and 0, and a last word of 0 is not written.
  EXPECT_EQ(KeyFieldText("\2\0\x18\1\1\0\0\0"s, SortType::Aka), "2:280/1");
  EXPECT_EQ(KeyFieldText("\xFE\xFF\xFF\xFF", SortType::Long), "-2");
  EXPECT_EQ(KeyFieldText("\xFE\xFF", SortType::Wrd), "65534");
  EXPECT_EQ(KeyFieldText("\0\0\0\0\0\0\xF8\x3F"s, SortType::Rel), "1.50");
  EXPECT_EQ(KeyFieldText("x", SortType::Chrs), "");
}

// Records of two bytes: a letter that is the key, and one that is not.
class RecordPairTest : public testing::Test {
 protected:
  // Message boxes wait for a key, so a stock of Enter presses stands ready to close them.
  RecordPairTest() { ui.Type(Replicate('\r', 200)); }

  RecordPair NewPair() { return {ui.kit, {dir.Root(), "PAIR", 2, {{{SortType::Chrs, 0, 1}}}}}; }
  void Write(std::string_view data, std::string_view index) const {
    dir.Write("PAIR.DAT", data);
    dir.Write("PAIR.IDX", index);
  }
  std::string Files() const { return dir.Read("PAIR.DAT") + '|' + dir.Read("PAIR.IDX"); }
  static std::string Dead(int count) { return std::string(2 * count, '\0'); }
  // What the next opening finds.
  std::string LiveRecords() {
    // Opening may itself rebuild the index or pack the file. Records are read by their place in
    // the index, so "c1a2" on disk comes back as "a2c1". The pair closes on return, which leaves
    // the files free for the next opening.
    RecordPair pair = NewPair();
    std::string records = pair.Open() ? "" : "not open";
    for (std::size_t position = 0; position < pair.Count(); ++position) records += pair.ReadRecord(position);
    return records;
  }

  test::TempDir dir;
  test::ScriptedKit ui;
};

TEST_F(RecordPairTest, OpeningRepairsTheIndexAndLosesNoLiveRecord) {
  const std::string twelve = "l.k.j.i.h.g.f.e.d.c.b.a.";
  // A zero key byte marks a dead record, even with an x behind it. An index that is missing, empty
  // or cut short, such as five bytes for two entries of three, is rebuilt in key order. Ten dead
  // records are left in place, but eleven are packed away, and the survivors are then written in
  // key order. Record numbers are octal escapes, so \14 is record 12.
  const struct {
    std::string Data;
    std::optional<std::string> Index;
    std::string Files;
  } cases[] = {
      {"b1\0xa2"s, std::nullopt, "b1\0xa2|a\2\0b\0\0"s},
      {"b1a2", "a\1\0b\0"s, "b1a2|a\1\0b\0\0"s},
      {"b1" + Dead(10), "b\0\0"s, "b1" + Dead(10) + "|b\0\0"s},
      {"b1" + Dead(11) + "a2", "a\14\0b\0\0"s, "a2b1|a\0\0b\1\0"s},
      {twelve, "", twelve + "|a\13\0b\12\0c\11\0d\10\0e\7\0f\6\0g\5\0h\4\0i\3\0j\2\0k\1\0l\0\0"s},
  };
  for (const auto& each : cases) {
    Write(each.Data, each.Index.value_or(""));
    if (!each.Index) dir.Remove("PAIR.IDX");
    EXPECT_TRUE(NewPair().Open());
    EXPECT_EQ(Files(), each.Files);
    EXPECT_THAT(dir.List(), ElementsAre("PAIR.DAT", "PAIR.IDX"));
  }
}

TEST_F(RecordPairTest, FilesInLowerCaseKeepTheirNames) {
  dir.Write("pair.dat", "b1" + Dead(11));
  dir.Write("pair.idx", "b\0\0"s);
  RecordPair pair = NewPair();
  ASSERT_TRUE(pair.Open());
  // A record with an equal key goes in front of the older one, so its place is 0 although it is
  // record 1 in the file.
  EXPECT_EQ(pair.AddRecord("b2"), 0U);
  EXPECT_THAT(dir.List(), ElementsAre("pair.dat", "pair.idx"));
  EXPECT_EQ(dir.Read("pair.dat") + dir.Read("pair.idx"), "b1b2b\1\0b\0\0"s);
  EXPECT_FALSE(File::Open(dir / "pair.dat", OpenMode::Exclusive)) << "the packed file is held too";
}

TEST_F(RecordPairTest, APairThatCannotBeUsedIsLeftAlone) {
  const auto expectRefused = [&](std::string_view message) {
    const std::string before = Files();
    EXPECT_FALSE(NewPair().Open());
    EXPECT_THAT(ui.History().back(), testing::HasSubstr(message));
    EXPECT_EQ(Files(), before);
  };
  Write("a1b", "a\0\0"s);
  expectRefused("The datafile is corrupt");
  // Entry b points at record 63, but the file holds 13. Twelve dead records would call for
  // packing, and this must not start from a bad index.
  Write("a1" + Dead(12), "a\0\0b\77\0"s);
  expectRefused("Error found in data file. Rebuild index");

  Write("a1", "a\0\0"s);
  {
    const auto held = File::Open(dir / "PAIR.DAT", OpenMode::Exclusive);
    expectRefused("in use by another program");
  }
  // An index that exists but cannot be opened is not taken for a missing one, which would be
  // rebuilt.
  const test::Faults faults({.On = test::Call::OpenForReading, .PathHolds = ".IDX", .Error = EACCES});
  expectRefused("Unable to open PAIR.IDX");
}

TEST_F(RecordPairTest, AChangeIsMadeWholeOrNotAtAllWhateverFails) {
  // Changes name a record by its place in the index, so 0 is a2, the second record in the file.
  // ReplaceRecord moves the entry to its new place in key order, while WriteRecord leaves it where
  // it was, even out of order. DeleteRecord zeroes the key byte alone.
  const struct {
    std::function<bool(RecordPair&)> Change;
    std::string Files;
  } cases[] = {
      {[](RecordPair& pair) { return pair.AddRecord("b3").has_value(); }, "c1a2b3|a\1\0b\2\0c\0\0"s},
      {[](RecordPair& pair) { return pair.ReplaceRecord(0, "d4").has_value(); }, "c1d4|c\0\0d\1\0"s},
      {[](RecordPair& pair) { return pair.WriteRecord(0, "d4"); }, "c1d4|d\1\0c\0\0"s},
      {[](RecordPair& pair) { return pair.DeleteRecord(1); }, "\0"s + "1a2|a\1\0"s},
      {[](RecordPair& pair) { return pair.PackDataFiles(); }, "a2c1|a\0\0c\1\0"s},
  };
  for (const auto& each : cases) {
    // Each round starts from the same files and fails the next call in turn, until a change makes
    // fewer than nth calls and no fault fires. That last round must succeed. A failed change shows
    // exactly one message box, and a successful one shows none.
    for (int nth = 1, fired = 1; fired != 0; ++nth) {
      SCOPED_TRACE(Concat(each.Files, " fault ", nth));
      Write("c1a2", "a\1\0c\0\0"s);
      bool done = false;
      {
        RecordPair pair = NewPair();
        ASSERT_TRUE(pair.Open());
        const std::size_t boxes = ui.History().size();
        const test::Faults faults({.Nth = nth});
        done = each.Change(pair);
        fired = faults.Fired() ? 1 : 0;
        EXPECT_EQ(ui.History().size() - boxes, done ? 0U : 1U);
      }
      if (done) {
        EXPECT_EQ(Files(), each.Files);
      } else {
        EXPECT_EQ(LiveRecords(), "a2c1");
      }
      EXPECT_TRUE(done || fired);
    }
  }
}

TEST_F(RecordPairTest, APackThatIsKilledLosesNothing) {
  for (int nth = 1, killed = 1; killed != 0; ++nth) {
    // A killed run may leave extra files behind, so each round starts from an empty directory.
    // Eleven dead records make the opening pack.
    for (const std::string& name : dir.List()) dir.Remove(name);
    Write(Dead(11) + "c1a2", "a\14\0c\13\0"s);
    killed = test::KilledAtChange(nth, [&] { LiveRecords(); }) ? 1 : 0;
    EXPECT_EQ(LiveRecords(), "a2c1") << nth;
  }
}

TEST_F(RecordPairTest, APackProcChangesAndDropsRecords) {
  Write("c1a2b3", "");
  RecordPair pair = NewPair();
  ASSERT_TRUE(pair.Open());
  // A record that the callback empties is dropped, and the others may change length: here they
  // grow from two bytes to three.
  EXPECT_TRUE(pair.PackDataFiles([](std::string& record) { record = record == "b3" ? "" : record + '+'; }));
  EXPECT_EQ(Files(), "a2+c1+|a\0\0c\1\0"s);
}

template <typename Record>
Record Upgraded(void (*upgrade)(std::string&), const Record& record) {
  std::string bytes(BytesOf(record));
  upgrade(bytes);
  return RecordFrom<Record>(bytes);
}

TEST(RecordUpgrades, GroupLettersBecomeASetOnce) {
  const auto letters = RecordFrom<GroupArray>("\3ACZ..");
  const NodeMGRrec node = Upgraded(UpgradeNodeGroups, NodeMGRrec{.AuthorizedGroups = letters});
  EXPECT_EQ(node.AuthorizedGroups, (GroupArray{'A', 'C', 'Z'}));
  EXPECT_TRUE(node.CompressArcMail);
  NodeMGRrec current = node;
  current.CompressArcMail = false;
  // Upgrading again must change nothing, so a CompressArcMail switched off after the first upgrade
  // stays off.
  EXPECT_EQ(BytesOf(Upgraded(UpgradeNodeGroups, current)), BytesOf(current));

  // A length byte of 255 in front of 31 letters must not make the upgrade read past the field.
  const auto overlong = RecordFrom<GroupArray>('\xFF' + Replicate('Q', 31));
  const GroupMgrRec report =
      Upgraded(UpgradeGroupRecord, GroupMgrRec{.Groups = overlong, .ReportSpare = {'x', 'y', 'z'}});
  EXPECT_EQ(report.Groups, GroupArray{'Q'});
  EXPECT_EQ(report.ReportSpare, Bytes<3>{});
  EXPECT_EQ(BytesOf(Upgraded(UpgradeGroupRecord, report)), BytesOf(report));
}

TEST(RecordUpgrades, FileEchoesGetTheirOptionAndLength) {
  const FileMGRrec echo =
      Upgraded(UpgradeFileEchoRecord, FileMGRrec{.AnnounceTemplate = ShortString<12>("NEW.A.B"), .OldFileBaseFlag = 7});
  EXPECT_EQ(echo.AnnounceTemplate.Str(), "NEW");
  EXPECT_TRUE(echo.Has(EchoOption::UpdateFileBase) && echo.OldFileBaseFlag == 0);

  std::string record;
  // The call returns a function that sets the record's length, here growing an empty string to 334
  // bytes; the next one grows that to 2767.
  FileEchoRecordSize(10)(record);
  EXPECT_EQ(record.size(), 334U);
  EchoAreaRecordSize(0)(record);
  EXPECT_EQ(record.size(), 2767U);
}

}  // namespace
}  // namespace gorvan
