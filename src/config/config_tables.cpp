// The tables of Config.
#include <algorithm>

#include "config/config.h"
#include "config/keyed/gvn_areas.h"
#include "config/keyed/gvn_bbsareas.h"
#include "config/keyed/gvn_hatch.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_reports.h"
#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/file_mask.h"

namespace gorvan {
namespace {

// One slot for each group number from 0 to 255, so that the number itself is the index in the
// by-group table.
constexpr std::size_t kGroupCount = 256;
// The record number of an undefined group's slot, which no record has.
constexpr RecordNumber kNoGroupRecord = 65535;
// As long as a netmail message in use is waited for.
constexpr int kInUsePatience = 30;

// Gives the records in the order of the index. Without a file the list is empty, but a record that
// cannot be read ends the run, so a caller never works with a list that lacks one.
template <typename Traits>
std::vector<typename Traits::Record> ReadAllRecords(const std::optional<KeyedFile<Traits>>& file, Log& log) {
  std::vector<typename Traits::Record> records;
  for (std::size_t position = 0; file && position < file->Count(); ++position) {
    const auto record = file->Read(position);
    if (!record) FailIndexError(log, file->IndexPath(), "the record of an entry cannot be read");
    records.push_back(*record);
  }
  return records;
}

// The walk moves past an entry before testing it, so the next call goes on behind the last match
// and a finished walk keeps giving null. The pointer leads into `entries` and is good only while
// that vector is.
template <typename Accept>
const MagicFileMgrRec* NextMagic(const std::vector<MagicFileMgrRec>& entries, MagicWalk& walk, Accept accept) {
  while (walk.MagicPos < entries.size()) {
    if (const MagicFileMgrRec& magic = entries[walk.MagicPos++]; accept(magic)) return &magic;
  }
  return nullptr;
}

}  // namespace

// Outside a run this gives the open file or nothing, without waiting or failing. In a run, nothing
// means that the file counts as missing; any other trouble throws.
template <typename Traits>
std::optional<KeyedFile<Traits>> Config::OpenRecordFile(Traits traits) const {
  KeyedFile<Traits> file(traits);
  const std::string dataPath = systemDir_ + file.DataName();
  // The condition itself makes each attempt. A file that stays in use is tried at once and again
  // after each of 30 one-second waits, 31 times in all, before the run ends.
  for (int waits = 0; !file.Open(systemDir_) && file.WhyNotOpen() == OpenFailure::InUse && forRun_; ++waits) {
    if (waits == kInUsePatience) FailInUse(log_, dataPath);
    if (waits == 0) log_.WriteLog(0, LogSet::Main, '!', Concat(dataPath, " in use, retrying for 30 seconds"));
    log_.GetClock().WaitSeconds(1);
  }
  if (!forRun_) return file.IsOpen() ? std::optional(std::move(file)) : std::nullopt;

  // Kept now because the file may be opened a second time below, while the last check must know
  // how the first attempt ended.
  const OpenFailure failure = file.WhyNotOpen();
  // One that is there but cannot be opened is neither missing nor damaged: the operator must learn why.
  if (const IoResult error = file.OpenError(); !error && !error.IsMissing()) {
    FailUnable(log_, "open", failure == OpenFailure::IndexUnreadable ? systemDir_ + file.IndexName() : dataPath, error);
  }
  if (failure == OpenFailure::IndexUnreadable) {
    FailIndexError(log_, Path(systemDir_ + file.IndexName()), "it has more entries than an index may have");
  }
  // Without its index a data file is missing only when it holds no record that the index would have.
  if (failure == OpenFailure::IndexMissing && !file.OpenForReindex(systemDir_)) return std::nullopt;
  if (!file.IsOpen()) return std::nullopt;
  // This must come before the return for a missing index, since it also judges a data file that
  // was just opened without one.
  if (const PairDamage damage = file.FindDamage(); damage != PairDamage::None) {
    if (damage == PairDamage::Data) FailDataError(log_, file.DataPath(), DamageText(damage));
    FailIndexError(log_, file.IndexPath(), DamageText(damage));
  }
  if (failure == OpenFailure::IndexMissing) return std::nullopt;
  return file;
}

// File echoes and nodes must exist and stay open for later use. The others may be missing: their
// results are dropped, and only the failures that OpenRecordFile raises in a run matter. The
// message areas do not go through MsgAreas here, because that would create the files when both are
// missing.
void Config::CheckRecordFiles() {
  FileEchoes();
  Nodes();
  (void)OpenRecordFile<MAreasTraits>({.SortByGroup = setup_.GroupOrderAreas});
  (void)OpenRecordFile<MagicTraits>();
  (void)OpenRecordFile<ReportTraits>();
  (void)OpenRecordFile<GroupTraits>();
  (void)OpenRecordFile<HatchTraits>();
  (void)OpenRecordFile<BBSAreasTraits>();
  (void)OpenRecordFile<AreasTraits>();
}

// Opened at the first call and kept until CloseTables, after which the reference is no longer
// good.
AreaTable<FAreasTraits>& Config::FileEchoes() {
  if (!fileEchoes_) {
    std::optional<TFAreasFile> file = OpenRecordFile<FAreasTraits>();
    if (!file) FailFileMissing(log_, FAreasTraits::kBaseName);
    fileEchoes_.emplace(std::move(*file), log_);
  }
  return *fileEchoes_;
}

AreaTable<MAreasTraits>& Config::MsgAreas() {
  if (!msgAreas_) {
    const MAreasTraits traits{.SortByGroup = setup_.GroupOrderAreas};
    // New only when neither file is there. If just one exists, the pair is opened as usual, so
    // that CreateNew is not let loose on what is left of it.
    const bool isNew =
        !NameExists(systemDir_ + TMAreasFile::DataName()) && !NameExists(systemDir_ + TMAreasFile::IndexName());
    std::optional<TMAreasFile> file = isNew ? TMAreasFile(traits) : OpenRecordFile(traits);
    if (!file) FailFileMissing(log_, MAreasTraits::kBaseName);
    if (isNew && !file->CreateNew(systemDir_)) {
      const bool ofIndex = file->WhyNotOpen() == OpenFailure::IndexUnreadable;
      FailUnable(log_, "create", systemDir_ + (ofIndex ? TMAreasFile::IndexName() : TMAreasFile::DataName()),
                 file->OpenError());
    }
    msgAreas_.emplace(std::move(*file), log_);
  }
  return *msgAreas_;
}

NodeTable& Config::Nodes() {
  if (!nodes_) {
    std::optional<TNodeFile> file = OpenRecordFile<NodeTraits>();
    if (!file) throw FatalError("No nodes defined");
    nodes_.emplace(std::move(*file), log_);
  }
  return *nodes_;
}

// An unknown address gets a record made from the setup defaults, which is not added to the table.
// The caller cannot tell from the call alone that the node was not found.
StoredNode Config::FindNode(const netaddress& address) {
  if (auto node = Nodes().Find(address)) return *node;
  return {{DefaultNodeRecord(setup_, address)}};
}

// An empty address matches no node; otherwise it would find the first one that has none. When
// several nodes share an address, the first in table order is taken.
StoredNode Config::FindNodeByEmail(std::string_view email) {
  for (std::size_t index = 0; !email.empty() && index < NodeCount(); ++index) {
    if (StoredNode node = LoadNode(index); node.InternetAddress == email) return node;
  }
  return {{DefaultNodeRecord(setup_, {})}};
}

// What keyOwners_ holds was gathered before this node came in, so it is dropped first, even if the
// node is then not added.
Result<StoredNode> Config::AddNode(const NodeMGRrec& node) {
  keyOwners_.clear();
  return Nodes().Add(node);
}

// Read once. A missing file leaves an empty list that is also kept, so the file is not looked for
// again until CloseTables.
const std::vector<MagicFileMgrRec>& Config::MagicNames() {
  if (!magicNames_) magicNames_ = ReadAllRecords(OpenRecordFile<MagicTraits>(), log_);
  return *magicNames_;
}

const MagicFileMgrRec* Config::FindMagicForFile(std::string_view fileName, std::string_view tag, MagicWalk& walk) {
  return NextMagic(MagicNames(), walk, [&](const MagicFileMgrRec& magic) {
    const bool holdsForEcho =
        magic.Area.empty() || magic.Area == MagicFileMgrRec::kAllAreas || EqualsNoCase(magic.Area, tag);
    return holdsForEcho && MatchFileMaskNoCase(magic.FileMask, fileName);
  });
}

// An empty list of kinds accepts every entry.
const MagicFileMgrRec* Config::NextMagicForKinds(std::initializer_list<MagicKind> kinds, MagicWalk& walk) {
  return NextMagic(MagicNames(), walk, [&](const MagicFileMgrRec& magic) {
    return kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), magic.Kind) != kinds.end();
  });
}

