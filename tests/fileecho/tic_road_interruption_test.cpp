// Whichever change to a file a run dies at or fails in, the runs after it get every file to every link.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "outbound/outbound.h"
#include "reports/newfiles/report_queue.h"
#include "support/faults.h"
#include "tic_station.h"

namespace gorvan::test {
namespace {

struct Scene {
  std::string Name;
  std::function<void(TicStation&)> Prepare;
  // What the list and every link's TIC say of the file; empty: whatever they say.
  std::string Description;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.Name; }

void HatchFrom(TicStation& hub, const std::string& directory) {
  hub.AddHatch("GAMES", hub.dir / (directory + "/*.TXT")).Days = {RunDay::EveryDay};
  hub.dir.Write(directory + "/A.TXT", "data");
}

void DeliverEarly(TicStation& hub) {
  SetExportFlags(hub.echo.Links, kOtherLink, {LinkFlag::SendFiles, LinkFlag::PreRelease});
  hub.Deliver("A.TXT", "data", Concat("Cost 100\nRelease ", kTestTime));
}

// Archiver 6 is zip again, for files called *.ZAP, so that a ZIP has another to be converted to.
constexpr int kZap = 6;

// Packs the files at one time and without the times of reading, which would make two archives of them differ.
void PackSteadily(TicStation& hub, int archiver) {
  ArcRecord& record = hub.setup.ExternalPrograms.Archivers[archiver - 1];
  if (archiver == kZap) record = hub.setup.ExternalPrograms.Archivers[NodeMGRrec::kDefaultCompression - 1];
  if (archiver == kZap) record.Extension = "ZAP";
  record.PackProgram = hub.dir.WriteScript("steady/zip", "find . -exec touch -t 202403051200 {} + && exec zip \"$@\"");
  record.AddSwitches = "-q -X";
}

void DeliverDescribed(TicStation& hub) {
  hub.echo.DescSource = DescSourceType::FileIdDiz;
  hub.Deliver("A.ZIP", hub.Zip({{"FILE_ID.DIZ", "From the DIZ"}, {"x", "x"}}));
}

const Scene kScenes[] = {
    {"Received", [](TicStation& hub) { hub.Deliver("A.TXT"); }},
    {"BehindAnotherFile",
     [](TicStation& hub) {
       hub.Deliver("FIRST");
       hub.Deliver("A.TXT");
     }},
    {"Converted",
     [](TicStation& hub) {
       hub.echo.ConvertType = NodeMGRrec::kDefaultCompression;
       hub.echo.Options2.Set(EchoOption2::PackNonArchives);
       PackSteadily(hub, NodeMGRrec::kDefaultCompression);
       hub.Deliver("A.TXT");
     }},
    {"DescribedByItsDiz", DeliverDescribed, "From the DIZ"},
    {"GivenADiz",
     [](TicStation& hub) {
       hub.echo.DescSource = DescSourceType::FileIdDiz;
       hub.echo.Options.Set(EchoOption::CreateFileIdDiz);
       PackSteadily(hub, NodeMGRrec::kDefaultCompression);
       hub.Deliver("A.ZIP", hub.Zip({{"x", "x"}}));
     }},
    {"WithABanner",
     [](TicStation& hub) {
       hub.echo.Banner = "STAMP";
       PackSteadily(hub, NodeMGRrec::kDefaultCompression);
       hub.dir.Write("templates/stamp.apl", "@FILENAME passed through @FILEECHO\r\n");
       hub.Deliver("A.ZIP", hub.Zip({{"x", "x"}}));
     }},
    {"ConvertedToAnother",
     [](TicStation& hub) {
       hub.echo.ConvertType = kZap;
       hub.echo.Options2.Set(EchoOption2::ConvertNested);
       PackSteadily(hub, kZap);
       hub.setup.UnwantedFilesList = hub.dir.Write("unwanted", "*.AD\n");
       hub.setup.AddFilesList = hub.dir.Write("wanted", hub.dir.Write("HUB.TXT", "ours") + "\n");
       const std::string inner = hub.Zip({{"y", "y"}});
       hub.echo.DescSource = DescSourceType::FileIdDiz;
       hub.Deliver("A.ZIP", hub.Zip({{"FILE_ID.DIZ", "From the DIZ"}, {"IN.ZIP", inner}, {"BBS.AD", "ad"}}));
     },
     "From the DIZ"},
    {"AsTheLatestVariant",
     [](TicStation& hub) {
       hub.dir.Write("in/A.ZIP", "older");
       hub.Deliver("A.ZI1");
       hub.dir.Write("in/1.TIC", TicFromUplink("GAMES", "A.ZIP", "data"));
     }},
    {"FromTheQueue",
     [](TicStation& hub) {
       hub.echo.Options.Set(EchoOption::ForwardFromQueue);
       hub.Deliver("A.TXT");
     }},
    {"ReplacingAnother",
     [](TicStation& hub) {
       hub.echo.Options.Set(EchoOption::HonourReplaces);
       hub.dir.Write("files/games/A.OLD", "old");
       hub.Deliver("A.TXT", "data", "Replaces A.OLD\n");
     }},
    {"InATicArchive",
     [](TicStation& hub) {
       hub.dir.Write("in/A.ZIC", hub.Zip({{"A.TXT", "data"}, {"A.TIC", TicFromUplink("GAMES", "A.TXT", "data")}}));
     }},
    {"Hatched", [](TicStation& hub) { HatchFrom(hub, "up"); }},
    {"HatchedInPlace", [](TicStation& hub) { HatchFrom(hub, "files/games"); }},
    {"HatchedByMagic",
     [](TicStation& hub) {
       MagicFileMgrRec& magic = hub.AddMagic(MagicKind::HatchNew, "*.TXT");
       magic.Area = "GAMES";
       magic.Days = {RunDay::EveryDay};
       hub.dir.Write("files/games/FILES.GVN", "");
       hub.dir.Write("files/games/FILES.BBS", "A.TXT Uploaded\r\n");
       hub.dir.Write("files/games/A.TXT", "data");
     }},
    {"PreReleased", DeliverEarly},
    {"Released",
     [](TicStation& hub) {
       DeliverEarly(hub);
       hub.RunFile();
       hub.clock.AdvanceDays(5);
     }},
};

// In the flow file, with its TIC: a mailer of flow files sends no file-attach netmail.
bool IsQueued(const TicStation& hub, std::string_view flow) {
  const std::vector<Sent> sent = hub.SentTo(flow);
  return std::any_of(sent.begin(), sent.end(),
                     [](const Sent& each) { return each.IsSound && Contains(each.File, "/A."); });
}

// In the echo's directory and in its list; a conversion that fails leaves the file as it came.
bool IsImported(const TicStation& hub) {
  for (const char* name : {"A.TXT", "A.ZIP", "A.ZAP"}) {
    const std::string file = Concat("files/games/", name);
    const std::string list = hub.dir.Exists("files/games/FILES.BBS") ? hub.dir.Read("files/games/FILES.BBS") : "";
    if (hub.dir.Exists(file) && Contains(Concat('\n', UpperStr(list)), Concat('\n', name, ' '))) return true;
  }
  return false;
}

// An archive that cannot be unpacked goes on as it came, with the TIC's description, and so does the entry of a list
// that is made afresh in place of one that does not open.
bool IsDescribed(const TicStation& hub, std::string_view flow, std::string_view description) {
  const std::string log = hub.LogText();
  if (Contains(log, "Msg  No files unpacked")) return true;
  const std::string list = hub.dir.Exists("files/games/FILES.BBS") ? hub.dir.Read("files/games/FILES.BBS") : "";
  if (!Contains(list, description) && !Contains(log, "Created FILES.BBS for GAMES")) return false;
  // A line that a failed write cut short has no TIC after it.
  const std::vector<Sent> sent = hub.SentTo(flow);
  return std::all_of(sent.begin(), sent.end(),
                     [&](const Sent& each) { return each.TicText.empty() || each.Tic.Desc == description; });
}

struct Interrupted {
  bool Happened = false;
  // The file of the call that failed, where that is known.
  std::string At;
  // The log could still be written, so it ought to name a failure that made a difference.
  bool CanBeLogged = false;
};

// The queue of the new-file report keeps the time of each file, and that of an archive made in the run comes from the
// file system's clock rather than the test's.
std::string WithoutFileTimes(const TicStation& hub, std::string queue) {
  const std::string index = hub.dir.Exists("system/toberep.idx") ? hub.dir.Read("system/toberep.idx") : "";
  for (std::size_t at = 0; at + sizeof(ToBeRepIDX) <= index.size(); at += sizeof(ToBeRepIDX)) {
    const auto place = RecordFrom<ToBeRepIDX>(std::string_view(index).substr(at, sizeof(ToBeRepIDX)));
    const std::size_t time = place.Offset + offsetof(ToBeRepRec, FileDate);
    if (time + sizeof(ToBeRepRec::FileDate) <= queue.size()) queue.replace(time, sizeof(ToBeRepRec::FileDate), 4, '\0');
  }
  return queue;
}

// Every file of the station with its contents, but for the log and temporary files.
std::map<std::string, std::string> FilesOf(const TicStation& hub) {
  std::map<std::string, std::string> files = hub.dir.Contents();
  if (files.contains("system/toberep.gvn"))
    files["system/toberep.gvn"] = WithoutFileTimes(hub, files["system/toberep.gvn"]);
  return files;
}

// The queue of the new-file report and the file database keep the times of files, which the file system gives from
// its own clock; so that two stations made a second apart are alike, their files are given the test's time.
void StampEveryFile(const TicStation& hub) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(hub.dir.Root())) {
    if (entry.is_regular_file()) hub.dir.SetTime(entry.path().string(), kTestTime);
  }
}

