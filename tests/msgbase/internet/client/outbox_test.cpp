/*
 * Checks that one mail, handed to an Outbox, is written in the files and formats of each supported
 * client. The fixture builds an Outbox per client over an empty directory with a fixed clock, so
 * that names, dates and binary records can be compared byte for byte. Further tests make writes
 * fail at every step, put older files in the way, attach a file, and pass values that would break
 * a header or a command line. After a failure the directory must look as it did before.
 */
#include "msgbase/internet/client/outbox.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msgbase/internet/client/outlook.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan::internet {
namespace {

using namespace std::string_literals;
using enum pop_style;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using Files = std::map<std::string, std::string>;

// By default a line ends in LF CR, in that order; UUCP and SOUP mails use a plain LF.
std::string Lines(std::initializer_list<std::string> lines, std::string_view end = "\n\r") {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(end);
  return text;
}

std::string StandardMail(std::string_view end = "\n\r") {
  return Lines({"Message-ID: <1@here.org>", "To: Ann <ann@there.org>", "Date: Tue +0100", "From: Bob <bob@here.org>",
                "Subject: Hi", "Organization: Hub", "X-Mailer: M", "", "text"},
               end);
}

// Zeros, but for the given bytes at the given offsets.
std::string Image(std::size_t size, const std::map<std::size_t, std::string>& fields) {
  std::string bytes(size, '\0');
  // The fields must lie inside the given size. One that ran over the end would make the record
  // longer without any error.
  for (const auto& field : fields) bytes.replace(field.first, field.second.size(), field.second);
  return bytes;
}

class OutboxTest : public testing::Test {
 protected:
  Outbox OutboxOf(pop_style kind) const {
    // For Outlook the path ends in the mailbox's name without extension, for the others it is just
    // the directory.
    return Outbox({kind, dir.Root() + (kind == pop_outlook ? "Out" : ""), "TXT", "gate", "acct", 1}, clock);
  }

  Files Contents() const {
    Files files;
    for (const std::string& name : dir.List()) files[name] = dir.Read(name);
    return files;
  }

  void Clear() const {
    for (const std::string& name : dir.List()) dir.Remove(name);
  }

