// How the screens about nodes and echoes scale: four times the entries, opened, paged through from end to end and
// closed.
#include <functional>
#include <optional>

#include "ratio.h"
#include "setup/links/connected_echoes.h"
#include "setup/nodes/node_manager.h"
#include "setup/pickers/select_file_echo.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan::bench {
namespace {

// Turns a number of entries into a number of key presses: 2,000 nodes take 100 times PgDn, 500
// take 25.
constexpr int kPageRows = 20;

// Shows nothing, and after a first key presses PgDn so many times, then Esc.
class PagingTerminal final : public Terminal {
 public:
  PagingTerminal(std::optional<Key> first, int pages) : first_(first), pages_(pages) {}

  ScreenSize Size() const override { return {}; }
  bool HasColour() const override { return true; }
  void Show(const ScreenImage&, const ScreenCursor&) override {}
  // The exchange hands out the first key once and leaves first_ empty, so that later calls go on
  // to the pages. With pages_ at 2 the keys are PgDn, PgDn and then Esc at every further call,
  // which lets a screen that asks more than once for a key still come to its end.
  std::optional<Key> ReadKey() override {
    if (first_) return std::exchange(first_, std::nullopt);
    return pages_-- > 0 ? Key::PgDn : Key::Esc;
  }
  bool KeyPending() override { return false; }
  void Suspend() override {}
  void Resume() override {}

 private:
  std::optional<Key> first_;
  int pages_;
};

// Saving the station and loading its Config come before the clock starts. The terminal, the dialog
// kit and the session are made inside the timed part, so opening and closing the screen count
// along with the paging.
void TimeScreen(Stopwatch& watch, test::Station& station, std::optional<Key> first, int entries,
                const std::function<void(SetupSession&)>& screen) {
  station.Save();
  Config config(station.SystemDir(), station.setup, station.log);
  watch.Time([&] {
    PagingTerminal terminal(first, entries / kPageRows);
    DialogKit kit(terminal);
    SetupSession session{kit, config, station.log};
    screen(session);
  });
}

void BrowseNodes(Stopwatch& watch, int count) {
  test::Station station(test::kHub, test::RamDisk());
  // Nodes are numbered from 1. The counter has 16 bits, so count must stay below 65535 for the
  // loop to end.
  for (std::uint16_t node = 1; node <= count; ++node) station.AddNode({2, 280, node, 0});
  TimeScreen(watch, station, Key::F5, count, [](SetupSession& session) { EditNodeManager(session); });
}

void ShowEchoesOfNode(SetupSession& session) { ShowConnectedEchoes(session, test::kLink, 0); }
void ChooseEcho(SetupSession& session) { SelectFileEcho(session, true).Choose("", true); }

void ListEchoes(Stopwatch& watch, int count, void (*screen)(SetupSession&)) {
  test::Station station(test::kHub, test::RamDisk());
  // Each echo is linked to kLink, the node whose echoes ShowEchoesOfNode asks for, so that screen
  // has all of them to show. The tags E.0, E.1 and so on replace the shared name and keep the
  // echoes distinct.
  for (int echo = 0; echo < count; ++echo)
    station.AddEcho("ECHO", {test::kUplink, test::kLink}).Tag = Concat("E.", echo);
  TimeScreen(watch, station, {}, count, screen);
}

}  // namespace

void RegisterRatios() {
  Compare({"browse 2,000 nodes against 500", [](Stopwatch& watch) { BrowseNodes(watch, 2000); },
           [](Stopwatch& watch) { BrowseNodes(watch, 500); }, 5});
  Compare({"a node's 32,000 echoes against 8,000", [](Stopwatch& watch) { ListEchoes(watch, 32000, ShowEchoesOfNode); },
           [](Stopwatch& watch) { ListEchoes(watch, 8000, ShowEchoesOfNode); }, 5});
  Compare({"choose among 32,000 echoes against 8,000", [](Stopwatch& watch) { ListEchoes(watch, 32000, ChooseEcho); },
           [](Stopwatch& watch) { ListEchoes(watch, 8000, ChooseEcho); }, 5});
}

}  // namespace gorvan::bench
