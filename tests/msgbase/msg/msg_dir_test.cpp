/*
 * Checks reading and rewriting a single stored message, numbering new ones and purging a folder,
 * all against a real temporary directory. A test lays down files, calls the area object on that
 * same directory, then judges by the names and bytes left behind. Where only the numbers matter, a
 * file holds its own name as text, so a later read tells which message moved. Injected faults
 * stand for refused opens, failed renames and a process killed halfway.
 */
#include "msgbase/msg/msg_dir.h"

#include <gmock/gmock.h>

#include "msgbase/posting_fixture.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr unsigned kReceived = 4;

// The header comes to 144 + 20 + 11 * 2 + 2 * 2 = 190 bytes, with the arrival day at offset 180
// and the attribute at 186. The arrival time is 0xFFFF, hour 31 in DOS terms, so only the day word
// carries a real date.
std::string MsgBytes(const std::string& date, unsigned attribute = 0, unsigned arrivalDay = 0) {
  return NulPadded("Bob", 144) + NulPadded(date, 20) + Words({0, 0, 0, 0, 0, 0, 0, 0, arrivalDay, 0xFFFF, 0}) +
         Words({attribute, 0}) + "text" + '\0';
}

class MsgDirTest : public testing::Test {
 protected:
  TempDir dir;
  TMsgDir area{dir.Root()};
};

TEST_F(MsgDirTest, AMessageIsReadUpToItsNulAndRewrittenInPlace) {
  // The first name field holds 36 characters and no NUL, yet only 35 may come back.
  const std::string header = std::string(36, 'F') + MsgBytes("", 0x0104).substr(36, 154);
  dir.Write("7.msg", header + "AB\r\nC\rD\0behind"s);
  EXPECT_TRUE(TMsgFile::CreateReadOnly(dir / "8.msg").Error().IsMissing());
  EXPECT_FALSE(TMsgFile::CreateReadOnly(dir / "7.msg")->WriteHeader());

  TMsgFile file = *TMsgFile::CreateReadWrite(dir / "7.msg");
  EXPECT_TRUE(TMsgFile::CreateReadWrite(dir / "7.msg").Error().IsInUse());
  EXPECT_EQ(file.Msg().Header.FromName.View(), std::string(35, 'F'));
  EXPECT_EQ(file.Msg().Text, "AB\r\nC\rD");

  file.Msg().Header.Attribute.Clear(MsgAttribute::Received);
  ASSERT_TRUE(file.WriteHeader());
  EXPECT_EQ(dir.Read("7.msg").substr(186), Words({0x0100, 0}) + "AB\r\nC\rD\0behind"s);
}

TEST_F(MsgDirTest, NewMessagesReplaceNoneAndStopAtTheLastNumber) {
  for (const char* name : {"3.MSG", "65532.MSG", "NOTES.MSG", "70000.MSG"}) dir.Write(name, "");
  EXPECT_EQ(area.HighestNumber(), 65532);
  dir.Write("65533.MSG", "theirs");
  EXPECT_EQ(*area.WriteNewMessage({}), 65534);
  EXPECT_EQ(*area.WriteNewMessage({.Text = "last"}), 65535);
  EXPECT_TRUE(area.WriteNewMessage({}).Error().IsNameTaken());

  EXPECT_EQ(dir.Read("65533.MSG"), "theirs");
  EXPECT_EQ(dir.Read("65535.MSG"), std::string(190, '\0') + "last" + '\0');
  EXPECT_EQ(dir.List().size(), 7U);
}

TEST_F(MsgDirTest, AMessageCutOffWhileItIsWrittenLeavesNoFile) {
  const auto write = [&] { std::ignore = area.WriteNewMessage({.Text = "whole"}); };
  // Each round kills the write one change later, until a round gets through and ends the loop. A
  // file found after a kill must hold the whole text; one that cannot be decoded counts as empty
  // and fails. The folder is emptied between rounds, so the last one writes 1.msg.
  for (int nth = 1; KilledAtChange(nth, write); ++nth) {
    for (const MsgFileEntry& message : ListMsgFiles(Path::Exact(dir.Root())).ValueOr({})) {
      EXPECT_EQ(DecodeMsgFile(dir.Read(message.Name)).value_or(TMsgMessage{}).Text, "whole") << nth;
    }
    for (const std::string& name : dir.List()) dir.Remove(name);
  }
  EXPECT_THAT(dir.List(), ElementsAre("1.msg"));
}

