/*
 * Checks Hudson bases and their wider variant GoldBase, which share the layout of five files but
 * differ in the width of numbers and in the count of boards. The first tests post through
 * BaseStation and compare raw bytes, limits and dates. The BoardBases fixture then runs the same
 * tests for both formats: it posts four messages, damages or relinks them through a BoardBase on
 * the same files, and packs or reindexes. Reading back goes through the index, whose records must
 * stay in step with the headers.
 */
#include "msgbase/bases/hudson/hudson_base.h"

#include <gmock/gmock.h>

#include "msgbase/bases/base_station.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

std::vector<std::string> FiveFiles(const std::string& extension) {
  return {"MSGINFO" + extension, "MSGIDX" + extension, "MSGHDR" + extension, "MSGTXT" + extension,
          "MSGTOIDX" + extension};
}

// From the destination net to the cost; zone 300 does not fit.
const std::string kAddresses = Word(5) + Word(6) + Word(280) + Word(100) + Byte(44) + Byte(2) + Word(0);
// A counted string is a length byte and a field of fixed width, so each name takes 36 bytes
// whatever its length.
const std::string kNames = Counted("All", 35) + Counted("Ann Smith", 35);
// The dates are month, day and year. The first message has the tests' present and the second has
// kEarlier, as PostTwo sets them.
const std::string kFirstEnd = Counted("14:07", 5) + Counted("03-05-24", 8) + kNames + Counted("One", 72);
const std::string kSecondEnd = Counted("22:13", 5) + Counted("11-14-23", 8) + kNames + Counted("Two", 72);
// A text block is 256 bytes, a length byte and up to 255 characters, so this fills one exactly.
const std::string kFullBlock(255, 'x');

TEST(Hudson, TwoMessagesByteForByte) {
  BaseStation station(MsgBaseType::Hudson, FiveFiles(".BBS"));
  // Hudson has 200 boards, and a message for board 256 is stored in board 1, as the index and the
  // first board count show.
  station.header.Board = 256;
  station.PostTwo(kFullBlock + "y", kFullBlock);

  EXPECT_EQ(station.Read("MSGINFO.BBS"), Word(1) + Word(2) + Word(2) + Word(2) + Zeros(398));
  EXPECT_EQ(station.Read("MSGIDX.BBS"), Word(1) + Byte(1) + Word(2) + Byte(1));
  EXPECT_EQ(station.Read("MSGTOIDX.BBS"), Counted("All", 35) + Counted("All", 35));
  // 256 characters need two blocks, the second holding only "y". Exactly 255 need one, with no
  // empty block behind it, so the second message starts at block 2 with a count of 1.
  EXPECT_EQ(station.Read("MSGTXT.BBS"), Counted(kFullBlock, 255) + Counted("y", 255) + Counted(kFullBlock, 255));
  EXPECT_EQ(station.Read("MSGHDR.BBS"),
            Word(1) + Zeros(6) + Word(0) + Word(2) + kAddresses + Byte(0x60) + Byte(0) + Byte(1) + kFirstEnd +  //
                Word(2) + Zeros(6) + Word(2) + Word(1) + kAddresses + Byte(0x28) + Byte(0) + Byte(1) + kSecondEnd);
}

TEST(GoldBase, TwoMessagesByteForByte) {
  BaseStation station(MsgBaseType::GoldBase, FiveFiles(".DAT"));
  station.header.Board = 300;
  station.PostTwo("Hi\r", "Ho\r");

  // Board counts are words, so that of board 300 lies 598 bytes into the table, which has 500
  // entries.
  EXPECT_EQ(station.Read("MSGINFO.DAT"), Long(1) + Long(2) + Long(2) + Zeros(598) + Word(2) + Zeros(400));
  EXPECT_EQ(station.Read("MSGIDX.DAT"), Long(1) + Word(300) + Long(2) + Word(300));
  EXPECT_EQ(station.Read("MSGTOIDX.DAT"), Counted("All", 35) + Counted("All", 35));
  EXPECT_EQ(station.Read("MSGTXT.DAT"), Counted("Hi\r", 255) + Counted("Ho\r", 255));
  EXPECT_EQ(station.Read("MSGHDR.DAT"),
            Long(1) + Zeros(10) + Long(0) + Word(1) + kAddresses + Word(0x60) + Word(0) + Word(300) + kFirstEnd +  //
                Long(2) + Zeros(10) + Long(1) + Word(1) + kAddresses + Word(0x68) + Word(0) + Word(300) + kSecondEnd);
}

