/*
 * Checks that a scan of a mail client's incoming mail takes out transfer mails and leaves private
 * ones byte for byte as they were. Each test lays out files in mail/in as one client keeps them,
 * scans through the mail station, and then looks at the counters and what remains on disk. Clients
 * with one big mailbox have mails cut out of it, those with a file per mail lose the file and its
 * companions, and Outlook's mails are only marked. A cut that fails must leave the mailbox whole.
 */
#include "msgbase/internet/client/inbox.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msgbase/internet/client/outbox.h"
#include "support/faults.h"
#include "support/mail_station.h"

namespace gorvan::internet {
namespace {

using namespace std::string_literals;
using enum pop_style;
using testing::ElementsAre;

// It has a line too long for any buffer, and line ends of every kind.
const std::string kPrivate = "X-First: 1\r\nFrom: mum@home.org\r\nSubject: Cake\r\n\r\n" + std::string(40000, 'x') +
                             "\r\nlf\nnul\0\x1A end\r\n"s;

// The id ends in eight digits, so the number must be a single one.
std::string AckMail(int number) {
  return Concat("X-First: 1\nFrom: ann@there.org\n\nGORVAN_ACK: 5B9E2A7C-0000000", number, '\n');
}

// Four bytes, lowest first.
std::string Le32(std::size_t n) { return std::string(BytesOf(Le<std::uint32_t>(n))); }

class InboxTest : public testing::Test {
 protected:
  void Scan(pop_style kind) {
    station.Open().Setup().Internet.ClientKind = kind;
    // Counters start from zero on each scan, so a test sees what this scan found and not a running
    // total.
    station.counters = {};
    station.Mail().ScanIncomingMail();
  }

