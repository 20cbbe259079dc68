/*
 * Stores netmail in a temporary station, runs whole scans over it and checks what reached the
 * robots, packets, flow files, holding directories or the internet, and what stayed in the
 * folders. A test first changes setup, node records and routes, then calls Store and Scan, and
 * afterwards reads the results from disk or from the lists that ScanStation fills. The disk
 * carries over between scans, so a second Scan in one test shows whether a message is sent twice
 * or a failed one is taken up again. The parsing of address kludges is tested on its own, without
 * a station.
 */
#include <utility>

#include "config/databases/route_table.h"
#include "msgbase/pkt/pkt_reader.h"
#include "robots/scan/scanned_message.h"
#include "robots/scan_fixture.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

using enum MsgAttribute;
using test::kHub;
using test::kLink;
using test::kOtherLink;
using test::kUplink;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A packet read back whole, with its messages in the order in which they were packed.
struct Packet {
  TPktHeaderInfo Info;
  std::vector<TPktMessage> Messages;
};

struct NetmailScanTest : testing::Test, test::ScanStation {
  // Finds the packet by its name, the address key in hexadecimal with .QQQ, and reads messages
  // until none is returned. The packet must exist, because the result of CreateReadOnly is
  // dereferenced unchecked.
  Packet PacketFor(const netaddress& address) {
    PktReader reader = *PktReader::CreateReadOnly(Concat(dir / "out/", HexLong(Open().AddressKey(address)), ".QQQ"));
    Packet packet{reader.Info()};
    while (const auto message = reader.ReadMessage()) packet.Messages.push_back(*message);
    return packet;
  }

  // Writes a table with a single route, so that mail for the whole zone, whatever its net, node
  // and point, goes by way of `via`. It has to be called before Scan, which reopens the
  // configuration.
  void RouteZoneVia(std::int16_t zone, const netaddress& via) {
    RouteTable table;
    table.PackVia[0] = via;
    table.RouteTo[0] = {{zone, netaddressspec::kAny, netaddressspec::kAny, netaddressspec::kAny}, 1};
    dir.Write("system/PACKFILE.GVN", BytesOf(table));
  }

  NetMail HeaderOf(std::string_view file) const { return RecordFrom<NetMail>(dir.Read(file)); }
};

TEST(AddressKludgesTest, CompleteTheHeadersAddresses) {
  const struct {
    std::string Text, Orig, Dest;
  } cases[] = {
      {"Hi\r", "2:10/11", "2:20/21"},
      {"\1MSGID: 3:30/31.4@net 1234\r", "3:30/31.4", "3:20/21"},
      {"\1MSGID: <a1@example.org> 1234\r", "2:10/11", "2:20/21"},
      {"\1INTL 4:40/41 5:50/51\r\1MSGID: 3:30/31 1\r\1TOPT 7\r\n\1FMPT 8\r", "5:50/51.8", "4:40/41.7"},
      {"\1TOPT 7\r\1MSGID: 3:30/31 1\r\1INTL 4:40/41 5:50/51\r", "5:50/51", "4:40/41.7"},
      {"Quoted:\r\1INTL 4:40/41 5:50/51\r", "2:10/11", "2:20/21"},
  };
  for (const auto& [text, orig, dest] : cases) {
    const AddressKludges read =
        ReadAddressKludges({{.DestNode = 21, .OrigNode = 11, .OrigNet = 10, .DestNet = 20}, text}, kHub);
    EXPECT_EQ(AddressToStr(read.Orig), orig) << text;
    EXPECT_EQ(AddressToStr(read.Dest), dest) << text;
  }
}

