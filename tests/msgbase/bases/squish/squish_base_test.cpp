/*
 * Checks the Squish message base, a data file of linked frames with an index beside it, down to
 * single bytes and through its reader. The station posts messages and patches the files as another
 * program would, and base then reads, packs or reindexes them. Ids live in the index and in the
 * next id of the base header, so the tests follow them through packs, lost indexes and values set
 * back. Damage to the chain or header must be reported with both files left unchanged.
 */
#include "msgbase/bases/squish/squish_base.h"

#include <gmock/gmock.h>

#include "msgbase/bases/base_station.h"
#include "msgbase/bases/writers/control_lines.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Of a message whose text is one character.
constexpr int kFrame = 268;
// The base header takes 256 bytes. A frame is 28 bytes of frame header, 238 of message header, and
// the text with its closing NUL: 28 + 238 + 2 = 268. The second frame thus starts at 524. This
// holds only for frames written one behind the other without control information.
constexpr int FrameAt(int n) { return 256 + n * kFrame; }

class SquishTest : public testing::Test {
 protected:
  std::vector<std::pair<std::uint32_t, std::string>> IdsAndTexts() {
    std::vector<std::pair<std::uint32_t, std::string>> found;
    // Stops at the first place without a message, which is why the loop needs no count.
    for (int n = 0; const auto message = base.ReadMessage(n); ++n) found.emplace_back(message->UMsgId, message->Text);
    return found;
  }

  // Posts a, b and c, and deletes b as an editor would.
  void PostThreeAndDeleteOne() {
    station.PostEach({"a", "b", "c"});
    // The count and the highest message go down to 2. The next id at offset 20 stays 4, for ids
    // are not reused.
    station.Patch("echo.SQD", 4, Long(2) + Long(2));
    // First and last free frame are both b's. The next two patches take b out of the chain: a's
    // next link (offset 4) leads to c, and c's previous link (offset 8) back to a.
    station.Patch("echo.SQD", 112, Long(FrameAt(1)) + Long(FrameAt(1)));
    station.Patch("echo.SQD", FrameAt(0) + 4, Long(FrameAt(2)));
    station.Patch("echo.SQD", FrameAt(2) + 8, Long(FrameAt(0)));
    // Drops b's 12-byte record and adds an unused one at the end, so the index keeps its length of
    // 36 bytes while the base has two messages.
    station.Write("echo.SQI", station.Read("echo.SQI").erase(12, 12) + Long(0) + Long(-1) + Long(-1));
    ASSERT_TRUE(base.OpenReadWrite());
  }

  BaseStation station{MsgBaseType::Squish, {"echo.SQD", "echo.SQI"}};
  TSquishBase base{station.BasePath(), station.clock};
};

TEST_F(SquishTest, TwoMessagesByteForByte) {
  station.setup.EchoTossLog = station.dir / "toss.log";
  station.PostTwo("Hi\r", "\1MSGID: 1\rHo\rSEEN-BY: 1/2\r\1PATH: 3/4\r");

  // A date word and a time word: 0x5865 is year 44 from 1980, month 3, day 5. 0x70E4 is 14:07 and
  // 4 steps of two seconds, so 14:07:09 is stored as 14:07:08; the text form of the date keeps the
  // 9.
  const std::string now = Word(0x5865) + Word(0x70E4);
  const auto names = [](const std::string& subject) {
    return Field("Ann Smith", 36) + Field("All", 36) + Field(subject, 72) + Word(2) + Word(280) + Word(100) + Word(0) +
           Word(300) + Word(5) + Word(6) + Word(7);
  };
  // The second message's SEEN-BY and PATH lines move from the text to the control information,
  // where \1 parts the entries: 32 characters and a NUL make 33. Its frame holds 238 + 33 + 4 =
  // 275 bytes, so the file ends at 526 + 28 + 275 = 829, the value in the base header.
  EXPECT_EQ(station.Read("echo.SQD"),
            Word(256) + Word(0) + Long(2) + Long(2) + Zeros(8) + Long(3) + Zeros(80) + Long(256) + Long(526) +
                Zeros(8) + Long(829) + Zeros(6) + Word(28) + Zeros(124) +
                // The first frame
                Long(0xAFAE4453) + Long(526) + Long(0) + Long(242) + Long(242) + Long(0) + Zeros(4) + Long(256) +
                names("One") + now + now + Zeros(46) + Field("05 Mar 24  14:07:09", 20) + Field("Hi\r", 4) +
                // The second
                Long(0xAFAE4453) + Long(0) + Long(256) + Long(275) + Long(275) + Long(33) + Zeros(4) + Long(1) +
                names("Two") + Word(0x576E) + Word(0xB1AA) + now + Zeros(46) + Field("14 Nov 23  22:13:20", 20) +
                Field("\1MSGID: 1\1SEEN-BY: 1/2\1PATH: 3/4", 33) + Field("Ho\r", 4));
  // Each record is a frame offset, an id and the hash of the addressee's name.
  EXPECT_EQ(station.Read("echo.SQI"), Long(256) + Long(1) + Long(0x682C) + Long(526) + Long(2) + Long(0x682C));
  EXPECT_EQ(station.dir.Read("toss.log"), "ECHO\nECHO\n");
}

