/*
 * Checks how the poster routes a message to a writer, when it closes that writer, and what it adds
 * to or strips from the text. A recording writer registered for Jam stands in for a real message
 * base and can be told to refuse a part or fail at closing. Posting hands it the parts in order
 * and then closes it, or leaves the closing to the end of a batch. Netmail goes to files in the
 * netmail folder instead.
 */
#include <gmock/gmock.h>

#include "posting_fixture.h"

namespace gorvan::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Writes down what the poster asks of it.
class RecordingWriter final : public MsgWriter {
 public:
  // The part is noted before it is refused, so calls also shows the attempt that failed.
  bool Write(const MsgPart& part) override {
    calls.push_back(part.Header.Subject.Str());
    last = part.Header;
    lastText = part.Text();
    isOpen = true;
    return calls.back() != refusedSubject;
  }
  // Only the first closing after a write is noted, so extra calls do not disturb the expected
  // list. The result is that of closes even if nothing was open.
  bool Close() override {
    if (std::exchange(isOpen, false)) calls.emplace_back("close");
    return closes;
  }

  std::vector<std::string> calls;
  PacketRecord last;
  std::string lastText;
  std::string refusedSubject;
  bool closes = true;
  bool isOpen = false;
};

class PosterTest : public PostingFixture {
 protected:
  // The writer is handed over in a unique_ptr, and jam is merely a reference to it that must not
  // be deleted here.
  PosterTest() { poster.RegisterWriter(MsgBaseType::Jam, std::unique_ptr<MsgWriter>(&jam)); }

  static constexpr PostOptions kToJam{.Echo = true, .Base = MsgBaseType::Jam};
  RecordingWriter& jam = *new RecordingWriter;
};

TEST_F(PosterTest, StopsAtThePartThatFailsAndStillCloses) {
  jam.refusedSubject = "Report (part 2)";
  EXPECT_FALSE(poster.PostMessage(hdr, ThreeParts(), kToJam));
  EXPECT_THAT(jam.calls, ElementsAre("Report", "Report (part 2)", "close"));

  // Outside a batch the message is closed at once, so a failed closing fails the posting although
  // the part itself was accepted.
  jam.closes = false;
  EXPECT_FALSE(poster.PostMessage(hdr, TextOf(""), kToJam));
}

TEST_F(PosterTest, ABatchKeepsBasesOpenAndAnswersForTheirClosing) {
  jam.closes = false;
  Poster::Batch batch(poster);
  // Both postings succeed, for the base is not closed yet. The failure shows only in Finish, after
  // a single closing for both.
  EXPECT_TRUE(poster.PostMessage(hdr, TextOf(""), kToJam));
  EXPECT_TRUE(poster.PostMessage(hdr, TextOf(""), kToJam));
  EXPECT_FALSE(batch.Finish());
  EXPECT_THAT(jam.calls, ElementsAre("Report", "Report", "close"));
}

TEST_F(PosterTest, AStrangersTextCanForgeNoKludgeAndNoCut) {
  Settings().MaxMsgKB = 16;
  hdr = InitPacketRecord(kHub, kLink, "Sub\0ject"s, "To\0x"s, "From\0x"s);
  // Names and subject end at their NUL and the reply id at its return, so the FLAGS line smuggled
  // in behind it never becomes a kludge. The control bytes in the text stay as they are and do not
  // split the message, which is why one part is written; the line feed becomes a return.
  hdr.ReplyId = "1:2/3 4\r\001FLAGS KFS";
  ASSERT_TRUE(poster.PostMessage(hdr, TextOf("a\r\1\2\1\2\1\nb"), {true, MsgBaseType::Jam, true, kNoOrigin}));

  EXPECT_THAT(jam.calls, ElementsAre("Sub", "close"));
  EXPECT_EQ(jam.last.ToName.Str() + jam.last.FromName.Str(), "ToFrom");
  EXPECT_EQ(jam.lastText,
            "\001MSGID: 2:280/100 586570e4\r\001REPLY: 1:2/3 4\r" + closingKludges + "a\r\1\2\1\2\1\rb\r---\r");
}

TEST_F(PosterTest, ATextThatBringsItsOwnKludgesGetsNothingAdded) {
  // A tear line is asked for, but kTextAsItIs overrides that, and not even a closing return is
  // added.
  ASSERT_TRUE(poster.PostMessage(hdr, TextOf("as it is"), {true, MsgBaseType::Jam, true, kTextAsItIs}));
  EXPECT_EQ(jam.lastText, "as it is");
}