// Reads the index entries afresh at each call and replaces groups_. When the file is missing the
// result is empty even for `byGroup`, so a caller must check that before it takes a slot.
std::vector<GrpFileMgrIdx> Config::LoadGroupTable(bool byGroup) {
  // Set before the file is opened, so that without a file GroupName finds an empty table and does
  // not load again.
  groups_.emplace();
  const std::optional<TGroupFile> file = OpenRecordFile<GroupTraits>();
  if (!file) return {};
  groups_->assign(file->Entries().begin(), file->Entries().end());
  if (!byGroup) return *groups_;

  std::vector<GrpFileMgrIdx> slots(kGroupCount);
  // Every slot first stands for an undefined group. If only groups 1 and 3 are defined, slot 2
  // keeps GroupChar 2 and record number 65535.
  for (std::size_t group = 0; group < slots.size(); ++group) {
    slots[group].GroupChar = group;
    slots[group].RecNo = kNoGroupRecord;
  }
  // Of two entries for one group the later stays.
  for (const GrpFileMgrIdx& entry : *groups_) slots[entry.GroupChar] = entry;
  return slots;
}

std::string Config::GroupName(std::uint8_t group) {
  if (!groups_) LoadGroupTable(false);
  const auto entry =
      std::find_if(groups_->begin(), groups_->end(), [&](const auto& each) { return each.GroupChar == group; });
  return entry != groups_->end() ? entry->Title.Str() : "";
}