// The robot is chosen by the name the message is addressed to, whatever its case, a leading space
// or a trailing plus sign. Messages 5 and 6 are passed over for their Received and FileRequest
// attributes, and the truncated 8.msg is left alone without stopping the scan.
TEST_F(NetmailScanTest, OnlyNewRequestsForThisSystemReachTheRobots) {
  setup.PackLocalNetmail = true;
  Store(1, {.Orig = kLink, .Dest = kHub, .To = "gorvan+", .Attributes = {}});
  Store(2, {.Orig = kLink, .Dest = kHub, .To = "AreaFix", .Attributes = {}});
  Store(3, {.Orig = kLink, .Dest = kHub, .To = "FileMgr", .Attributes = {}});
  Store(4, {.Dest = kHub, .To = " areamgr"});
  Store(5, {.Orig = kLink, .Dest = kHub, .To = "GORVAN", .Attributes = {Received}});
  Store(6, {.Orig = kLink, .Dest = kHub, .To = "GORVAN", .Attributes = {FileRequest}});
  Store(7, {.Dest = kUplink, .To = "AreaFix"});
  dir.Write("netmail/8.msg", "too short");

  // Without CmdMgr no request is handed over, but the messages stay, so that the second scan can
  // still take them.
  commands.CmdMgr = false;
  Scan();
  EXPECT_THAT(requests, IsEmpty());
  commands.CmdMgr = true;
  Store(9, {.Dest = kUplink, .To = "AreaFix"});
  Scan();
  EXPECT_THAT(requests, ElementsAre("1.msg files", "2.msg files", "3.msg mail", "4.msg mail"));
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg", "3.msg", "4.msg", "5.msg", "6.msg", "8.msg"));
  // One message from each scan: the second was added to the packet that the first had left in the
  // outbound.
  EXPECT_EQ(PacketFor(kUplink).Messages.size(), 2);
}

// There are 33 requests, one in the folder of its own and 32 numbered 10 to 41. A scan hands over
// 32, beginning with that folder, so 40.msg is the last one and 41.msg waits for a later run.
TEST_F(NetmailScanTest, BothFoldersAreWalkedAndRequestsPastTheLimitWait) {
  setup.NetmailOutPath = dir.MakeDir("own");
  dir.Write("own/1.MSG", test::StoredNetmail{.Dest = kHub, .To = "AREAMGR"}.Encoded());
  for (int number = 10; number < 42; ++number) Store(number, {.Dest = kHub, .To = "GORVAN"});
  Scan();
  ASSERT_EQ(requests.size(), 32);
  EXPECT_EQ(requests.front(), "1.MSG mail");
  EXPECT_EQ(requests.back(), "40.msg files");
  EXPECT_TRUE(dir.Exists("netmail/41.msg"));
}

// Mail for 1:100/0 travels in a packet addressed to the uplink, while each message inside keeps
// its own sender and destination. The second Scan must add nothing: 1.msg has been erased, and
// 2.msg is marked Sent.
TEST_F(NetmailScanTest, RoutedMailIsPackedOnceUnderOurOwnHeader) {
  setup.PackLocalNetmail = true;
  setup.MsgHeaderStyle = MsgHeaderStyleType::DateStamps;
  AddNode(kUplink).PktPassword = "SECRET";
  RouteZoneVia(1, kUplink);
  constexpr netaddress kHost{1, 100, 0, 0};
  Store(1, {.Orig = kOtherLink, .Dest = kHost, .Attributes = {Private, KillSent}});
  Store(2, {.Dest = kHost, .Subject = "Kept"});
  Store(3, {.Dest = kHost, .Attributes = {Hold}});
  Store(4, {.Dest = kHost, .Attributes = {Crash}});
  Scan();
  EXPECT_THAT(shown, HasSubstr("Packing mail for 1:100/0 --> 2:280/1\n"));
  Scan();

  const Packet packet = PacketFor(kUplink);
  EXPECT_EQ(packet.Info.Orig, kHub);
  EXPECT_EQ(packet.Info.Dest, kUplink);
  EXPECT_EQ(packet.Info.Password, "SECRET");
  ASSERT_EQ(packet.Messages.size(), 2);
  const TPktMessage& first = packet.Messages[0];
  // The message came from 2:281/300 and is only passing through, so its header still names that
  // system and not the hub, which appears just in the packet header.
  EXPECT_THAT((std::array<int, 4>{first.Head.OrigNet, first.Head.OrigNode, first.Head.DestNet, first.Head.DestNode}),
              ElementsAre(281, 300, 100, 0));
  // KillSent concerns the stored copy at this station and is not passed on, while Private is.
  EXPECT_EQ(first.Head.Attribute, MsgAttributes{Private});
  EXPECT_EQ(first.Head.DateTime.View(), "04 Mar 24  10:20:30");
  EXPECT_THAT(first.Text, testing::MatchesRegex("\1INTL 1:100/0 2:281/300\r\1TID: [^\r]*\rSome text.\r"));

  // Hold and Crash keep 3.msg and 4.msg off the route although their zone matches it.
  EXPECT_THAT(dir.List("netmail"), ElementsAre("2.msg", "3.msg", "4.msg"));
  EXPECT_EQ(HeaderOf("netmail/2.msg").Attribute, (MsgAttributes{Local, Sent}));
  EXPECT_EQ(dir.Read("netmail/2.msg").substr(180, 4), "\x65\x58\xE4\x70");
}

