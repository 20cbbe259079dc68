// Whichever change to a file a Mgr run dies at or fails in, the run after it has made the change that the request asks
// for and answered it, and has left no record file damaged and no request behind.
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/archives.h"
#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/run/run_end.h"
#include "fileecho/run/run_start.h"
#include "msgbase/bases/message_bases.h"
#include "msgbase/msg/msg_file.h"
#include "msgbase/poster.h"
#include "outbound/echomail/packer.h"
#include "reports/notify/notifier.h"
#include "robots/scan/netmail_scan.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/faults.h"
#include "support/robot_mail.h"
#include "support/station.h"

namespace gorvan::test {
namespace {

using testing::HasSubstr;

// What `gorvan Mgr` does, in its order.
void RunMgr(Station& hub) {
  hub.clock.WaitSeconds(60);
  hub.shown.clear();
  Config& config = hub.Reopen();
  const Timer_Obj timer(hub.clock);
  const BusyFile busy = OccupyStation(config, hub.log, 0);
  CommandLine line;
  line.CmdMgr = true;
  Poster poster(config, hub.log, hub.counters);
  RegisterMessageBases(poster, config, hub.log);
  Outbound outbound(config, hub.log);
  FileLists lists(config, hub.log);
  Forwarder forwarder(config, hub.log, hub.counters, poster);
  forwarder.LoadTicArchives();
  Archives archives(config, hub.log);
  Packer packer(config, hub.log, poster, outbound, archives);
  Notifier templates(config, poster, hub.log, hub.counters);
  AreaMgr robot({config, hub.log, hub.counters, poster, templates, forwarder, lists});

  const ScanReceivers receivers{.ProcessAreaMgrMessage = std::bind_front(&AreaMgr::ProcessAreaMgrMessage, &robot)};
  ScanNetmail(config, hub.log, hub.counters, poster, outbound, line, receivers);
  forwarder.PackOutboundFiles();
  packer.PackOutbound();
  LogRunStatistics(hub.counters, timer.Elapsed(), hub.log);
  CreateRunFlagFiles(hub.counters, config, hub.log);
}

// The link asks for GAMES and gives up MAPS.
struct Hub : Station {
  Hub() : Station(kHub, RamDisk()) {
    setup.KeepAreaMgrRequests = false;
    setup.NetmailFlagFile = dir / "netmail.now";
    AddNode(kLink).MgrPassword = "SECRET";
    AddEcho("GAMES");
    AddEcho("MAPS", {kLink});
    dir.Write("templates/QUERY.apl", "Linked to @MSGTOAKA\n");
    dir.Write("netmail/1.msg", RequestMessage(kLink, kHub, "GORVAN", "secret", "+games\r-maps\r"));
    Open();
    Close();
  }

