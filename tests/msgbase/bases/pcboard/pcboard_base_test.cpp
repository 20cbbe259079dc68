/*
 * Checks the PCBoard message base by comparing its files with expected bytes and by reading them
 * back. The fixture's station posts messages, or patches the files as another program might, while
 * a separate object, base, opens the same path to read, pack or reindex them. Both use the
 * station's clock, so moving it ages the messages for a pack. Where damage must be refused, a
 * snapshot taken before the call shows that the files were left alone.
 */
#include "msgbase/bases/pcboard/pcboard_base.h"

#include <gmock/gmock.h>

#include "msgbase/bases/base_station.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Numbers in the message file are four-byte floats: the top byte is the exponent plus 128, and the
// leading mantissa bit is implied. So 0x81000000 is 0.5 * 2^1 = 1 and 0x82000000 is 0.5 * 2^2 = 2.
const std::string kOne = Long(0x81000000);
const std::string kTwo = Long(0x82000000);

std::string Blanked(const std::string& text, std::size_t width) { return Field(text, width, ' '); }

class PCBoardTest : public testing::Test {
 protected:
  // As a reader finds them: by their place in the index.
  std::map<std::int64_t, std::string> ByNumber() {
    std::map<std::int64_t, std::string> texts;
    for (int n = 0; n < base.MsgCount(); ++n) {
      // A gap left by a pack yields no message but still takes up a place, so the number is the
      // lowest one plus the place, not a running count.
      if (const auto message = base.ReadMessage(n)) {
        EXPECT_EQ(message->MsgNum, base.LowMsgNumber() + n);
        texts[message->MsgNum] = message->Text;
      }
    }
    return texts;
  }

  // The second message has no text; the third, c, is killed; d answers it.
  void PostFourAndKillOne() {
    station.PostEach({"a", "", "c", "d"});
    ASSERT_TRUE(base.OpenReadWrite());
    // A message header starts with a status byte and the message's own four-byte number, so the
    // number it answers lies at offset 5. 0x82400000 is 3, the number of c.
    station.Patch("echo", *base.ReadIndex(3) + 5, Long(0x82400000));
    PCBMsgRec header = base.ReadHeader(*base.ReadIndex(2)).value();
    // A live message has 0xE1 here. Only the header is changed; the index entry of c stays as it
    // was.
    header.ActiveFlag = '\xE2';
    ASSERT_TRUE(base.WriteHeader(*base.ReadIndex(2), header));
  }

  void UseOldIndex() {
    station.dir.Remove("msgbase/echo.IDX");
    station.Write("echo.ndx", Zeros(4096));
  }

  BaseStation station{MsgBaseType::PCBoard, {"echo", "echo.IDX"}};
  TPCBoardBase base{station.BasePath(), station.clock};
};

TEST_F(PCBoardTest, TwoMessagesByteForByte) {
  // One character more than the 25 the header field holds, so the whole subject also goes into the
  // text. That line takes 10 bytes for its name, 60 for the padded value and 2 for N and the line
  // end 0xE3; with 56 x's it fills one block of 128 exactly.
  const std::string subject = "A subject of 26 letters, N";
  station.PostTwo("Hi\r", std::string(56, 'x'), subject);

  const std::string to = Blanked("ALL", 25);
  const std::string from = Blanked("ANN SMITH", 25);
  // The byte 2 behind the number fields counts blocks, the header's own included. Names are stored
  // in capitals, and 0xE3 stands for a carriage return.
  EXPECT_EQ(station.Read("echo"),
            kTwo + kOne + kTwo + Zeros(116) +
                // The first message
                " " + kOne + Zeros(4) + Byte(2) + "03-05-2414:07" + to + Zeros(4) + "      " + from +
                Blanked("One", 25) + Zeros(12) + Byte(0xE1) + "E" + Zeros(6) + Blanked("Hi\xE3", 128) +
                // The second
                "*" + kTwo + Zeros(4) + Byte(2) + "11-14-2322:13" + to + Zeros(4) + "      " + from +
                subject.substr(0, 25) + Zeros(12) + Byte(0xE1) + "E" + Zeros(4) + Byte(4) + Byte(0x40) +
                "\xFF@SUBJECT:" + Blanked(subject, 60) + "N\xE3" + std::string(56, 'x'));
  // Index records are 64 bytes long. The second message starts at 384: 128 for the base header
  // plus two blocks of 128 for the first message.
  EXPECT_EQ(station.Read("echo.IDX"), Long(128) + Long(1) + to + from + " " + Word(45355) + Zeros(3) +  //
                                          Long(384) + Long(2) + to + from + "*" + Word(45243) + Zeros(3));

  ASSERT_TRUE(base.OpenReadOnly());
  const TPCBoardMessage second = base.ReadMessage(1).value();
  EXPECT_EQ(std::tuple(second.Subject, second.Text), std::tuple(subject, std::string(56, 'x')));
  // The header has no room for seconds, so they come back as zero.
  EXPECT_EQ(second.MsgDateTime, (GVDateTime{2023, 11, 14, 22, 13}));
}

