// Requests that come in packets for this system.
#include <gmock/gmock.h>

#include "filefind_station.h"
#include "msgbase/pkt/pkt_header.h"
#include "msgbase/pkt/pkt_message.h"
#include "shared/programs/program_runner.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Builds one packed message: the fixed header, then addressee, sender, subject and text, each
// ended by a zero byte. The zeros are passed as characters, since one at the end of a literal
// would be lost in a string view.
std::string Packed(std::string_view to, std::string_view subject, std::string_view text) {
  PktRecord head;
  head.OrigNet = 280;
  head.OrigNode = 200;
  head.DestNet = 280;
  head.DestNode = 100;
  head.DateTime = "05 Mar 24  10:00:00";
  return Concat(BytesOf(head), to, '\0', "Ann Sender", '\0', subject, '\0', text, '\0');
}

struct PacketScan : testing::Test, FileFindStation {
  PacketScan() {
    ListFiles(7, "Utilities", {"PKZIP.EXE The zip packer", "README.TXT Read me"});
    // The first area has no tag and takes netmail. The second takes the echo FINDS and, with its
    // reply type left alone, answers into packets.
    AddFileFindArea("Packets", MsgBaseType::Pkt).ReplyType = MsgBaseType::Netmail;
    AddFileFindArea("Echo finds", MsgBaseType::Pkt).ScanTag = "FINDS";
  }

  std::string Packet(std::string_view messages) {
    // The sender is a point, 2:280/200.5, which has to come out whole in the log. The closing word
    // ends the packet after the last message.
    return Concat(EncodePktHeader(FillHeaderInfo({2, 280, 200, 5}, kHub, ""), 0), messages, kClosingWord);
  }

  // Both messages are netmail; the first text has no final CR.
  std::string TwoRequests() {
    return Packet(Concat(Packed("GORVAN", "pkzip", "\x01MSGID: 2:280/200 1\rPlease"),
                         Packed("GORVAN", "readme", "Thanks\r\x01MSGID: 2:280/200 2\r")));
  }

  bool Scan(const std::string& path) {
    bool done = false;
    // The packet is scanned before the requests are processed, so its requests are answered in
    // this same run.
    RunFileFind([&](FileFind& fileFind) { done = fileFind.ScanPacket(Path(path)); });
    return done;
  }
};

TEST_F(PacketScan, ABundleGivesEveryRequestAndGoesWhileAStrayPacketStays) {
  dir.Write("bundle/0000ff01.pkt", TwoRequests());
  ASSERT_EQ(RunAndWait({"/bin/sh", {"-c", "zip -qj ../out/0000ff01.su0 0000ff01.pkt"}},
                       {.WorkDirectory = dir / "bundle", .Quiet = true}),
            0);
  // A packet of someone else's in the working directory: unpacking the bundle must neither read
  // nor delete it.
  const std::string stray = Concat(CurrentDirectory(), "/", "ffind01.pkt");
  dir.Write(stray, "stray");
  EXPECT_TRUE(Scan(dir / "out/0000ff01.su0"));
  EXPECT_EQ(dir.Read(stray), "stray");
  // Taken away by the test itself, as it lies outside the station's own directory.
  dir.Remove(stray);
  EXPECT_THAT(dir.List("out"), IsEmpty());
  EXPECT_EQ(counters.FileFindReplies, 2);
  EXPECT_THAT(LogText(), HasSubstr("Unpacking 0000ff01.pkt from (2:280/200.5) to (2:280/100)"));
  EXPECT_THAT(LogText(), HasSubstr("(2) message(s) whereof (2) FileFind request(s)"));
}

TEST_F(PacketScan, OnlyTheRobotOfAKnownAreaIsAsked) {
  // The one reply is for the echo FINDS. OTHER belongs to no area, Sysop is no robot, and AUTOFIND
  // gets no answer in this netmail area.
  dir.Write("out/a.PKT", Packet(Concat(Packed("AUTOFIND", "pkzip", "\x01MSGID: 2:280/200 1\r"),
                                       Packed("GORVAN", "pkzip", "AREA:OTHER\r\x01MSGID: 2:280/200 2\r"),
                                       Packed("GORVAN", "pkzip", "AREA:FINDS\rHi\r"),
                                       Packed("Sysop", "pkzip", "\x01MSGID: 2:280/200 3\r"))));
  EXPECT_TRUE(Scan(dir / "out/a.PKT"));
  EXPECT_EQ(counters.FileFindReplies, 1);
  // The echomail reply goes into the packet of the system's own echomail.
  EXPECT_THAT(dir.List("out"), ElementsAre("011600B4.QQQ"));
}

TEST_F(PacketScan, APacketThatCannotBeReadIsNamedWithTheReason) {
  dir.Write("out/a.PKT", TwoRequests());
  {
    const test::Faults faults({.On = test::Call::OpenForReading, .PathHolds = "a.PKT", .Error = EACCES});
    // A false result means the packet was not dealt with, and it must then stay where it is.
    EXPECT_FALSE(Scan(dir / "out/a.PKT"));
    ASSERT_TRUE(faults.Fired());
  }
  EXPECT_THAT(LogText(),
              HasSubstr(Concat("Unable to read ", dir / "out/a.PKT", ": File access denied (Permission denied)\n")));
  EXPECT_TRUE(dir.Exists("out/a.PKT"));
}

// A packet whose replies could not be stored waits with the requests still to be answered, and a later run answers
// each of them once.
TEST_F(PacketScan, ARequestWhoseReplyFailsIsAnsweredOnceByALaterRun) {
  const struct {
    std::string Name;
    std::string Failing;  // in the first run
  } cases[] = {{"every reply", "netmail/"}, {"the second reply", "netmail/2."}};
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.Name);
    // Emptied for each case, so that the replies are numbered from 1 again and "netmail/2." does
    // mean the second one.
    dir.Remove("netmail");
    dir.MakeDir("netmail");
    dir.Write("out/a.PKT", TwoRequests());
    {
      const auto faults = Faults::Unwritable(sample.Failing);
      // The scan succeeds even so: the packet leaves the out directory and waits in
      // system/FILEFIND for its missing replies.
      EXPECT_TRUE(Scan(dir / "out/a.PKT"));
    }
    EXPECT_THAT(dir.List("out"), IsEmpty());
    EXPECT_THAT(dir.List("system/FILEFIND"), testing::SizeIs(1));
    // The first of these runs gives what is still owed, and the second would show up any reply
    // given twice.
    RunFileFind();
    RunFileFind();
    EXPECT_THAT(dir.List("system/FILEFIND"), IsEmpty());
    ASSERT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg"));
    // Sender and addressee fill the first 72 bytes of a message file, so the next 28 are the start
    // of the subject. That is where the two replies differ, which rules out one request answered
    // twice.
    EXPECT_NE(dir.Read("netmail/1.msg").substr(0, 100), dir.Read("netmail/2.msg").substr(0, 100));
  }
}

TEST_F(PacketScan, AnUnreadableBundleIsKept) {
  dir.Write("out/0000ff01.su0", "no archive");
  // An archive that cannot be unpacked gives false, and its bytes stay untouched for a later try.
  EXPECT_FALSE(Scan(dir / "out/0000ff01.su0"));
  EXPECT_EQ(dir.Read("out/0000ff01.su0"), "no archive");
}

}  // namespace
}  // namespace gorvan::test
