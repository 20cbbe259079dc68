/*
 * Times AnnounceNewFiles on a long and on a short queue of new files. Report returns a workload
 * that builds a station with one report for eight links, queues the files and makes the poster,
 * all untimed, and then has the stopwatch time the announcing alone.
 */
#include <stdexcept>

#include "msgbase/poster.h"
#include "ratio.h"
#include "reports/newfiles/report_poster.h"
#include "reports/newfiles/report_queue.h"
#include "shared/text/concat.h"
#include "support/sample_templates.h"

namespace gorvan::bench {
namespace {

// Each link gets the whole report, so that even the smaller one takes long enough to time on a busy machine.
constexpr std::uint16_t kLinks = 8;

Workload Report(int files) {
  return [files](Stopwatch& watch) {
    test::Station station(test::kHub, test::RamDisk());
    test::InstallSampleTemplates(station);
    GroupMgrRec& report = station.AddReport("NEWFILES");
    for (std::uint16_t link = 0; link < kLinks; ++link)
      AddExport(report.Links, {2, 280, static_cast<std::uint16_t>(200 + link), 0}, {});
    Config& config = station.Open();
    ToBeRepRec entry;
    entry.FileDesc =
        "A description that is too long for one line of the report,\rand that has a second line of its own";
    for (int n = files; n > 0; --n) {
      entry.FileName = Concat('F', n, ".ZIP");
      // Both sizes use the same 40 echoes, so the number of files in each is what differs: 25 for
      // 1000 files, 6 or 7 for 250.
      entry.FileEcho = Concat("ECHO", n % 40);
      if (!AddToBeReported(config, station.log, entry)) throw std::runtime_error("not queued");
    }
    Poster poster(config, station.log, station.counters);
    watch.Time([&] { AnnounceNewFiles(config, poster, station.log, station.counters); });
    // With fewer reports than links the time would be that of unfinished work, so the run fails
    // instead.
    if (station.counters.ReportsPosted < kLinks) throw std::runtime_error("no report");
  };
}

}  // namespace

void RegisterRatios() {
  Compare({"a report of 1000 files against one of 250", Report(1000), Report(250), 5});
  Compare({"reports of 8000 files against those of 2000", Report(8000), Report(2000), 5});
}

}  // namespace gorvan::bench
