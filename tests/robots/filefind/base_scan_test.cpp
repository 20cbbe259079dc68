// A request in each kind of base gets one reply there, and only once.
#include <gmock/gmock.h>

#include "filefind_station.h"
#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/msg/msg_dir.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

using testing::HasSubstr;
using testing::SizeIs;

// One kind of message base, with what must exist on disk before it can be opened.
struct BaseKind {
  MsgBaseType Kind;
  std::vector<std::string> Files;  // made empty in msgbase/
};

// Runs the same tests on each kind of base. Ask stores a request through the poster, RunFileFind
// answers it, and Messages reads the base back in a form that is alike for all kinds.
struct EveryBase : testing::TestWithParam<BaseKind>, FileFindStation {
  EveryBase() {
    ListFiles(7, "Utilities", {"PKZIP.EXE The zip packer"});
    // Some writers mark all that is posted here as local.
    setup.FileFindLocal = true;
    for (const std::string& name : GetParam().Files) dir.Write("msgbase/" + name, "");
    AreaMGRRec& area = AddFileFindArea("Finds", GetParam().Kind);
    // Board, path and tag are all set, as the kinds find their messages differently: Hudson,
    // GoldBase and EzyCom by a directory and a board number, Squish, JAM and PCBoard by a path
    // without extension, and Msg by a directory.
    area.ScanBoard = 7;
    area.ScanPath = IsMsg() ? dir.MakeDir("msgbase/echo") : BasePath();
    area.ScanTag = "ECHO";
  }

  bool IsMsg() const { return GetParam().Kind == MsgBaseType::Msg; }
  std::string BasePath() const { return dir / "msgbase/echo"; }

  // A request from the link, through the poster.
  void Ask(std::string_view subject, FlavourTypeSet flavours = {}) {
    Config& config = Open();
    Poster poster(config, log, counters);
    RegisterMessageBases(poster, config, log);
    PacketRecord hdr = InitPacketRecord(kLink, kHub, subject, "GORVAN", "Ann Sender");
    hdr.Target = IsMsg() ? dir / "msgbase/echo/" : BasePath();
    hdr.Board = 7;
    hdr.AreaTag = "ECHO";
    hdr.Flavours = flavours;
    MessageText text = poster.OpenMsgText();
    text.WriteMsgText("Please\r");
    // A failed ASSERT leaves this function but not the test that called it, so the checks on the
    // counters there have to fail too.
    ASSERT_TRUE(poster.PostMessage(hdr, text, {.Echo = true, .Base = GetParam().Kind}));
  }

  // Each message's kludges and text.
  std::vector<std::string> Messages() {
    Clock& clock = log.GetClock();
    std::vector<std::string> texts;
    // A base that cannot be opened yields no texts and an unreadable message is left out, so
    // callers must check the number of messages before they index them.
    const auto all = [&](auto&& base, auto&& read) {
      if (!base.OpenReadOnly()) return;
      for (std::int64_t n = 0; n < base.MsgCount(); ++n) {
        if (auto message = base.ReadMessage(n)) texts.push_back(read(*message));
      }
    };
    const auto text = [](const auto& message) { return message.Text; };
    switch (GetParam().Kind) {
      case MsgBaseType::Hudson:
        all(THudsonBase(dir / "msgbase/", clock), text);
        break;
      case MsgBaseType::GoldBase:
        all(TGoldBase(dir / "msgbase/", clock), text);
        break;
      case MsgBaseType::EzyCom:
        all(TEzyComBase(dir / "msgbase/", 7, 0, clock), text);
        break;
      case MsgBaseType::Squish:
        // Squish keeps the kludges apart from the text, so they are joined here.
        all(TSquishBase(BasePath(), clock), [](const TSquishMessage& m) { return m.Ctrl + m.Text; });
        break;
      case MsgBaseType::Jam:
        // JAM holds the reply ID as a field. It is written out as a kludge line so that one check
        // on REPLY fits all kinds.
        all(TJamBase(BasePath(), clock), [](const TJamMessage& m) { return "\x01REPLY: " + m.ReplyId + m.Text; });
        break;
      case MsgBaseType::PCBoard:
        all(TPCBoardBase(BasePath(), clock), text);
        break;
      default:
        for (const std::string& name : dir.List("msgbase/echo")) {
          texts.push_back(DecodeMsgFile(dir.Read("msgbase/echo/" + name)).value().Text);
        }
    }
    return texts;
  }
};

TEST_P(EveryBase, OneRequestGetsOneReplyThatNamesIt) {
  Ask("pkzip");
  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 1) << LogText();
  EXPECT_EQ(counters.FileFindReplies, 1) << LogText();
  const std::vector<std::string> messages = Messages();
  ASSERT_THAT(messages, SizeIs(2));
  // Message 0 is the request and message 1 the reply. The size is 9 because each listed file is
  // filled with as many bytes as its name has letters.
  EXPECT_THAT(messages[1], HasSubstr("PKZIP.EXE 9"));
  EXPECT_THAT(messages[1], HasSubstr("\x01REPLY: 2:280/200 "));

  // The base now holds the answered request and the reply, and neither may be taken for a new
  // request. The counts are of the latest run, hence 0 and not 1.
  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 0);
  EXPECT_EQ(counters.FileFindReplies, 0);
  EXPECT_THAT(Messages(), SizeIs(2));
}