TEST(GoldBase, HasNoSixteenBitLimitsAndCountsOnlyItsOwnBoards) {
  BaseStation station(MsgBaseType::GoldBase, FiveFiles(".DAT"));
  // The highest number is 70000 and there are 70000 blocks of text, both beyond 65535. The new
  // message must get number 70001 and start at block 70000; a start cut to 16 bits would read
  // zeros instead of "far".
  station.Write("MSGINFO.DAT", Long(1) + Long(70000) + Zeros(1004));
  station.Write("MSGTXT.DAT", Zeros(70000 * 256));
  station.header.Board = 501;
  station.PostEach({"far"});
  TGoldBase base(station.BaseDir(), station.clock);
  ASSERT_TRUE(base.OpenReadOnly());
  EXPECT_EQ(base.ReadMessage(0)->Text, "far");
  // Board 501 is one past the table: the message is stored and counts in the total, but the board
  // counts stay zero.
  EXPECT_EQ(station.Read("MSGINFO.DAT"), Long(1) + Long(70001) + Long(1) + Zeros(1000));
}

TEST(Hudson, RefusesABaseThatIsNearlyFull) {
  const std::string count = "Message count approaching maximum. Pack your message base\n";
  const std::string size = "MSGTXT.BBS approaching maximum of 16Mb. Pack your message base\n";
  // The limit of 65500 is tested on the highest number, on the records and on the text blocks, one
  // at a time. Each case starts at 65499, so "last" still fits and reaches it, and the next post
  // is refused with one warning.
  const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases{
      {{{"MSGINFO.BBS", Word(1) + Word(65499) + Zeros(402)}}, count},
      {{{"MSGIDX.BBS", Zeros(65499 * 3)}, {"MSGHDR.BBS", Zeros(65499 * 187)}, {"MSGTOIDX.BBS", Zeros(65499 * 36)}},
       count},
      {{{"MSGTXT.BBS", Zeros(65499 * 256)}}, size},
  };
  for (const auto& [files, warning] : cases) {
    BaseStation station(MsgBaseType::Hudson, FiveFiles(".BBS"));
    for (const auto& [name, bytes] : files) station.Write(name, bytes);
    EXPECT_TRUE(station.Post("last"));
    EXPECT_FALSE(station.Post("one too many"));
    EXPECT_EQ(station.shown, warning);
  }
}

TEST(Hudson, ReadsPostDates) {
  // Years from 50 belong to the 1900s and lower ones to the 2000s. A blank for the leading zero
  // and slashes are accepted, but a missing digit or a day that the month lacks gives no date.
  EXPECT_EQ(THudsonBase::TextToDate("12-31-50"), (GVDateTime{1950, 12, 31}));
  EXPECT_EQ(THudsonBase::TextToDate(" 1/01/49"), (GVDateTime{2049, 1, 1}));
  for (const char* bad : {"02-30-10", "1-1-10", "ab-01-10", ""}) EXPECT_FALSE(THudsonBase::TextToDate(bad)) << bad;
}

template <typename Format>
class BoardBases : public testing::Test {
 protected:
  // As a reader finds them: through the index.
  std::map<std::int64_t, std::string> ByNumber() {
    std::map<std::int64_t, std::string> texts;
    for (int n = 0; const auto entry = base.ReadIndex(n); ++n) {
      // The number -1, in the format's own width, marks an entry that a reader passes over. It
      // still takes a place, so n fits the header file as well.
      if (entry->MsgNum == static_cast<typename Format::Number>(-1)) continue;
      EXPECT_EQ(base.ReadHeader(n)->MsgNum, entry->MsgNum);
      // emplace inserts nothing for a number that is already there, so two live entries with one
      // number fail the test.
      EXPECT_TRUE(texts.emplace(entry->MsgNum, base.ReadMessage(n)->Text).second);
    }
    return texts;
  }

  // n is the position of the record from 0, while message numbers start at 1: b is record 1 and
  // message 2.
  void Change(int n, const std::function<void(BoardHdrRec<Format>&)>& change) {
    auto header = base.ReadHeader(n).value();
    change(header);
    ASSERT_TRUE(base.WriteHeader(n, header));
  }

  // b is deleted; d answers c, and b was the next answer.
  void SetUp() override {
    station.PostEach({"a", "b", "c", "d"});
    ASSERT_TRUE(base.OpenReadWrite());
    Change(1, [](auto& header) { header.MsgAttr.Set(Format::Attr::Deleted); });
    Change(3, [](auto& header) { header.ReplyTo = 3, header.NextReply = 2; });
  }