TEST_F(SquishTest, KludgeBlockComesFirstInTheControlInformation) {
  ASSERT_TRUE(station.Post("s", "\1X\rbody\r", kNoOrigin) && base.OpenReadOnly());
  const TSquishMessage message = base.ReadMessage(0).value();
  EXPECT_THAT(message.Ctrl, testing::StartsWith("\1MSGID: 2:280/100 "));
  // The control line of the posted text comes behind the generated MSGID, and a NUL closes the
  // block.
  EXPECT_THAT(message.Ctrl, testing::EndsWith(Field("\1X", 3)));
  EXPECT_EQ(message.Text, "body\r---\r");
}

TEST(Squish, NameHashAndControlLines) {
  EXPECT_EQ(TSquishBase::NameHash("Zaphod Beeblebrox"), 0x7EEFA0F8U);
  // Letter case does not count, and hashing ends at the NUL, so whatever follows in a fixed-width
  // field has no effect.
  EXPECT_EQ(TSquishBase::NameHash(Field("ALL", 4) + "junk"), 0x682CU);

  const SplitText split = ExtractSeenByPath("Hello\r\r\1PID: x\rseen-by: 1\rSEEN-BY: 1/2\rWorld");
  // Only the capital spelling of SEEN-BY is taken out; the lower-case line is ordinary text.
  EXPECT_EQ(split.Body, "Hello\r\rseen-by: 1\rWorld");
  EXPECT_EQ(split.Control, "\1PID: x\rSEEN-BY: 1/2\r");
}

TEST_F(SquishTest, IdsSurvivePackAndReindex) {
  PostThreeAndDeleteOne();
  const TSquishPackStats stats = base.Pack({});
  EXPECT_EQ(std::tuple(stats.MsgsBefore, stats.KeptCount, stats.DeletedCount), std::tuple(2, 2, 0));
  // The pack saves b's free frame and the unused index record.
  EXPECT_EQ(stats.BytesBefore - stats.BytesAfter, kFrame + 12);
  // First frame, last frame, two empty free-chain links and the end of the file; c has moved up
  // into the second place.
  EXPECT_EQ(station.Read("echo.SQD").substr(104, 20), Long(256) + Long(FrameAt(1)) + Zeros(8) + Long(FrameAt(2)));
  EXPECT_EQ(base.ReadHeaderAt(FrameAt(1))->Frame.PrevFrame, 256);

  station.PostEach({"d"});
  EXPECT_EQ(base.Reindex().Indexed, 3);
  EXPECT_THAT(IdsAndTexts(), ElementsAre(Pair(1, "a"), Pair(3, "c"), Pair(4, "d")));

  // Frames do not hold their ids. Without the index the messages are numbered anew from 1, but the
  // next id in the base header is still 5, and e gets it.
  station.Write("echo.SQI", "");
  EXPECT_TRUE(base.Reindex().Outcome);
  station.PostEach({"e"});
  EXPECT_THAT(IdsAndTexts(), ElementsAre(Pair(1, "a"), Pair(2, "c"), Pair(3, "d"), Pair(5, "e")));
}

TEST_F(SquishTest, AppendTakesAnUnusedIndexRecordAndNeverRepeatsAnId) {
  PostThreeAndDeleteOne();
  // This is c's own id. The append must go by the last index record in use and give d 4 instead.
  station.Patch("echo.SQD", 20, Long(3));
  station.PostEach({"d"});
  EXPECT_THAT(IdsAndTexts(), ElementsAre(Pair(1, "a"), Pair(3, "c"), Pair(4, "d")));
  // The new frame goes to the end of the file; the free one, FrameAt(1), is not filled.
  EXPECT_THAT(base.ReadChain().Frames, ElementsAre(FrameAt(0), FrameAt(2), FrameAt(3)));
}

