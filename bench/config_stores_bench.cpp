// How the keyed files and the dupe memory scale: four times the records against a set of 8,000.
#include <stdexcept>
#include <string>
#include <vector>

#include "config/databases/btree.h"
#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_nodes.h"
#include "ratio.h"
#include "shared/text/concat.h"
#include "support/temp_dir.h"

namespace gorvan::bench {
namespace {

// Times seven operations on keyed files and on the dupe memory, with 32,000 records and again with
// 8,000, and sets a limit on the ratio. A workload first fills a new store in a temporary
// directory, which is not timed, and then times one kind of operation on it. The keys are computed
// from a counter, so a lookup can make the same key again that the filling used. Failed operations
// throw, so that an error cannot pass for speed.
constexpr std::uint32_t kSmall = 8000;
constexpr std::uint32_t kLarge = 32000;
// A multiple of both sizes: the lookups go through the small set 40 times and through the large
// one 10 times, so every key is asked for equally often within a run.
constexpr std::uint32_t kLookups = 320000;

// Takes any result that tests true or false.
template <typename Result>
void Require(const Result& done) {
  if (!static_cast<bool>(done)) throw std::runtime_error("the measured operation failed");
}

// Distinct, never 0, and in no order.
std::uint32_t Scattered(std::uint32_t n) { return (n + 1) * 2654435761U; }

FileMGRrec EchoNumber(std::uint32_t n) { return {.Tag = FileEchoTagStr(Concat("ECHO.", Scattered(n)))}; }

NodeMGRrec NodeNumber(std::uint32_t n) {
  // The upper and the lower 16 bits go into separate parts of the address, which keeps the whole
  // number and so keeps the addresses distinct. For n = 0 the number is 2654435761, which gives
  // 40503 and 31153.
  return {.Address = {2, static_cast<std::uint16_t>(Scattered(n) >> 16), static_cast<std::uint16_t>(Scattered(n))}};
}

template <typename Keyed>
struct Filled {
  // Writes all the records into the data file in one go and has Reindex build the index from them.
  // Most workloads then use the file as Reindex leaves it, without opening it again.
  Filled(std::uint32_t count, typename Keyed::Record (*make)(std::uint32_t)) {
    std::string bytes;
    for (std::uint32_t n = 0; n < count; ++n) bytes += BytesOf(make(n));
    dir.Write(Keyed::DataName(), bytes);
    Require(file.OpenForReindex(dir.Root()) && file.Reindex());
  }

  // Declared before the file, so that the file is destroyed first and its directory outlives it.
  test::TempDir dir{test::RamDisk()};
  Keyed file;
};

void OpenEchoes(Stopwatch& watch, std::uint32_t count) {
  Filled<TFAreasFile> echoes(count, EchoNumber);
  watch.Time([&] {
    for (int round = 0; round < 20; ++round) Require(echoes.file.Open(echoes.dir.Root()));
  });
}

void ReindexEchoes(Stopwatch& watch, std::uint32_t count) {
  Filled<TFAreasFile> echoes(count, EchoNumber);
  watch.Time([&] { Require(echoes.file.Reindex()); });
}

void PackEchoes(Stopwatch& watch, std::uint32_t count) {
  Filled<TFAreasFile> echoes(count, EchoNumber);
  watch.Time([&] { Require(echoes.file.Pack()); });
}

void SaveEchoes(Stopwatch& watch, std::uint32_t count) {
  Filled<TFAreasFile> echoes(count, EchoNumber);
  const FileMGRrec echo = echoes.file.Read(0).value();
  watch.Time([&] {
    // The number of saves is the same for both sizes, so the ratio shows what one save costs in a
    // larger file.
    for (std::uint32_t n = 0; n < kSmall; ++n) Require(echoes.file.Update(0, echo));
  });
}

void FindTags(Stopwatch& watch, std::uint32_t count) {
  const Filled<TFAreasFile> echoes(count, EchoNumber);
  std::vector<std::string> tags;
  for (std::uint32_t n = 0; n < count; ++n) tags.push_back(EchoNumber(n).Tag.Str());
  watch.Time([&] {
    for (std::uint32_t n = 0; n < kLookups; ++n) Require(echoes.file.Find(tags[n % count]).has_value());
  });
}

void FindNodes(Stopwatch& watch, std::uint32_t count) {
  const Filled<TNodeFile> nodes(count, NodeNumber);
  std::vector<netaddress> addresses;
  for (std::uint32_t n = 0; n < count; ++n) addresses.push_back(NodeNumber(n).Address);
  watch.Time([&] {
    for (std::uint32_t n = 0; n < kLookups; ++n) Require(nodes.file.Find(addresses[n % count]).has_value());
  });
}

void FindDupeKeys(Stopwatch& watch, std::uint32_t count) {
  const test::TempDir dir(test::RamDisk());
  gvDataBase dupes;
  Require(static_cast<bool>(dupes.Open(dir / "FILEDUPE.GVN")));
  for (std::uint32_t n = 0; n < count; ++n) Require(dupes.Insert(Scattered(n)));
  watch.Time([&] {
    // Also a fixed number of searches: 32,000 go once through the large set and four times through
    // the small one.
    for (std::uint32_t n = 0; n < kLarge; ++n) Require(dupes.Search(Scattered(n % count)));
  });
}

void CompareSizes(std::string_view name, void (*work)(Stopwatch&, std::uint32_t), double atMost) {
  Compare({.Name = Concat(name, ": ", kLarge, " against ", kSmall),
           .Subject = [work](Stopwatch& watch) { work(watch, kLarge); },
           .Baseline = [work](Stopwatch& watch) { work(watch, kSmall); },
           .AtMost = atMost});
}

}  // namespace

void RegisterRatios() {
  // Four times the records may take five times as long where the work covers the whole file. Where
  // the number of operations is fixed, the limit is 1.5.
  CompareSizes("open file echoes", OpenEchoes, 5);
  CompareSizes("reindex file echoes", ReindexEchoes, 5);
  CompareSizes("pack file echoes", PackEchoes, 5);
  CompareSizes("save one file echo", SaveEchoes, 1.5);
  CompareSizes("find a tag", FindTags, 1.5);
  CompareSizes("find a node", FindNodes, 1.5);
  CompareSizes("find a dupe key", FindDupeKeys, 1.5);
}

}  // namespace gorvan::bench