// What is wrong after an interrupted run and the two after it; empty when nothing is.
std::string FaultsAfter(TicStation& hub, const std::vector<std::string>& inboundAsIfUndisturbed,
                        std::string_view description) {
  if (!IsImported(hub)) return "the file is not in the echo and its list";
  if (!IsQueued(hub, kLinkFlow) || !IsQueued(hub, kOtherFlow)) return "a link does not get it";
  if (!description.empty()) {
    if (!IsDescribed(hub, kLinkFlow, description) || !IsDescribed(hub, kOtherFlow, description)) {
      return "the description is not the archive's own";
    }
  }
  if (!hub.dir.List("netmail").empty()) return "a netmail waits that the mailer never sends";
  // A flag of ours that stays keeps the mailer away, and the lines behind it wait. The next run takes such a flag
  // over, as `gorvan File` does too in the outbound's upkeep before it reads the inbound.
  for (const netaddress& link : {kLink, kOtherLink}) {
    Outbound outbound(hub.Open(), hub.log);
    const std::optional<FlowClaim> claim = outbound.Claim(link);
    if (!claim || claim->IsBusy()) return Concat("a flag keeps the mailer away from ", AddressToStr(link));
  }
  for (const std::string& name : hub.dir.List("flow/out")) {
    if (name.ends_with("gv")) return Concat("lines wait in flow/out/", name);
  }
  // A file that stays in the inbound would be taken for an orphan, and moved to where the BBS offers it.
  // So would a temporary file of ours, and a work directory of ours stays for good.
  for (const std::string& name : hub.dir.List("in")) {
    if (std::find(inboundAsIfUndisturbed.begin(), inboundAsIfUndisturbed.end(), name) == inboundAsIfUndisturbed.end()) {
      return Concat("in/", name, " stays in the inbound");
    }
  }
  // A TIC that could not be erased comes up again.
  if (!hub.dir.List("bad").empty() && !Contains(hub.LogText(), "Duplicate file")) return "the TIC is refused";
  return "";
}

