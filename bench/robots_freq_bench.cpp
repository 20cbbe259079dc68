// A wildcard request walks every offered directory while the mailer waits on the line.

#include <stdexcept>

#include "filebase/file_lists.h"
#include "msgbase/poster.h"
#include "ratio.h"
#include "reports/notify/notifier.h"
#include "robots/freq/file_request.h"
#include "shared/text/concat.h"
#include "support/sample_templates.h"

namespace gorvan::bench {
namespace {

// The number of files asked for has to be a multiple of this, since the division that gives the
// number of echoes drops the rest: 25,000 files make 25 echoes.
constexpr int kFilesPerEcho = 1000;

// Echoes of listed files; the request matches one file in ten.
void Request(Stopwatch& watch, int files) {
  test::Station station(test::kHub, test::RamDisk());
  test::InstallSampleTemplates(station);
  station.setup.FileRequest.ReportTemplate = "REQUEST";
  station.setup.FileRequest.PublicGroups = StrToByteSet("0");
  for (int echo = 0; echo < files / kFilesPerEcho; ++echo) {
    const std::string tag = Concat("ECHO", echo);
    station.AddEcho(tag);
    std::string list;
    for (int file = 0; file < kFilesPerEcho; ++file) {
      const std::string name = Concat("F", echo, "_", file, ".ZIP");
      // Each file exists on disk as well as in the FILES.BBS of its directory, which is written
      // once the list is complete.
      station.dir.Write(Concat("files/echo", echo, "/", name), "x");
      list += Concat(name, " A file of echo ", echo, "\r\n");
    }
    station.dir.Write(Concat("files/echo", echo, "/FILES.BBS"), list);
  }
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Notifier notifier(config, poster, station.log, station.counters);
  FileLists lists(config, station.log);
  const FreqServices services{config, station.log, station.counters, poster, notifier, lists};
  FreqRequester requester{.Session = {.Requester = {2, 280, 300, 0},
                                      .SysOp = "Ann Other",
                                      .Internet = true,
                                      .ResponseList = station.dir / "response.lst",
                                      .SessionType = "UNLISTED"},
                          .ReportTemplate = "REQUEST"};
  requester.Session.EMail = "ann@there.org";
  std::vector<FreqItem> items;
  // Matches the names whose file number ends in 7, such as F3_17.ZIP: 100 of the 1000 in each
  // echo.
  ParseRequestLine("F*7.ZIP", items);
  // Building the station and parsing the request stay outside the timed part.
  watch.Time([&] {
    if (!ProcessFileRequest(services, requester, items)) throw std::runtime_error("no response list");
  });
  // One in ten has to be found, 10,000 of 100,000, or the time would belong to a search that
  // missed files.
  if (station.counters.FilesRequested != files / 10) throw std::runtime_error("not all found");
}

}  // namespace

void RegisterRatios() {
  // Four times the files may take five times as long: linear growth gives about 4 and passes,
  // quadratic growth gives about 16 and misses.
  Compare({.Name = "wildcard file request over 100,000 listed files / 25,000",
           .Subject = [](Stopwatch& watch) { Request(watch, 100000); },
           .Baseline = [](Stopwatch& watch) { Request(watch, 25000); },
           .AtMost = 5});
}

}  // namespace gorvan::bench