// The fault lasts through both scans, so 1.msg stays in the folder after it was packed. The second
// scan must still recognise it as sent, or the uplink would get a duplicate.
TEST_F(NetmailScanTest, RoutedMailThatCannotBeErasedIsNotSentAgain) {
  RouteZoneVia(2, kUplink);
  Store(1, {.Attributes = {KillSent}});
  const test::Faults faults({.On = test::Call::Erase, .AndAllLater = true, .PathHolds = "1.msg"});
  Scan();
  Scan();
  EXPECT_EQ(PacketFor(kUplink).Messages.size(), 1);
}

// A message that cannot be changed as its fate asks is named with the system's reason.
TEST_F(NetmailScanTest, AMessageThatCannotBeChangedIsNamedWithTheReason) {
  RouteZoneVia(2, kUplink);
  // An attach of this system's whose file has gone is erased.
  const test::StoredNetmail orphan{
      .From = "Gorvan", .Subject = dir / "files/missing.zip", .Attributes = {Local, FileAttached}};
  // Each round pairs one failing call with a message whose handling needs that call. A failed
  // Close counts as a failed update just like a failed Write, since a full disk may show itself
  // only when buffered data is flushed.
  const struct {
    test::FaultPlan Plan;
    test::StoredNetmail Message;
    std::string Logged;
  } cases[] = {
      {{.On = test::Call::Write, .PathHolds = "netmail/1.msg"}, {.Attributes = {}}, "update"},
      {{.On = test::Call::Close, .PathHolds = "netmail/1.msg"}, {.Attributes = {}}, "update"},
      {{.On = test::Call::Erase, .PathHolds = "netmail/1.msg", .Error = EROFS}, orphan, "erase"},
  };
  for (const auto& [plan, message, action] : cases) {
    SCOPED_TRACE(action);
    Store(1, message);
    // Remembers the length of the log, so that a line from an earlier round cannot satisfy this
    // one.
    const std::size_t before = LogText().size();
    {
      // The fault ends with this block. Fired proves that the planned call was reached, without
      // which a round could pass on a scan that never tried the change.
      const test::Faults faults(plan);
      Scan();
      ASSERT_TRUE(faults.Fired());
    }
    const std::string reason = plan.Error == EROFS ? "File access denied (Read-only file system)"
                                                   : "Insufficient disk space (No space left on device)";
    EXPECT_THAT(LogText().substr(before),
                HasSubstr(Concat("? 14:07:09  Unable to ", action, ' ', dir / "netmail/1.msg: ", reason, '\n')));
    // A message whose erasure failed is still there, and the next round needs a folder that holds
    // just its own 1.msg.
    dir.Remove("netmail/1.msg");
  }
}

