/*
 * Mails file requests to a whole station and checks what it asks for and what it sends back. The
 * fixture installs a request processor that keeps the list it was given and may write the answer
 * over the same file. Request delivers one mail, scans once, checks that no GIRF.$$$ is left
 * behind and returns the outgoing mails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/faults.h"
#include "support/mail_station.h"

namespace gorvan {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class MailedRequestTest : public testing::Test {
 protected:
  MailedRequestTest() {
    station.AddNode(test::kUplink).EncodeFreqs = true;
    NodeMGRrec& node = station.AddNode(test::kLink);
    node.SysOp = "Ann";
    node.InternetAddress = "ann@there.org";
    node.EncodeFreqs = true;
    // The address is added only for a known node, so a stranger's recorded text ends with the list
    // itself.
    station.Mail().SetRequestProcessor([this](const Path& list, const StoredNode& requester) {
      requests.push_back(dir.Read(list.Text()) +
                         AddressToStr(requester.NodeFound() ? requester.Address : netaddress{}));
      if (response) dir.Write(list.Text(), *response);
      return response.has_value();
    });
  }

  std::vector<std::string> Request(std::string_view from, std::string_view body = "FREQ A.ZIP\n") {
    station.Deliver({Concat("From: ", from, "\nSubject: freq\n\n", body)});
    station.Mail().ScanIncomingMail();
    EXPECT_FALSE(dir.Exists("system/GIRF.$$$"));
    return station.TakeOutgoing();
  }

  test::MailStation station{test::kHub, "bob@here.org"};
  test::TempDir& dir = station.dir;
  const std::string kept = dir.Write("files/" + std::string(80, 'd') + "/A b.ZIP", "abc");
  const std::string temporary = dir.Write("temp/A.TIC", "def");
  // A plus keeps the file after sending and a minus erases it. The empty line and the missing
  // GONE.ZIP yield no mail, so four lines give two.
  std::optional<std::string> response = Concat('+', kept, "\n\n", dir / "GONE.ZIP", "\n-", temporary, '\n');
  std::vector<std::string> requests;
};

TEST_F(MailedRequestTest, AStrangerGetsAttachments) {
  // Only a.zip and B* are asked for: the key may be indented, in any case and followed by a colon
  // or equals sign, but FREQUENT is another word and a bare FREQ names nothing.
  EXPECT_THAT(Request("Eve <eve@else.org>", "Hello\n freq: a.zip !pw \nFREQ = B*\nFREQUENT\nFREQ\nFREQ:\n"),
              ElementsAre(AllOf(HasSubstr("To: eve@else.org\n"), HasSubstr("begin 644 A b.ZIP\n\rDYWJj\n")),
                          HasSubstr("Subject: A.TIC\n")));
  EXPECT_THAT(requests, ElementsAre("eve@else.org\na.zip !pw\nB*\n"));
  EXPECT_TRUE(dir.Exists(kept) && !dir.Exists(temporary));
  EXPECT_THAT(dir.List("mail/in"), IsEmpty());
  EXPECT_THAT(station.shown, HasSubstr("  Encoding file: " + kept + "\n"));
  EXPECT_EQ(station.counters.InetFreqCount, 1);
}

TEST_F(MailedRequestTest, ANodeGetsEncodedParts) {
  EXPECT_THAT(Request("ann@there.org"),
              ElementsAre(AllOf(HasSubstr("To: Ann <ann@there.org>\n"), HasSubstr("GORVAN_FILE_NAME: A b.ZIP\n")),
                          HasSubstr("GORVAN_MSG_DEST_ADDRS: 2:280/200.0\n")));
  EXPECT_THAT(requests, ElementsAre("ann@there.org\nA.ZIP\n2:280/200"));
  EXPECT_THAT(dir.List("mail/sent"), SizeIs(2));
}

TEST_F(MailedRequestTest, ARequestersOwnLinesAreNeverTakenForPaths) {
  // Without a response the list still holds the requester's lines. Both the sender and a request
  // begin with a minus and an existing path, which must not be read as an answer and erase the
  // file.
  response.reset();
  EXPECT_THAT(Request("-" + temporary, Concat("FREQ ", temporary, "\nFREQ -", temporary, '\n')), IsEmpty());
  EXPECT_TRUE(dir.Exists(temporary));
  EXPECT_THAT(requests, SizeIs(1));

  // Without a usable address it is not looked at.
  for (const std::string& from : {std::string(), std::string(60, 'a') + "@else.org"}) Request(from);
  EXPECT_THAT(requests, SizeIs(1));
  EXPECT_THAT(dir.List("mail/in"), IsEmpty());
}

TEST_F(MailedRequestTest, ARequestThatCannotBeAnsweredNowWaits) {
  for (const char* unwritable : {"mail/out", "GIRF"}) {
    // The fault lasts for one round, and neither mail may leave the inbound, so two are waiting at
    // the end.
    const auto faults = test::Faults::Unwritable(unwritable);
    Request("eve@else.org");
  }
  EXPECT_TRUE(dir.Exists(temporary));
  EXPECT_THAT(dir.List("mail/in"), SizeIs(2));
}

}  // namespace
}  // namespace gorvan
