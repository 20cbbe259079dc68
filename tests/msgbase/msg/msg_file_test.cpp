/*
 * Posts messages through the fixture's poster and compares the *.MSG files, log lines and counters
 * that result. Netmail goes to the netmail folder, and echomail to the folder in hdr.Target. The
 * poster remembers the highest number it scanned and the letter case of that file's extension, so
 * a test that changes the folder behind its back must rescan or expect the remembered state to
 * count. Temporary messages take a second step, in which a commit gives them their final name.
 */
#include "msgbase/msg/msg_file.h"

#include <gmock/gmock.h>

#include "msgbase/posting_fixture.h"
#include "shared/text/concat.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

class NetmailTest : public PostingFixture {
 protected:
  bool Post() { return poster.PostMessage(hdr, TextOf("Hello\r")); }
  TMsgMessage Stored(const std::string& name) { return DecodeMsgFile(dir.Read("netmail/" + name)).value(); }
};

TEST_F(NetmailTest, PointToPointNetmailFollowsTheHighestMessage) {
  // Only 1.MSG and 5.msg count as messages here: ABC has no number and 9.TXT another extension.
  // The next name is therefore 6.msg.
  for (const char* name : {"netmail/1.MSG", "netmail/5.msg", "netmail/ABC.MSG", "netmail/9.TXT"}) dir.Write(name, "");
  hdr = InitPacketRecord({2, 280, 100, 7}, {1, 105, 42, 3}, "Hello", "Ann", "Bob");
  hdr.Flavours = {FlavourType::Pvt, FlavourType::Lcl, FlavourType::KillSent};
  ASSERT_TRUE(poster.PostMessage(hdr, TextOf("Line\r"), {.Tear = true}));

  // The 13 words hold, among others, nodes 42 and 100, nets 280 and 105, zones 1 and 2 and points
  // 3 and 7. The attribute 0x0181 is private (0x0001), kill when sent (0x0080) and local (0x0100).
  // INTL names the destination first and carries no points, hence TOPT and FMPT.
  EXPECT_EQ(dir.Read("netmail/6.msg"),
            NulPadded("Bob", 36) + NulPadded("Ann", 36) + NulPadded("Hello", 72) +
                NulPadded("05 Mar 24  14:07:09", 20) + Words({0, 42, 100, 0, 280, 105, 1, 2, 3, 7, 0, 0x0181, 0}) +
                "\001MSGID: 2:280/100.7 586570e4\r\001INTL 1:105/42 2:280/100\r\001TOPT 3\r\001FMPT 7\r\001FLAGS\r" +
                closingKludges + "Line\r---\r" + '\0');
  EXPECT_EQ(poster.LastMsgName(), "6.msg");
  EXPECT_EQ(station.counters.NetmailWritten, 1);
}

TEST_F(NetmailTest, TheHeaderStyleGovernsTheZoneWordsOnly) {
  hdr.Orig.Point = 7;
  hdr.DateWritten = kTestTime - 24 * 3600;
  Settings().MsgHeaderStyle = MsgHeaderStyleType::DateStamps;
  ASSERT_TRUE(Post());
  Settings().MsgHeaderStyle = static_cast<MsgHeaderStyleType>(2);
  ASSERT_TRUE(Post());
  // Offset 176 is 164 plus six words, where the two zones otherwise stand. With DateStamps they
  // hold the time of writing, 0x5864 for 4 March 2024 and 0x70E4 for 14:07:08, as DOS keeps even
  // seconds only. The point words behind them stay in either style.
  EXPECT_EQ(dir.Read("netmail/1.msg").substr(176, 8), Words({0x5864, 0x70E4, 0, 7}));
  EXPECT_EQ(dir.Read("netmail/2.msg").substr(176, 8), Words({0, 0, 0, 7}));
  EXPECT_EQ(Stored("1.msg").Header.DateTime.View(), "04 Mar 24  14:07:09");
}

TEST_F(NetmailTest, AFileAttachInThreePartsAttachesOnce) {
  hdr.Flavours = {FlavourType::Attach};
  ASSERT_TRUE(poster.PostMessage(hdr, ThreeParts()));

  const std::string from = "\r*** Continued from previous page ***\r\r\r";
  const std::string on = "\r*** Continued on next page ***\r";
  const std::string intl = "\001INTL 2:280/200 2:280/100\r";
  const TMsgMessage parts[] = {Stored("1.msg"), Stored("2.msg"), Stored("3.msg")};
  // The MSGID serials of the parts lie 0x3E8, or 1000, apart: 586570e4, 586574cc, 586578b4. INTL
  // and the closing kludges are repeated in each part because each travels as a message of its
  // own, but FLAGS and the attach bit (16) appear in the first only, or the file would be sent
  // three times.
  EXPECT_EQ(parts[0].Text, "\001MSGID: 2:280/100 586570e4\r" + intl + "\001FLAGS\r" + closingKludges + "one\r" + on);
  EXPECT_EQ(parts[1].Text, "\001MSGID: 2:280/100 586574cc\r" + intl + closingKludges + from + "two\r" + on);
  EXPECT_EQ(parts[2].Text, "\001MSGID: 2:280/100 586578b4\r" + intl + closingKludges + from + "three\r");
  const char* const subjects[] = {"Report", "Report (part 2)", "Report (part 3)"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i].Header.Subject.View(), subjects[i]);
    EXPECT_EQ(parts[i].Header.Attribute.ToWord(), i == 0 ? 16 : 0);
  }
}

