/*
 * Checks a JAM message base both byte for byte on disk and as a reader gets it back. The tests
 * built on the fixture share two objects: station posts messages into the echo files, and base
 * opens the same files to read, patch, pack or reindex them. Messages are posted first, and base
 * has to be opened before it can change a header or pack. Several cases turn on message numbers,
 * which are either kept, with gaps in the index, or counted afresh, with the reply links moved
 * along. The damage cases compare snapshots to show that a refused operation changed nothing.
 */
#include "msgbase/bases/jam/jam_base.h"

#include <unistd.h>

#include <gmock/gmock.h>

#include "msgbase/bases/base_station.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

// A subfield as it lies on disk: id, a zero word, the length, then the data. It takes 8 bytes more
// than its data, so "All" comes to 11.
std::string SubField(int id, const std::string& data) { return Word(id) + Word(0) + Long(std::ssize(data)) + data; }

class JamTest : public testing::Test {
 protected:
  // As a reader finds them: by their place in the index.
  std::map<std::int64_t, std::string> ByNumber() {
    std::map<std::int64_t, std::string> texts;
    for (int n = 0; n < base.MsgCount(); ++n) {
      // A slot whose message is gone yields nothing and is passed over, so a gap in the numbers is
      // simply missing from the map.
      if (const auto message = base.ReadMessage(n)) {
        // Number and slot must agree: with a BaseMsgNum of 2, slot 2 has to hold message 4.
        EXPECT_EQ(message->MessageNumber, base.ReadInfo()->BaseMsgNum + n);
        texts[message->MessageNumber] = message->Text;
      }
    }
    return texts;
  }

  // Rewrites one header at the offset it was read from. n is the slot in the index, not the
  // message number. A failed write ends only this helper, not the test that called it.
  void Change(int n, const std::function<void(JamHdr&)>& change) {
    TJamMessage message = base.ReadMessage(n).value();
    change(message);
    ASSERT_TRUE(base.WriteHeader(message.HeaderOffset, message));
  }

  // Of five messages only b and d stay. d answers b, and c was the next answer.
  void PostFiveAndDeleteThree() {
    station.PostEach({"a", "b", "c", "d", "e"});
    ASSERT_TRUE(base.OpenReadWrite());
    // The links hold message numbers, here one more than the slot: slot 1 is message 2, and its
    // answer in slot 3 is message 4.
    Change(1, [](JamHdr& header) { header.Reply1st = 4; });
    Change(3, [](JamHdr& header) { header.ReplyTo = 2, header.ReplyNext = 3; });
    // This only sets the flag. The three are still scanned by the next pack or reindex, which then
    // leaves them out.
    for (const int n : {0, 2, 4}) Change(n, [](JamHdr& header) { header.Attribute.Set(JamAttr::Deleted); });
  }

  // b and d become 1 and 2, so b's first answer moves from 4 to 2 and d's ReplyTo from 2 to 1.
  // ReplyNext of d named the deleted c and must become 0, or it would lead to some other message.
  void ExpectRenumbered() {
    station.PostEach({"f"});
    EXPECT_THAT(ByNumber(), ElementsAre(Pair(1, "b"), Pair(2, "d"), Pair(3, "f")));
    EXPECT_EQ(base.ReadMessage(0)->Reply1st, 2U);
    EXPECT_EQ(base.ReadMessage(1)->ReplyTo, 1U);
    EXPECT_EQ(base.ReadMessage(1)->ReplyNext, 0U);
  }

  BaseStation station{MsgBaseType::Jam, {"echo.JHR", "echo.JDT", "echo.JDX"}};
  // Takes its path and clock from station, so it must be declared after it.
  TJamBase base{station.BasePath(), station.clock};
};

