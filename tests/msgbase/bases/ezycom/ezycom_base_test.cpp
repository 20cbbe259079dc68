/*
 * Posts messages through BaseStation into an EzyCom base and compares the resulting files with
 * bytes built by hand. Each area has its own header and text file, while MSGCOUNT, MSGEXPRT and
 * MSGFAST are shared by the areas, so a post has to bring both kinds up to date. The pack test
 * opens a TEzyComBase on the same directory as the station's poster, changes headers there and
 * then posts again. The failure tests make single paths unwritable and check what is shown and
 * what is still stored.
 */
#include "msgbase/bases/ezycom/ezycom_base.h"

#include <gmock/gmock.h>

#include "msgbase/bases/base_station.h"
#include "shared/text/concat.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

TEST(EzyCom, TwoMessagesByteForByte) {
  BaseStation station(MsgBaseType::EzyCom);
  // With 4 as the first byte the area's files are called MSGHnnn and MSGTnnn, as in
  // MakeHeaderName(4, ...); the pack test below, which writes no such file, finds MHnnnnn.
  station.dir.Write("system/FILEAREA.GVN", Byte(4) + Zeros(511));
  station.Write("msgexprt.bbs", Byte(1));
  station.header.Board = 150;
  station.PostTwo("Hi\r", "Ho");

  const std::string addresses = Word(300) + Word(5) + Word(6) + Word(7) + Word(2) + Word(280) + Word(100) + Word(0);
  const std::string names = Counted("All", 35) + Counted("Ann Smith", 35);
  // A record has 186 bytes and starts with the two reply links. The text length counts a closing
  // NUL: "Hi\r" takes 4 bytes, so the second text starts at offset 4 and "Ho" takes 3.
  EXPECT_EQ(station.Read("AREA2/MSGH050.BBS"), Zeros(4) + Long(0) + Long(4) + addresses + Word(0) + Byte(0x60) +
                                                   Zeros(2) + Long(0x586570E4) + Long(0) + names +
                                                   Counted("One", 72) +  //
                                                   Zeros(4) + Long(4) + Long(3) + addresses + Word(0) + Byte(0x68) +
                                                   Zeros(2) + Long(0x576EB1AA) + Long(0) + names + Counted("Two", 72));
  EXPECT_EQ(station.Read("AREA2/MSGT050.BBS"), Field("Hi\r", 4) + Field("Ho", 3));
  // The count of a board is a word at 2 * (board - 1), which is 298 for board 150.
  EXPECT_EQ(station.Read("MSGCOUNT.BBS"), Zeros(298) + Word(2));
  // The export flag is a byte at board - 1, here 149. The existing lower-case file is used and its
  // first byte kept, with zeros filling the gap.
  EXPECT_EQ(station.Read("msgexprt.bbs"), Byte(1) + Zeros(148) + Byte(1));
  EXPECT_EQ(station.Read("MSGFAST.BBS"),
            Long(0xADBF3357) + Word(150) + Word(1) + Long(0xADBF3357) + Word(150) + Word(2));
}

TEST(EzyCom, Names) {
  // A directory holds a hundred boards: 100 is the last of AREA1, and 101 starts AREA2 with number
  // 1 again.
  EXPECT_EQ(TEzyComBase::AreaDirName(100) + TEzyComBase::MakeHeaderName(4, 100), "AREA1MSGH100.BBS");
  EXPECT_EQ(TEzyComBase::AreaDirName(101) + TEzyComBase::MakeTextName(12, 101), "AREA2MT00001.BBS");
}