TEST(PCBoard, Numbers) {
  // The last pair is the largest run of ones that fits the 24 mantissa bits, so it survives both
  // directions unchanged.
  const std::vector<std::pair<std::uint32_t, std::int32_t>> exact{
      {0, 0}, {0x81000000, 1}, {0x82400000, 3}, {0x88000000, 128}, {0x987FFFFF, (1 << 24) - 1}};
  for (const auto& [mbf, n] : exact) EXPECT_EQ(std::pair(LongToMbf(n), MbfToLong(mbf)), std::pair(mbf, n));
  // These are only read. An exponent of zero means 0 whatever the mantissa holds, halves go to the
  // even neighbour (1.5 and 2.5 both give 2), 0x00800000 is the sign, and a value too large stops
  // at INT32_MAX.
  const std::vector<std::pair<std::uint32_t, std::int32_t>> inexact{
      {0x00123456, 0}, {0x80000000, 0}, {0x81400000, 2}, {0x82200000, 2}, {0x82C00000, -3}, {0xFF7FFFFF, INT32_MAX}};
  for (const auto& [mbf, n] : inexact) EXPECT_EQ(MbfToLong(mbf), n) << mbf;
  // Surplus low bits are cut off: the result is 2^31 - 128. Rounding up would give 2^31, which no
  // longer fits a signed 32-bit number.
  EXPECT_EQ(LongToMbf(INT32_MAX), 0x9F7FFFFFU);
}

TEST(PCBoard, Dates) {
  const auto read = [](std::string_view date, std::string_view time) { return pcboard::FieldsToDateTime(date, time); };
  // Two-digit years from 80 on belong to the 1900s, those below to the 2000s. An hour may be
  // padded with a blank.
  EXPECT_EQ(read("12-31-79", " 9:04"), (GVDateTime{2079, 12, 31, 9, 4}));
  EXPECT_EQ(read("01-01-80", "00:00"), (GVDateTime{1980, 1, 1}));
  EXPECT_FALSE(read("02-30-99", "00:00") || read("01-01-8", "00:00") || read("01-01-80", "24:00"));
  EXPECT_EQ(pcboard::DateToJulian({1900, 1, 1}), 1);
  EXPECT_EQ(pcboard::DateToJulian({2000, 2, 29}), 36584);
  // Day 1 is 1 January 1900, so this date would be day 65536, one more than a 16-bit word can
  // hold; it gives 0.
  EXPECT_EQ(pcboard::DateToJulian({2079, 6, 6}), 0);
}

TEST(PCBoard, ExtendedHeadersAreTakenFromAnywhereInTheText) {
  // The second @TO neither replaces Bob nor leaves the text, and a lone 0xFF stays too. The
  // subject loses its closing N with the blank before it, though no line end follows.
  const TPCBoardMessage message = ToMessage({}, "a\xFF@TO:Bob\r\xFF@TO     :x\rb\xFF\xFF@FROM:Ann\r\xFF@SUBJECT:Cut N");
  EXPECT_EQ(std::tuple(message.ToName, message.FromName, message.Subject), std::tuple("Bob", "Ann", "Cut"));
  EXPECT_EQ(message.Text, "a\xFF@TO     :x\rb\xFF");
}

TEST_F(PCBoardTest, TextOfMoreThan254BlocksIsSplitAtLineEnds) {
  station.setup.MaxMsgKB = 0;
  const std::string line = std::string(19999, 'a') + '\r';
  ASSERT_TRUE(station.Post("Long", line + line + std::string(32513, 'b')) && base.OpenReadOnly());
  // The block count is one byte, so a message has at most 254 text blocks, or 32512 characters.
  // The two lines of 20000 do not fit together and are parted at the line end; the b's have no
  // line end and are cut at 32512, which leaves one over.
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, line), Pair(2, line), Pair(3, std::string(32512, 'b')), Pair(4, "b")));
}

TEST_F(PCBoardTest, PackWithoutRenumberingLeavesGapsAndCountsOnlyLiveMessages) {
  PostFourAndKillOne();
  const TPCBoardPackStats stats = base.Pack({.MaxMsgs = 2});
  // Of the three live messages the limit keeps the newest two, 2 and 4. The deleted ones are a,
  // which is over the limit, and c, which was killed.
  EXPECT_EQ(std::tuple(stats.IndexCount, stats.KeptCount, stats.DeletedCount, stats.RenumberedCount),
            std::tuple(4, 2, 2, 0));
  // The index now starts at number 2, so its second record is that of the missing 3.
  EXPECT_EQ(station.Read("echo.IDX").substr(64, 64), Zeros(64));
  // Less than a block at the end, as an interrupted write leaves it, must not upset the next
  // append.
  station.Write("echo", station.Read("echo") + "torn");
  station.PostEach({"e"});
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(2, ""), Pair(4, "d"), Pair(5, "e")));
  EXPECT_EQ(base.ReadMessage(2)->ReplyTo, 3);
}