class Interruption : public testing::TestWithParam<Scene> {
 protected:
  // The hub of the scene, with a second link.
  static std::unique_ptr<TicStation> SceneStation() {
    auto hub = std::make_unique<TicStation>(kHub, RamDisk());
    hub->echo.Options = {EchoOption::DupeCheck, EchoOption::ReportNewFiles};
    hub->AddNode(kOtherLink);
    AddExport(hub->echo.Links, kOtherLink, {LinkFlag::SendFiles});
    GetParam().Prepare(*hub);
    return hub;
  }

  // `interrupt` says nothing Happened when the run had fewer changes than that.
  static void TryEachChange(const std::function<Interrupted(int nth, TicStation&)>& interrupt) {
    const auto makeStation = [] {
      auto hub = SceneStation();
      hub->Open();
      hub->Close();
      StampEveryFile(*hub);
      return hub;
    };
    const std::unique_ptr<TicStation> undisturbed = makeStation();
    undisturbed->RunFile();
    const std::map<std::string, std::string> asIfUndisturbed = FilesOf(*undisturbed);
    const std::vector<std::string> inboundAsIfUndisturbed = undisturbed->dir.List("in");

    std::vector<std::string> faults;
    for (int nth = 1;; ++nth) {
      const std::unique_ptr<TicStation> owned = makeStation();
      TicStation& hub = *owned;
      const std::size_t loggedBefore = hub.LogText().size();
      const Interrupted interrupted = interrupt(nth, hub);
      const std::string loggedThen = hub.LogText().substr(loggedBefore);
      const bool isUnsaid =
          interrupted.CanBeLogged && FilesOf(hub) != asIfUndisturbed && !Contains(Concat('\n', loggedThen), "\n? ");
      for (int day = 0; day < 2; ++day) {
        hub.RunFile();
        hub.clock.AdvanceDays(1);
      }

      const std::string point = Concat("change ", nth, " (", interrupted.At, ")");
      std::string fault = FaultsAfter(hub, inboundAsIfUndisturbed, GetParam().Description);
      // A failure that made a difference is named, with its reason, while the log can still be written.
      if (fault.empty() && isUnsaid) fault = "the failure is not named in the log";
      if (!fault.empty()) {
        faults.push_back(Concat(point, ": ", fault));
        // The whole story of the first.
        if (faults.size() == 1) ADD_FAILURE() << faults.front() << '\n' << hub.LogText();
      }
      if (interrupted.Happened) continue;
      EXPECT_GT(nth, 10);
      std::cout << "[   tried  ] " << nth - 1 << " changes\n";
      EXPECT_TRUE(faults.empty()) << Join(faults, "\n");
      return;
    }
  }
};