// The flow file is named after net and node in hexadecimal: 280 is 0118 and 200 is 00c8. Its
// extension follows the attributes, flo for plain mail, hlo for Hold and clo for Crash, which wins
// when both are set. KFS puts a ^ before the file name and TFS a #. A FLAGS line counts even after
// ordinary text, unlike the INTL line in the test of address kludges.
TEST_F(NetmailScanTest, LocalMailIsPackedAndItsFilesAttachedAsFlagsAsk) {
  setup.PackLocalNetmail = true;
  const std::string file = dir.Write("files/Game.zip", "game");
  // KillSent applies to the message and not to its file, so the flow file line has no prefix. The
  // subject is in capitals, yet the line must hold the name as it is on disk.
  Store(1, {.Subject = dir / "FILES/GAME.ZIP", .Attributes = {Local, FileAttached, KillSent}});
  Store(2, {.Subject = file, .Attributes = {Local, FileAttached, Hold}, .Text = "\1FLAGS DIR KFS\r"});
  Store(3, {.Subject = file, .Attributes = {Local, FileAttached, Crash, Hold}, .Text = "Hi\r\1FLAGS TFS\r"});
  Store(4, {.Subject = file, .Attributes = {FileAttached}});
  Store(5, {.Attributes = {Local, Sent}});
  Scan();
  EXPECT_EQ(dir.Read("flow/out/011800c8.flo"), file + '\n');
  EXPECT_EQ(dir.Read("flow/out/011800c8.hlo"), '^' + file + '\n');
  EXPECT_EQ(dir.Read("flow/out/011800c8.clo"), '#' + file + '\n');
  EXPECT_EQ(PacketFor(kLink).Messages.size(), 3);
  EXPECT_THAT(dir.List("netmail"), ElementsAre("4.msg", "5.msg"));
  EXPECT_THAT(shown, HasSubstr("Netmail for 2:280/200 (1.msg)\nAttachment for 2:280/200 (Game.zip)\n"));
}

// Six messages that each fail in their own way must stay byte for byte as they were, without even
// a Sent mark, and their files must survive KFS and TFS. Once the obstacles are gone, one ordinary
// scan has to deliver them all.
TEST_F(NetmailScanTest, MailStaysAsItIsWhenItCannotBePassedOn) {
  setup.PackLocalNetmail = true;
  // The folder for sent mail lies below out/, so the fault that stops packets also stops message
  // 5, which is already sent, from being filed away.
  setup.SentMailArea = {MsgBaseType::Msg, 0, ShortString<60>(dir.MakeDir("out/sent"))};
  ServeByHoldingDir(kLink);
  ServeByInternet(kOtherLink);
  RouteZoneVia(1, kUplink);
  const MsgAttributes attach{Local, KillSent, FileAttached};
  const std::vector<test::StoredNetmail> messages = {
      {.Subject = dir.Write("files/A", "a"), .Attributes = attach, .Text = "\1FLAGS KFS\r"},
      {.Dest = kOtherLink, .Subject = dir.Write("files/B", "b"), .Attributes = attach, .Text = "\1FLAGS TFS\r"},
      {.Dest = {1, 1, 1, 0}},
      {.Dest = kUplink},
      {.Dest = kUplink, .Subject = dir / "files/A", .Attributes = attach},
      {.Dest = kUplink, .Attributes = {Local, Sent}}};
  for (int number = 0; number < std::ssize(messages); ++number) Store(number, messages[number]);
  internetWorks = false;
  {
    // The holding directory remains writable here. Message 0 therefore fails on its packet, and
    // files/A must not be deleted on the strength of the copy alone.
    const auto faults = test::Faults::Unwritable("/out/");
    Scan();
  }
  for (int number = 0; number < std::ssize(messages); ++number) {
    EXPECT_EQ(dir.Read(Concat("netmail/", number, ".msg")), messages[number].Encoded()) << number;
  }
  EXPECT_EQ(dir.Read("files/A") + dir.Read("files/B"), "ab");
  EXPECT_EQ(counters.NetmailScanned, 0);

  // The fault ended with its block, so from here on both the outbound and the internet transfer
  // work.
  internetWorks = true;
  Scan();
  EXPECT_THAT(dir.List("netmail"), IsEmpty());
  EXPECT_EQ(dir.Read("hold/A"), "a");
}

