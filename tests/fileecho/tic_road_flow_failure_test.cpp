// A flow file or a mailer's queue that cannot be written holds the file and its TIC back for the next run, which the
// mailer then gets them from. No file-attach netmail is written besides: the mailer sends what its list names, and a
// list that seemed to refuse the lines may have taken them after all.
#include <algorithm>

#include "outbound/mailers/dbridge_queue.h"
#include "outbound/mailers/file_queue.h"
#include "support/faults.h"
#include "tic_station.h"

namespace gorvan::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// What `gorvan File` does: packages are taken over first and packed last.
void RunFileCommand(TicStation& hub) {
  hub.clock.WaitSeconds(60);
  hub.shown.clear();
  Config& config = hub.Reopen();
  Poster poster(config, hub.log, hub.counters);
  FileLists lists(config, hub.log);
  Forwarder forwarder(config, hub.log, hub.counters, poster);
  forwarder.LoadTicArchives();
  ProcessTics({config, hub.log, hub.counters, {}, poster, lists, forwarder});
  forwarder.PackOutboundFiles();
}

// What the link's flow file hands it of A.TXT: "file", "TIC" and "TIC in package", each that is there.
std::vector<std::string> WhatTheLinkGets(const TicStation& hub) {
  std::vector<std::string> gets;
  const std::string flow = hub.Flow();
  for (std::string_view line : SplitWords(flow, {'\n'})) {
    if (line.starts_with('^') || line.starts_with('#')) line.remove_prefix(1);
    const std::string path(line);
    if (!hub.dir.Exists(path)) continue;
    if (EndsWithNoCase(path, "/A.TXT")) {
      gets.emplace_back("file");
    } else if (EndsWithNoCase(path, ".TIC")) {
      if (Contains(hub.dir.Read(path), "\nFile A.TXT\n")) gets.emplace_back("TIC");
    } else {
      hub.Shell("unzip -p '" + path + "' >unpacked");
      if (Contains(hub.dir.Read("unpacked"), "\nFile A.TXT\n")) gets.emplace_back("TIC in package");
    }
  }
  return gets;
}

TEST(FlowFileFailure, FileAndTicWaitForTheNextRunAndReachTheFlowFileThen) {
  for (const PackModeType packing : {PackModeType::None, PackModeType::TicFiles}) {
    for (const Call call : {Call::OpenForWriting, Call::Write, Call::Close}) {
      for (const bool staysSo : {false, true}) {
        SCOPED_TRACE(Concat(packing == PackModeType::None ? "plain, " : "package of TICs, ", CallName(call),
                            staysSo ? " fails for the whole run" : " fails once"));
        TicStation hub;
        hub.AddNode(kLink).PackMode = packing;
        hub.Deliver("A.TXT");
        {
          const Faults faults({.On = call, .AndAllLater = staysSo, .PathHolds = std::string(kLinkFlow)});
          RunFileCommand(hub);
          ASSERT_TRUE(faults.Fired());
        }
        EXPECT_THAT(LineWith(hub.LogText(), Concat("Msg  Unable to update ", hub.dir / "flow/out/", kLinkFlow)),
                    AllOf(StartsWith("? "), EndsWith(": Insufficient disk space (No space left on device)")));
        const std::vector<std::string> first = WhatTheLinkGets(hub);
        if (first.empty()) {
          EXPECT_EQ(hub.dir.List("in").size(), 2U) << "the TIC and its file wait in the inbound";
          EXPECT_THAT(hub.dir.List("tic"), IsEmpty()) << "nothing is left of what was made for the link";
        } else {
          EXPECT_THAT(first, UnorderedElementsAre("file", "TIC"));
        }

        for (int run = 0; run < 2; ++run) {
          RunFileCommand(hub);
          const std::string expected = packing == PackModeType::None || !first.empty() ? "TIC" : "TIC in package";
          EXPECT_THAT(WhatTheLinkGets(hub), UnorderedElementsAre("file", expected)) << hub.LogText();
          EXPECT_THAT(hub.dir.List("in"), IsEmpty());
        }
        EXPECT_THAT(hub.dir.List("netmail"), IsEmpty());
      }
    }
  }
}

// Each TIC whose files the outbound cannot take is named once, as a failure, with the directory and the reason; a
// package says why its list was given up.
TEST(FlowFileFailure, AnOutboundThatCannotBeChangedIsNamedOnceATic) {
  constexpr netaddress kPoint{2, 280, 100, 1};
  for (const PackModeType packing : {PackModeType::None, PackModeType::TicFiles}) {
    SCOPED_TRACE(packing == PackModeType::None ? "plain" : "package of TICs");
    TicStation hub;
    hub.AddNode(kPoint).PackMode = packing;
    AddExport(hub.echo.Links, kPoint, {LinkFlag::SendFiles});
    hub.Deliver("A.TXT");
    hub.Deliver("B.TXT");
    {
      const auto faults = Faults::Unwritable("/flow/out/");
      RunFileCommand(hub);
    }
    const std::string log = hub.LogText();
    const std::string unable = Concat("Unable to create holding directory for 2:280/100.1: ", hub.dir / "flow/out/",
                                      "01180064.pnt/ (Permission denied)");
    std::vector<std::string> lines;
    for (const std::string_view line : SplitWords(log, {'\n'})) {
      if (Contains(line, unable) || Contains(line, "package list")) lines.emplace_back(line.substr(0, 1));
    }
    // A package's archive is named only once it is made, so the TIC taken back out of its list costs no line.
    EXPECT_EQ(Join(lines, ""), "??") << log;
    EXPECT_EQ(hub.dir.List("in").size(), 4U);
  }
}