// Squish stores the next id to hand out; one that another program has set back must not give out an id again, nor
// may a pack or a reindex take it as it stands.
TEST_F(SquishTest, AnIdSetBackBelowTheLastMessageIsNeverGivenOutAgain) {
  for (const std::int64_t setBack : {0, 1, 3}) {
    SCOPED_TRACE(setBack);
    station.Write("echo.SQD", "");
    station.Write("echo.SQI", "");
    PostThreeAndDeleteOne();
    const auto nextId = [&] { return station.Read("echo.SQD").substr(20, 4); };
    station.Patch("echo.SQD", 20, Long(setBack));
    ASSERT_TRUE(base.Pack({}).Outcome);
    // One above c, whose id is 3, whatever the header claimed.
    EXPECT_EQ(nextId(), Long(4));
    station.Patch("echo.SQD", 20, Long(setBack));
    ASSERT_TRUE(base.Reindex().Outcome);
    EXPECT_EQ(nextId(), Long(4));
    station.Patch("echo.SQD", 20, Long(setBack));
    station.PostEach({"d"});
    EXPECT_THAT(IdsAndTexts(), ElementsAre(Pair(1, "a"), Pair(3, "c"), Pair(4, "d")));
    station.PostEach({"e"});
    EXPECT_THAT(IdsAndTexts().back(), Pair(5, "e"));
  }
}

TEST_F(SquishTest, PackThatKeepsNothingLeavesNoChain) {
  PostThreeAndDeleteOne();
  station.clock.AdvanceDays(10);
  EXPECT_EQ(base.Pack({.MaxAgeDays = 5}).DeletedCount, 2);
  // All four chain links are zero and the file ends right behind the base header. The next id
  // survives, so d becomes 4 and not 1.
  EXPECT_EQ(station.Read("echo.SQD").substr(104, 20), Zeros(16) + Long(256));
  station.PostEach({"d"});
  EXPECT_THAT(IdsAndTexts(), ElementsAre(Pair(4, "d")));
}

TEST_F(SquishTest, MarksAMessageButNothingElse) {
  PostThreeAndDeleteOne();
  std::string expected = station.Read("echo.SQD");
  // The attributes begin right behind the 28-byte frame header. No frame starts at 300, so the
  // second call must be refused without writing.
  expected[FrameAt(2) + 28] = 4;
  EXPECT_TRUE(base.SetMsgAttrAt(FrameAt(2), {SqAttr::Read}));
  EXPECT_FALSE(base.SetMsgAttrAt(300, {SqAttr::Read}));
  EXPECT_EQ(station.Read("echo.SQD"), expected);
}

TEST_F(SquishTest, DamagedChainIsLeftAsItIs) {
  station.PostEach({"a", "b", "c"});
  ASSERT_TRUE(base.OpenReadWrite());
  const std::string sound = station.Read("echo.SQD");
  // Offsets within a frame: signature 0, next link 4, message length 16, control length 20. A
  // length of 10 is less than the message header's 238 bytes, and a control length of 500 is more
  // than the whole message of 240.
  const std::vector<std::tuple<const char*, int, std::int64_t>> damages{
      {"cycle", FrameAt(2) + 4, FrameAt(0)},    {"early end", FrameAt(0) + 4, 0},
      {"link outside", FrameAt(1) + 4, 99999},  {"signature", FrameAt(1), 0},
      {"long", FrameAt(2) + 16, 0x7FFFFFFF},    {"short", FrameAt(1) + 16, 10},
      {"control length", FrameAt(1) + 20, 500}, {"header length", 0, 300},
  };
  for (const auto& [what, offset, value] : damages) {
    station.Write("echo.SQD", sound);
    station.Patch("echo.SQD", offset, Long(value));
    const auto before = station.Snapshot();
    EXPECT_EQ(base.Pack({}).Outcome.Fault(), BaseFault::Damaged) << what;
    EXPECT_EQ(base.Reindex().Outcome.Fault(), BaseFault::Damaged) << what;
    EXPECT_EQ(station.Snapshot(), before) << what;
  }

  // These are caught when posting. The index has three records, so a count of 4 cannot be right,
  // and 300 is not where a frame starts.
  const std::vector<std::tuple<const char*, int, std::string>> headerDamages{
      {"header length", 0, Word(0)}, {"count above the index", 4, Long(4)}, {"last frame", 108, Long(300)}};
  for (const auto& [what, offset, bytes] : headerDamages) {
    station.Write("echo.SQD", sound);
    station.Patch("echo.SQD", offset, bytes);
    const auto before = station.Snapshot();
    // Keeps the message of an earlier round from satisfying the check below.
    station.shown.clear();
    EXPECT_FALSE(station.Post("d")) << what;
    EXPECT_THAT(station.shown, HasSubstr("the base is damaged")) << what;
    EXPECT_EQ(station.Snapshot(), before) << what;
  }
}

}  // namespace
}  // namespace gorvan::test
