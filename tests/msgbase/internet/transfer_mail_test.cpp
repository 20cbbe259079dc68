// Two stations that send each other files and netmail.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msgbase/internet/internet_log.h"
#include "msgbase/internet/log_lines.h"
#include "msgbase/internet/mail_sender.h"
#include "msgbase/internet/spool_files.h"
#include "msgbase/msg/msg_file.h"
#include "shared/files/file_operations.h"
#include "shared/identity.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/mail_station.h"

namespace gorvan::internet {
namespace {

using enum InternetResultCode;
using test::ArbitraryBytes;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using Mails = std::vector<std::string>;

// File bytes in one part under the station's starting limit, so kPart + 1 bytes need two mails. It
// is 14 times the 768 bytes that fit when MaxMessageKB is 1.
constexpr std::size_t kPart = 10752;
// An even second, as a DOS stamp needs.
constexpr FileTime kFileTime = 1600000000;

// The tests post from one station and carry the mails by hand to the other, which lets them drop,
// shuffle, damage or repeat any of them. The header is shared by all calls in a test, so flavours
// and attachments set once stay for later posts.
class TransferTest : public testing::Test {
 protected:
  TransferTest() {
    hdr.EMail = "ann@there.org";
    hdr.Encode = true;
  }

  // With no lines and an attachment only the file's mails go out; there is no empty text mail.
  bool Post(std::string_view lines = "") {
    MessageText text = here.Posting().OpenMsgText();
    text.WriteMsgText(lines);
    return here.Posting().PostMessage(hdr, text);
  }

  void Attach(std::string_view name, std::string_view bytes) {
    hdr.Flavours.Set(FlavourType::Attach);
    hdr.AttachedFiles.push_back(here.dir.Write(Concat("queue/", name), bytes));
    // The time travels with the file and is compared after arrival, so it must not depend on when
    // the test runs.
    here.dir.SetTime(hdr.AttachedFiles.back(), kFileTime);
  }

  // Attachments pile up in hdr: after an earlier Attach this sends that file too, and its mails
  // come first.
  Mails Sent(std::string_view name, std::string_view bytes) {
    Attach(name, bytes);
    EXPECT_TRUE(Post());
    return here.TakeOutgoing();
  }

  // Gives what the station sends in return.
  static Mails Receive(test::MailStation& station, const Mails& mails) {
    // Since the result is again a list of mails, Receive(here, Receive(there, mails)) is a full
    // round trip with the acknowledgements brought home.
    station.Deliver(mails);
    station.Run();
    return station.TakeOutgoing();
  }

  // A part as anybody can make it.
  Mails Forged(InternetMessageType kind, std::string_view fileName, int partNo = 1, int partCount = 1) {
    // Each call takes a new serial, because a repeated identifier from the same sender would be
    // treated as a duplicate and not stored.
    return {Concat("From: eve@else.org\n\n", TransferHeaderLines({1, ++forged}, hdr), TransferFileLines(fileName, 1, 0),
                   TransferPartLines(kind, partNo, partCount, "x"))};
  }

  InternetLogRecord FirstLogged() { return RecordFrom<InternetLogRecord>(here.dir.Read("system/INTLOG.GVN")); }
  TMsgMessage Netmail(int number) { return DecodeMsgFile(there.dir.Read(Concat("netmail/", number, ".msg"))).value(); }

