/*
 * Checks packets from both ends: headers are encoded and decoded against byte images, the reader
 * gets sound and damaged packets, and the poster's output is compared byte for byte. A packet is a
 * 58-byte header, then messages that each begin with the word 2, then a zero word as end mark. The
 * poster appends to an existing packet, so much of the work here is to prove that a failed, torn
 * or competing write never harms the messages already in it.
 */
#include "msgbase/pkt/pkt_file.h"

#include <gmock/gmock.h>

#include "msgbase/posting_fixture.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr netaddress kPoint{2, 280, 100, 5};
constexpr netaddress kFarPoint{1, 105, 42, 3};

// From kPoint to kFarPoint, at the test time.
const std::string kType2Plus = Words({100, 42, 2024, 2, 5, 14, 7, 9, 0, 2, 0xFFFF, 105, 0x06FE}) +
                               NulPadded("Secret", 8) + Words({2, 1, 280, 0x0100, 0x0100, 1, 2, 1, 5, 3, 0, 0});
// Type 2.2 puts the points where the other kinds keep year and month, and has the word 2 at offset
// 16, ahead of the type. Password and domains fill eight bytes each, without a NUL if they are
// that long.
const std::string kType22 = Words({100, 42, 5, 3, 0, 0, 0, 0, 2, 2, 280, 105, 0x01FE}) + "LongPass" + Words({2, 1}) +
                            NulPadded("fidonet", 8) + "othernet" + Words({0, 0});
const std::string kEnd = Words({0});

// Seven words open a message: type, the two nodes, the two nets, attribute and cost. Destination
// node and net are thus at offsets 4 and 8.
std::string Packed(const std::string& text, const std::string& toName = "Ann") {
  return Words({2, 100, 200, 280, 280, 0, 0}) + NulPadded("05 Mar 24  14:07:09", 20) + toName + "\0Bob\0Report\0"s +
         text + '\0';
}

std::string With(std::string bytes, std::size_t offset, unsigned word) {
  return bytes.replace(offset, 2, Words({word}));
}

TEST(PktHeader, IsWrittenAsType2PlusOr22) {
  TPktHeaderInfo info = FillHeaderInfo(kPoint, kFarPoint, "Secret");
  EXPECT_EQ(EncodePktHeader(info, kTestTime), kType2Plus);
  EXPECT_EQ(EncodePktHeader(FillHeaderInfo22(kPoint, kFarPoint, "LongPassword", "fidonet", "othernets"), kTestTime),
            kType22);
  // A year that is already set keeps the header's own date fields, here all zero but the year,
  // instead of the time passed in.
  info.Year = 2001;
  EXPECT_EQ(EncodePktHeader(info, kTestTime).substr(4, 12), Words({2001, 0, 0, 0, 0, 0}));
}

TEST(PktHeader, EveryKindIsRead) {
  using enum TPktType;
  const std::string type2 = With(kType2Plus, 20, 280).substr(0, 38) + std::string(20, '\0');
  // A point sends 0xFFFF as its net at offset 20 and the real one at 38, which is used only if the
  // point at 50 is not zero; hence 65535 in the third case. Type 2+ is recognised by the word at
  // 40 being the byte-swapped copy of the one at 44. Where they disagree the header is plain type
  // 2, without points and with the zone from offset 34. The last case puts such a matching pair
  // into the domain of a 2.2 header, which must still be read as 2.2.
  const struct {
    std::string Bytes;
    TPktType Kind;
    const char* Addresses;
  } cases[] = {
      {kType2Plus, ptType2Plus, "2:280/100.5 1:105/42.3"},
      {With(kType2Plus, 20, 281), ptType2Plus, "2:281/100.5 1:105/42.3"},
      {With(kType2Plus, 50, 0), ptType2Plus, "2:65535/100 1:105/42.3"},
      {With(With(kType2Plus, 40, 1), 34, 7), ptType2, "7:65535/100 1:105/42"},
      {type2, ptType2, "2:280/100 1:105/42"},
      {With(type2, 18, 3), ptUnknown, "2:280/100 1:105/42"},
      {With(With(kType22, 40, 0x0100), 44, 1), ptType22, "2:280/100.5 1:105/42.3"},
  };
  for (const auto& header : cases) {
    const TPktHeaderInfo info = DecodePktHeader(header.Bytes);
    EXPECT_EQ(info.Kind, header.Kind) << header.Addresses;
    EXPECT_EQ(AddressToStr(info.Orig) + ' ' + AddressToStr(info.Dest), header.Addresses);
  }

  const TPktHeaderInfo plus = DecodePktHeader(kType2Plus);
  EXPECT_EQ(plus.Password, "Secret");
  // The revision joins two bytes from different places: 6 from the high byte of 0x06FE, and 1 from
  // the high byte of the word at offset 42.
  EXPECT_EQ(Words({plus.ProductCode, plus.Revision, plus.Year, plus.Month}), Words({0xFE, 0x0106, 2024, 2}));
  EXPECT_EQ(DecodePktHeader(kType22).OrigDomain, "fidonet");
}