  test::TempDir dir;
  test::FixedClock clock;
  SMTPobj mail{.HdrFrom = "bob@here.org",
               .HdrFromName = "Bob",
               .HdrTo = "ann@there.org",
               .HdrToName = "Ann",
               .HdrDate = "Tue +0100",
               .HdrSubject = "Hi",
               .HdrMessageId = "1@here.org",
               .HdrOrganization = "Hub",
               .HdrXMailer = "M",
               .Body = "text\r"};
};

TEST_F(OutboxTest, EachClientGetsItsOwnFiles) {
  // The test time and 1000.
  const std::string name = "65E72AF5.TXT";
  const std::string eudora =
      Lines({"From \?\?\?@\?\?\? Tue +0100", "To: Ann <ann@there.org>", "From: Bob <bob@here.org>", "Subject: Hi",
             "Cc:", "Bcc:", "X-Attachments:", "In-Reply-To:", "References:", "", "text"});
  // The table record below holds this size as 0x96.
  ASSERT_EQ(eudora.size(), 150U);
  // This size turns up as 0x93 in the Outlook records and as 147 in MR2I.OUT. SOUP ends each of
  // the nine lines with one byte instead of two, which gives 147 - 9 = 138, or 0x8A.
  ASSERT_EQ(StandardMail().size(), 147U);
  // In the Outlook mailbox a mail is 16 bytes of record header, 147 of text and a NUL, so 164
  // (0xA4); with the 84-byte file header the file has 248 (0xF8). The index entry is 212 fixed
  // bytes and 68 of strings, each string led by its length including the NUL: 280 (0x118), which
  // behind the 80-byte header makes 360 (0x168). Eudora's time at offset 8 is 0x65E718FD, 3600
  // seconds before the test time, in line with +0100.
  const std::map<pop_style, Files> cases = {
      {pop_normal, {{name, StandardMail()}}},
      {pop_postroad,
       {{name,
         "\5\1Ann <ann@there.org>\n\5\13Bob <bob@here.org>\n\0051Bob <bob@here.org>\n\5\17Hi\nOrganization: Hub\n"
         "\n\rtext\n\r"}}},
      {pop_nettamer, {{"MAIL.$0001", "ann@there.org\nHi\n\n\rtext\n\r"}}},
      {pop_pmmail,
       {{name, StandardMail()},
        {"FOLDER.BAG",
         Lines({"1", "0", "24-03-05", "14:07:09", "Hi", "ann@there.org", "Ann", "bob@here.org", "Bob", "0K", name},
               "\xDE") +
             "\n"}}},
      {pop_uucp,
       {{"TM0001.DAT", "From gate!here.org!bob Tue +0100\n" + StandardMail("\n")},
        {"TM0001.CMD",
         "S TM0001.DAT D.gate_txM0001 uucp - TM0001.DAT 0666\nS TM0001.XQT X.gate_txM0001 uucp - TM0001.XQT 0666\n"},
        {"TM0001.XQT", "# GORVAN\nU GORVAN gate\nF D.gate_txM0001\nI D.gate_txM0001\nC rmail ann@there.org\n"}}},
      {pop_soup, {{"MAIL.MSG", "\0\0\0\x8A"s + StandardMail("\n")}}},
      {pop_eudora,
       {{"OUT.MBX", eudora + "\n"},
        {"OUT.TOC", Image(104, {{0, "0\0\x08"s},
                                {8, "Out"},
                                {40, "\1"},
                                {46, "A\0F\0\x26\x02\x95\x01"s},
                                {70, "\2\0\2"s},
                                {84, "\x8C"},
                                {102, "\1"}}) +
                        Image(220, {{4, "\x96"},
                                    {8, "\xFD\x18\xE7\x65"},
                                    {12, "\7"},
                                    {16, "\1"},
                                    {18, "02:07 PM 05-03-24 +0100"},
                                    {50, "bob@here.org"},
                                    {114, "Hi"}})}}},
      {pop_ka9q, {{name, StandardMail()}, {"65E72AF5.WRK", "there.org\nbob@here.org\nann@there.org\n"}}},
      {pop_mr2ice,
       {{name, StandardMail()},
        {"MR2I.OUT", std::string(27, ' ') + "65E72AF5 TXT         147o 24/03/05 14:07" + std::string(16, ' ') +
                         "bob@here.org\1Hi\1\1ann@there.org\n"}}},
      {pop_pegasus,
       {{name,
         Lines({"ann@there.org, Hi" + std::string(35, ' ') + "\r", "SY:0", "TO:ann@there.org", "SU:Hi", "CC:", "EN:0",
                "CS:0", "RC:0", "DC:0", "UR:0", "SS:0", "SG:0", "MI:1", "EX:0", "TE: 1", "FL:0", "", "text", "\x15"})},
        {"WINPMFUA.PM", "ann@there.org\n"}}},
      {pop_outlook,
       {{"Out.MBX", Image(84, {{0, "JMF6\3\0\1"s}, {8, "\1"}, {12, "\1"}, {16, "\xF8"}}) +
                        Image(16, {{1, "\x7F"}, {3, "\x7F\1"}, {8, "\xA4"}, {12, "\x93"}}) + StandardMail() + '\0'},
        {"Out.IDX", Image(80, {{0, "JMF9\4\0\1"s}, {8, "\1"}, {12, "\x68\1"}, {16, "\1"}, {20, "\x10\0\1"s}}) +
                        Image(212, {{0, "\x0E"},
                                    {8, "\1"},
                                    {12, "\x50"},
                                    {16, "\x18\1"},
                                    {20, "\x54"},
                                    {24, "\xA4"},
                                    {28, "\xF8"},
                                    {32, "\1\0(\x10"s},
                                    {42, "\x93"},
                                    {46, "\x88"},
                                    {50, "\1"},
                                    {58, "\x93"},
                                    {66, "\1"},
                                    {122, "\x8D"},
                                    {126, "\x93"},
                                    {138, "\1"},
                                    {186, "\x59"}}) +
                        "\3\0\0\0Hi\0\x0E\0\0\0ann@there.org\0\4\0\0\0Bob\0\1\0\0\0\0\1\0\0\0\0\1\0\0\0\0\5\0\0\0acct\0"
                        "\1\0\0\0\0\1\0\0\0\0\0"s}}},
  };
  for (const auto& [kind, files] : cases) {
    // Files of one client would otherwise show up in the comparison for the next, or change the
    // names and numbers it picks.
    Clear();
    EXPECT_TRUE(OutboxOf(kind).Write(mail));
    EXPECT_EQ(Contents(), files) << static_cast<int>(kind);
  }
}

TEST_F(OutboxTest, AFailedWriteLeavesTheClientsFilesAsTheyWere) {
  // Counts through the clients by number, so pop_outlook has to remain the last of them.
  for (int number = 0; number <= static_cast<int>(pop_outlook); ++number) {
    Clear();
    Outbox outbox = OutboxOf(static_cast<pop_style>(number));
    // The first mail creates the client's files. The one that fails is thus added to existing
    // files, where a half-done append could do harm.
    ASSERT_TRUE(outbox.Write(mail));
    const Files before = Contents();
    for (const test::Call call : {test::Call::OpenForWriting, test::Call::Write}) {
      // Lets the first, second, third and so on call fail, until a write gets through before its
      // turn comes. Every step of every client is hit without the test knowing how many there are.
      for (int nth = 1;; ++nth) {
        for (const std::string& name : dir.List()) {
          // Puts the files back as they were before each try and removes what a completed write
          // added. The cast to void gives both branches the same type.
          before.contains(name) ? void(dir.Write(name, before.at(name))) : dir.Remove(name);
        }
        const test::Faults faults({.On = call, .Nth = nth});
        const bool written = static_cast<bool>(outbox.Write(mail));
        // A write succeeds exactly when no fault struck; a failure that goes unreported is an
        // error as well.
        ASSERT_NE(written, faults.Fired()) << number << ' ' << nth;
        if (written) break;
        EXPECT_EQ(Contents(), before) << number << ' ' << nth;
      }
    }
  }
}

TEST_F(OutboxTest, NewNamesAndNumbersFollowTheExistingOnes) {
  // Numbers go on from the highest one found, in any case of letters and at any width: $0A is
  // followed by $000B in hexadecimal, and for UUCP the .CMD file counts as much as the .DAT.
  for (const char* name : {"mail.$0A", "65E72AF5.TXT", "TM0001.DAT", "TM0002.CMD"}) dir.Write(name, "old");
  // The reply list already has a mail area, r002, so the mail joins it. The news area and the odd
  // first line are passed over.
  dir.Write("replies", " MAIL\nR001\tnews\tBn\nr002\tmail\tbn\n");
  // Offset 12 holds the last number given out, here 7. The byte at 83 is a marker in a part of the
  // header that an append has to keep.
  dir.Write("out.mbx", Image(84, {{12, "\7"}, {83, "k"}}));
  EXPECT_EQ(OutboxOf(pop_nettamer).Write(mail)->Name(), "MAIL.$000B");
  // 1000 more than the name already taken: 0x65E72AF5 + 0x3E8.
  EXPECT_EQ(OutboxOf(pop_normal).Write(mail)->Name(), "65E72EDD.TXT");
  EXPECT_EQ(OutboxOf(pop_uucp).Write(mail)->Name(), "TM0003.DAT");
  EXPECT_EQ(OutboxOf(pop_soup).Write(mail)->Name(), "r002.MSG");

  for (int i = 0; i < 2; ++i) EXPECT_TRUE(OutboxOf(pop_outlook).Write(mail));
  const std::string mailbox = dir.Read("out.mbx");
  // The mailbox held no mails, so the first new one starts at 84 and is 164 bytes long. The second
  // follows it with number 9, after 7 and 8.
  EXPECT_EQ(RecordFrom<ol_msgrecheader>(mailbox, 84 + 164).RecHeadNo, 9);
  EXPECT_EQ(mailbox[83], 'k');
}

TEST_F(OutboxTest, PlainTextIsWrappedAndAFileFollowsIt) {
  // One line of 100 characters, broken at the blank, which is dropped.
  mail.Body = Concat(std::string(69, 'a'), ' ', std::string(30, 'b'), '\r');
  // One byte more than the 45 an encoded line takes, so a second, short line is needed.
  mail.Attachment = dir.Write("A.ZIP", std::string(45, '\0') + "a");
  ASSERT_TRUE(OutboxOf(pop_soup).Write(mail));
  const std::string text = dir.Read("MAIL.MSG");
  // The framing is that of uuencode, but the characters are the base64 alphabet: t is 45 and A is
  // 0, so the first line is a length and 60 A's. B is 1 and YQ is the single letter a, without
  // padding.
  EXPECT_THAT(text, EndsWith(Lines({"", std::string(69, 'a'), std::string(30, 'b'), "", "begin 644 A.ZIP",
                                    "t" + std::string(60, 'A'), "BYQ", "`", "end"},
                                   "\n")));
  EXPECT_EQ(text.size(), 4U + 0x143);
  // The length in front, highest byte first, covers the wrapped text and the attachment but not
  // its own four bytes: 0x143 = 323.
  EXPECT_THAT(text, StartsWith("\0\0\1\x43"s));

  dir.Remove("A.ZIP");
  // A missing attachment fails the whole mail, and the mail written before stays alone in the
  // file.
  EXPECT_FALSE(OutboxOf(pop_soup).Write(mail));
  EXPECT_EQ(dir.Read("MAIL.MSG"), text);
}

TEST_F(OutboxTest, ValuesCannotAddLinesOrCommands) {
  // The address ends up on the job's "C rmail" line. It is refused if it is empty, starts with a
  // dash, or holds a blank, a line end or a character with a meaning to a shell.
  for (const char* address : {"", "-oQ/tmp", "a@b c@d", "a@b;reboot", "`id`@b", "a|b", "a@b\nC rm", "$(id)@b"}) {
    mail.HdrTo = address;
    EXPECT_FALSE(OutboxOf(pop_uucp).Write(mail)) << address;
  }
  // The refusal comes before any of the three job files is left behind.
  EXPECT_THAT(dir.List(), ElementsAre());

  // Route characters such as ! and % are still allowed in an address.
  mail.HdrTo = "hop!ann%far@there.org";
  mail.HdrSubject = "Hi\r\nBcc: eve@else.org\0"s;
  // CR, LF and NUL each become a blank, so the text behind them stays part of the subject and does
  // not turn into a Bcc header.
  EXPECT_THAT(dir.Read(OutboxOf(pop_uucp).Write(mail)->Name()), HasSubstr("\nSubject: Hi  Bcc: eve@else.org \n"));
}

}  // namespace
}  // namespace gorvan::internet