// A request is marked as answered only after its reply: one that failed is given by the next run.
TEST_P(EveryBase, AReplyThatCouldNotBeStoredIsGivenByTheNextRun) {
  Ask("pkzip");
  std::optional<Faults> faults;
  // The fault starts between the scan and the answers, so the request is read without trouble and
  // storing the reply fails. It lives in an optional outside the callback, to last until the reset
  // below, ahead of reading the base.
  RunFileFind([&](FileFind&) { faults.emplace(FaultPlan{}); });
  ASSERT_TRUE(faults->Fired());
  faults.reset();
  EXPECT_EQ(counters.FileFindReplies, 0) << LogText();
  EXPECT_THAT(LogText(), HasSubstr("? "));
  EXPECT_THAT(Messages(), SizeIs(1));

  // The first run makes up for the lost reply, and the second shows that the request was then
  // marked as answered.
  for (const int replies : {1, 0}) {
    RunFileFind();
    EXPECT_EQ(counters.FileFindReplies, replies) << LogText();
  }
  const std::vector<std::string> messages = Messages();
  ASSERT_THAT(messages, SizeIs(2));
  EXPECT_THAT(messages[1], HasSubstr("PKZIP.EXE 9"));
}

// The EzyCom files carry board 7 in their names. The tests are named by the number of the kind,
// since a test name may hold letters and digits but no punctuation.
INSTANTIATE_TEST_SUITE_P(
    FileFind, EveryBase,
    testing::Values(
        BaseKind{MsgBaseType::Msg, {}},
        BaseKind{MsgBaseType::Hudson, {"msghdr.bbs", "msgtxt.bbs", "msgidx.bbs", "msgtoidx.bbs", "msginfo.bbs"}},
        BaseKind{MsgBaseType::GoldBase, {"msghdr.dat", "msgtxt.dat", "msgidx.dat", "msgtoidx.dat", "msginfo.dat"}},
        BaseKind{MsgBaseType::EzyCom, {"area1/mh00007.bbs", "area1/mt00007.bbs"}},
        BaseKind{MsgBaseType::Squish, {"echo.sqd", "echo.sqi"}},
        BaseKind{MsgBaseType::Jam, {"echo.jhr", "echo.jdt", "echo.jdx"}},
        BaseKind{MsgBaseType::PCBoard, {"echo", "echo.idx"}}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.Kind)); });

// A suite of its own, so that its tests run on this kind alone and not on each kind of EveryBase.
struct PCBoardBase : EveryBase {};

TEST_P(PCBoardBase, APrivateRequestStaysPrivateAndAKilledOneIsLeft) {
  Ask("pkzip", {FlavourType::Pvt});
  Ask("cats");
  TPCBoardBase base(BasePath(), log.GetClock());
  ASSERT_TRUE(base.OpenReadWrite());
  // Messages count from 0, so this is the second request, for cats.
  PCBMsgRec killed = base.ReadHeader(*base.ReadIndex(1)).value();
  killed.ActiveFlag = pcboard::kKilled;
  ASSERT_TRUE(base.WriteHeader(base.ReadIndex(1).value(), killed));
  // The base is closed before the run, which opens the same files itself.
  ASSERT_TRUE(base.Close());
  RunFileFind();
  EXPECT_EQ(counters.FileFindFound, 1);
  ASSERT_TRUE(base.OpenReadOnly());
  // The answered request is marked as read and still private. The blank status of the killed one
  // shows that it was not marked at all.
  EXPECT_EQ(base.ReadMessage(0)->Status, '+');
  EXPECT_EQ(base.ReadMessage(1)->Status, ' ');
}

INSTANTIATE_TEST_SUITE_P(FileFind, PCBoardBase, testing::Values(BaseKind{MsgBaseType::PCBoard, {"echo", "echo.idx"}}));

struct SquishBase : EveryBase {};

TEST_P(SquishBase, ALoopingChainEnds) {
  Ask("pkzip");
  Ask("cats");
  // The second frame points back to the first.
  TSquishBase base(BasePath(), log.GetClock());
  ASSERT_TRUE(base.OpenReadWrite());
  // LastFrame is a byte offset in the .sqd file, which is why it can serve below as the place to
  // overwrite.
  const std::int64_t last = base.ReadInfo()->LastFrame;
  SqFrameHead head = base.ReadHeaderAt(last).value();
  head.Frame.NextFrame = base.ReadInfo()->BeginFrame;
  ASSERT_TRUE(base.Close());
  std::string sqd = dir.Read("msgbase/echo.sqd");
  // Puts the changed frame header over the old one byte for byte, so that the later offsets stay
  // right.
  sqd.replace(last, sizeof(SqFrameHdr), BytesOf(head.Frame));
  dir.Write("msgbase/echo.sqd", sqd);
  RunFileFind();
  // Each request is counted once despite the loop. "cats" matches no listed file, so there is one
  // reply for two requests.
  EXPECT_EQ(counters.FileFindFound, 2);
  EXPECT_EQ(counters.FileFindReplies, 1);
}

INSTANTIATE_TEST_SUITE_P(FileFind, SquishBase,
                         testing::Values(BaseKind{MsgBaseType::Squish, {"echo.sqd", "echo.sqi"}}));

}  // namespace
}  // namespace gorvan::test
