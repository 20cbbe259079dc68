/*
 * Checks a file, GORVAN.DAT, that holds records of different types one after another. A record
 * starts with a two-byte length and a type byte, and the length counts what follows these three
 * bytes. DbaseFindFirst gives a scan over one type, through which the current record is changed or
 * deleted, and DbasePack later rewrites the file without the deleted records. The later tests put
 * damaged records or failing calls in the way and look at both the tags found and the bytes left.
 */
#include "config/databases/dbase.h"

#include <gmock/gmock.h>

#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// A whole record of 56 bytes: length 53, type 3, then a tag with a length byte of 1 and zeros to
// the end. The s suffix is needed because the literal holds zero bytes, at which a plain C string
// would end.
std::string Removed(char tag) { return "\x35\0\3\1"s + tag + std::string(51, '\0'); }

class DbaseTest : public testing::Test {
 protected:
  std::string RemovedTags() const {
    std::string tags;
    for (auto echo = dbase.DbaseFindFirst<RemovedEchoDbaseRec>(); echo; echo.DbaseFindNext()) tags += echo->Tag;
    return tags;
  }

  test::TempDir dir{test::RamDisk()};
  Dbase dbase{dir.Root()};
};

// A pack without a file succeeds and creates none, and a pack that finds no remaining record
// removes the file.
TEST_F(DbaseTest, TheFileExistsFromTheFirstAppendUntilAPackFindsNothing) {
  EXPECT_EQ(RemovedTags(), "");
  EXPECT_TRUE(dbase.DbasePack());
  EXPECT_THAT(dir.List(), ElementsAre());

  ASSERT_TRUE(dbase.DbaseAppend(RemovedEchoDbaseRec{FileEchoTagStr("A")}));
  EXPECT_EQ(dir.Read("GORVAN.DAT"), Removed('A'));
  auto echo = dbase.DbaseFindFirst<RemovedEchoDbaseRec>();
  EXPECT_TRUE(echo.DbaseDeleteCurrent());
  // Once its record is deleted and no other follows, the scan stands on nothing, so it cannot go
  // on, update or delete a second time.
  EXPECT_FALSE(echo.DbaseFindNext() || echo.DbaseUpdateCurrent({}) || echo.DbaseDeleteCurrent());
  EXPECT_TRUE(dbase.DbasePack());
  EXPECT_THAT(dir.List(), ElementsAre());
}

TEST_F(DbaseTest, DeletesUpdatesAndPacksBeyond64KBWhileOtherScansRun) {
  // 900 records of 123 bytes make 110700 bytes, so positions in the file no longer fit in 16 bits.
  for (int n = 0; n < 900; ++n) ASSERT_TRUE(dbase.DbaseAppend(UplinkDbaseRec{.Time = n}));
  ASSERT_TRUE(dbase.DbaseAppend(TicArchiveDbaseRec{.PackageNumber = 77}));

  for (auto request = dbase.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext()) {
    // A second scan over another type runs inside the first one in every round. Were the place
    // shared between scans, the outer loop would lose its record.
    ASSERT_EQ(dbase.DbaseFindFirst<TicArchiveDbaseRec>()->PackageNumber, 77U);
    UplinkDbaseRec changed = *request;
    changed.Tag = Concat(request->Time);
    // Times divisible by 3 are kept, with the time as their tag, and the other 600 records are
    // deleted.
    ASSERT_TRUE(request->Time % 3 == 0 ? request.DbaseUpdateCurrent(changed) : request.DbaseDeleteCurrent());
  }
  ASSERT_TRUE(dbase.DbasePack());
  EXPECT_EQ(dir.Read("GORVAN.DAT").size(), 300U * 123 + 30);

  // Runs through 0, 3, 6 up to 897 and ends at 900, which shows that the 300 records left are in
  // their old order with none missing.
  int expected = 0;
  for (auto request = dbase.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext(), expected += 3) {
    ASSERT_EQ(request->Tag.Str(), Concat(expected));
  }
  EXPECT_EQ(expected, 900);
}

