// What the forwarding queues, the clean-up must recognise.

#include "fileecho/forward/forwarder.h"
#include "fileecho/tic/tic_record.h"
#include "scan_fixture.h"

namespace gorvan {
namespace {

using enum MailerModeType;
using test::kLink;
using testing::EndsWith;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Runs once for each mailer mode on a station of its own: files are queued the way that mailer
// expects, then the clean-up decides what may go.
struct ForwardThenScanTest : testing::TestWithParam<MailerModeType>, test::ScanStation {
  // The setup spells the directories otherwise than the disk does.
  ForwardThenScanTest() {
    setup.MailerMode = GetParam();
    // On disk the name is MixedTic, in the setup it is in capitals. A clean-up that compared paths
    // by exact spelling would miss the references and delete waiting files.
    setup.TicPath = UpperStr(dir.MakeDir("MixedTic"));
    setup.QueuePath = UpperStr(dir.MakeDir("MixedQueue"));
    setup.OutboundPath = UpperStr(dir.MakeDir("MixedOut"));
    AddEcho("GAMES", {kLink}).Options.Set(EchoOption::PassThru);
  }

  void ForwardFile() {
    Config& config = Open();
    Poster poster(config, log, counters);
    Forwarder forwarder(config, log, counters, poster);
    // The size of 4 is the length of "game", the content written below.
    TICrec tic{
        .Area = "GAMES", .Origin = test::kUplink, .From = test::kUplink, .File = "Longer_Name.tar.gz", .Size = 4};
    const StoredEcho echo = config.FindFileArea("GAMES").value();
    const ForwardList list = forwarder.BuildForwardList(tic, echo, tic.Size, LinkSelection::Everyone);
    ASSERT_TRUE(forwarder.ForwardToLinks(list, tic, echo, {.File = dir.Write("MixedQueue/" + tic.File, "game")}));
  }

  void AttachYesterdaysBundle() {
    const Attachment bundle{dir.Write("MixedOut/0000FF9C.Mo0", "mail"), AfterSending::Truncate};
    Outbound outbound(Open(), log);
    // Modes with flow files share one branch and three others have their own. The rest use a
    // netmail message with the file's path as its subject.
    if (outbound.UsesFlowFiles()) {
      ASSERT_TRUE(outbound.FlowFileAttach(kLink, std::span(&bundle, 1), {}));
    } else if (GetParam() == DBridgeMode) {
      ASSERT_TRUE(outbound.AddDBridgeQueueEntry(kLink, bundle, {}));
    } else if (GetParam() == FrontDoorSTQ) {
      ASSERT_TRUE(outbound.StqAddEntry(kLink, bundle, {}));
    } else if (GetParam() == TMailMode) {
      // The box gets a copy, so the bundle also stays in the outbound directory.
      ASSERT_TRUE(outbound.FileBoxAttach(kLink, bundle.File, {}, Transfer::Copy));
    } else {
      Store(99, {.From = "GORVAN",
                 .Subject = bundle.File.Text(),
                 .Attributes = {MsgAttribute::Local, MsgAttribute::FileAttached}});
    }
  }

  // A file box has copies of its own, which are the ones that must last.
  std::vector<std::string> Waiting() {
    if (GetParam() == TMailMode) return dir.List(Outbound(Open(), log).FileBox(kLink, {}));
    return Originals();
  }

  std::vector<std::string> Originals() const {
    std::vector<std::string> names;
    for (const char* directory : {"MixedTic", "MixedQueue", "MixedOut"}) {
      for (const std::string& name : dir.List(directory)) names.push_back(name);
    }
    return names;
  }
};

TEST_P(ForwardThenScanTest, FilesStayForAsLongAsTheMailerIsToldOfThem) {
  // Both kinds of waiting files must be queued before the first scan, which has to spare them all.
  ForwardFile();
  AttachYesterdaysBundle();
  Scan();
  EXPECT_THAT(Waiting(), UnorderedElementsAre(EndsWith(".TIC"), "Longer_Name.tar.gz", "0000FF9C.Mo0"));

  // Emptying these two directories takes away what told the mailer of the files. They are made
  // anew because the next scan expects them.
  for (const char* references : {"flow/out", "netmail"}) {
    ASSERT_TRUE(RemoveDirTree(dir / references));
    dir.MakeDir(references);
  }
  Scan();
  // Looks at the originals in every mode, so the contents of a file box do not count here.
  EXPECT_THAT(Originals(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryMailer, ForwardThenScanTest,
                         testing::Values(FrontDoorMode, BinkleyMode, DBridgeMode, PortalOfPower, McMailMode, TMailMode,
                                         MainDoorMode, FrontDoorSTQ));

}  // namespace
}  // namespace gorvan
