// Attaching a file and its TIC is what a run does most often.

#include <stdexcept>

#include "outbound/outbound.h"
#include "ratio.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan::bench {
namespace {

constexpr int kFiles = 2000;
constexpr std::uint16_t kLinks = 10;

// Times `attach` for every file and link.
template <typename Attach>
void Forward(Stopwatch& watch, Attach attach) {
  test::Station station(test::kHub, test::RamDisk());
  Outbound outbound(station.Open(), station.log);
  const std::array files{Attachment{Path::Exact(station.dir / "files/GAME.ZIP")},
                         Attachment{Path::Exact(station.dir / "tic/00000001.TIC"), AfterSending::Delete}};
  watch.Time([&] {
    for (int file = 0; file < kFiles; ++file) {
      const DeferredInterruptions wholeFile;
      for (std::uint16_t link = 0; link < kLinks; ++link) {
        if (!attach(outbound, netaddress{2, 280, link, 0}, files)) throw std::runtime_error("not attached");
      }
    }
  });
}

using Pair = std::array<Attachment, 2>;

bool Together(Outbound& outbound, const netaddress& link, const Pair& files) {
  return outbound.FlowFileAttach(link, files, {}).has_value();
}

// The least that a mailer can be safe with: its flag, and an append.
bool Bare(Outbound& outbound, const netaddress& link, const Pair& files) {
  const std::string base = Concat(outbound.Directory(), link.Node);
  const Path flag = Path::Exact(base + ".bsy");
  return File::CreateExclusive(flag) &&
         AppendToFile(Path::Exact(base + ".flo"), Concat(files[0].File.Text(), "\n^", files[1].File.Text(), '\n')) &&
         EraseFileEx(flag);
}

}  // namespace

void RegisterRatios() {
  Compare({.Name = "attach a file and its TIC / flag and append",
           .Subject = [](Stopwatch& watch) { Forward(watch, Together); },
           .Baseline = [](Stopwatch& watch) { Forward(watch, Bare); },
           .AtMost = 2});
}

}  // namespace gorvan::bench