TEST(PktReader, LongNamesAreCutAndLongTextsAreNot) {
  const TempDir dir;
  const std::string text(200'000, 'x');
  std::string bytes = kType2Plus + Packed(text, std::string(40, 'T'));
  for (int i = 0; i < 5000; ++i) bytes += Packed(std::to_string(i));

  const std::vector<TPktMessage> messages = MessagesOfPacket(dir.Write("a.pkt", bytes + kEnd));
  ASSERT_EQ(messages.size(), 5001U);
  EXPECT_EQ(messages[0].ToName, std::string(35, 'T'));
  EXPECT_EQ(messages[0].Text, text);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(messages[i + 1].Text, std::to_string(i));
}

TEST(PktReader, TellsTheEndFromDamage) {
  const TempDir dir;
  const std::string start = kType2Plus + Packed("one");
  const std::string second = Packed("two");
  // A missing end mark is no damage, and what follows an end mark is ignored. A wrong type word or
  // a message cut within its fixed fields is damage and yields no message, whereas one that lacks
  // just its final NUL is still returned, marked as cut. A header one byte short opens, but holds
  // nothing.
  const std::pair<std::string, const char*> cases[] = {
      {start + kEnd + second, "one"},
      {start, "one"},
      {start + With(second, 0, 3), "one, damaged"},
      {start + second.substr(0, 10), "one, damaged"},
      {start + second.substr(0, second.size() - 1), "onetwo cut, damaged"},
      {kType2Plus.substr(0, 57), ", damaged"},
  };
  for (const auto& [bytes, expected] : cases) {
    PktReader packet = *PktReader::CreateReadOnly(dir.Write("a.pkt", bytes));
    std::string seen;
    while (const auto message = packet.ReadMessage()) seen += message->Text + (message->IsCut ? " cut" : "");
    EXPECT_FALSE(packet.ReadMessage());
    EXPECT_EQ(seen + (packet.IsDamaged() ? ", damaged" : ""), expected);
  }
}

class PacketTest : public PostingFixture {
 protected:
  PacketTest() { hdr.Target = dir / "out/A.QQQ"; }

  bool Pack(std::string_view text, std::string_view kludges = "") {
    return poster.WriteMsgToPacket(hdr, TextOf(text), kludges);
  }
  TPktMessage Last() { return MessagesOfPacket(hdr.Target).back(); }

  // Origin counts from 1, so this selects OriginLines[0].
  static constexpr PostOptions kToPacket{.Base = MsgBaseType::Pkt, .Tear = true, .Origin = 1};
};

TEST_F(PacketTest, ALongEchomailReachesTwoLinksWholeFromOneRecord) {
  // A limit of 1 KB splits the text into more than 40 parts in memory. The packet must still get
  // one message, and the same text object must serve both links unchanged.
  Settings().MaxMsgKB = 1;
  std::string body;
  while (body.size() < 40 * 1024) body += "line " + std::to_string(body.size()) + " of a long message\r";
  const MessageText text = TextOf("\001MSGID: 1:2/3 4\r" + body);
  ASSERT_GT(text.PartCount(), 40U);
  hdr.AreaTag = "TALK";
  hdr.HasSeenBy = true;
  hdr.PktPassword = "pw";

  for (const netaddress& link : {kLink, kOtherLink}) {
    hdr.Dest = link;
    hdr.Target = dir / ("out/" + std::to_string(link.Node) + ".QQQ");
    ASSERT_TRUE(poster.WriteMsgToPacket(hdr, text, MakeTidKludge()));

    const std::string packed = Packed("AREA:TALK\r\001MSGID: 1:2/3 4\r\001TID: GORVAN " + VersionText() + "\r" + body);
    // The sender is no point here, so its net stands at offset 20 and the spare net word is 0.
    EXPECT_EQ(dir.Read(hdr.Target), Words({100, link.Node, 2024, 2, 5, 14, 7, 9, 0, 2, 280, link.Net, 0x06FE}) +
                                        NulPadded("pw", 8) + Words({2, 2, 0, 0x0100, 0x0100, 1, 2, 2, 0, 0, 0, 0}) +
                                        With(With(packed, 4, link.Node), 8, link.Net) + kEnd);
  }
}

TEST_F(PacketTest, OwnEchomailGetsItsClosingLinesAndNetmailNone) {
  Settings().OriginLines[0] = "The Attic";
  Settings().PointNumber = 9;
  hdr.AreaTag = "TALK";
  PostOptions echo = kToPacket;
  echo.Echo = true;
  ASSERT_TRUE(poster.PostMessage(hdr, ThreeParts(), echo));
  EXPECT_EQ(MessagesOfPacket(hdr.Target).at(1).Text,
            "AREA:TALK\r\001MSGID: 2:280/100 586574cc\r" + closingKludges +
                "\r*** Continued from previous page ***\r\r\rtwo\r\r*** Continued on next page ***\r"
                "---\r * Origin: The Attic (2:280/100)\rSEEN-BY: 280/100\r\001PATH: 280/100\r");
  // The point shows in the packet header for echomail, but not in the origin line; for the netmail
  // below it is left out of the header as well.
  EXPECT_EQ(AddressToStr(DecodePktHeader(dir.Read(hdr.Target)).Orig), "2:280/100.9");

  hdr.AreaTag = "";
  hdr.Target = dir / "out/B.QQQ";
  hdr.Flavours = {FlavourType::Lcl, FlavourType::KillSent, FlavourType::Hold};
  ASSERT_TRUE(poster.PostMessage(hdr, TextOf("Hello\r"), kToPacket));
  EXPECT_THAT(Last().Text, EndsWith(closingKludges + "Hello\r"));
  // 0x0380 is kill when sent (0x0080), local (0x0100) and hold (0x0200).
  EXPECT_EQ(Last().Head.Attribute.ToWord(), 0x0380);
  EXPECT_EQ(DecodePktHeader(dir.Read(hdr.Target)).Orig, kHub);
}

TEST_F(PacketTest, AddedKludgesCloseTheLeadingBlock) {
  // The leading block ends at the first line that does not start with \001, be it an empty one, so
  // the later \001C does not count. A last kludge without its return gets one first, or the two
  // would run together.
  for (const auto& [text, expected] : {std::pair{"\001A\r\001B\rbody\r\001C\r", "\001A\r\001B\r\001TID\rbody\r\001C\r"},
                                       {"\rbody\r", "\001TID\r\rbody\r"},
                                       {"\001A", "\001A\r\001TID\r"},
                                       {"", "\001TID\r"}}) {
    ASSERT_TRUE(Pack(text, "\001TID\r"));
    EXPECT_EQ(Last().Text, expected);
  }
}

TEST_F(PacketTest, RoutedMailKeepsItsOwnAddressesEvenThatOfAHost) {
  // Node 0 is the host of a net and a valid address, so it must not be taken for a field left
  // unset and replaced by the link's node.
  hdr.PktHead = {.DestNet = 292, .DestNode = 0, .Cost = 12};
  ASSERT_TRUE(Pack(""));
  EXPECT_EQ(dir.Read(hdr.Target).substr(58, 14), Words({2, 100, 0, 280, 292, 0, 12}));
}

// Also after a message that a failed or killed write has left unfinished, which must not swallow the next one.
TEST_F(PacketTest, AppendsWhereTheLastMessageEnds) {
  const std::string one = kType2Plus + Packed("one");
  const std::string torn = Packed("torn text");
  // Whatever follows the last complete message is overwritten: an end mark, half of one, stray
  // bytes or a torn message. The header stays as it was, although it names another destination
  // than the link.
  for (const auto& [before, kept] : {std::pair{one + kEnd, one},
                                     {one, one},
                                     {kType2Plus, kType2Plus},
                                     {kType2Plus + '\0', kType2Plus},
                                     {one + torn.substr(0, torn.size() - 3), one},
                                     {one + torn.substr(0, 9), one},
                                     {one + kEnd + "left", one},
                                     {kType2Plus + torn.substr(0, 40), kType2Plus}}) {
    dir.Write(hdr.Target, before);
    ASSERT_TRUE(Pack("two"));
    EXPECT_EQ(dir.Read(hdr.Target), kept + Packed("two") + kEnd);
  }
  // With fewer than 58 bytes there is no header to keep, so a new one is written, addressed to the
  // link.
  for (const std::size_t size : {0, 57}) {
    dir.Write(hdr.Target, kType2Plus.substr(0, size));
    ASSERT_TRUE(Pack("two"));
    EXPECT_EQ(DecodePktHeader(dir.Read(hdr.Target)).Dest, kLink);
    EXPECT_EQ(dir.Read(hdr.Target).substr(58), Packed("two") + kEnd);
  }
}

TEST_F(PacketTest, WhicheverCallFailsThePacketIsAsItWas) {
  for (const bool exists : {false, true}) {
    const std::string before = exists ? dir.Read(hdr.Target) : "";
    for (int nth = 1;; ++nth) {
      station.shown.clear();
      // One call on the packet fails per round, a later one each time, until a round meets no
      // fault. A fault that fired must make the posting fail, and the packet must then be missing
      // again or hold the same bytes as before. The first pass starts without a packet, the second
      // with the one that the first left.
      const Faults faults({.Nth = nth, .PathHolds = ".QQQ"});
      const bool packed = Pack("a message\r");
      ASSERT_EQ(packed, !faults.Fired()) << nth;
      if (packed) break;
      EXPECT_THAT(station.shown, HasSubstr(".PKT file: " + hdr.Target));
      ASSERT_EQ(dir.Exists(hdr.Target), exists) << nth;
      EXPECT_EQ(exists ? dir.Read(hdr.Target) : "", before) << nth;
    }
  }
  EXPECT_EQ(MessagesOfPacket(hdr.Target).size(), 2U);
}

TEST_F(PacketTest, InABatchThePacketStaysLockedAndAFullDiskCostsOnlyTheMessageAtHand) {
  Poster::Batch batch(poster);
  ASSERT_TRUE(Pack("one"));
  Poster otherRun(station.Open(), station.log, station.counters);
  EXPECT_FALSE(otherRun.WriteMsgToPacket(hdr, TextOf("theirs"), ""));
  EXPECT_THAT(station.shown, HasSubstr("Unable to open .PKT file: " + hdr.Target));
  {
    // Writes go on failing after the first, so nothing can be repaired by writing while the disk
    // is full. The next message has to start where "one" ended.
    const Faults full({.On = Call::Write, .AndAllLater = true, .PathHolds = ".QQQ"});
    EXPECT_FALSE(Pack("two"));
  }
  ASSERT_TRUE(Pack("three"));
  EXPECT_TRUE(batch.Finish());
  EXPECT_EQ(dir.Read(hdr.Target).substr(58), Packed("one") + Packed("three") + kEnd);
}

TEST_F(PacketTest, UniqueNamesCountUpAndNeverShareAPacketWithAnotherRun) {
  // The names are Unix seconds in hex: 1709647629, the test time, is 65E7270D. The next is held by
  // a file whose extension is in the other case, and a name once handed out is not given again
  // even if no file was made, so the second call returns 65E7270F.
  dir.Write("out/65E7270E.PKT", "");
  EXPECT_EQ(poster.MakeUniquePktName(dir / "out"), dir / "out/65E7270D.pkt");
  hdr.Target = poster.MakeUniquePktName(dir / "out/");
  EXPECT_EQ(hdr.Target, dir / "out/65E7270F.pkt");
  // The packet appears after its name was handed out, so it belongs to someone else and must not
  // be appended to.
  dir.Write(hdr.Target, kType2Plus + kEnd);
  EXPECT_FALSE(Pack("ours"));
  EXPECT_EQ(dir.Read(hdr.Target), kType2Plus + kEnd);
}

TEST_F(PacketTest, WithoutATargetAllPartsGoIntoOneNewPacket) {
  // The name is chosen once for the message and not for each part, so the three parts share a
  // packet.
  hdr.Target.clear();
  ASSERT_TRUE(poster.PostMessage(hdr, ThreeParts(), kToPacket));
  EXPECT_EQ(MessagesOfPacket(dir / "out/65E7270D.pkt").size(), 3U);
  EXPECT_THAT(dir.List("in"), IsEmpty());

  Settings().OutboundPath = "";
  ASSERT_TRUE(poster.PostMessage(hdr, TextOf(""), kToPacket));
  EXPECT_THAT(dir.List("in"), ElementsAre("65E7270E.pkt"));
}

}  // namespace
}  // namespace gorvan::test