TEST_F(PCBoardTest, RenumberingPackDropsTheReplyLinks) {
  PostFourAndKillOne();
  EXPECT_EQ(base.Pack({}, 100).RenumberedCount, 3);
  station.PostEach({"e"});
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(100, "a"), Pair(101, ""), Pair(102, "d"), Pair(103, "e")));
  // Place 2 is d, now number 102. Its old link to 3 would point at nothing or at a wrong message.
  EXPECT_EQ(base.ReadMessage(2)->ReplyTo, 0);

  station.clock.AdvanceDays(2);
  EXPECT_EQ(base.Pack({.MaxAgeDays = 1}).KeptCount, 0);
  EXPECT_EQ(station.Read("echo") + station.Read("echo.IDX"), Zeros(128));
}

TEST_F(PCBoardTest, ReindexListsKilledAndEmptyMessagesAndPassesOverJunk) {
  PostFourAndKillOne();
  station.Write("echo", station.Read("echo").insert(128, 128, 'j'));
  ASSERT_TRUE(base.Reindex());
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, "a"), Pair(2, ""), Pair(3, "c"), Pair(4, "d")));
  // c is the third record. Its offset is 128 for the base header, 128 of junk, 256 for a and 128
  // for b, which has a header but no text; the minus sign marks it as killed.
  EXPECT_EQ(station.Read("echo.IDX").substr(128, 4), Long(-640));

  const auto before = station.Snapshot();
  // Unlike Reindex, Pack does not pass over the junk block.
  EXPECT_EQ(base.Pack({}).Outcome.Fault(), BaseFault::Damaged);
  EXPECT_EQ(station.Snapshot(), before);
}

TEST_F(PCBoardTest, NumberThatCannotBePlacedIsDamage) {
  PostFourAndKillOne();
  // In turn a number that a already has, zero, and one far beyond the range. The second message
  // starts at 384, with its number one byte in.
  for (const std::string& number : {kOne, Long(0), Long(0xFF000000)}) {
    station.Patch("echo", 384 + 1, number);
    const auto before = station.Snapshot();
    EXPECT_EQ(base.Reindex().Fault(), BaseFault::Damaged);
    EXPECT_EQ(base.Pack({}).Outcome.Fault(), BaseFault::Damaged);
    EXPECT_EQ(station.Snapshot(), before);
  }
  // With new numbers given out from 1, the bad old one no longer matters.
  EXPECT_TRUE(base.Pack({}, 1).Outcome);
}

TEST_F(PCBoardTest, AppendGoesOnBehindAMessageThatWasNeverCountedAndCountsIt) {
  station.PostEach({"a", "b"});
  // Highest number, lowest number and count all say 1, as if b had been written but the base
  // header not yet updated.
  station.Patch("echo", 0, kOne + kOne + kOne);
  station.PostEach({"c"});
  ASSERT_TRUE(base.OpenReadOnly());
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, "a"), Pair(2, "b"), Pair(3, "c")));
  EXPECT_EQ(base.ReadInfo()->NumActive.Value(), 3);
}

// A BBS may read the base between a killed run and the next: the first message never leaves a base header of zeros.
TEST_F(PCBoardTest, FirstMessageCutOffAnywhereLeavesABaseHeader) {
  for (int nth = 1; KilledAtChange(nth, [&] { std::ignore = station.Post("k", "k"); }); ++nth) {
    SCOPED_TRACE(nth);
    // A shorter file has no complete base header yet, so there is nothing to open.
    if (station.dir.Read("msgbase/echo").size() >= pcboard::kBlockSize) {
      ASSERT_TRUE(base.OpenReadOnly());
      EXPECT_EQ(base.LowMsgNumber(), 1);
      EXPECT_EQ(base.ReadInfo()->HighMsgNum.Value(), 1);
      base.Close().OrThrow();
    }
    for (const char* name : {"echo", "echo.IDX"}) station.Write(name, "");
  }
}

TEST_F(PCBoardTest, PaddedOldIndexIsFilledFromItsStartAndLeftBehindByReindex) {
  UseOldIndex();
  station.PostEach({"a", "b"});
  // The old index holds block numbers counted from 1, as floats. Offset 128 is block 2, and offset
  // 384 is block 4 (0x83000000).
  const std::string old = kTwo + Long(0x83000000) + Zeros(4088);
  EXPECT_EQ(station.Read("echo.ndx"), old);

  ASSERT_TRUE(base.OpenReadWrite() && base.Reindex());
  station.PostEach({"c"});
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, "a"), Pair(2, "b"), Pair(3, "c")));
  EXPECT_EQ(station.Read("echo.ndx"), old);
}

TEST_F(PCBoardTest, PackReplacesAnOldIndex) {
  UseOldIndex();
  PostFourAndKillOne();
  ASSERT_TRUE(base.Pack({}).Outcome);
  EXPECT_THAT(station.dir.List("msgbase"), ElementsAre("echo", "echo.idx"));
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, "a"), Pair(2, ""), Pair(4, "d")));
}

}  // namespace
}  // namespace gorvan::test
