// A day's files cost little more than the file operations that they cannot do without.
#include <stdexcept>
#include <string>
#include <vector>

#include "ratio.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "support/file_run.h"

namespace gorvan::bench {
namespace {

// Compares the processing of TICs with a bare loop of file operations, and 4,000 files in one echo
// with 1,000. A Load holds the sizes and writes the echoes, files and TICs into a station before
// the clock starts, so that both sides begin with the same inbound files. The bare loop reads,
// renames and appends by itself, without the processing code.
constexpr int kLinks = 10;
constexpr double kMegabyteLimit = 32;

struct Load {
  int Files = 0;
  std::size_t FileSize = 0;
  int Echoes = 0;

  // In no order, as files come.
  static std::string FileName(int n) { return HexLong(static_cast<std::uint32_t>(n + 1) * 2654435761U) + ".ZIP"; }
  static std::string TicName(int n) { return HexLong(n) + ".TIC"; }
  // Deals the files out to the echoes in turn: with 200 echoes, files 0 and 200 both go to echo0.
  std::string Tag(int n) const { return Concat("echo", n % Echoes); }

  void LayOut(test::Station& station) const {
    std::vector<netaddress> links{test::kUplink};
    // The links are the uplink, which sends the files, and ten nodes from 2:280/200 to 2:280/209.
    for (std::uint16_t n = 0; n < kLinks; ++n) links.push_back({2, 280, static_cast<std::uint16_t>(200 + n), 0});
    for (int n = 0; n < Echoes; ++n) station.AddEcho(Tag(n), links).Options.Set(EchoOption::DupeCheck);
    const std::string contents(FileSize, 'x');
    for (int n = 0; n < Files; ++n) {
      station.dir.Write("in/" + FileName(n), contents);
      station.dir.Write("in/" + TicName(n), test::TicFromUplink(Tag(n), FileName(n), contents));
    }
  }
};

Workload Processing(Load load) {
  return [load](Stopwatch& watch) {
    test::Station station(test::kHub, test::RamDisk());
    load.LayOut(station);
    station.Open();
    watch.Time([&] { test::ProcessTicsOf(station); });
    // Counts the ten nodes but not the uplink, which must not get its own files back: 2,000 files
    // make 20,000 exports.
    if (station.counters.FilesExported != load.Files * kLinks) throw std::runtime_error("files were not sent");
  };
}

void ReadThrough(const Path& path) {
  const File file = *File::Open(path, OpenMode::Read);
  std::array<char, 64 * 1024> block;
  // A block that is not full ends the loop. A file of exactly 64 KB therefore takes a second read,
  // which gets 0 bytes.
  for (std::int64_t offset = 0; *file.ReadSomeAt(offset, block) == block.size();) offset += block.size();
}

Workload BareLoop(Load load) {
  return [load](Stopwatch& watch) {
    test::Station station(test::kHub, test::RamDisk());
    load.LayOut(station);
    const auto path = [&](const auto&... pieces) { return Path::Exact(Concat(station.dir.Root(), pieces...)); };
    watch.Time([&] {
      for (int n = 0; n < load.Files; ++n) {
        const std::string name = Load::FileName(n);
        const std::string tic = *ReadWholeFile(path("in/", Load::TicName(n)));
        const Path imported = path("files/", load.Tag(n), '/', name);
        ReadThrough(path("in/", name));
        RenameReplacing(path("in/", name), imported).OrThrow();
        AppendToFile(path("files/", load.Tag(n), "/FILES.BBS"), name + " About it\r\n").OrThrow();
        for (int link = 0; link < kLinks; ++link) {
          // Ten numbers are set aside for each file, so no two outgoing TICs share a name: file 3
          // and link 2 give number 32.
          const Path outgoing = path("tic/", Load::TicName(n * kLinks + link));
          CreateFileWith(outgoing, tic).OrThrow();
          AppendToFile(path("flow/out/", link, ".flo"), Concat(imported.Text(), "\n^", outgoing.Text(), '\n'))
              .OrThrow();
        }
      }
    });
  };
}

}  // namespace

void RegisterRatios() {
  constexpr std::size_t kSmall = 16 * 1024;
  const Load many{2000, kSmall, 200};
  // Each file is twice as large as the memory limit, so reading one whole would break it.
  const Load large{4, 64 * 1024 * 1024, 4};
  Compare({"2,000 files of 16 KB in 200 echoes against a bare loop", Processing(many), BareLoop(many), 1.7,
           kMegabyteLimit});
  Compare({"Four files of 64 MB against a bare loop", Processing(large), BareLoop(large), 1.5, kMegabyteLimit});
  Compare({"4,000 files in one echo against 1,000", Processing({4000, kSmall, 1}), Processing({1000, kSmall, 1}), 4.5,
           kMegabyteLimit});
}

}  // namespace gorvan::bench