TEST_F(NetmailTest, SkipsNumbersThatTheMailerTakesMeanwhileAndReusesNoneThatWasErased) {
  dir.Write("netmail/3.MSG", "");
  // The scan remembers number 3 and upper case. Erasing 3.MSG does not free its number, and 4 and
  // 5 are found taken when the message is written, 5 even though its extension is in the other
  // case. The result is 6.MSG rather than 6.msg, since the case comes from the scan.
  poster.ScanHighestMsgNumber();
  dir.Remove("netmail/3.MSG");
  dir.Write("netmail/4.MSG", "theirs");
  dir.Write("netmail/5.msg", "theirs");
  ASSERT_TRUE(Post());
  EXPECT_THAT(dir.List("netmail"), ElementsAre("4.MSG", "5.msg", "6.MSG"));
  EXPECT_EQ(dir.Read("netmail/4.MSG"), "theirs");
}

TEST_F(NetmailTest, AfterTheLastNumberItGoesOnAtTheFirstFreeOne) {
  for (const char* name : {"netmail/1.Msg", "netmail/3.MSG", "netmail/65534.MSG"}) dir.Write(name, "");
  // Once 65535 is used up the search starts again from 1 and fills the gaps: 1.Msg and 3.MSG are
  // taken, which leaves 2 and then 4.
  for (const char* name : {"65535.MSG", "2.MSG", "4.MSG"}) {
    ASSERT_TRUE(Post());
    EXPECT_EQ(poster.LastMsgName(), name);
  }
}

TEST_F(NetmailTest, ATemporaryMessageIsOneFileAndItsCommitReplacesNothing) {
  hdr.TempName = true;
  ASSERT_TRUE(poster.PostMessage(hdr, ThreeParts()));
  ASSERT_TRUE(Post());
  // A temporary message is not split, so three parts make one file. LastMsgName already gives the
  // name that the message would get when committed.
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.GV", "2.GV"));
  EXPECT_EQ(poster.LastMsgNumber(), 2);
  EXPECT_EQ(poster.LastMsgName(), "2.msg");

  dir.Write("netmail/1.MSG", "theirs");
  dir.Write("netmail/3.msg", "theirs");
  // Number 1 has been taken by another program meanwhile, 2 is in use by the second temporary
  // message and 3 is taken too, so the message moves to 4.
  ASSERT_TRUE(poster.CommitTempMsgFile(1));
  EXPECT_EQ(poster.LastMsgName(), "4.msg");
  EXPECT_THAT(Stored("4.msg").Text, EndsWith("\rone\rtwo\rthree\r"));
  EXPECT_EQ(dir.Read("netmail/1.MSG"), "theirs");

  // A commit needs nothing but the number, so a new poster can finish what another one wrote.
  // After a refused commit the temporary file is still there, and the second attempt succeeds.
  Poster nextRun(station.Open(), station.log, station.counters);
  {
    const Faults denied = Faults::Unwritable("netmail/");
    EXPECT_FALSE(nextRun.CommitTempMsgFile(2));
  }
  ASSERT_TRUE(nextRun.CommitTempMsgFile(2));
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.MSG", "2.msg", "3.msg", "4.msg"));
}

TEST_F(NetmailTest, AFailureIsLoggedAtOnceAndLeavesNoFile) {
  // A refused open is reported as error 5, a failed write or close as 101, with the system's
  // reason in brackets. Failure at closing counts too, since a full disk may show only then, and
  // the file must not stay behind.
  const std::pair<FaultPlan, const char*> cases[] = {
      {{.On = Call::OpenForWriting, .PathHolds = "netmail/", .Error = EACCES}, "IO error 5 (Permission denied)\n"},
      {{.On = Call::Write, .PathHolds = "netmail/", .Error = EIO}, "IO error 101 (Input/output error)\n"},
      {{.On = Call::Close, .PathHolds = "netmail/"}, "IO error 101 (No space left on device)\n"},
  };
  for (const auto& [plan, error] : cases) {
    const Faults faults(plan);
    EXPECT_FALSE(Post());
    EXPECT_THAT(station.shown, EndsWith(Concat("Unable to create .MSG file in ", dir / "netmail/", "; ", error)));
    EXPECT_THAT(dir.List("netmail"), IsEmpty());
  }
  EXPECT_EQ(station.counters.NetmailWritten, 0);
}