// The lines written while the mailer holds the system's flag are said to wait in the pending flow file, and their move
// into the flow file is logged.
TEST(FlowFileFailure, LinesThatWaitForTheMailerAreSaidToAndSoIsTheirMove) {
  TicStation hub;
  hub.dir.Write("flow/out/011800c8.bsy", "");
  hub.Deliver("A.TXT");
  hub.Deliver("B.TXT");
  RunFileCommand(hub);
  hub.Close();
  const std::string updating = "$ 14:08:09  Msg  Updating pending flo file 011800c8.fgv for 2:280/200 (";
  const std::string log = hub.LogText();
  const std::vector<std::string_view> lines = SplitWords(log, {'\n'});
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [&](std::string_view line) { return line.starts_with(updating); }), 2);
  EXPECT_THAT(hub.LogText(), Not(HasSubstr("Updating flo file")));

  hub.dir.Remove(Path(hub.dir / "flow/out/011800c8.bsy").Text());
  hub.Deliver("C.TXT");
  RunFileCommand(hub);
  hub.Close();
  EXPECT_THAT(hub.LogText(), HasSubstr(Concat("$ 14:09:09  Msg  Moved 4 lines of pending flo file ",
                                              hub.dir / "flow/out/011800c8.fgv", " into 011800c8.flo\n")));
  EXPECT_EQ(hub.FilesSent(), (std::vector<std::string>{"files/games/A.TXT", "files/games/B.TXT", "files/games/C.TXT"}));
}

// What the link's queue names that is there: "file" for A.TXT, "TIC" for a TIC of it.
std::vector<std::string> WhatTheQueueGives(const TicStation& hub) {
  const std::string out = hub.dir / "flow/out/";
  std::vector<std::string> paths;
  if (hub.setup.MailerMode == MailerModeType::DBridgeMode) {
    const std::string file = DBridgeQueueFile(out, kLink)->Text();
    const std::string queue = hub.dir.Exists(file) ? hub.dir.Read(file) : "";
    for (const std::string_view line : SplitWords(queue, {'\n'})) paths.emplace_back(SplitWords(line).at(2));
  } else if (std::optional<FileQueue> queue = FileQueue::OpenFileQueue(out, hub.clock)) {
    while (const auto record = queue->ReadFileQueueEntry()) paths.push_back(record->FileName);
  }
  std::vector<std::string> gives;
  for (const std::string& path : paths) {
    if (!hub.dir.Exists(path)) continue;
    if (EndsWithNoCase(path, "/A.TXT")) gives.emplace_back("file");
    if (EndsWithNoCase(path, ".TIC") && Contains(hub.dir.Read(path), "\nFile A.TXT\n")) gives.emplace_back("TIC");
  }
  return gives;
}

TEST(QueueFailure, FileAndTicWaitForTheNextRunAndReachTheQueueOnceThen) {
  for (const MailerModeType mailer : {MailerModeType::DBridgeMode, MailerModeType::FrontDoorSTQ}) {
    const std::string queue = mailer == MailerModeType::DBridgeMode ? "Q-002" : "FILQUEUE.FD";
    for (const Call call : {Call::OpenForWriting, Call::Write, Call::Close}) {
      SCOPED_TRACE(Concat(queue, ", ", CallName(call)));
      TicStation hub;
      hub.setup.MailerMode = mailer;
      hub.Deliver("A.TXT");
      {
        const Faults faults({.On = call, .AndAllLater = true, .PathHolds = queue});
        RunFileCommand(hub);
        ASSERT_TRUE(faults.Fired());
      }
      EXPECT_THAT(
          LineWith(hub.LogText(), "Msg  Unable to update " + hub.dir / "flow/out/" + queue),
          AllOf(StartsWith("? "), EndsWith(" for 2:280/200: Insufficient disk space (No space left on device)")));
      EXPECT_THAT(WhatTheQueueGives(hub), IsEmpty());
      EXPECT_EQ(hub.dir.List("in").size(), 2U) << "the TIC and its file wait in the inbound";
      EXPECT_THAT(hub.dir.List("tic"), IsEmpty()) << "nothing is left of what was made for the link";

      for (int run = 0; run < 2; ++run) {
        RunFileCommand(hub);
        EXPECT_THAT(WhatTheQueueGives(hub), UnorderedElementsAre("file", "TIC")) << hub.LogText();
        EXPECT_THAT(hub.dir.List("in"), IsEmpty());
      }
      EXPECT_THAT(hub.dir.List("netmail"), IsEmpty());
    }
  }
}

}  // namespace
}  // namespace gorvan::test