  void ExpectRenumbered() {
    // The last record must be read before e is posted. It is d both after a pack, which drops b,
    // and after a reindex, which leaves b's record in place.
    const auto last = base.ReadHeader(base.MsgCount() - 1).value();
    EXPECT_EQ(std::tuple(last.ReplyTo.Value(), last.NextReply.Value()), std::tuple(2, 0));
    station.PostEach({"e"});
    EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, "a"), Pair(2, "c"), Pair(3, "d"), Pair(4, "e")));
    // BoardMsgs counts from board 1, so index 6 is the station's default board 7.
    EXPECT_EQ(base.ReadInfo()->BoardMsgs[6], 4);
  }

  static std::string Named(const char* name) { return name + std::string(Format::kExtension); }

  BaseStation station{Format::kBoards == 200 ? MsgBaseType::Hudson : MsgBaseType::GoldBase, FiveFiles(Named(""))};
  // Declared after station because it is built from the station's directory and clock.
  BoardBase<Format> base{station.dir / "msgbase", station.clock};
};

using BoardFormats = testing::Types<HudsonFormat, GoldBaseFormat>;
// The trailing comma passes an empty variadic argument, which some compilers warn about when it is
// left out.
TYPED_TEST_SUITE(BoardBases, BoardFormats, );

TYPED_TEST(BoardBases, PackWithoutRenumberingCountsOnlyLiveMessages) {
  // Of the live a, c and d, the limit of 2 purges the oldest, a; b counts as deleted and not as
  // purged. The numbers stay, so the lowest is 3 and e becomes 5.
  const auto stats = this->base.Pack({.MaxMsgs = 2}, Numbering::Keep);
  EXPECT_EQ(std::tuple(stats.HeaderCount, stats.KeptCount, stats.PurgedCount, stats.DeletedCount),
            std::tuple(4, 2, 1, 1));
  EXPECT_EQ(this->base.ReadInfo()->LowestMsg, 3);
  this->station.PostEach({"e"});
  EXPECT_THAT(this->ByNumber(), ElementsAre(Pair(3, "c"), Pair(4, "d"), Pair(5, "e")));
}

TYPED_TEST(BoardBases, RenumberingPackMovesTheReplyLinks) {
  EXPECT_TRUE(this->base.Pack({}, Numbering::Renumber).Outcome);
  this->ExpectRenumbered();
}

TYPED_TEST(BoardBases, ReindexDoesNotReviveDeletedMessages) {
  EXPECT_TRUE(this->base.Reindex(Numbering::Keep).Outcome);
  EXPECT_THAT(this->ByNumber(), ElementsAre(Pair(1, "a"), Pair(3, "c"), Pair(4, "d")));
  // The record of b is still there after the first reindex, hence four headers with three active.
  // Renumbering passes over it and closes the gap.
  const auto stats = this->base.Reindex(Numbering::Renumber);
  EXPECT_EQ(std::tuple(stats.HeaderCount, stats.ActiveCount, stats.DeletedCount), std::tuple(4, 3, 1));
  this->ExpectRenumbered();
}

TYPED_TEST(BoardBases, PackStoresTheBlocksItCopied) {
  // Each text fills one block, so block 3 is d's and the last whole one, though the header claims
  // nine. Packing must store the count it copied, and message 1 then reads "d".
  this->Change(0, [](auto& header) { header.StartBlock = 3, header.BlockCount = 9; });
  this->station.Write(this->Named("MSGTXT"), this->station.Read(this->Named("MSGTXT")) + "torn");
  EXPECT_TRUE(this->base.Pack({}, Numbering::Keep).Outcome);
  EXPECT_THAT(this->ByNumber(), ElementsAre(Pair(1, "d"), Pair(3, "c"), Pair(4, "d")));
}

TYPED_TEST(BoardBases, AppendWritesOverTornRecordsButRefusesFilesThatDisagree) {
  BaseStation& station = this->station;
  for (const std::string& name : FiveFiles(this->Named(""))) station.Write(name, station.Read(name) + "x");
  // With MSGINFO empty, the highest number has to come from the other files for e to become 5.
  station.Write(this->Named("MSGINFO"), "");
  station.PostEach({"e"});
  EXPECT_THAT(this->ByNumber(), testing::Contains(Pair(5, "e")));
  // The five messages are records 0 to 4; WriteHeader changes records that exist and does not add
  // one.
  EXPECT_FALSE(this->base.WriteHeader(5, {}));

  // Whole records are now missing from one file, so a new one would no longer stand at the same
  // position in all of them. The post must leave every file as it was, until Reindex rebuilds
  // MSGTOIDX.
  station.Write(this->Named("MSGTOIDX"), "");
  const auto before = station.Snapshot();
  EXPECT_FALSE(station.Post("f"));
  EXPECT_THAT(station.shown, HasSubstr("the base is damaged"));
  EXPECT_EQ(station.Snapshot(), before);
  EXPECT_TRUE(this->base.Reindex(Numbering::Keep).Outcome && station.Post("f"));
}

}  // namespace
}  // namespace gorvan::test