// The path in a subject may come from another system, with a drive letter, backslashes and
// capitals. The local attach is still found as files/Echo.zip, and the one in transit is looked up
// in the inbound by its bare name. The receiver gets bare names too, as the paths mean nothing
// there.
TEST_F(NetmailScanTest, HoldingDirGetsTheFilesAndThePacketTheirBareNames) {
  ServeByHoldingDir(kLink).PktPassword = "HELD";
  dir.Write("files/Echo.zip", "echo");
  dir.Write("in/transit.zip", "transit");
  Store(1, {.Subject = "C:" + ReplaceChar(dir / "FILES/ECHO.ZIP", '/', '\\'), .Attributes = {Local, FileAttached}});
  Store(2, {.Orig = kUplink, .Subject = "D:\\OUT\\TRANSIT.ZIP", .Attributes = {FileAttached}, .Text = "\1FLAGS KFS\r"});
  {
    // While the files cannot be put in the holding directory, no packet may appear in out either,
    // or the link would get a message announcing a file that is not there.
    const auto faults = test::Faults::Unwritable("/hold/");
    Scan();
  }
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg"));
  EXPECT_THAT(dir.List("out"), IsEmpty());

  Scan();
  EXPECT_THAT(dir.List("hold"), ElementsAre("Echo.zip", "transit.zip"));
  // The first attach has no KFS and keeps its source file; the second has it, and its file leaves
  // the inbound.
  EXPECT_EQ(dir.Read("files/Echo.zip"), "echo");
  EXPECT_THAT(dir.List("in"), IsEmpty());
  EXPECT_THAT(dir.List("netmail"), IsEmpty());
  const Packet packet = PacketFor(kLink);
  EXPECT_EQ(packet.Info.Password, "HELD");
  EXPECT_EQ(packet.Messages.at(0).Subject, "ECHO.ZIP");
  EXPECT_EQ(packet.Messages.at(1).Subject, "TRANSIT.ZIP");
}

// Message 1 is Crash mail, which the record of the link reroutes to its internet address, and TFS
// then empties the bundle but leaves the file in place. Message 2 is on Hold and is not rerouted.
// Message 3 goes out because the name it is addressed to is an e-mail address, whereas message 4,
// the same but without Local, is not relayed.
TEST_F(NetmailScanTest, InternetTakesMailByNodeRecordOrByToName) {
  setup.Internet.Gateway = true;
  ServeByInternet(kLink).Gateway = GatewayType::ReroutedMail;
  AddNode(kLink).RerouteMail = {RerouteOption::CrashMail};
  const std::string bundle = dir.Write("out/0000FF9C.TU0", "mail");
  Store(1, {.Subject = bundle, .Attributes = {Local, FileAttached, Crash, KillSent}, .Text = "\1FLAGS TFS\r"});
  Store(2, {.Attributes = {Local, Hold}});
  Store(3, {.Dest = kUplink, .To = "Bob@example.org"});
  Store(4, {.Dest = kUplink, .To = "victim@example.org", .Attributes = {}});
  Scan();
  ASSERT_EQ(mails.size(), 2);
  EXPECT_EQ(mails[0].Header.EMail, "link@example.org");
  EXPECT_TRUE(mails[0].Header.Encode);
  EXPECT_THAT(mails[0].Header.AttachedFiles, ElementsAre(bundle));
  EXPECT_EQ(mails[1].Header.EMail, "Bob@example.org");
  EXPECT_FALSE(mails[1].Header.Encode);
  EXPECT_THAT(mails[1].Text, HasSubstr("Some text.\r"));
  EXPECT_EQ(counters.NetmailScanned, 2);
  EXPECT_EQ(dir.Read(bundle), "");
  EXPECT_THAT(dir.List("netmail"), ElementsAre("2.msg", "3.msg", "4.msg"));
  EXPECT_TRUE(HeaderOf("netmail/3.msg").Attribute.Has(Sent));
}