TEST_F(JamTest, TwoMessagesByteForByte) {
  station.setup.EchoTossLog = station.dir / "toss.log";
  station.PostTwo("Hi\r",
                  "\1MSGID: 1:2/3 ABC\r\1REPLY: X\r\1INTL 1:2/3 4:5/6\r\1CHRS: CP437 2\r\1PID: P\r\1FLAGS DIR\rHo\r"
                  "SEEN-BY: 1/2  \rSEEN-BY: 3/4\r\1PATH: 5/6\r\1PATH: 7/8\r");

  const auto names = [](const std::string& subject) {
    return SubField(2, "Ann Smith") + SubField(3, "All") + SubField(6, subject) + SubField(0, "2:280/100.0") +
           SubField(1, "300:5/6.7");
  };
  // The control lines of the second text as subfields, 111 bytes in all, with the blanks after the
  // first SEEN-BY trimmed. The INTL line shows up neither here nor in the text, of which only "Ho"
  // is left.
  const std::string kludges = SubField(4, "1:2/3 ABC") + SubField(5, "X") + SubField(7, "P") + SubField(2003, "DIR") +
                              SubField(2000, "CHRS: CP437 2") + SubField(2001, "1/2") + SubField(2001, "3/4") +
                              SubField(2002, "5/6") + SubField(2002, "7/8");
  EXPECT_EQ(station.Read("echo.JHR"),
            Field("JAM", 4) + Long(kTestTime) + Long(2) + Long(2) + Long(-1) + Long(1) + Zeros(1000) +
                // The first header
                Field("JAM", 4) + Long(1) + Long(75) + Long(0) + Long(-1) + Long(-1) + Zeros(12) + Long(kTestTime) +
                Long(0) + Long(kTestTime) + Long(1) + Long(0x01000001) + Long(0) + Long(0) + Long(3) + Long(-1) +
                Long(0) + names("One") +
                // The second
                Field("JAM", 4) + Long(1) + Long(75 + 111) + Long(0) + Long(0x71618655) + Long(0x7323E97C) + Zeros(12) +
                Long(kEarlier) + Long(kTestTime) + Long(kTestTime) + Long(2) + Long(0x01000004) + Long(0) + Long(3) +
                Long(3) + Long(-1) + Long(0) + names("Two") + kludges);
  EXPECT_EQ(station.Read("echo.JDT"), "Hi\rHo\r");
  // The base header takes 1024 bytes, a fixed message header 76 and the first message's subfields
  // 75, so the second header starts at 1175. Both messages go to the same name, hence the equal
  // first values.
  EXPECT_EQ(station.Read("echo.JDX"), Long(0xC4E78E22) + Long(1024) + Long(0xC4E78E22) + Long(1175));
  EXPECT_EQ(station.dir.Read("toss.log"), station.BasePath() + " 1\n" + station.BasePath() + " 2\n");
}

TEST_F(JamTest, OwnMsgIdWinsAndDatesGoByTheOffsetOfTheSetup) {
  station.Open().Setup().UtcOffset = 2;
  station.header.ReplyId = "1:2/3 abcd";
  ASSERT_TRUE(station.Post("", "\1MSGID: mine\rbody\r", kNoOrigin) && base.OpenReadOnly());
  const TJamMessage message = base.ReadMessage(0).value();
  EXPECT_EQ(std::tuple(message.MsgId, message.ReplyId, message.Text), std::tuple("mine", "1:2/3 abcd", "body\r---\r"));
  EXPECT_THAT(message.Pid, testing::StartsWith("GORVAN"));
  EXPECT_THAT(message.SubFields, testing::Contains(TJamSubFieldItem{JamField::FtsKludge, "CHRS: IBMPC 2"}));
  // With an offset of two hours the dates are stored two hours behind the clock.
  EXPECT_EQ(message.DateWritten, kTestTime - 2 * kSecondsPerHour);
  EXPECT_EQ(message.DateProcessed, kTestTime - 2 * kSecondsPerHour);
  EXPECT_EQ(base.ReadInfo()->DateCreated, kTestTime - 2 * kSecondsPerHour);
}