// A scan steps over a record that does not fit its type and goes on to B. A pack is stricter: it
// keeps such a record if the length is merely not that of its type, but with length 600 or 0 it
// drops everything from there on, B included.
TEST_F(DbaseTest, ScansSkipDamagedRecordsAndPackCutsADamagedTail) {
  const std::string wrongLength = "\x36\0\3"s + std::string(54, 'x');
  const struct {
    std::string Rest, Tags, PackedRest;
  } cases[] = {
      {wrongLength + Removed('B'), "AB", wrongLength + Removed('B')},
      {"\x58\2\3"s + std::string(600, 'x') + Removed('B'), "AB", ""},
      {"\0\0\3"s + Removed('B'), "AB", ""},
      {Removed('B').substr(0, 55), "A", ""},
      {"\x35", "A", ""},
  };
  for (const auto& c : cases) {
    dir.Write("gorvan.dat", Removed('A') + c.Rest);
    EXPECT_EQ(RemovedTags(), c.Tags);
    EXPECT_TRUE(dbase.DbasePack());
    EXPECT_EQ(dir.Read("gorvan.dat"), Removed('A') + c.PackedRest);
  }
}

// As a failed cut-back or a machine that stopped leaves it: the next record starts after the last whole one.
TEST_F(DbaseTest, AnAppendAfterACutOffRecordSwallowsNothing) {
  // The three tails promise more bytes than they have. An append straight behind the first one,
  // which lacks 26 of its 56 bytes, would have the start of B read as the rest of X.
  for (const std::string& tail : {Removed('X').substr(0, 30), "\x35"s, "\x58\2\3xx"s}) {
    dir.Write("GORVAN.DAT", Removed('A') + tail);
    ASSERT_TRUE(dbase.DbaseAppend(RemovedEchoDbaseRec{FileEchoTagStr("B")}));
    EXPECT_EQ(RemovedTags(), "AB");
    ASSERT_TRUE(dbase.DbasePack());
    EXPECT_EQ(dir.Read("GORVAN.DAT"), Removed('A') + Removed('B'));
  }
}

TEST_F(DbaseTest, AFailedPackLeavesTheOldFile) {
  // Starts with a one-byte record of type 0, which a pack drops, so a packed file differs from the
  // old one.
  const std::string bytes = "\1\0\0x"s + Removed('A');
  dir.Write("GORVAN.DAT", bytes);
  // Lets a later change fail in each round until the pack gets through. Until then the old bytes
  // must remain, with no half-made second file beside them.
  for (int nth = 1;; ++nth) {
    const test::Faults faults({.Nth = nth});
    const bool packed = dbase.DbasePack();
    ASSERT_EQ(packed, !faults.Fired());
    EXPECT_EQ(dir.Read("GORVAN.DAT"), packed ? Removed('A') : bytes);
    EXPECT_THAT(dir.List(), ElementsAre("GORVAN.DAT"));
    if (packed) break;
  }
}

// A change that fails is said, and leaves no record cut off before the ones that later changes append.
TEST_F(DbaseTest, AFailedChangeGivesFalseAndLeavesTheFileWhole) {
  const RemovedEchoDbaseRec echo{.Tag = FileEchoTagStr("B")};
  ASSERT_TRUE(dbase.DbaseAppend(RemovedEchoDbaseRec{.Tag = FileEchoTagStr("A")}));
  const std::string before = dir.Read("GORVAN.DAT");
  for (const test::Call call : {test::Call::Write, test::Call::Close}) {
    SCOPED_TRACE(CallName(call));
    const test::Faults faults({.On = call, .AndAllLater = true});
    EXPECT_FALSE(dbase.DbaseAppend(echo));
    EXPECT_TRUE(faults.Fired());
    // The bytes are compared for the failed write only. When closing fails, the record may already
    // have reached the file.
    if (call == test::Call::Write) {
      EXPECT_EQ(dir.Read("GORVAN.DAT"), before);
    }
    EXPECT_FALSE(dbase.DbaseFindFirst<RemovedEchoDbaseRec>().DbaseUpdateCurrent(echo));
  }
  // Puts back the known content, since the failed close may have left B in the file and a second B
  // would spoil the count of tags.
  dir.Write("GORVAN.DAT", before);
  ASSERT_TRUE(dbase.DbaseAppend(echo));
  EXPECT_EQ(RemovedTags(), "AB");
}

}  // namespace
}  // namespace gorvan