TEST_P(Interruption, ByAKill) {
  TryEachChange(
      [](int nth, TicStation& hub) { return Interrupted{.Happened = KilledAtChange(nth, [&] { hub.RunFile(); })}; });
}

struct Failure {
  int Error;
  bool StaysSo;
};

void PrintTo(const Failure& failure, std::ostream* out) {
  *out << std::strerror(failure.Error) << (failure.StaysSo ? ", and every later change" : "");
}

TEST_P(Interruption, ByAFailure) {
  for (const Failure failure : {Failure{ENOSPC, false}, {ENOSPC, true}, {EIO, false}, {EACCES, false}}) {
    SCOPED_TRACE(testing::PrintToString(failure));
    TryEachChange([failure](int nth, TicStation& hub) {
      const Faults faults({.Nth = nth, .AndAllLater = failure.StaysSo, .Error = failure.Error});
      // A run that ends so is logged by the program's frame, as a run-time error.
      bool ended = false;
      try {
        hub.RunFile();
      } catch (const std::runtime_error&) {
        ended = true;
      }
      const std::string at = faults.FailedPath();
      return Interrupted{
          .Happened = faults.Fired(),
          .At = Concat(CallName(faults.FailedCall()), ' ', at.substr(std::min(at.size(), hub.dir.Root().size()))),
          .CanBeLogged = faults.Fired() && !ended && !failure.StaysSo && !Contains(at, ".log")};
    });
  }
}

// An inbound that the mailer's user owns: three runs cannot erase what they have done with, and the fourth can. Each
// link gets the file once.
TEST_P(Interruption, InAnInboundThatCannotBeChanged) {
  const auto makeStation = [] { return SceneStation(); };
  const std::unique_ptr<TicStation> undisturbed = makeStation();
  undisturbed->RunFile();
  const std::unique_ptr<TicStation> owned = makeStation();
  TicStation& hub = *owned;
  for (int run = 0; run < 3; ++run) {
    const Faults inbound = Faults::Unwritable(hub.dir / "in/");
    hub.RunFile();
    hub.clock.AdvanceDays(1);
  }
  hub.RunFile();
  hub.clock.AdvanceDays(1);
  hub.RunFile();

  EXPECT_EQ(FaultsAfter(hub, undisturbed->dir.List("in"), GetParam().Description), "") << hub.LogText();
  for (const std::string_view flow : {kLinkFlow, kOtherFlow}) {
    const std::vector<Sent> sent = hub.SentTo(flow);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent& each) { return Contains(each.File, "/A."); }), 1)
        << flow << '\n'
        << hub.Flow(flow);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Interruption, testing::ValuesIn(kScenes), testing::PrintToStringParamName());

}  // namespace
}  // namespace gorvan::test
