// Whichever change to a file a run dies at or fails in, the runs after it get every file to every link.
#include <algorithm>
#include <functional>

#include "support/faults.h"
#include "tic_station.h"

namespace gorvan::test {
namespace {

// A starting position for the run that gets interrupted. Prepare is called on a fresh station for
// every attempt, so it must not rely on anything an earlier attempt left.
struct Scene {
  std::string Name;
  std::function<void(TicStation&)> Prepare;
};

// GoogleTest finds this by its name and uses the text as the test's name suffix, so scene names
// may hold letters, digits and underscores, but no spaces.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.Name; }

void HatchFrom(TicStation& hub, const std::string& directory) {
  hub.AddHatch("GAMES", hub.dir / (directory + "/*.TXT")).Days = {RunDay::EveryDay};
  hub.dir.Write(directory + "/A.TXT", "data");
}

void DeliverEarly(TicStation& hub) {
  // The link must already be in the export list, which TryEachChange sees to before it calls
  // Prepare. PreRelease is given to this link alone, so the two links fall under different rules
  // for the same file.
  SetExportFlags(hub.echo.Links, kOtherLink, {LinkFlag::SendFiles, LinkFlag::PreRelease});
  hub.Deliver("A.TXT", "data", Concat("Cost 100\nRelease ", kTestTime));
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
       hub.Deliver("A.TXT");
     }},
    {"AsTheLatestVariant",
     [](TicStation& hub) {
       hub.dir.Write("in/A.ZIP", "older");
       hub.Deliver("A.ZI1");
       // Replaces the TIC that Deliver wrote, so that it asks for A.ZIP. The file of that name
       // holds "older", which is not what the TIC describes, and the run has to turn to A.ZI1.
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
       // The file is present and listed, but the empty database does not know it yet.
       hub.dir.Write("files/games/FILES.GVN", "");
       hub.dir.Write("files/games/FILES.BBS", "A.TXT Uploaded\r\n");
       hub.dir.Write("files/games/A.TXT", "data");
     }},
    {"PreReleased", DeliverEarly},
    {"Released",
     [](TicStation& hub) {
       DeliverEarly(hub);
       // This first run goes through undisturbed; the interruption then hits a run five days
       // later.
       hub.RunFile();
       hub.clock.AdvanceDays(5);
     }},
};

// In the flow file or, where that could not be written, by netmail.
bool IsQueued(const TicStation& hub, const netaddress& link, std::string_view flow) {
  // A link counts as served if a sound flow entry names the file, or if netmail to its sysop
  // attaches both the file and a TIC and every attached file still exists. Matching "/A." accepts
  // A.TXT as well as A.ZIP.
  const std::vector<Sent> sent = hub.SentTo(flow);
  const auto isIt = [](const Sent& each) { return each.IsSound && Contains(each.File, "/A."); };
  if (std::any_of(sent.begin(), sent.end(), isIt)) return true;
  // A stored .MSG message begins with the sender's and the addressee's names, 36 bytes each, so
  // the subject with the attached files starts at 72.
  constexpr std::size_t kSubjectOffset = 72;
  std::string attached;
  for (const std::string& name : hub.dir.List("netmail")) {
    const std::string message = hub.dir.Read("netmail/" + name);
    if (!name.ends_with(".MSG") || !Contains(message, Concat("Sysop ", link.Node))) continue;
    // The added space keeps the last name of one message apart from the first of the next.
    attached += CutAtNulTrim(message.substr(kSubjectOffset)) + ' ';
  }
  const std::vector<std::string_view> files = SplitWords(attached);
  return Contains(attached, "/A.") && Contains(attached, ".TIC") &&
         std::all_of(files.begin(), files.end(), [&](std::string_view file) { return hub.dir.Exists(file); });
}

class Interruption : public testing::TestWithParam<Scene> {
 protected:
  // `interrupt` is false when the run had fewer changes than that.
  static void TryEachChange(const std::function<bool(int nth, TicStation&)>& interrupt) {
    // Each round builds a new station, interrupts it at change nth and lets two undisturbed daily
    // runs follow. The loop ends at the first number the run does not reach, so each change has
    // been hit once by then.
    for (int nth = 1;; ++nth) {
      TicStation hub(kHub, RamDisk());
      hub.echo.Options = {EchoOption::DupeCheck, EchoOption::ReportNewFiles};
      hub.AddNode(kOtherLink);
      AddExport(hub.echo.Links, kOtherLink, {LinkFlag::SendFiles});
      GetParam().Prepare(hub);
      // Opening and closing once makes the start-up changes beforehand, so that they are not among
      // those counted.
      hub.Open();
      hub.Close();
      const bool interrupted = interrupt(nth, hub);
      for (int day = 0; day < 2; ++day) {
        hub.RunFile();
        hub.clock.AdvanceDays(1);
      }

      SCOPED_TRACE(Concat("change ", nth, '\n', hub.LogText()));
      // A conversion that fails leaves the file as it came.
      ASSERT_TRUE(hub.dir.Exists("files/games/A.TXT") || hub.dir.Exists("files/games/A.ZIP"));
      ASSERT_TRUE(IsQueued(hub, kLink, kLinkFlow));
      ASSERT_TRUE(IsQueued(hub, kOtherLink, kOtherFlow));
      // A TIC that could not be erased comes up again.
      if (!hub.dir.List("bad").empty()) {
        ASSERT_THAT(hub.LogText(), HasSubstr("Duplicate file"));
      }
      if (interrupted) continue;
      // Guards against a loop that ends at once and proves nothing. A run with 9 changes stops at
      // nth = 10 and fails here; one with 10 stops at 11 and passes.
      EXPECT_GT(nth, 10);
      return;
    }
  }
};

TEST_P(Interruption, ByAKill) {
  TryEachChange([](int nth, TicStation& hub) { return KilledAtChange(nth, [&] { hub.RunFile(); }); });
}

TEST_P(Interruption, ByAFullDisk) {
  // First a single change fails and the rest of the run goes on, then that change and all later
  // ones fail.
  for (const bool staysFull : {false, true}) {
    TryEachChange([staysFull](int nth, TicStation& hub) {
      // The faults end with this lambda, so the runs that follow find a working disk.
      const Faults faults({.Nth = nth, .AndAllLater = staysFull});
      try {
        hub.RunFile();
      } catch (const std::runtime_error&) {
        // The run ends, as it would with exit code 254.
      }
      return faults.Fired();
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Interruption, testing::ValuesIn(kScenes), testing::PrintToStringParamName());

}  // namespace
}  // namespace gorvan::test