TEST_F(MsgDirTest, PurgeKeepsTheNewestAndClosesTheGaps) {
  for (const char* name : {"0.MSG", "2.MSG", "9.msg", "10.msg", "11.MSG"}) dir.Write(name, name);
  const TMsgPackStats stats = area.Purge(kTestTime, {.MaxMsgs = 3, .Renumber = true});

  EXPECT_THAT(dir.List(), ElementsAre("0.MSG", "1.msg", "2.MSG"));
  EXPECT_EQ(dir.Read("1.msg") + dir.Read("2.MSG"), "10.msg11.MSG");
  EXPECT_THAT(stats, testing::FieldsAre(5, 2, 2, 27, 12));
  EXPECT_EQ(*area.WriteNewMessage({}), 3);
}

TEST_F(MsgDirTest, PurgeByAge) {
  // This is a DOS date: (2024 - 1980) << 9 | 3 << 5 | 1. The test time is 5 March 2024, so this
  // day is four days back and the next one three.
  constexpr unsigned kMarch1st = 0x5861;
  const std::string recent = "01 Mar 24  00:00:00";
  // Age counts in calendar days: 3 February is 31 days back and goes, while 4 February is exactly
  // 30 and stays, even at midnight.
  dir.Write("1.MSG", MsgBytes("03 Feb 24  23:00:00"));
  dir.Write("2.MSG", MsgBytes("04 Feb 24  00:00:00"));
  dir.Write("3.MSG", MsgBytes("31 Dec 79  00:00:00"));
  dir.Write("4.MSG", MsgBytes("no date"));
  dir.Write("5.MSG", "short");
  dir.Write("6.MSG", MsgBytes(recent, kReceived, kMarch1st));
  dir.Write("7.MSG", MsgBytes(recent, kReceived, kMarch1st + 1));
  dir.Write("8.MSG", MsgBytes(recent, 0, kMarch1st));

  area.Purge(kTestTime, {.MaxAgeDays = 30, .MaxRcvdAgeDays = 3});
  EXPECT_THAT(dir.List(), ElementsAre("2.MSG", "3.MSG", "4.MSG", "6.MSG", "7.MSG", "8.MSG"));
  // Only now does the limit for received mail bite, and by arrival: 6.MSG and 7.MSG were written
  // on the same day, but arrived four and three days ago. 8.MSG is not marked received.
  area.Purge(kTestTime, {.MaxRcvdAgeDays = 3, .RcvdAge = true});
  EXPECT_THAT(dir.List(), ElementsAre("2.MSG", "3.MSG", "4.MSG", "7.MSG", "8.MSG"));
}

TEST_F(MsgDirTest, PurgeKeepsWhatItCannotReadAndRenumbersRoundWhatItCannotRename) {
  for (const char* name : {"2.MSG", "3.MSG", "7.MSG"}) dir.Write(name, name);
  {
    // If they could be read, such five-byte files would be purged, as 5.MSG is in PurgeByAge.
    const Faults unreadable({.On = Call::OpenForReading, .AndAllLater = true, .PathHolds = ".MSG", .Error = EACCES});
    EXPECT_EQ(area.Purge(kTestTime, {.MaxAgeDays = 1}).KeptCount, 3);
  }
  // As 2.MSG cannot move down to 1, numbering goes on behind it: 3.MSG already fits and 7.MSG
  // becomes 4.MSG.
  const Faults stuck = Faults::Unwritable("/2.MSG");
  area.Purge(kTestTime, {.Renumber = true});
  EXPECT_EQ(dir.Read("2.MSG") + dir.Read("3.MSG") + dir.Read("4.MSG"), "2.MSG3.MSG7.MSG");
}

}  // namespace
}  // namespace gorvan::test