// Nothing is lost, for the caller keeps the message; but only the operator can make room, so the run must say where.
TEST_F(NetmailTest, AFullFolderIsNamedAndCountsAsAFailure) {
  const PostOptions toArea{.Echo = true, .Base = MsgBaseType::Msg, .Origin = kTextAsItIs};
  // The name alone makes the folder full. Unlike netmail, an echo area does not go back to free
  // lower numbers.
  dir.Write("areas/bad/65535.msg", "");
  hdr.Target = dir / "areas/bad";
  EXPECT_FALSE(poster.PostMessage(hdr, TextOf("Line\r"), toArea));
  EXPECT_THAT(station.LogText(), HasSubstr("? 14:07:09  Unable to create .MSG file: " + dir / "areas/bad/" +
                                           " is full: it holds message number 65535\n"));
  EXPECT_EQ(station.counters.Failures, 1);
}

TEST_F(NetmailTest, AnEchoAreaThatCannotBeWrittenIsNamedWithTheReason) {
  const PostOptions toArea{.Echo = true, .Base = MsgBaseType::Msg, .Origin = kTextAsItIs};
  hdr.Target = dir.MakeDir("areas/closed");
  const Faults denied = Faults::Unwritable("areas/closed/");
  EXPECT_FALSE(poster.PostMessage(hdr, TextOf("Line\r"), toArea));
  EXPECT_THAT(station.shown,
              EndsWith(Concat("Unable to create .MSG file in ", hdr.Target, "; IO error 5 (Permission denied)\n")));
}

TEST_F(NetmailTest, AnEchoAreaGetsHeadersWithoutAddressesAndIsMadeWhenMissing) {
  const PostOptions toArea{.Echo = true, .Base = MsgBaseType::Msg, .Origin = kTextAsItIs};
  // Crash is dropped: the 0x0101 expected below is only local and private.
  hdr.Flavours = {FlavourType::Lcl, FlavourType::Pvt, FlavourType::Crash};
  // No target has been set yet, so there is no folder to write to or to create.
  EXPECT_FALSE(poster.PostMessage(hdr, TextOf("Line\r"), toArea));
  EXPECT_THAT(station.shown, HasSubstr("Unable to create .MSG file"));

  hdr.Target = dir / "areas/new";
  ASSERT_TRUE(poster.PostMessage(hdr, TextOf("Line\r"), toArea));
  EXPECT_EQ(dir.Read("areas/new/1.msg").substr(164),
            Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0101, 0}) + "Line\r" + '\0');
  EXPECT_THAT(station.LogText(), HasSubstr("# 14:07:09  Created *.MSG directory " + dir / "areas/new"));
  EXPECT_EQ(station.counters.NetmailWritten, 0);

  {
    const Faults faults = Faults::Unwritable("areas/other");
    hdr.Target = dir / "areas/other";
    EXPECT_FALSE(poster.PostMessage(hdr, TextOf("Line\r"), toArea));
  }
  EXPECT_FALSE(dir.Exists("areas/other"));
  EXPECT_THAT(station.LogText(), HasSubstr("? 14:07:09  Unable to create *.MSG directory " + dir / "areas/other/" +
                                           ": File access denied (Permission denied)\n"));
}

// Unix tossers and editors see only "<n>.msg"; a folder that DOS programs share keeps its upper case.
TEST_F(NetmailTest, NewMessagesAreLowerCaseUnlessTheHighestIsUpperCase) {
  const PostOptions toArea{.Echo = true, .Base = MsgBaseType::Msg, .Origin = kTextAsItIs};
  hdr.Target = dir / "netmail";
  const struct {
    std::vector<std::string> Before;
    const char* Written;
  } cases[] = {
      {{}, "1.msg"},
      {{"7.MSG"}, "8.MSG"},
      {{"3.msg", "7.MSG"}, "8.MSG"},
      {{"3.MSG", "7.msg"}, "8.msg"},
      {{"7.Msg"}, "8.msg"},
      {{"7.MSG", "NOTES.MSG"}, "8.MSG"},
  };
  for (const auto& [before, written] : cases) {
    for (const bool echo : {false, true}) {
      SCOPED_TRACE(testing::Message() << written << (echo ? " in an echo area" : " as netmail"));
      dir.Remove("netmail");
      dir.MakeDir("netmail");
      for (const std::string& name : before) dir.Write("netmail/" + name, "");
      // A new poster has to scan the folder afresh; the fixture's own would still go by an earlier
      // case.
      Poster run(station.Open(), station.log, station.counters);
      ASSERT_TRUE(echo ? run.PostMessage(hdr, TextOf("Line\r"), toArea) : run.PostMessage(hdr, TextOf("Line\r")));
      EXPECT_TRUE(dir.Exists("netmail/" + std::string(written)));
      EXPECT_EQ(dir.List("netmail").size(), before.size() + 1);
    }
  }

  // A folder that the mailer has emptied since is begun anew in lower case.
  dir.Remove("netmail");
  dir.MakeDir("netmail");
  dir.Write("netmail/7.MSG", "");
  poster.ScanHighestMsgNumber();
  dir.Remove("netmail/7.MSG");
  // The second scan finds no message and resets both the number and the case. Without it the next
  // name would be 8.MSG.
  poster.ScanHighestMsgNumber();
  ASSERT_TRUE(Post());
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg"));
}

}  // namespace
}  // namespace gorvan::test
