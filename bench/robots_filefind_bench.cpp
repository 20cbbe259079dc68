#include <stdexcept>

#include "filebase/directory_list.h"
#include "filebase/file_lists.h"
#include "ratio.h"
#include "robots/filefind/file_base_search.h"
#include "robots/filefind/search_terms.h"
#include "shared/text/numbers.h"
#include "support/bbs_station.h"

namespace gorvan::bench {
namespace {

constexpr int kAreas = 10;
constexpr int kRequests = 100;

// A hundred requests, each with a name and a description term, over files listed in ten areas.
Workload Searching(int files) {
  return [=](Stopwatch& stopwatch) {
    test::BbsStation station(0);
    for (int area = 1; area <= kAreas; ++area) {
      station.AddBbsArea(area).Name = Concat("Area ", area);
      std::string text;
      for (int i = area; i <= files; i += kAreas) {
        text += Concat('F', ZeroPadded(i, 7), ".ZIP A file with words such as packer and tool ", i, "\r\n");
      }
      station.dir.Write(station.AreaDir(area) + "FILES.BBS", text);
      // The list gives no size, so a hit is looked up on disk: the files of the first request are there.
      for (int i = area; i < 1000; i += kAreas)
        station.dir.Write(Concat(station.AreaDir(area), 'F', ZeroPadded(i, 7), ".ZIP"), "x");
    }
    AreaMGRRec& record = station.AddFileFindArea("Finds");
    for (int area = 1; area <= kAreas; ++area) record.FileAreas.Set(area);
    record.MaxFound = 255;
    Config& config = station.Begin();
    FileLists lists(config, station.log);
    FDBRegistry registry;
    RegisterFileListHandler(registry, lists);
    const FileFindAreas areas(station.SystemDir());
    std::vector<FileFindReqObj> requests;
    for (int i = 0; i < kRequests; ++i) {
      requests.emplace_back("Ann", Concat("F", ZeroPadded(i * 37, 4), "* OR /NOTHING", i, " AND /TOOL"), 1);
      ParseFileFindRequest(requests.back(), false);
    }
    stopwatch.Time([&] { SearchFileBases(requests, areas, config, registry, lists, station.log); });
    if (requests.front().HitCount == 0) throw std::runtime_error("nothing found");
  };
}

}  // namespace

void RegisterRatios() {
  Compare(
      {"100 FileFind requests over 400,000 listed files, against 100,000", Searching(400000), Searching(100000), 5});
}

}  // namespace gorvan::bench
