// The scan runs at every start, over all that is waiting.

#include <stdexcept>

#include "msgbase/poster.h"
#include "ratio.h"
#include "robots/scan/netmail_scan.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/stored_netmail.h"

namespace gorvan::bench {
namespace {

// For each link an attach, a netmail to pack, a flow file, three files that these name and one that has been sent.
void Scan(Stopwatch& watch, std::uint16_t links) {
  test::Station station(test::kHub, test::RamDisk());
  station.setup.PackLocalNetmail = true;
  const test::TempDir& dir = station.dir;
  for (std::uint16_t node = 0; node < links; ++node) {
    const netaddress link = station.AddNode({2, 300, node, 0}).Address;
    const test::StoredNetmail attach{.Dest = link,
                                     .From = "GORVAN",
                                     .Subject = dir.Write(Concat("tic/A", node, ".TIC"), "tic"),
                                     .Attributes = {MsgAttribute::Local, MsgAttribute::FileAttached}};
    dir.Write(Concat("netmail/", 2 * node + 1, ".MSG"), attach.Encoded());
    dir.Write(Concat("netmail/", 2 * node + 2, ".MSG"), test::StoredNetmail{.Dest = link}.Encoded());
    dir.Write(Concat("flow/out/012c", HexWord(node), ".hlo"),
              Concat(dir.Write(Concat("queue/", node, ".ZIP"), "file"), "\n^",
                     dir.Write(Concat("tic/B", node, ".TIC"), "tic"), '\n'));
    dir.Write(Concat("tic/C", node, ".TIC"), "sent");
  }
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Outbound outbound(config, station.log);
  watch.Time([&] { ScanNetmail(config, station.log, station.counters, poster, outbound, {.CmdScan = true}, {}); });
  if (dir.List("tic").size() != 2U * links || !dir.List("netmail").empty()) throw std::runtime_error("not scanned");
}

}  // namespace

// The larger station just fills the list of candidates.
void RegisterRatios() {
  Compare({.Name = "netmail scan for 384 links / for 96",
           .Subject = [](Stopwatch& watch) { Scan(watch, 384); },
           .Baseline = [](Stopwatch& watch) { Scan(watch, 96); },
           .AtMost = 5});
}

}  // namespace gorvan::bench
