// Many TICs to several links: whatever a run dies at, cannot erase or fails to write, the runs after it give each link
// each file once, but for the one file, or the one write, that a kill met.
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "support/faults.h"
#include "tic_station.h"

namespace gorvan::test {
namespace {

using testing::SizeIs;

constexpr netaddress kThirdLink{2, 282, 400, 0};
constexpr std::string_view kThirdFlow = "011a0190.flo";
constexpr std::string_view kFlows[] = {kLinkFlow, kOtherFlow, kThirdFlow};

std::string FileName(int number) { return Concat(number < 10 ? "F0" : "F", number, ".TXT"); }

// A hub whose echo goes to three links, each of which wants a netmail announcement of every file.
std::unique_ptr<TicStation> HubWith(int files, DupeKeyType dupeKey = GORVANcfg{}.DupeKeyKind) {
  auto hub = std::make_unique<TicStation>(kHub, RamDisk());
  hub->setup.DupeKeyKind = dupeKey;
  hub->echo.Options = {EchoOption::DupeCheck};
  hub->echo.AnnounceTemplate = "NEW";
  hub->dir.Write("templates/NEW.apl", "Here is @FILENAME\n");
  for (const netaddress& link : {kLink, kOtherLink, kThirdLink}) {
    hub->AddNode(link).IncludeTemplate = true;
    if (link != kLink) AddExport(hub->echo.Links, link, {LinkFlag::SendFiles});
  }
  for (int number = 1; number <= files; ++number) hub->Deliver(FileName(number), Concat("data of ", number));
  hub->Open();
  hub->Close();
  return hub;
}

// How often each flow file names each file, by the flow file and then the file's name.
std::map<std::string, std::map<std::string, int>> Deliveries(const TicStation& hub) {
  std::map<std::string, std::map<std::string, int>> named;
  for (const std::string_view flow : kFlows) {
    std::map<std::string, int>& counts = named[std::string(flow)];
    for (const Sent& sent : hub.SentTo(flow)) {
      if (sent.IsSound) ++counts[FileNameOf(sent.File)];
    }
  }
  return named;
}

// The netmail announcements of each file.
std::map<std::string, int> Announcements(const TicStation& hub) {
  std::map<std::string, int> counts;
  for (const std::string& name : hub.dir.List("netmail")) {
    const std::string text = hub.dir.Read("netmail/" + name);
    const std::size_t at = text.find("Here is ");
    if (at != std::string::npos) ++counts[text.substr(at + 8, FileName(1).size())];
  }
  return counts;
}

struct Tally {
  std::vector<std::string> Lost;
  // By flow file, the names that it has more than once.
  std::map<std::string, std::set<std::string>> Twice;

  std::set<std::string> FilesTwice() const {
    std::set<std::string> files;
    for (const auto& [flow, names] : Twice) files.insert(names.begin(), names.end());
    return files;
  }
};

Tally Count(const TicStation& hub, int files) {
  Tally tally;
  const auto named = Deliveries(hub);
  for (int number = 1; number <= files; ++number) {
    const std::string name = FileName(number);
    if (!hub.dir.Exists("files/games/" + name)) tally.Lost.push_back(name + " in the echo");
    for (const std::string_view flow : kFlows) {
      const std::map<std::string, int>& counts = named.at(std::string(flow));
      const auto count = counts.find(name);
      if (count == counts.end()) {
        tally.Lost.push_back(Concat(name, " at ", flow));
      } else if (count->second > 1) {
        tally.Twice[std::string(flow)].insert(name);
      }
    }
  }
  return tally;
}

// The number of file changes of an undisturbed run.
int ChangesOfARun(int files) {
  const std::unique_ptr<TicStation> hub = HubWith(files);
  const Faults counted({.Nth = 0});
  hub->RunFile();
  return counted.Count();
}

// 40 files make a batch of 32 and one of 8. A kill at any change costs at most the one file that it met, or, when it
// met the record of what a batch's write of a flow file gave, that flow file's lines of the batch.
TEST(TicBatchKill, EachLinkGetsEachFileOnceButWhatTheKillMet) {
  constexpr int kFiles = 40;
  const int changes = ChangesOfARun(kFiles);
  ASSERT_GT(changes, 200);
  std::vector<int> points;
  constexpr int kPoints = 48;
  for (int point = 1; point <= kPoints; ++point) points.push_back(point * changes / (kPoints + 1));
  // Among the erases of the last batch, after which the next run meets no TIC at all.
  for (int last = changes - 8; last < changes; ++last) points.push_back(last);

  int doubledFiles = 0;
  std::vector<std::string> faults;
  for (const int nth : points) {
    const std::unique_ptr<TicStation> hub = HubWith(kFiles);
    const std::optional<std::string> at = DiedAtChange(nth, [&] { hub->RunFile(); });
    ASSERT_TRUE(at.has_value()) << nth;
    for (int run = 0; run < 2; ++run) hub->RunFile();

    const Tally tally = Count(*hub, kFiles);
    const std::set<std::string> twice = tally.FilesTwice();
    doubledFiles += static_cast<int>(twice.size());
    // The record of what a flow file's write gave, or that write with the busy flag that it ends with.
    const std::string metFile = FileNameOf(at->substr(at->find(' ') + 1));
    const bool metAFlowWrite =
        tally.Twice.size() == 1 &&
        (metFile == "TICROAD.GVN" || CutAtChar(metFile, '.') == CutAtChar(tally.Twice.begin()->first, '.'));
    const std::string point = Concat("killed at change ", nth, " (", at->substr(0, at->find(' ')), ' ',
                                     FileNameOf(at->substr(at->find(' ') + 1)), "): ");
    if (!tally.Lost.empty()) faults.push_back(point + "lost " + Join(tally.Lost, ", "));
    if (twice.size() > 1 && !metAFlowWrite) {
      faults.push_back(Concat(point, twice.size(),
                              " files twice: ", Join(std::vector<std::string>(twice.begin(), twice.end()), ", ")));
    }
    if (!hub->dir.List("in").empty()) faults.push_back(point + "the inbound is not empty");
    if (hub->dir.Exists("system/TICROAD.GVN")) faults.push_back(point + "the record is left");
  }
  std::cout << "[   tried  ] " << points.size() << " kills of " << changes << " changes, " << doubledFiles
            << " files twice at some link\n";
  EXPECT_THAT(faults, IsEmpty()) << Join(faults, "\n");
}

// A TIC that cannot be erased, as in an inbound that the mailer's user owns, is named by every run and sends nothing
// again; the first run that can erase it settles it, and its file is a dupe from then on.
TEST(TicBatchKill, InboundThatCannotBeChangedSendsEachFileOnce) {
  constexpr int kFiles = 5;
  const std::unique_ptr<TicStation> hub = HubWith(kFiles);
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(Concat("run ", run));
    const std::size_t loggedBefore = hub->LogText().size();
    {
      const Faults inbound = Faults::Unwritable(hub->dir / "in/");
      hub->RunFile();
      ASSERT_TRUE(inbound.Fired());
    }
    const std::string logged = hub->LogText().substr(loggedBefore);
    for (int tic = 1; tic <= kFiles; ++tic) {
      EXPECT_THAT(LineWith(logged, Concat(hub->dir / "in/", tic, ".TIC is done with, and stays")),
                  testing::StartsWith("? "))
          << logged;
    }
    EXPECT_THAT(logged, HasSubstr("/in/F01.TXT. IO error 5 (Permission denied)"));
    EXPECT_THAT(hub->dir.List("in"), SizeIs(2 * kFiles));
    EXPECT_THAT(hub->dir.List("bad"), IsEmpty()) << "a TIC is refused as its own dupe";
    const Tally tally = Count(*hub, kFiles);
    EXPECT_THAT(tally.Lost, IsEmpty());
    EXPECT_THAT(tally.Twice, IsEmpty());
  }