  test::MailStation here{test::kHub, "bob@here.org"};
  test::MailStation there{test::kLink, "ann@there.org"};
  PacketRecord hdr = InitPacketRecord(test::kHub, test::kLink, "News", "Ann", "Bob");
  std::uint32_t forged = 0;
};

TEST_F(TransferTest, TheMailsAreAsPeersExpectThem) {
  // Attach adds a fourth flavour below. Pvt 1, Crash 2 and Attach 16 make the 19 in
  // GORVAN_MSG_FLAGS; Hold would be 512 and is left out.
  hdr.Flavours = {FlavourType::Crash, FlavourType::Pvt, FlavourType::Hold};
  Attach("A.ZIP", "abc");
  // The offset is only written behind the time as -0500. The clock reading 14:07:09 itself is not
  // shifted.
  here.Open().Setup().UtcOffset = -5;
  // The kludge line does not travel: the text part holds just ab and its carriage return.
  ASSERT_TRUE(Post("\1MSGID: 1\rab\r"));

  const auto mail = [](char serial, std::string_view part) {
    // Mails on disk end their lines with LF CR, so the expected text is written with plain LF and
    // converted at the end. The serial appears both in the Message-ID and in the identifier that
    // the answer will quote.
    return ReplaceTextNoCase(
        Concat("Message-ID: <202403051407.0000000", serial, "@here.org>\nTo: Ann <ann@there.org>\n",
               "Date: Tue, 05 Mar 2024 14:07:09 -0500\nFrom: Bob <bob@here.org>\nSubject: News\n",
               "Organization: Test Station\nX-Mailer: GORVAN ", VersionText(), "\n\nGORVAN_MSG_ID: 65E7270D-0000000",
               serial, "\nGORVAN_MSG_ORIG_ADDRS: 2:280/100.0\nGORVAN_MSG_DEST_ADDRS: 2:280/200.0\n",
               "GORVAN_MSG_FROM: Bob\nGORVAN_MSG_TO: Ann\nGORVAN_MSG_SUBJ: News\n",
               "GORVAN_MSG_DATE: 05 Mar 24  14:07:09\nGORVAN_MSG_FLAGS: 19\n", part),
        "\n", "\n\r");
  };
  const Mails mails = here.TakeOutgoing();
  // The file time is kFileTime packed as a DOS stamp: year 40 counted from 1980, month 9, day 13,
  // 12:26 and 20 steps of two seconds give 1361929044. An odd second could not be kept.
  EXPECT_THAT(mails, ElementsAre(mail('1',
                                      "GORVAN_MSG_PART_CRC: 9F2E0D9D\nGORVAN_MSG_PART_BEGIN: 1/1\nDYWIN\n"
                                      "GORVAN_MSG_PART_END\n"),
                                 mail('2',
                                      "GORVAN_FILE_NAME: A.ZIP\nGORVAN_FILE_SIZE: 3\nGORVAN_FILE_TIME: 1361929044\n"
                                      "GORVAN_FILE_PART_CRC: 352441C2\nGORVAN_FILE_PART_BEGIN: 1/1\nDYWJj\n"
                                      "GORVAN_FILE_PART_END\n")));
  EXPECT_EQ(here.Posting().LastMsgName(), "SMTP");
  // The two mails used serials 1 and 2. The next one is already on disk, so a later run does not
  // hand out the same identifiers.
  EXPECT_EQ(RecordFrom<GORVANcfg>(here.dir.Read("system/setup.gvn")).Internet.NextSerial, 3);
  EXPECT_EQ(MailDateText(test::kTestTime, 0, pop_style::pop_eudora), "Tue Mar 05 14:07:09 2024 -0000");

  // Only the second mail is delivered, so the acknowledgement has to name serial 2. The file is
  // complete with its single part and does not wait for the text.
  const Mails answers = Receive(there, {mails[1]});
  ASSERT_THAT(answers, SizeIs(1));
  EXPECT_THAT(answers[0], HasSubstr("To: bob@here.org\n\r"));
  EXPECT_THAT(answers[0], HasSubstr("Subject: Acknowledgement\n\r"));
  EXPECT_THAT(answers[0], EndsWith("\n\r\n\rGORVAN_ACK: 65E7270D-00000002\n\r"));
  EXPECT_THAT(there.shown, HasSubstr("  From: bob@here.org\n  Type: File attach\n  Send: Acknowledgement reply\n"
                                     "Scanning Internet spool file\n  Creating file A.ZIP\n"
                                     "Purging Internet spool file\nProcessing internet log file\n"));
}

TEST_F(TransferTest, AFileAndItsTicArriveShuffledAndAreAcknowledged) {
  const std::string name = "A long name with blanks that would be wrapped at the end of a line of mail.zip";
  const std::string file = ArbitraryBytes(2 * kPart + 1);
  const std::string tic = ArbitraryBytes(2 * kPart + 2);
  // Zapp erases the attachments once they are sent, which is why the queue is empty below.
  hdr.Flavours.Set(FlavourType::Zapp);
  Attach(name, file);
  const Mails mails = Sent("A.TIC", tic);
  // Both files are just over two full parts, so each takes three mails: 0 to 2 carry the archive
  // and 3 to 5 the TIC.
  ASSERT_THAT(mails, SizeIs(6));
  EXPECT_THAT(here.dir.List("queue"), IsEmpty());

  // The middle part of each file is held back, so no file may appear yet. Four of the six mails
  // are acknowledged, and the log shrinks to the two records of 544 bytes that still wait.
  EXPECT_THAT(Receive(here, Receive(there, {mails[2], mails[3], mails[0], mails[5]})), IsEmpty());
  EXPECT_THAT(there.dir.List("in"), IsEmpty());
  EXPECT_EQ(here.dir.Read("system/INTLOG.GVN").size(), 2 * 544U);

  // The missing parts also come in the wrong order, the TIC's before the archive's. Once all six
  // answers are back, the log, the kept copies and the spool files are gone.
  EXPECT_THAT(Receive(here, Receive(there, {mails[4], mails[1]})), IsEmpty());
  EXPECT_TRUE(there.dir.Read("in/" + name) == file && there.dir.Read("in/A.TIC") == tic);
  EXPECT_EQ(FileTimeOf(there.dir / ("in/" + name)), kFileTime);
  EXPECT_THAT(there.dir.List("system"), Each(Not(HasSubstr("INTSPOOL"))));
  EXPECT_FALSE(here.dir.Exists("system/INTLOG.GVN"));
  for (const char* folder : {"mail/sent", "mail/in"}) EXPECT_THAT(here.dir.List(folder), IsEmpty());
  EXPECT_THAT((std::vector{here.counters.InetSentCount, there.counters.InetRcvdCount, here.counters.InetAckCount}),
              Each(6));
}

TEST_F(TransferTest, ADamagedPartIsSentAgainAndARepeatedOneStoredOnce) {
  const std::string file = ArbitraryBytes(kPart + 500);
  const Mails mails = Sent("A.ZIP", file);
  std::string damaged = mails.at(1);
  // One bit is changed inside the encoded data, far enough from the end to spare the closing
  // lines. The header stays readable, so the error reply can still name the mail.
  damaged[damaged.size() - 100] ^= 1;

  // The repeated mail is acknowledged a second time although it is not stored again. If the first
  // answer were lost, the sender would otherwise go on resending it.
  const Mails answers = Receive(there, {mails[0], damaged, mails[0]});
  EXPECT_THAT(answers, ElementsAre(HasSubstr("GORVAN_ACK: "), HasSubstr("Subject: Error"), HasSubstr("GORVAN_ACK: ")));
  EXPECT_THAT(there.shown, HasSubstr("  Err : File part corrupt\n  Send: Error reply\n"));
  EXPECT_THAT(there.shown, HasSubstr("  Err : Duplicate message\n"));
  EXPECT_EQ(there.dir.Read("system/INTSPOOL.IDX").size(), 1340U);

  const Mails again = Receive(here, answers);
  // The resent mail is the kept copy, byte for byte and with its old identifier, so its later
  // acknowledgement still finds the same log record.
  EXPECT_THAT(again, ElementsAre(mails[1]));
  EXPECT_THAT(here.shown, HasSubstr("Resending incorrectly received message\n"));
  EXPECT_EQ(FirstLogged().LogState, irc_Resent);
  Receive(here, Receive(there, again));
  EXPECT_TRUE(there.dir.Read("in/A.ZIP") == file);
  EXPECT_FALSE(here.dir.Exists("system/INTLOG.GVN"));
  EXPECT_THAT((std::vector{there.counters.InetCorruptCount, there.counters.InetDupeCount, here.counters.InetErrCount,
                           here.counters.InetResentCount}),
              Each(1));

  // The same identifier from another sender is another mail.
  Receive(there, {ReplaceTextNoCase(mails[0], "bob@here.org", "cid@else.org")});
  EXPECT_EQ(there.counters.InetDupeCount, 1);
}

TEST_F(TransferTest, UnansweredMailIsSentAgainOnlySoOften) {
  const Mails mails = Sent("A.ZIP", "abc");
  std::vector<std::size_t> resent;
  for (int day = 1; day <= 12; ++day) {
    here.clock.AdvanceDays(1);
    // The resend due on day 3 cannot be written. It is not counted as done but made on day 4, and
    // the three days to the next one run from there: 4, 7, 10.
    if (day == 3) {
      const auto full = test::Faults::Unwritable("mail/out");
      here.Run();
    } else if (Receive(here, {}) == mails) {
      resent.push_back(day);
    }
  }
  EXPECT_THAT(resent, ElementsAre(4, 7, 10));
  // After the third resend even a long wait brings no further mail, only the change of state to
  // irc_TimeOut.
  here.clock.AdvanceDays(30);
  EXPECT_THAT(Receive(here, {}), IsEmpty());
  EXPECT_EQ(FirstLogged().LogState, irc_TimeOut);

  // A late acknowledgement is still accepted and clears the record that had timed out.
  Receive(here, Receive(there, mails));
  EXPECT_FALSE(here.dir.Exists("system/INTLOG.GVN"));
}

TEST_F(TransferTest, ALongNetmailArrivesWhole) {
  // Zero lifts the size limit on both sides, so the text of over 40 KB must end up in one netmail.
  here.setup.MaxMsgKB = there.setup.MaxMsgKB = 0;
  // The first line alone is 25000 characters long and offers no line end to cut at; the empty line
  // after it must survive too.
  std::string text = std::string(25000, 'x') + "\r\r";
  while (text.size() < 40 * 1024) text += Concat(text.size(), std::string(700, 'y'), " z\r");
  hdr.Subject = std::string(50, 's');
  hdr.Flavours = {FlavourType::Crash, FlavourType::Lcl};
  ASSERT_TRUE(Post(text));
  Mails mails = here.TakeOutgoing();
  ASSERT_THAT(mails, SizeIs(2));
  // The last part arrives first, so the text has to be joined by part number and not by arrival.
  std::reverse(mails.begin(), mails.end());

  EXPECT_THAT(Receive(there, mails), Each(HasSubstr("GORVAN_ACK: ")));
  // A second run must not make the same netmail again.
  there.Run();
  ASSERT_THAT(there.dir.List("netmail"), SizeIs(1));
  const TMsgMessage message = Netmail(1);
  EXPECT_TRUE(message.Text.ends_with('\r' + text));
  // The message header takes 35 of the 50 characters.
  EXPECT_EQ(message.Header.Subject.View(), std::string(35, 's'));
  // Crash is 2 and Lcl is 256, so both flavours come through.
  EXPECT_EQ(message.Header.Attribute.ToWord(), 2 + 256);
  EXPECT_EQ(message.Header.DestNode, 200);
}

TEST_F(TransferTest, OnlyPartsThatHoldSomethingAreSentAndCounted) {
  MessageText text(64);
  for (const char* line : {"\1KLUDGE\r", "one\r", "\1KLUDGE\r", "two\r"}) {
    // A forced break after every line gives four parts, of which the first and third hold only a
    // kludge. Kludges are not sent, so numbering runs over the other two: 1/2 and part 2.
    BreakFlags flags{.ForceBreak = true};
    text.WriteMsgLine(line, flags);
  }
  ASSERT_TRUE(here.Posting().PostMessage(hdr, text));
  const Mails mails = here.TakeOutgoing();
  EXPECT_THAT(mails, ElementsAre(HasSubstr("BEGIN: 1/2"), HasSubstr("Subject: News (part 2)")));
  Receive(there, mails);
  EXPECT_THAT(Netmail(1).Text, EndsWith("\rone\rtwo\r"));

  hdr.Encode = false;
  ASSERT_TRUE(here.Posting().PostMessage(hdr, text));
  EXPECT_THAT(here.TakeOutgoing(), ElementsAre(EndsWith("\n\r\n\rone\n\r"), EndsWith("\n\r\n\r\n\rtwo\n\r")));
  // These two copies belong to the encoded mails, which still wait for an acknowledgement. The
  // plain mails sent since then added none.
  EXPECT_THAT(here.dir.List("mail/sent"), SizeIs(2));
}

TEST_F(TransferTest, AFileOfOverAThousandPartsIsRebuilt) {
  // One KB of mail carries 768 bytes of file, as four characters hold three bytes, so 1001 * 768
  // bytes fill exactly 1001 parts.
  here.setup.Internet.MaxMessageKB = 1;
  const std::string file = ArbitraryBytes(1001 * 768);
  const Mails mails = Sent("A.ZIP", file);
  EXPECT_EQ(mails.size(), 1001U);
  Receive(here, Receive(there, mails));
  EXPECT_TRUE(there.dir.Read("in/A.ZIP") == file);
  EXPECT_THAT(here.dir.List("mail/sent"), IsEmpty());

  // Growing the file to one byte past 65535 full parts would need part 65536, which does not fit
  // in 16 bits. The post is refused as a whole and no mail goes out.
  ASSERT_TRUE(File::Open(hdr.AttachedFiles[0], OpenMode::ReadWrite)->Truncate(65535 * 768 + 1));
  EXPECT_FALSE(Post());
  EXPECT_THAT(here.TakeOutgoing(), IsEmpty());
}

TEST_F(TransferTest, TheSubjectNamesTheFilesWhenNoListDoes) {
  // The table maps the prefix Q:/ in the subject to the real queue folder.
  here.dir.Write("system/ftrans.cfg", "Q:/ " + (here.dir / "queue/") + "\n");
  Attach("A.ZIP", "abc");
  hdr.AttachedFiles.clear();
  // GONE.ZIP does not exist and is passed over, while a.zip is found as A.ZIP although the case
  // differs.
  hdr.Subject = "Q:/GONE.ZIP Q:/a.zip";
  hdr.Encode = false;
  hdr.Flavours.Set(FlavourType::Truncate);
  ASSERT_TRUE(Post());
  EXPECT_THAT(here.TakeOutgoing(), ElementsAre(AllOf(HasSubstr("Subject: A.ZIP\n"), HasSubstr("\rDYWJj\n"))));
  // Truncate leaves the file in place but empties it, and only after its contents were sent.
  EXPECT_EQ(here.dir.Read("queue/A.ZIP"), "");
}

TEST_F(TransferTest, NothingIsErasedBeforeItIsSent) {
  hdr.Flavours.Set(FlavourType::Zapp);
  Attach("A.ZIP", "abc");
  Attach("A.TIC", "def");
  // The station is opened before any fault is set, so the faults hit the sending and not the
  // start.
  here.Open();
  // The outbound cannot be written, the next serial cannot be saved, or the second file cannot be
  // read. In the last case A.ZIP is still readable, yet no mail for it may remain when the post
  // fails.
  const test::FaultPlan plans[] = {
      {.AndAllLater = true, .PathHolds = "mail/out"},
      {.AndAllLater = true, .PathHolds = "system/setup"},
      {.On = test::Call::OpenForReading, .AndAllLater = true, .PathHolds = "A.TIC", .Error = EACCES}};
  for (const test::FaultPlan& plan : plans) {
    const test::Faults faults(plan);
    for (const bool encode : {true, false}) {
      hdr.Encode = encode;
      EXPECT_FALSE(Post("text\r"));
      EXPECT_FALSE(here.Mail().SendFileToNode(hdr.AttachedFiles[1], encode, there.AsNode()));
    }
  }
  EXPECT_THAT(here.dir.List("queue"), SizeIs(2));
  EXPECT_THAT(here.TakeOutgoing(), IsEmpty());
  EXPECT_FALSE(here.dir.Exists("system/INTLOG.GVN"));
  // A plan without an Error fails like a full disk, shown as IO error 101; denied permission is
  // shown as 5.
  EXPECT_THAT(here.shown, HasSubstr("Unable to write internet mail for ann@there.org in " + here.dir / "mail/out/" +
                                    "; IO error 101 (No space left on device)\n"));
}

TEST_F(TransferTest, AnInternetLogThatCannotBeWrittenIsNamed) {
  here.Open();
  {
    const auto faults = test::Faults::Unwritable("INTLOG.GVN");
    // The post still succeeds, because the failure concerns only the log; it is reported on screen
    // with the path.
    EXPECT_TRUE(Post("text\r"));
  }
  EXPECT_THAT(here.shown, HasSubstr(Concat("Unable to update the internet log ", here.dir / "system/INTLOG.GVN",
                                           "; IO error 5 (Permission denied)\n")));
}

TEST_F(TransferTest, NothingIsAcknowledgedBeforeItIsStoredOrUsedUpBeforeItIsMade) {
  Attach("A.ZIP", "abc");
  ASSERT_TRUE(Post("text\r"));
  there.Deliver(here.TakeOutgoing());
  there.Open();
  const struct {
    const char* Unwritable;
    std::string Logged;
  } cases[] = {
      {"INTSPOOL.GVN", "store the part in the Internet spool file " + there.dir / "system/INTSPOOL.GVN"},
      {"INTSPOOL.IDX", "store the part in the Internet spool file " + there.dir / "system/INTSPOOL.IDX"},
      {"mail/out", "write internet mail for bob@here.org in " + there.dir / "mail/out/"},
  };
  // The same two mails go through all three rounds. A mail leaves the inbound only when its part
  // is stored and its answer is written, so each failed step leaves both for the next try.
  for (const auto& [unwritable, logged] : cases) {
    const auto faults = test::Faults::Unwritable(unwritable);
    there.Mail().ScanIncomingMail();
    EXPECT_THAT(there.dir.List("mail/in"), SizeIs(2)) << unwritable;
    EXPECT_THAT(there.TakeOutgoing(), IsEmpty()) << unwritable;
    EXPECT_THAT(there.shown, HasSubstr("Unable to " + logged + "; IO error 5 (Permission denied)\n"));
  }
  {
    // Here the parts are stored but the netmail cannot be made. The text has to stay in the spool
    // until the second run makes it, once.
    const auto faults = test::Faults::Unwritable("/netmail/");
    there.Run();
  }
  there.Run();
  EXPECT_THAT(there.dir.List("netmail"), SizeIs(1));

  const Mails answers = there.TakeOutgoing();
  EXPECT_THAT(answers, SizeIs(2));
  // An acknowledgement that cannot be entered in the log also waits in the inbound. If it were
  // removed, its mail would still count as unanswered.
  const auto faults = test::Faults::Unwritable("INTLOG");
  Receive(here, answers);
  EXPECT_THAT(here.dir.List("mail/in"), SizeIs(2));
}

TEST_F(TransferTest, AFileThatCannotBeMadeWaitsInTheSpool) {
  there.dir.Write("in/a.zip", "old");
  there.Deliver(Sent("A.ZIP", "abc"));
  {
    // Opening works and writing fails, so the old file would be lost if it were emptied first. The
    // later run replaces it under its existing spelling, leaving one file.
    const test::Faults faults({.On = test::Call::Write, .AndAllLater = true, .PathHolds = "/in/a."});
    there.Run();
  }
  EXPECT_EQ(there.dir.Read("in/a.zip"), "old");
  there.Run();
  EXPECT_EQ(there.dir.Read("in/a.zip"), "abc");
  EXPECT_THAT(there.dir.List("in"), SizeIs(1));
}

TEST_F(TransferTest, APurgeThatIsCutShortLosesNoPart) {
  const std::string file = ArbitraryBytes(kPart + 1);
  Attach("DONE.ZIP", "abc");
  const Mails mails = Sent("A.ZIP", file);
  // Each round stops the purge one change later, until it runs to its end and killed becomes 0. A
  // new station is needed every time, since the interrupted one keeps its half-changed files.
  for (int nth = 1, killed = 1; killed != 0; ++nth) {
    test::MailStation station(test::kLink, "ann@there.org");
    station.Deliver({mails[0], mails[1]});
    station.Mail().ScanIncomingMail();
    // This makes DONE.ZIP, which gives the purge something to remove while the first part of A.ZIP
    // must stay. The second part, delivered afterwards, proves that it did.
    station.Mail().ProcessInternetSpool(station.SystemDir(), station.dir / "in/");
    killed = test::KilledAtChange(nth, [&] { station.Mail().PurgeInternetSpool(station.SystemDir()); });
    Receive(station, {mails[2]});
    EXPECT_TRUE(station.dir.Read("in/A.ZIP") == file) << nth;
  }
}

TEST_F(TransferTest, PartsThatWaitTooLongAreDropped) {
  Receive(there, {Sent("A.ZIP", ArbitraryBytes(kPart + 1)).at(0)});
  // The check at the head of the second round shows the part still there after 13 days; one more
  // day makes 14 and drops it.
  for (const int days : {13, 1}) {
    EXPECT_TRUE(there.dir.Exists("system/INTSPOOL.GVN"));
    there.clock.AdvanceDays(days);
    there.Run();
  }
  EXPECT_FALSE(there.dir.Exists("system/INTSPOOL.GVN"));
}

TEST_F(TransferTest, AStrangerReachesNoFileOutsideTheInbound) {
  using enum InternetMessageType;
  // Folders and drives are cut off, with either slash or a colon, leaving A, B and C. The last
  // three names have nothing usable left and make no file.
  for (const char* name : {"../system/A", "C:\\DOS\\B", "C:C", "/tmp/..", "x/", "."}) {
    Receive(there, Forged(imt_File, name));
  }
  EXPECT_THAT(there.dir.List("in"), ElementsAre("A", "B", "C"));

  hdr.Subject = "/etc/passwd .. C:\\X\\Y.ZIP";
  hdr.Flavours = {FlavourType::Attach, FlavourType::Lcl};
  Receive(there, Forged(imt_Normal, ""));
  // The paths in the subject of a file attach are reduced in the same way, and the bare dots
  // vanish.
  EXPECT_EQ(Netmail(1).Header.Subject.View(), "passwd Y.ZIP");
  // The Lcl flavour in the stranger's mail is not taken over.
  EXPECT_EQ(Netmail(1).Header.Attribute, MsgAttributes{MsgAttribute::FileAttached});
}

TEST_F(TransferTest, APartThatCannotBeOneIsCorrupt) {
  // A count of zero, a part number of zero and a number above the count: each is answered with an
  // error.
  for (const auto& [partNo, partCount] : {std::pair{1, 0}, {0, 1}, {3, 2}}) {
    EXPECT_THAT(Receive(there, Forged(InternetMessageType::imt_Normal, "", partNo, partCount)),
                ElementsAre(HasSubstr("GORVAN_ERR: 00000001-")));
  }
  EXPECT_THAT(there.shown, HasSubstr("  Err : message part corrupt\n"));
  EXPECT_THAT(there.dir.List("netmail"), IsEmpty());

  // Keys count in any case and order, also with serial 0. A mail that only talks about one is private.
  Receive(there, {"From: a@b\n\ngorvan_msg_part_begin: 1/1\nDYWJj\nGORVAN_MSG_PART_END\n"
                  "Gorvan_Msg_Part_Crc: 352441c2\ngorvan_msg_id: 00000001-00000000\n",
                  "From: a@b\n\nGORVAN_MSG_ID: what does this line mean?\n"});
  EXPECT_THAT(Netmail(1).Text, EndsWith("\rabc\r"));
  // The mail left over is the second one, whose key is not followed by an identifier. It is
  // neither removed nor taken as a transfer.
  EXPECT_THAT(there.dir.List("mail/in"), SizeIs(1));
}

}  // namespace
}  // namespace gorvan::internet