TEST(Jam, SubFieldsAreBoundedAndWrittenOnce) {
  const auto subject = [](const char* data) { return TJamSubFieldItem{JamField::Subject, data}; };
  // The 5 bytes of "stray" are too few for the 8 that precede the data of a subfield, so they are
  // dropped.
  EXPECT_THAT(BytesToSubFields(SubField(6, "a") + "stray"), ElementsAre(subject("a")));
  // A negative length counts as 0, and one that runs past the end is cut to the 3 bytes that are
  // there.
  EXPECT_THAT(BytesToSubFields(Long(6) + Long(-5) + Long(6) + Long(0x7FFFFFFF) + "cut"),
              ElementsAre(subject(""), subject("cut")));

  TJamMessage message;
  // Of two subjects the later one stands, and a path given twice is written once.
  message.SubFields = {
      subject("a"), {JamField::Path2D, "1"}, subject("b"), {JamField::Path2D, "1"}, {JamField::SeenBy2D, "new"}};
  SubFieldsToMessage(message);
  EXPECT_EQ(SubFieldsToBytes(MessageToSubFields(message)),
            SubField(6, "b") + SubField(2002, "1") + SubField(2001, "new"));
}

TEST_F(JamTest, PackWithoutRenumberingKeepsEveryNumber) {
  PostFiveAndDeleteThree();
  const TJamPackStats stats = base.Pack({}, Numbering::Keep);
  EXPECT_EQ(std::tuple(stats.Scanned, stats.Kept, stats.Purged, stats.Deleted), std::tuple(5, 2, 0, 3));
  EXPECT_EQ(base.ReadInfo()->BaseMsgNum, 2U);
  // The base now starts at number 2, so slot 1 stands for the deleted message 3 and is blank.
  EXPECT_EQ(station.Read("echo.JDX").substr(8, 8), Long(-1) + Long(-1));
  station.PostEach({"f"});
  // f gets 6, not 5: the number of the deleted e is not given out again.
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(2, "b"), Pair(4, "d"), Pair(6, "f")));

  station.clock.AdvanceDays(2);
  EXPECT_EQ(base.Pack({.MaxAgeDays = 1}, Numbering::Keep).Purged, 3);
  station.PostEach({"g"});
  // Even with no message left the numbering goes on from 6 to 7.
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(7, "g")));
}

TEST_F(JamTest, ReindexWithoutRenumberingKeepsEveryNumber) {
  PostFiveAndDeleteThree();
  const TJamReIndexStats stats = base.Reindex(Numbering::Keep);
  EXPECT_EQ(std::tuple(stats.Scanned, stats.Indexed, stats.Deleted), std::tuple(5, 2, 3));
  // The change counter is at 6, for five postings and the reindex, and two messages are active.
  EXPECT_EQ(station.Read("echo.JHR").substr(8, 8), Long(6) + Long(2));
  // Slot 1 holds b, number 2, so unlike the pack the reindex leaves the first number at 1.
  EXPECT_EQ(station.Read("echo.JDX").substr(8, 4), Long(0xC4E78E22));
  station.PostEach({"f"});
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(2, "b"), Pair(4, "d"), Pair(6, "f")));
}

TEST_F(JamTest, RenumberingPackMovesTheReplyLinks) {
  PostFiveAndDeleteThree();
  EXPECT_TRUE(base.Pack({}, Numbering::Renumber).Outcome);
  ExpectRenumbered();
}

TEST_F(JamTest, RenumberingReindexMovesTheReplyLinks) {
  PostFiveAndDeleteThree();
  EXPECT_TRUE(base.Reindex(Numbering::Renumber).Outcome);
  ExpectRenumbered();
}

TEST_F(JamTest, PackGoesByTheDateOfReceiptAndStoresTheLengthItCopied) {
  station.PostEach({"a", "b", "c"});
  ASSERT_TRUE(base.OpenReadWrite());
  Change(0, [](JamHdr& header) { header.DateReceived = kEarlier; });
  // The texts are "abc", so from offset 2 only one of the 50 bytes exists. The packed message must
  // store length 1; with 50 it would read on into the text of the next one.
  Change(1, [](JamHdr& header) { header.Offset = 2, header.TxtLen = 50; });
  EXPECT_EQ(base.Pack({}, Numbering::Keep, 100).Purged, 1);
  EXPECT_THAT(ByNumber(), ElementsAre(Pair(2, "c"), Pair(3, "c")));
}