  // The texts of the netmail to the link.
  std::string Replies() const {
    std::string texts;
    for (const std::string& name : dir.List("netmail")) {
      if (!EndsWithNoCase(name, ".MSG")) continue;
      const std::optional<TMsgMessage> message = DecodeMsgFile(dir.Read("netmail/" + name));
      EXPECT_TRUE(message) << name;
      if (message && message->Header.DestNode == kLink.Node) texts += message->Text;
    }
    return texts;
  }
};

// Every file of the station with its contents, but for the log and temporary files. The serial numbers of messages are
// made unique across runs, so they differ between two stations.
std::map<std::string, std::string> FilesOf(const Hub& hub) {
  static const std::regex kSerial("(\x01MSGID: [^ \r]+ )[0-9a-f]{8}");
  std::map<std::string, std::string> files = hub.dir.Contents();
  for (auto& [name, bytes] : files) bytes = std::regex_replace(bytes, kSerial, "$1-");
  return files;
}

// The failure of a run that was interrupted.
struct Interrupted {
  bool Happened = false;
  // The log could still be written, so it ought to name a failure that made a difference.
  bool CanBeLogged = false;
  std::string At;
};

class MgrInterruption : public testing::Test {
 protected:
  // `interrupt` says nothing Happened when the run had fewer changes than that. When `said`, the log must name every
  // failure.
  static void TryEachChange(std::string_view way, const std::function<Interrupted(int nth, Hub&)>& interrupt,
                            bool said = false) {
    Hub undisturbed;
    RunMgr(undisturbed);
    const std::map<std::string, std::string> asIfUndisturbed = FilesOf(undisturbed);
    std::vector<std::string> unsaid;
    for (int nth = 1;; ++nth) {
      Hub hub;
      const std::size_t before = hub.LogText().size();
      const Interrupted interrupted = interrupt(nth, hub);
      const std::string logged = hub.LogText().substr(before);
      // A file in use is waited for; one that becomes free was not a failure.
      const bool waited = Contains(logged, "locked, retrying");
      if (interrupted.CanBeLogged && !waited && FilesOf(hub) != asIfUndisturbed &&
          !Contains(Concat('\n', logged), "\n? ")) {
        unsaid.push_back(Concat("change ", nth, " (", ReplaceTextNoCase(interrupted.At, hub.dir.Root(), ""), ")"));
      }
      RunMgr(hub);

      SCOPED_TRACE(Concat(way, " at change ", nth, '\n', hub.LogText()));
      if (interrupted.Happened && said) {
        ASSERT_TRUE(waited || Contains(Concat('\n', logged), "\n? "));
        for (const std::string_view folder : {"netmail", "system"}) {
          for (const std::string& name : hub.dir.List(folder)) ASSERT_FALSE(name.ends_with(".$$$")) << name;
        }
      }
      for (const auto& [file, size] :
           {std::pair{"system/FAREAS.GVN", sizeof(FileMGRrec)}, std::pair{"system/NODEFILE.GVN", sizeof(NodeMGRrec)}}) {
        ASSERT_EQ(hub.dir.Read(file).size() % size, 0U) << file;
      }
      Config& config = hub.Reopen();
      ASSERT_TRUE(FindExport(config.FindFileArea("GAMES").value().Links, kLink));
      ASSERT_FALSE(FindExport(config.FindFileArea("MAPS").value().Links, kLink));
      ASSERT_EQ(config.FindNode(kLink).MgrPassword.Str(), "SECRET");
      const std::string replies = hub.Replies();
      ASSERT_THAT(replies, HasSubstr(": GAMES"));
      ASSERT_THAT(replies, HasSubstr(": MAPS"));
      ASSERT_THAT(replies, HasSubstr("Linked to 2:280/200"));
      // Gone, or kept where no run takes it up again.
      ASSERT_TRUE(!hub.dir.Exists("netmail/1.msg") ||
                  DecodeMsgFile(hub.dir.Read("netmail/1.msg"))->Header.Attribute.Has(MsgAttribute::Received));
      if (interrupted.Happened) continue;
      std::cout << way << ": tried " << nth - 1 << " changes of a Mgr run\n";
      EXPECT_GT(nth, 5);
      EXPECT_THAT(unsaid, testing::IsEmpty()) << "not named in the log";
      return;
    }
  }

  // Fails the nth change and every later one when `lasting`, or only those of the files whose path holds a text.
  static Interrupted Fail(int nth, Hub& hub, bool lasting, std::string pathHolds = {}) {
    const Faults faults({.Nth = nth, .AndAllLater = lasting, .PathHolds = std::move(pathHolds)});
    bool ended = false;
    try {
      RunMgr(hub);
    } catch (const std::runtime_error&) {
      // The run ends, as it would with exit code 254, and the program's frame logs why.
      ended = true;
    }
    const std::string at = faults.FailedPath();
    return {.Happened = faults.Fired(),
            .CanBeLogged = faults.Fired() && !ended && !lasting && !Contains(at, ".log"),
            .At = Concat(CallName(faults.FailedCall()), ' ', at)};
  }
};

TEST_F(MgrInterruption, ByAKill) {
  TryEachChange("killed",
                [](int nth, Hub& hub) { return Interrupted{.Happened = KilledAtChange(nth, [&] { RunMgr(hub); })}; });
}

// A disk that is full for one change or from then on.
TEST_F(MgrInterruption, ByAFullDisk) {
  for (const bool staysFull : {false, true}) {
    TryEachChange(staysFull ? "disk full" : "one failed change",
                  [staysFull](int nth, Hub& hub) { return Fail(nth, hub, staysFull); });
  }
}

// Of the request and its replies, every failure is named, and no half-written reply is left behind.
TEST_F(MgrInterruption, ByAFailedChangeOfTheNetmail) {
  TryEachChange(
      "failed netmail change", [](int nth, Hub& hub) { return Fail(nth, hub, false, "/netmail/"); }, true);
}

}  // namespace
}  // namespace gorvan::test