TEST_F(PosterTest, KindsWithoutAWriterAreUnsupportedForEchomailAndNetmailOtherwise) {
  using enum MsgBaseType;
  // The value 77 lies outside the known kinds and must be refused like the others.
  for (const MsgBaseType base : {WildCat, Netmail, Squish, Internet, static_cast<MsgBaseType>(77)}) {
    station.shown.clear();
    EXPECT_FALSE(poster.PostMessage(hdr, TextOf("x\r"), {.Echo = true, .Base = base}));
    EXPECT_THAT(station.shown, HasSubstr("Unsupported message base!"));
  }
  EXPECT_TRUE(poster.PostMessage(hdr, TextOf("x\r"), {.Echo = true, .Base = Null}));
  EXPECT_THAT(dir.List("netmail"), IsEmpty());

  // Without Echo the kind is ignored: even Null, which swallows echomail, and Jam, which has a
  // writer, end up as netmail files.
  for (const MsgBaseType base : {Null, WildCat, Jam}) EXPECT_TRUE(poster.PostMessage(hdr, TextOf(""), {.Base = base}));
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg", "2.msg", "3.msg"));
}

TEST_F(PosterTest, AnEmailAddressRedirectsOnlyNetmailAndTheInternetWriterGetsTheMessageWhole) {
  int mails = 0;
  poster.RegisterInternetWriter([&](const PacketRecord& mail, const MessageText& text) {
    EXPECT_EQ(mail.TimeStamp, kTestTime);
    EXPECT_EQ(text.PartCount(), 3U);
    // The first mail is accepted and the second refused, so the results below show that the
    // writer's answer is passed on.
    return ++mails == 1;
  });
  hdr.EMail = "ann@example.org";
  EXPECT_TRUE(poster.PostMessage(hdr, ThreeParts()));
  EXPECT_FALSE(poster.PostMessage(hdr, ThreeParts(), {.Echo = true, .Base = MsgBaseType::Internet}));
  // The address is still set, yet this message is stored as a file and the writer is not called a
  // third time.
  EXPECT_TRUE(poster.PostMessage(hdr, TextOf(""), {.Base = MsgBaseType::Null}));
  EXPECT_EQ(mails, 2);
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg"));
}

TEST_F(PosterTest, ANetmailIsTakenBackWithAllItsPartsUnlessItHasGone) {
  poster.RegisterInternetWriter([](const PacketRecord&, const MessageText&) { return true; });
  EXPECT_TRUE(poster.PostMessage(hdr, TextOf("kept")));
  EXPECT_TRUE(poster.PostMessage(hdr, ThreeParts()));
  const std::vector<Path> parts = poster.LastNetmailFiles();
  EXPECT_EQ(parts.size(), 3U);
  EXPECT_TRUE(poster.WithdrawNetmail(parts));
  EXPECT_THAT(dir.List("netmail"), ElementsAre("1.msg"));
  EXPECT_EQ(station.counters.NetmailWritten, 1);

  // The files are gone by now, as if the mailer had sent them, so nothing can be taken back.
  EXPECT_FALSE(poster.WithdrawNetmail(parts));
  EXPECT_THAT(station.shown,
              HasSubstr("Unable to withdraw " + dir / "netmail/2.msg; IO error 2 (No such file or directory)\n"));
  hdr.EMail = "ann@example.org";
  EXPECT_TRUE(poster.PostMessage(hdr, TextOf("")));
  // The list is emptied by a message that left as mail, so a withdrawal cannot hit the netmail
  // posted before it.
  EXPECT_THAT(poster.LastNetmailFiles(), IsEmpty());
}

TEST_F(PosterTest, OwnNetmailIsKilledWhenSentUnlessTheSetupKeepsIt) {
  for (const bool keep : {false, true}) {
    Settings().KeepSentNetmail = keep;
    EXPECT_EQ(Poster(station.Open(), station.log, station.counters).DefaultNetmailFlavours().Has(FlavourType::KillSent),
              !keep);
  }
}

TEST(MsgBaseTarget, EachKindNeedsItsOwnField) {
  using enum MsgBaseType;
  // Each kind is tried with one field filled at a time, and a letter is added for each that
  // suffices alone: t for the tag, p for the path, b for board 5. An empty result means that none
  // of them does.
  const auto needs = [](MsgBaseType base) {
    return std::string(MsgBaseTargetValid(base, "TAG", "", 0) ? "t" : "") +
           (MsgBaseTargetValid(base, "", "path", 0) ? "p" : "") + (MsgBaseTargetValid(base, "", "", 5) ? "b" : "");
  };
  for (const MsgBaseType base : {Hudson, EzyCom, GoldBase}) EXPECT_EQ(needs(base), "b");
  for (const MsgBaseType base : {Msg, Squish, Jam, PCBoard, Internet}) EXPECT_EQ(needs(base), "p");
  for (const MsgBaseType base : {WildCat, Null}) EXPECT_EQ(needs(base), "tpb");
  EXPECT_EQ(needs(Pkt), "t");
  EXPECT_EQ(needs(Netmail), "");
}

}  // namespace
}  // namespace gorvan::test