// Three subjects for three destinations make nine messages, none of them Local. Files outside the
// inbounds must not be copied, mailed, deleted for KFS or offered to the file find receiver, which
// would erase whatever packet it was given. The message texts may still travel: three go to
// kOtherLink and three received ones to the internet area, which makes the six mails, none with an
// attachment.
TEST_F(NetmailScanTest, AStrangersAttachReachesNothingOutsideTheInbounds) {
  ServeByHoldingDir(kLink);
  ServeByInternet(kOtherLink);
  setup.RcvdMailArea = {MsgBaseType::Internet, 0, ShortString<60>("sysop@example.org")};
  commands.CmdFileFind = true;
  receivers.ScanPacketForFileFind = [](const Path& packet) { return static_cast<bool>(EraseFileEx(packet)); };
  const std::string bundle = dir.Write("out/0000FF9C.TU0", "mail");
  int number = 0;
  for (const std::string& subject : {dir / "system/setup.gvn", std::string("../system/setup.gvn .."), bundle}) {
    for (const netaddress& dest : {kLink, kOtherLink, kHub}) {
      const MsgAttributes attributes =
          dest == kHub ? MsgAttributes{FileAttached, Received} : MsgAttributes{FileAttached};
      Store(++number, {kUplink, dest, "Mallory", "Bob", subject, attributes, "\1FLAGS KFS\r"});
    }
  }
  Scan();
  EXPECT_EQ(dir.Read("system/setup.gvn").size(), sizeof(GORVANcfg));
  EXPECT_EQ(dir.Read(bundle), "mail");
  EXPECT_THAT(dir.List("hold"), IsEmpty());
  ASSERT_EQ(mails.size(), 6);
  for (const Mail& mail : mails) EXPECT_FALSE(mail.Header.Flavours.Has(FlavourType::Attach));
}

// Message 2 is routed and filed in the same scan. The areas number their messages from 1 on their
// own, so 3.msg becomes msgbase/rcvd/1.msg. Message 4 has no route and PackLocalNetmail is off, so
// it stays.
TEST_F(NetmailScanTest, SentAndReceivedMailIsFiledAway) {
  setup.SentMailArea = {MsgBaseType::Msg, 0, ShortString<60>(dir.MakeDir("msgbase/sent"))};
  setup.RcvdMailArea = {MsgBaseType::Msg, 0, ShortString<60>(dir.MakeDir("msgbase/rcvd"))};
  RouteZoneVia(1, kUplink);
  Store(1, {.Subject = "Gone", .Attributes = {Local, Sent}});
  Store(2, {.Dest = {1, 1, 1, 0}, .Subject = "Just routed"});
  Store(3, {.Orig = kLink, .Dest = kHub, .Subject = "Read", .Attributes = {Received, Private}});
  Store(4, {.Subject = "Waiting"});
  Scan();
  EXPECT_THAT(dir.List("netmail"), ElementsAre("4.msg"));
  EXPECT_EQ(HeaderOf("msgbase/sent/1.msg").Subject.View(), "Gone");
  EXPECT_EQ(HeaderOf("msgbase/sent/2.msg").Subject.View(), "Just routed");
  EXPECT_TRUE(HeaderOf("msgbase/rcvd/1.msg").Attribute.Has(Private));
  EXPECT_THAT(shown, AllOf(HasSubstr("Sent mail 2:280/200 (1.msg)\n"), HasSubstr("Rcvd mail 2:280/100 (3.msg)\n")));
}

// The filed copy becomes an echomail message in a packet that the station addresses to itself. The
// mail was for kLink and is private, so out must not hold a packet for any other system.
TEST_F(NetmailScanTest, ACopyForAPacketStaysAtThisStation) {
  setup.SentMailArea = {MsgBaseType::Pkt, 0, {}, ShortString<40>("SENT")};
  Store(1, {.Dest = kLink, .Subject = "Private", .Attributes = {Local, Sent, Private}});
  Scan();
  EXPECT_THAT(dir.List("netmail"), IsEmpty());
  EXPECT_THAT(dir.List("out"), ElementsAre(HexLong(Open().AddressKey(kHub)) + ".QQQ"));
  const Packet packet = PacketFor(kHub);
  EXPECT_EQ(packet.Info.Dest, kHub);
  ASSERT_EQ(packet.Messages.size(), 1);
  EXPECT_THAT(packet.Messages[0].Text, testing::StartsWith("AREA:SENT\r"));
}

