// Damaged record files and databases, and strangers' tags, names and keys. The first byte chooses the store. What
// follows is one input, or two with "||" between them.
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/databases/btree.h"
#include "config/databases/dbase.h"
#include "config/databases/gvn_statfile.h"
#include "config/databases/pre_releases.h"
#include "config/databases/route_table.h"
#include "config/file_area_list.h"
#include "config/keyed/gvn_areas.h"
#include "config/keyed/gvn_bbsareas.h"
#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_groups.h"
#include "config/keyed/gvn_hatch.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_mareas.h"
#include "config/keyed/gvn_nodes.h"
#include "config/keyed/gvn_reports.h"
#include "require.h"
#include "support/recording_log.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using test::TempDir;

// So that short inputs reach large records.
std::string Repeated(std::string_view bytes, std::size_t size) {
  // Whole copies are appended until the size is reached, and the surplus is cut: "abc" for 7 bytes
  // becomes "abcabca". Empty bytes skip the loop, and the result is all NULs.
  std::string repeated;
  while (!bytes.empty() && repeated.size() < size) repeated += bytes;
  repeated.resize(size);
  return repeated;
}

template <typename Keyed, auto... kOptions>
void FuzzKeyed(const TempDir& dir, std::string_view index, std::string_view data) {
  dir.Write(Keyed::IndexName(), index);
  // Three records, and one byte of a fourth when the data has an odd length, so that a torn last
  // record is tried too.
  dir.Write(Keyed::DataName(), Repeated(data, 3 * sizeof(typename Keyed::Record) + data.size() % 2));
  Keyed file(kOptions...);
  Require(file.Open(dir.Root()));
  file.IsIndexSound();
  // Keys may be repeated in a damaged file, so Find may give an earlier position than i, but not a
  // later one. The second half demands that something was found.
  for (std::size_t i = 0; i < file.Count(); ++i) Require(file.Find(file.GetKey(i)) <= i && file.Find(file.GetKey(i)));

  const auto record = RecordFrom<typename Keyed::Record>(data);
  const auto number = file.Add(record);
  // Add comes first, so that there is a record 0 to update and delete even if the file held none.
  Require(number && file.PositionOf(*number) && file.Update(0, record) && file.Delete(0) && file.Pack());
  for (std::size_t i = 0; i < file.Count(); ++i) Require(file.Read(i).has_value());
  Require(file.Reindex());
}

// The score may not exceed the length of the tag. std::ssize keeps the comparison signed, so a
// negative score would not turn into a huge one.
void FuzzMasks(const TempDir&, std::string_view masks, std::string_view tag) {
  Require(PatternScore(masks, tag) <= std::ssize(tag));
}

void FuzzBTree(const TempDir& dir, std::string_view pages, std::string_view keys) {
  constexpr std::size_t kPage = 2048;
  std::string bytes = Repeated(pages.substr(0, 4), kPage);
  // The first four bytes fill page 0, and each further 24 bytes fill one more page, up to nine of
  // them. An input of 30 bytes gives three pages, the last filled from two bytes.
  for (std::size_t at = 4; at < pages.size() && at < 200; at += 24) bytes += Repeated(pages.substr(at, 24), kPage);
  gvDataBase tree;
  Require(static_cast<bool>(tree.Open(dir.Write("KEYS", bytes))));
  // The offset moves by one byte while a key is four bytes wide, so neighbouring keys overlap and
  // a short input gives many of them.
  for (std::size_t at = 0; at < keys.size(); ++at) {
    const std::uint32_t key = RecordFrom<Le<std::uint32_t>>(keys, at);
    const bool known = tree.Search(key);
    const bool stored = tree.Insert(key);
    // A key that was found must not be stored a second time. Neither found nor stored is accepted,
    // as a damaged tree may refuse the key.
    Require(!(known && stored));
    // Only when the tree starts as a single zeroed page is the outcome certain: every key can be
    // found after its insertion, except 0, which must not be.
    if (pages.empty()) Require(tree.Search(key) == (key != 0));
  }
}

void FuzzDbase(const TempDir& dir, std::string_view bytes, std::string_view) {
  dir.Write("GORVAN.DAT", bytes);
  const Dbase dbase(dir.Root());
  // Each record is written back unchanged and then deleted while the walk goes on, so the walk has
  // to get past records that it has just deleted.
  for (auto echo = dbase.DbaseFindFirst<RemovedEchoDbaseRec>(); echo; echo.DbaseFindNext()) {
    Require(echo.DbaseUpdateCurrent(*echo) && echo.DbaseDeleteCurrent());
  }
  Require(dbase.DbasePack() && !dbase.DbaseFindFirst<RemovedEchoDbaseRec>());
}