// The best matching group lends its template, which takes on the requested tag and uplink in the
// copy only. No file, no match or an unreadable record all give nothing.
std::optional<FileMGRrec> Config::AreaFromGroupTemplate(std::string_view tag, std::uint8_t uplink) const {
  const std::optional<TGroupFile> file = OpenRecordFile<GroupTraits>();
  const auto position = file ? FindBestMatch(*file, tag, uplink) : std::nullopt;
  std::optional<GrpFileMgrRec> group = position ? file->Read(*position) : std::nullopt;
  if (!group) return std::nullopt;
  group->Template.Tag = tag;
  group->Template.Uplink = uplink;
  return group->Template;
}

// Disabled reports are dropped only after all have been read, so an unreadable record ends the run
// whichever report it belongs to.
std::vector<GroupMgrRec> Config::LoadReportTable() const {
  std::vector<GroupMgrRec> reports = ReadAllRecords(OpenRecordFile<ReportTraits>(), log_);
  std::erase_if(reports, [](const GroupMgrRec& report) -> bool { return report.Disabled; });
  return reports;
}

Config::~Config() { CloseTables(); }

// Each table is closed by hand before its reset, so that a failure to close reaches the log.
// Afterwards everything is loaded again on demand, and a second call finds nothing to close.
// References to the tables and pointers from the magic walks do not outlive this.
void Config::CloseTables() {
  if (fileEchoes_) Closed(fileEchoes_->Close(), TFAreasFile::DataName());
  if (msgAreas_) Closed(msgAreas_->Close(), TMAreasFile::DataName());
  if (nodes_) Closed(nodes_->Close(), TNodeFile::DataName());
  fileEchoes_.reset();
  msgAreas_.reset();
  nodes_.reset();
  magicNames_.reset();
  groups_.reset();
  keyOwners_.clear();
}

// A failure is logged and not thrown, so the tables after it are still closed.
void Config::Closed(const IoResult& closed, std::string_view dataName) const {
  if (!closed) {
    log_.WriteLog(0, LogSet::Main, '?', Concat("Unable to close ", systemDir_, dataName, ": ", MoveErrorText(closed)));
  }
}

}  // namespace gorvan