// Messages 1 and 2 come from Gorvan and go, one for its age and one for its missing file. Message
// 4 lacks the same file but was written by a person, so it stays. Message 3 names its file in
// capitals, which must not make an existing file count as missing.
TEST_F(NetmailScanTest, OwnAttachesGoWhenOldOrWithoutTheirFile) {
  setup.OldAttachDays = 5;
  const auto attach = [](std::string subject, std::string from = "Gorvan") {
    return test::StoredNetmail{
        .From = std::move(from), .Subject = std::move(subject), .Attributes = {Local, FileAttached}};
  };
  test::StoredNetmail old = attach(dir.Write("tic/OLD.TIC", "tic"));
  // With the leap day, 28 February 2024 is five days before 4 March, which reaches the limit set
  // in OldAttachDays.
  old.Date = "28 Feb 24  10:20:30";
  Store(1, old);
  Store(2, attach(dir / "files/missing.zip"));
  Store(3, attach(UpperStr(dir.Write("files/Mixed.zip", "zip"))));
  Store(4, attach(dir / "files/missing.zip", "The Sysop"));
  Store(5, attach(dir.Write("queue/long_lower_case_name.zip", "zip"), "The Sysop"));
  Scan();
  EXPECT_THAT(dir.List("netmail"), ElementsAre("3.msg", "4.msg", "5.msg"));
  EXPECT_THAT(dir.List("tic"), IsEmpty());
  // The file of 5.msg is still attached, so the clean-up must recognise its long lower-case name
  // and leave it.
  EXPECT_THAT(dir.List("queue"), Not(IsEmpty()));
  EXPECT_THAT(shown, HasSubstr("Removing old file attach to : BOB (1.msg)\nMsg (2.msg) is missing file-attachment\n"));
}

// The attach is for this system, which is point 9 here. The first scan consumes 1.PKT but is
// refused the other packet, so the message has to stay. In the second scan 1.PKT is already gone,
// which must not keep the message alive. 2.msg is for a link, so its packet is never offered to
// the receiver.
TEST_F(NetmailScanTest, AnAttachForFileFindGoesWhenAllItsPacketsAreConsumed) {
  setup.PointNumber = 9;
  commands.CmdFileFind = true;
  std::string refused = "00000002.MO0";
  // Captures `refused` by reference, so clearing the string later makes the same receiver accept
  // the second packet.
  receivers.ScanPacketForFileFind = [&](const Path& packet) { return packet.Name() != refused && EraseFileEx(packet); };
  const std::string subject = dir.Write("out/1.PKT", "1") + ' ' + dir.Write("out/00000002.MO0", "2");
  ASSERT_LE(subject.size(), 71);
  Store(1, {.Dest = {2, 280, 100, 9}, .Subject = subject, .Attributes = {Local, FileAttached}});
  Store(2, {.Subject = dir.Write("out/00000003.MO0", "3"), .Attributes = {Local, FileAttached}});
  Scan();
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg"));
  EXPECT_THAT(dir.List("out"), ElementsAre("00000002.MO0", "00000003.MO0"));
  refused.clear();
  Scan();
  EXPECT_THAT(dir.List("netmail"), ElementsAre("2.msg"));
  EXPECT_THAT(dir.List("out"), ElementsAre("00000003.MO0"));
}

// The scan waits 30 seconds on the test clock for the lock to go and then gives up on the
// clean-up. A message that cannot be read may be the one that A.TIC is attached to, so the file
// must stay. The request in 2.msg is handled all the same.
TEST_F(NetmailScanTest, ALockedMessageIsWaitedForAndThenStopsTheCleanUp) {
  dir.Write("tic/A.TIC", "tic");
  Store(1, {});
  Store(2, {.Dest = kHub, .To = "GORVAN"});
  const File held = *File::Open(dir / "netmail/1.msg", OpenMode::Exclusive);
  Scan();
  EXPECT_EQ(clock.NowPacked(), test::kTestTime + 30);
  EXPECT_THAT(shown, HasSubstr("1.msg locked, retrying for 30 seconds\n"
                               "System is busy, Netmail folder will not be scanned\n"));
  EXPECT_TRUE(dir.Exists("tic/A.TIC"));
  EXPECT_THAT(requests, ElementsAre("2.msg files"));
}

}  // namespace
}  // namespace gorvan
