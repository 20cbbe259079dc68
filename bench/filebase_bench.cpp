#include <stdexcept>

#include "filebase/directory_list.h"
#include "ratio.h"
#include "shared/text/numbers.h"
#include "support/bbs_station.h"

namespace gorvan::bench {
namespace {

constexpr std::string_view kDescription = "A file with a description that is long enough to need a second line";

std::string NameOf(int number) { return Concat('F', ZeroPadded(number, 7), ".ZIP"); }

// Adds files as the import does, to a list that has some already. With a step other than 1 they come in no order.
Workload Adding(int listed, int added, int step = 1) {
  return [=](Stopwatch& stopwatch) {
    test::BbsStation station(0);
    std::string text;
    for (int i = 0; i < listed; ++i) text += Concat(NameOf(i), ' ', kDescription, "\r\n");
    station.dir.Write(station.AreaDir(1) + "FILES.BBS", text);
    FileLists lists(station.Begin(), station.log);
    stopwatch.Time([&] {
      for (int i = 0; i < added; ++i) {
        const filerecord entry{.Name = NameOf(listed + i * step % added), .LongDesc = std::string(kDescription)};
        FilesBBSobj list(lists, station.AreaDir(1), {.CreateMissing = true});
        if (!list.Open() || list.AddFile("????????.???", Placement::ByMask, entry, "ECHO") != ListWrite::Written) {
          throw std::runtime_error("not added");
        }
      }
    });
  };
}

}  // namespace

void RegisterRatios() {
  Compare({"2,000 new names into a list of 10,000, against an empty one", Adding(10000, 2000), Adding(0, 2000), 1.5});
  Compare({"4,000 new names against 1,000", Adding(0, 4000), Adding(0, 1000), 5});
  // Each of these goes between two others, so the whole list is written every time.
  Compare({"4,000 names in no order against 1,000", Adding(0, 4000, 617), Adding(0, 1000, 617), 16});
}

}  // namespace gorvan::bench