  test::MailStation station{test::kHub, "bob@here.org"};
  // Refers into station, which therefore has to be declared first.
  test::TempDir& dir = station.dir;
};

// Framed wraps one mail in what the client stores around it; Trailer is what stands once behind
// the last mail and must survive a cut.
struct MailboxCase {
  pop_style Kind;
  std::string Name;
  std::function<std::string(const std::string&)> Framed;
  std::string Trailer;
};

// Other tests pick entries by position: 1 is Eudora and 2 is SOUP, so new ones belong at the end.
// The SOUP length is the same four bytes as Le32 gives, reversed to put the highest first.
const MailboxCase kMailboxes[] = {
    {pop_nettamer, "mail.dlu", [](const std::string& mail) { return ".\r\n+OK 1 octets\r\n" + mail; }, "\x7F\r\n"},
    {pop_eudora, "In.mbx", [](const std::string& mail) { return "From \?\?\?@\?\?\? Tue Mar 05\n" + mail; }, ""},
    {pop_soup, "SPOOLA.MSG",
     [](const std::string& mail) {
       const std::string length = Le32(mail.size());
       return std::string(length.rbegin(), length.rend()) + mail;
     },
     ""},
};

TEST_F(InboxTest, TransferMailsAreCutOutFromBetweenPrivateOnes) {
  // The area list names the SOUP file that holds mail. It spells the name in lower case while the
  // file is in capitals, so the match cannot depend on case.
  dir.Write("mail/in/areas", "0001\tcomp.mail\tun\nspoola\tEmail\tbn\n");
  for (const MailboxCase& box : kMailboxes) {
    const std::string own = box.Framed(kPrivate);
    // Transfer mails stand first, last and side by side, so that cuts at both ends and across
    // neighbours are covered.
    const std::string path =
        dir.Write("mail/in/" + box.Name, box.Framed(AckMail(1)) + own + box.Framed(AckMail(2)) +
                                             box.Framed(AckMail(3)) + own + box.Framed(AckMail(4)) + box.Trailer);
    Scan(box.Kind);
    EXPECT_EQ(station.counters.InetAckCount, 4) << box.Name;
    EXPECT_TRUE(dir.Read(path) == own + own + box.Trailer) << box.Name;
    Scan(box.Kind);
    // Nothing is left to receive, and the private mails do not count.
    EXPECT_EQ(station.counters.InetRcvdCount, 0) << box.Name;
  }
  EXPECT_THAT(dir.List("mail/in"), ElementsAre("In.mbx", "SPOOLA.MSG", "areas", "mail.dlu"));
}

TEST_F(InboxTest, AMailboxThatCannotBeRewrittenStaysWholeAndIsReadToItsEnd) {
  const MailboxCase& box = kMailboxes[1];
  const std::string mailbox = box.Framed(AckMail(1)) + box.Framed(kPrivate) + box.Framed(AckMail(2));
  dir.Write("mail/in/IN.MBX", mailbox);
  // Every write below mail/in fails while this object lives. Both mails must still be processed,
  // and no half-written copy may stay beside the mailbox.
  const test::Faults faults({.On = test::Call::Write, .AndAllLater = true, .PathHolds = "mail/in/"});
  Scan(pop_eudora);
  EXPECT_EQ(station.counters.InetAckCount, 2);
  EXPECT_TRUE(dir.Read("mail/in/IN.MBX") == mailbox);
  EXPECT_THAT(dir.List("mail/in"), ElementsAre("IN.MBX"));
}

TEST_F(InboxTest, NothingIsCutWhereTheMailIsNotWhatItWas) {
  const MailboxCase& eudora = kMailboxes[1];
  dir.Write("mail/in/IN.MBX", eudora.Framed(AckMail(1)));
  const auto inbox = OpenInbox(pop_eudora, dir / "mail/in/", "");
  ASSERT_TRUE(inbox->ReadNext());
  // The mailbox changes between reading a mail and removing it, as when the client is running.
  // Cutting at the remembered place would take a piece of the private mail.
  dir.Write("mail/in/IN.MBX", eudora.Framed(kPrivate));
  EXPECT_FALSE(inbox->RemoveMessage());
  EXPECT_TRUE(dir.Read("mail/in/IN.MBX") == eudora.Framed(kPrivate));

  // Nor where a length claims the mail behind it.
  const std::string damaged = "\0\x10\0\0"s + AckMail(1) + kMailboxes[2].Framed(kPrivate);
  dir.Write("mail/in/AREAS", "A EMAIL bn\n");
  // The length reads 0x00100000, about a million bytes, so it reaches past the transfer mail, over
  // the private one and beyond the end of the file.
  dir.Write("mail/in/A.MSG", damaged);
  Scan(pop_soup);
  EXPECT_TRUE(dir.Read("mail/in/A.MSG") == damaged);
}

TEST_F(InboxTest, EudorasTableFollowsItsMailbox) {
  const std::string own = kMailboxes[1].Framed(kPrivate);
  const std::string ack = kMailboxes[1].Framed(AckMail(1));
  // Eudora's table has a 104-byte header, with the number of entries at offset 102, and entries of
  // 220 bytes that begin with the offset of their mail.
  const auto header = [](char count) { return std::string(102, 'h') + count + '\0'; };
  const auto entry = [](std::size_t offset, char fill) { return Le32(offset) + std::string(216, fill); };
  // The mail behind the transfer mail has been deleted in Eudora, and so has no entry.
  dir.Write("mail/in/IN.MBX", own + ack + own + own);
  dir.Write("mail/in/in.toc",
            header(3) + entry(2 * own.size() + ack.size(), 'c') + entry(own.size(), 'b') + entry(0, 'a'));
  Scan(pop_eudora);
  // Entry b goes with its mail and the count drops to 2. The mail of c lay behind the cut, so its
  // offset shrinks by the size of the transfer mail, while a stays at 0. The entries keep their
  // order, which is not that of the mailbox.
  EXPECT_EQ(dir.Read("mail/in/in.toc"), header(2) + entry(2 * own.size(), 'c') + entry(0, 'a'));
}

TEST_F(InboxTest, OutlookMarksItsTransferMailAndNoOther) {
  // Differs in case from the path the Outbox writes to, yet has to lead to the same mailbox.
  station.setup.Internet.ClientPath = dir / "mail/in/inbox";
  Outbox outbox({.ClientKind = pop_outlook, .MailDir = dir / "mail/in/Inbox"}, station.clock);
  const SMTPobj own{.HdrTo = "bob@here.org", .Body = std::string(900, 'x') + "\r", .KeepLines = true};
  const SMTPobj ack{.HdrTo = "bob@here.org", .Body = "GORVAN_ACK: 5B9E2A7C-00000001\r"};
  for (const SMTPobj& mail : {own, ack, own}) ASSERT_TRUE(outbox.Write(mail));
  const std::string mailbox = dir.Read("mail/in/Inbox.MBX");
  std::string index = dir.Read("mail/in/Inbox.IDX");

  // The second scan finds nothing new, because the first one left its mark in the index.
  for (const int expected : {1, 0}) {
    Scan(pop_outlook);
    EXPECT_EQ(station.counters.InetRcvdCount, expected);
  }
  // Behind the 80-byte header are three entries of equal length, as the mails share their address
  // and have no subject. The first byte of the middle one goes from 14 to 15, and no other byte
  // may change in either file.
  index[80 + (index.size() - 80) / 3] = 15;
  EXPECT_EQ(dir.Read("mail/in/Inbox.IDX"), index);
  EXPECT_EQ(dir.Read("mail/in/Inbox.MBX"), mailbox);
}

TEST_F(InboxTest, AMailsFileGoesWithItsCompanionsOnly) {
  const auto bagLine = [](std::string_view subject, std::string_view name) {
    // The literals are split because a hex escape swallows every hex digit behind it: "\xDE0"
    // would be one escape and not 0xDE and a zero.
    return Concat("1\xDE", "0\xDE\xDE\xDE", subject, "\xDE\xDE\xDE\xDE\xDE", "0K\xDE", name, "\xDE\r\n");
  };
  // Lines that must stay when MSG12.TXT goes: one has that name as its subject, the others have a
  // name that merely contains it. A companion's line is found by its whole name field, not by a
  // search through the line.
  const std::string ownBag = bagLine("MSG12.TXT", "MSG123.TXT") + bagLine(std::string(300, 's'), "AMSG12.TXT");
  const std::string ownList = "   MSG123 TXT  about MSG12 " + std::string(300, 's') + "\r\n";
  dir.Write("mail/in/folder.bag", bagLine("", "MSG12.TXT") + ownBag);
  dir.Write("mail/in/MR2I.OUT", ownList + "    MSG12 TXT  99o\r\n");
  dir.Write("mail/in/MSG12.wrk", "");
  dir.Write("mail/in/MSG123.TXT", kPrivate);
  // Holds a transfer mail, but its extension only begins with TXT, so no client may take it.
  dir.Write("mail/in/OTHER.TXT2", AckMail(1));
  for (const pop_style kind : {pop_normal, pop_postroad, pop_pmmail, pop_ka9q, pop_mr2ice, pop_pegasus}) {
    // Written anew for each client, as the scan before removed it.
    dir.Write("mail/in/msg12.txt", AckMail(1));
    Scan(kind);
    EXPECT_FALSE(dir.Exists("mail/in/msg12.txt"));
  }
  EXPECT_THAT(dir.List("mail/in"), ElementsAre("MR2I.OUT", "MSG123.TXT", "OTHER.TXT2", "folder.bag"));
  EXPECT_EQ(dir.Read("mail/in/folder.bag"), ownBag);
  EXPECT_EQ(dir.Read("mail/in/MR2I.OUT"), ownList);
  EXPECT_TRUE(dir.Read("mail/in/MSG123.TXT") == kPrivate);
}

TEST_F(InboxTest, UucpMailIsFoundThroughItsJob) {
  // Of these jobs just the first is due: own has a private mail, nodata has no data file, and
  // outgoing ends in XQT and not X.
  for (const char* job : {"a-long-job-name.x", "own.X", "nodata.X", "outgoing.XQT"}) {
    dir.Write("mail/in/"s + job, "U uucp gate\nC rmail bob\n");
  }
  // The job's command is rnews. The word rmail in its comment line must not make it a mail.
  dir.Write("mail/in/news.X", "C rnews\n# rmail\n");
  for (const char* data : {"a-long-job-name.d", "news.D", "outgoing.D"}) dir.Write("mail/in/"s + data, AckMail(1));
  dir.Write("mail/in/own.D", kPrivate);
  Scan(pop_uucp);
  EXPECT_THAT(dir.List("mail/in"),
              ElementsAre("news.D", "news.X", "nodata.X", "outgoing.D", "outgoing.XQT", "own.D", "own.X"));
  EXPECT_THAT(station.shown, testing::HasSubstr("Scanning incoming emails\n\nProcessing incoming UUCP message "
                                                "a-long-job-name.d\n  From: ann@there.org\n  Type: Acknowledgement\n"));
}

TEST(ParseMail, UnfoldsTheHeader) {
  // Header names match in any case, and a folded subject is joined with one blank. The address
  // comes from the last pair of angle brackets, so <A> stays part of the name; an address without
  // brackets gives no name. In the body LF CR counts as one line end, and the last line gets the
  // carriage return it lacked.
  const SMTPobj mail = ParseMail(
      "Received: from a\r\n\tby b\r\nsubject: a\r\n  b\r\nFROM: Ann <A> Other\r\n <ann@there.org>\r\nTo: "
      "bob@here.org\r\n"
      "Message-ID: <1@there.org>\r\nX-Mailer: M\r\n more\r\nPriority: 1\r\n\r\none\n\r\n\rtwo");
  // A continued Received header is kept as two lines, the second one indented.
  EXPECT_THAT(mail.ReceivedLines, ElementsAre("Received: from a", "      by b"));
  EXPECT_THAT(mail.OtherHeaders, ElementsAre("Priority: 1"));
  EXPECT_THAT(
      (std::vector{mail.HdrSubject, mail.HdrFromName, mail.HdrFrom, mail.HdrToName, mail.HdrTo, mail.HdrMessageId,
                   mail.HdrXMailer, mail.Body}),
      ElementsAre("a b", "Ann <A> Other", "ann@there.org", "", "bob@here.org", "1@there.org", "M", "one\r\rtwo\r"));
}

}  // namespace
}  // namespace gorvan::internet