  hub->RunFile();
  EXPECT_THAT(hub->dir.List("in"), IsEmpty());
  const Tally tally = Count(*hub, kFiles);
  EXPECT_THAT(tally.Lost, IsEmpty());
  EXPECT_THAT(tally.Twice, IsEmpty());
  for (const auto& [file, count] : Announcements(*hub)) EXPECT_EQ(count, 3) << file;
  EXPECT_THAT(Announcements(*hub), SizeIs(kFiles));
  EXPECT_FALSE(hub->dir.Exists("system/TICROAD.GVN"));

  hub->Deliver(FileName(1), Concat("data of ", 1));
  hub->RunFile();
  EXPECT_THAT(hub->LogText(), HasSubstr("Duplicate file"));
  EXPECT_THAT(Count(*hub, kFiles).Twice, IsEmpty());
}

// A TIC that stays is known by its bytes, not by the name of its file: a new file of that name, with its own TIC, is
// taken in and sent, and the older TIC goes without taking the new file with it.
TEST(TicBatchKill, FileThatComesAgainIsNotTakenForTheOneDone) {
  // So that the dupe database knows the new file for another.
  const std::unique_ptr<TicStation> hub = HubWith(1, DupeKeyType::CrcName);
  {
    const Faults inbound = Faults::Unwritable(hub->dir / "in/");
    hub->RunFile();
  }
  hub->Deliver(FileName(1), "newer data");
  hub->RunFile();
  EXPECT_THAT(hub->dir.List("in"), IsEmpty());
  EXPECT_EQ(hub->dir.Read("files/games/" + FileName(1)), "newer data");
  for (const std::string_view flow : kFlows) {
    const std::vector<Sent> sent = hub->SentTo(flow);
    ASSERT_THAT(sent, SizeIs(2)) << flow;
    EXPECT_TRUE(sent.back().IsSound) << flow;
  }
}

// Where one link's flow file fails, the next run gives the file to that link alone; the others have it.
TEST(TicBatchKill, FailedFlowFileOfOneLinkSendsTheOthersNothingAgain) {
  constexpr int kFiles = 5;
  // The first write of a flow file in a batch is made at once, the rest at the batch's end.
  for (const int nth : {1, 2}) {
    SCOPED_TRACE(Concat("write ", nth, " of the flow file fails"));
    const std::unique_ptr<TicStation> hub = HubWith(kFiles);
    {
      const Faults faults({.On = Call::Write, .Nth = nth, .PathHolds = std::string(kLinkFlow)});
      hub->RunFile();
      ASSERT_TRUE(faults.Fired());
    }
    for (int run = 0; run < 2; ++run) hub->RunFile();
    const Tally tally = Count(*hub, kFiles);
    EXPECT_THAT(tally.Lost, IsEmpty());
    EXPECT_THAT(tally.Twice, IsEmpty()) << hub->LogText();
    EXPECT_THAT(hub->dir.List("in"), IsEmpty());
    // A link whose line a batch held back has had its announcement before the write failed, and gets no second.
    for (const auto& [file, count] : Announcements(*hub)) EXPECT_EQ(count, 3) << file;
    EXPECT_THAT(hub->LogText(), HasSubstr("Msg  Skipping 2:281/300, sent by an earlier run"));
  }
}

}  // namespace
}  // namespace gorvan::test