TEST(EzyCom, PackMovesTheReplyLinksAndTheSharedCount) {
  BaseStation station(MsgBaseType::EzyCom);
  station.PostEach({"a", "b", "c", "d"});
  TEzyComBase base(station.BaseDir(), 7, 0, station.clock);
  ASSERT_TRUE(base.OpenReadWrite());
  auto headers = std::array{*base.ReadHeader(0), *base.ReadHeader(1), *base.ReadHeader(2), *base.ReadHeader(3)};
  // The four texts take 2 bytes each with their NUL, so offset 6 is the text of d, and a length of
  // 99 runs past the end of the file. The pack must copy just what is there, and message 1 then
  // reads "d".
  headers[0].TextOffset = 6;
  headers[0].TextLength = 99;
  headers[1].MsgAttr.Set(EzyAttr::Deleted);
  headers[3].ReplyTo = 3;
  headers[3].NextReply = 2;
  for (int n = 0; n < 4; ++n) ASSERT_TRUE(base.WriteHeader(n, headers[n]));

  const TEzyComPackStats stats = base.Pack({});
  EXPECT_EQ(std::tuple(stats.HeaderCount, stats.KeptCount, stats.PurgedCount, stats.DeletedCount),
            std::tuple(4, 3, 0, 1));
  EXPECT_EQ(station.Read("MSGCOUNT.BBS"), Zeros(12) + Word(3));
  // This is the third record, d. Its link to c moves from 3 to 2 with the renumbering, and its
  // link to the deleted b becomes 0.
  EXPECT_EQ(station.Read("AREA1/MH00007.BBS").substr(2 * 186, 4), Word(2) + Word(0));

  // Four stray bytes are less than a record; the next post has to write over them, or e would not
  // be readable as the fourth message.
  station.Write("AREA1/MH00007.BBS", station.Read("AREA1/MH00007.BBS") + "torn");
  station.PostEach({"e"});
  std::string found;
  for (int n = 0; const auto message = base.ReadMessage(n); ++n)
    found += std::to_string(message->MsgNum) + message->Text;
  EXPECT_EQ(found, "1d2c3d4e");
}

TEST(EzyCom, FailuresOutsideTheArea) {
  BaseStation station(MsgBaseType::EzyCom);
  station.header.Board = 0;
  EXPECT_FALSE(station.Post("no such area"));
  EXPECT_EQ(station.shown, "Unable to update EzyCom message board : 0\n");
  EXPECT_THAT(station.Snapshot(), testing::IsEmpty());

  station.header.Board = 1;
  {
    const Faults faults = Faults::Unwritable("AREA1");
    EXPECT_FALSE(station.Post("no directory"));
  }
  EXPECT_EQ(station.shown, "Unable to update EzyCom message board : 0\nUnable to update EzyCom message board : 1\n");
}

// The count, the export flag and the recipients' index are what the BBS goes by: a message that one of them misses is
// named with the file and the reason and counts as not stored, while the others are still brought up to date.
TEST(EzyCom, ASharedFileThatCannotBeUpdatedFailsThePosting) {
  for (const char* name : {"MSGCOUNT.BBS", "MSGEXPRT.BBS", "MSGFAST.BBS"}) {
    SCOPED_TRACE(name);
    BaseStation station(MsgBaseType::EzyCom);
    station.header.Board = 1;
    {
      const Faults faults = Faults::Unwritable(name);
      EXPECT_FALSE(station.Post("unshared"));
    }
    EXPECT_THAT(station.shown, testing::HasSubstr(Concat("Unable to update ", station.BaseDir(), name, ": ")));
    EXPECT_THAT(station.shown, testing::HasSubstr("Unable to update EzyCom message board : 1\n"));
    for (const char* other : {"MSGCOUNT.BBS", "MSGEXPRT.BBS", "MSGFAST.BBS"}) {
      if (std::string_view(other) != name) {
        EXPECT_TRUE(station.dir.Exists(Concat("msgbase/", other))) << other;
      }
    }
    EXPECT_TRUE(station.Post("shared"));
    // The refused message stays in the area, so the second makes 2. That holds even where
    // MSGCOUNT.BBS missed the first one, so the count cannot be the stored value plus one.
    EXPECT_EQ(station.Read("MSGCOUNT.BBS"), Word(2));
  }
}

}  // namespace
}  // namespace gorvan::test