void FuzzPreReleases(const TempDir& dir, std::string_view fileName, std::string_view ticName) {
  // The length of the second name is added to the size of one record, so the list usually ends in
  // a part of a record.
  dir.Write("RELEASE.GVN", Repeated(fileName, sizeof(PreReleaseRecord) + ticName.size()));
  const std::string inbound = dir.MakeDir("in");
  for (const std::string_view name : {fileName, ticName}) {
    // This leaves the whole function, not just the loop: both names must be plain before anything
    // is queued.
    if (!IsPlainFileName(name)) return;
    // Longer names get no file, so AddPreRelease also meets files that are missing.
    if (name.size() < 200) dir.Write(inbound + std::string(name), "x");
  }
  const std::string queue = dir.MakeDir("queue");
  test::RecordingLog recording;
  PreReleases list(dir.Root(), queue, recording.log, 0);
  const auto entry = list.AddPreRelease({Path::Exact(inbound, fileName), Path::Exact(inbound, ticName), "TAG", 0, 1});
  // It is all or nothing: an accepted entry has its TIC in the queue, and a refused one leaves the
  // queue empty.
  Require(entry ? dir.Exists(queue + entry->TicName.Str()) : dir.List("queue").empty());
  Require(list.SavePreReleases());
}

void FuzzStatistics(const TempDir& dir, std::string_view index, std::string_view data) {
  dir.Write("STATFILE.IDX", index);
  dir.Write("STATFILE.GVN", Repeated(data, 20 * data.size()));
  TStatFile file;
  Require(file.Open(dir.Root()) && file.Append({}, {}));
  for (std::size_t i = 0; i < file.Count(); ++i) file.Read(i);
}

void FuzzRoutes(const TempDir& dir, std::string_view bytes, std::string_view address) {
  RouteTable table = LoadRouteTable(dir.Write(kRouteTableName, Repeated(bytes, sizeof(RouteTable)))).value();
  // The first byte of the address is used again as the node to route through, so one input drives
  // both the lookup and the changes.
  const auto via = RecordFrom<std::uint8_t>(address);
  FindRouteVia(table, RecordFrom<netaddress>(address));
  SetRoutedNodes(table, RoutedNodes(table, 1), via);
  RemovePackVia(table, via);
}

void FuzzFileAreas(const TempDir& dir, std::string_view header, std::string_view areas) {
  // One header and exactly two area records, whatever the length of the input.
  dir.Write(kFileAreaListName, Repeated(header, sizeof(FileAreaHeader)) + Repeated(areas, 2 * sizeof(FileAreaRecord)));
  test::RecordingLog recording;
  ProgramRunner runner(recording.log);
  FileAreaList list(dir.Root(), runner, dir.Root(), [&](std::string_view) { return dir / kFileAreaListName; });
  list.OpenFileAreas(true);
  for (const FileAreaRecord& area : list.Areas()) Require(list.FindFileAreaByNumber(area.Number).has_value());
}

// The position in this table is what the first byte of an input selects, modulo 17: byte 21 gives
// 4, which is FuzzMasks. Adding or moving an entry changes what stored inputs exercise.
constexpr void (*kStores[])(const TempDir&, std::string_view, std::string_view) = {
    FuzzKeyed<TFAreasFile>,
    FuzzKeyed<TNodeFile>,
    FuzzKeyed<TGroupFile>,
    FuzzKeyed<TMagicFile>,
    FuzzMasks,
    FuzzBTree,
    FuzzDbase,
    FuzzPreReleases,
    FuzzStatistics,
    FuzzRoutes,
    FuzzFileAreas,
    FuzzKeyed<TMAreasFile>,
    FuzzKeyed<TMAreasFile, MAreasTraits{.SortByGroup = true}>,
    FuzzKeyed<THatchFile>,
    FuzzKeyed<TReportFile>,
    FuzzKeyed<TBBSAreasFile>,
    FuzzKeyed<TAreasFile>,
};

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gorvan;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = input.find("||");
  const std::string_view second = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
  // The temporary directory lives until the call returns, so each input starts with an empty one.
  // Without a "||" the first part is the whole input and the second is empty.
  kStores[data[0] % std::size(kStores)](test::TempDir(test::RamDisk()), input.substr(0, split), second);
  return 0;
}