TEST_F(JamTest, DamageIsLeftAsItIs) {
  station.PostEach({"a", "b"});
  ASSERT_TRUE(base.OpenReadWrite());
  const std::string sound = station.Read("echo.JHR");
  const int second = base.ReadIndex(1)->HdrOffset;
  // Each patch is an offset and a value. Byte 8 of a message header is the length of its
  // subfields, byte 48 its number. Number 1 clashes with the first message, and 0x70000000 would
  // need an index of 14 GiB at 8 bytes a number.
  const std::vector<std::tuple<const char*, int, std::int64_t>> damages{
      {"base signature", 0, 0},
      {"signature", second, 0},
      {"subfield length", second + 8, -1},
      {"number twice", second + 48, 1},
      {"number far off", second + 48, 0x70000000},
  };
  for (const auto& [what, offset, value] : damages) {
    station.Write("echo.JHR", sound);
    station.Patch("echo.JHR", offset, Long(value));
    const auto before = station.Snapshot();
    EXPECT_EQ(base.Pack({}, Numbering::Keep).Outcome.Fault(), BaseFault::Damaged) << what;
    EXPECT_EQ(base.Reindex(Numbering::Keep).Outcome.Fault(), BaseFault::Damaged) << what;
    EXPECT_EQ(station.Snapshot(), before) << what;
  }
}

TEST_F(JamTest, AppendRefusesABaseHeaderThatIsNoneOrCountsMoreThanTheIndexHolds) {
  station.PostEach({"a", "b"});
  const std::string sound = station.Read("echo.JHR");
  // Byte 12 counts the active messages, and 4 is more than the two records in the index.
  for (const auto& [what, offset, value] : {std::tuple("signature", 0, 0), std::tuple("active messages", 12, 4)}) {
    station.Write("echo.JHR", sound);
    station.Patch("echo.JHR", offset, Long(value));
    const auto before = station.Snapshot();
    station.shown.clear();
    EXPECT_FALSE(station.Post("c")) << what;
    EXPECT_THAT(station.shown, testing::EndsWith("echo\n  Err : the base is damaged\n")) << what;
    EXPECT_THAT(station.LogText(), testing::ContainsRegex("\n\\? [^\n]*  Err : the base is damaged\n$")) << what;
    EXPECT_EQ(station.Snapshot(), before) << what;
  }
}

TEST_F(JamTest, NoFileGrowsPastItsOffsets) {
  station.PostEach({"a"});
  // Leaves room for two bytes, one less than the text "bbb" needs.
  ASSERT_TRUE(File::Open(station.BasePath() + ".JDT", OpenMode::ReadWrite)->Truncate(kLargestBaseFile - 2));
  EXPECT_FALSE(station.Post("b", "bbb"));
  EXPECT_THAT(station.shown, testing::HasSubstr("the base cannot hold any more"));
  EXPECT_EQ(station.Read("echo.JDX").size(), 8U);
}

TEST_F(JamTest, UpperCaseExtensionWinsAndASymbolicLinkStaysOne) {
  station.Write("echo.jhr", "");
  station.dir.Remove("msgbase/echo.JDT");
  ASSERT_EQ(symlink(station.dir.Write("elsewhere/texts", "").c_str(), (station.BasePath() + ".JDT").c_str()), 0);
  station.PostEach({"a", "b"});
  ASSERT_TRUE(base.OpenReadWrite() && base.Pack({.MaxMsgs = 1}, Numbering::Keep).Outcome && base.IncModCounter());
  station.PostEach({"c"});
  // Had the pack renamed its new file over the link, the target would still hold the old "ab".
  EXPECT_EQ(station.dir.Read("elsewhere/texts"), "bc");
  // Two postings, the pack, IncModCounter and the last posting make 5.
  EXPECT_EQ(station.Read("echo.JHR").substr(8, 4), Long(5));
  EXPECT_EQ(station.Read("echo.jhr"), "");
}

}  // namespace
}  // namespace gorvan::test
