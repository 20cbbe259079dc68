/*
 * Answers lookups of systems from a sorted copy of the node index in memory, and reads a record
 * from the file only when it is first asked for. Find searches that copy and leaves the rest to
 * Load, which keeps what it read by record number. Add collects the copy anew and Save drops the
 * kept record, so that both follow the file.
 */
#include "config/node_table.h"

#include <algorithm>

#include "config/config_errors.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

bool ComesBefore(const NodeMGRidx& a, const NodeMGRidx& b) { return a.Address < b.Address; }

}  // namespace

NodeMGRrec DefaultNodeRecord(const GORVANcfg& setup, const netaddress& address) {
  const NodeDefaultsRec& defaults = setup.NodeDefaults;
  NodeMGRrec node;
  node.Address = address;
  node.SysOp = "SysOp";
  node.UseAka = kNoPreferredAka;
  node.NodeLayoutMark = NodeLayout::Current;
  // As the upgrade sets it for older records: nothing changes for a link until its operator says otherwise.
  node.CompressArcMail = true;
  node.IncludeTemplate = defaults.IncludeTemplate;
  node.TicMode = defaults.TicMode;
  node.PackMode = defaults.PackMode;
  node.AuthorizedGroups = defaults.AuthorizedGroups;
  node.FileAttachStatus = defaults.FileAttachStatus;
  node.MailStatus = defaults.MailStatus;
  node.SendNotify = defaults.SendNotify;
  node.Compression = defaults.Compression;
  node.RemoteMaintenance = defaults.RemoteMaintenance;
  return node;
}

NodeTable::NodeTable(TNodeFile file, Log& log) : file_(std::move(file)), log_(log) { Collect(); }

void NodeTable::Collect() {
  items_.assign(file_.Entries().begin(), file_.Entries().end());
  // Stable, so that of equal addresses the one that is earlier in the file's index survives the
  // erase below. If records 4 and 2 share an address and stand in that order, 4 stays.
  std::stable_sort(items_.begin(), items_.end(), ComesBefore);
  const auto sameSystem = [](const NodeMGRidx& a, const NodeMGRidx& b) { return a.Address == b.Address; };
  items_.erase(std::unique(items_.begin(), items_.end(), sameSystem), items_.end());
}

StoredNode NodeTable::Load(std::size_t index) const {
  if (index >= items_.size())
    FailIndexError(log_, file_.IndexPath(), Concat("it has fewer than ", index + 1, " entries"));
  const RecordNumber number = items_[index].RecNo;
  // The record is copied once, into what is returned.
  auto known = read_.find(number);
  if (known == read_.end()) {
    std::optional<NodeMGRrec> record = file_.ReadRecord(number);
    if (!record) FailIndexError(log_, file_.IndexPath(), "the record of an entry cannot be read");
    known = read_.emplace(number, *record).first;
  }
  if (known->second.Address != items_[index].Address) {
    read_.erase(known);
    FailIndexError(log_, file_.IndexPath(), "an entry names a record of another system");
  }
  return {{known->second, number}};
}

std::optional<StoredNode> NodeTable::Find(const netaddress& address) const {
  const auto item = std::lower_bound(items_.begin(), items_.end(), NodeMGRidx{address}, ComesBefore);
  // The search stops at the first address not below the one sought, which can be another system's.
  if (item == items_.end() || item->Address != address) return std::nullopt;
  return Load(item - items_.begin());
}

Result<StoredNode> NodeTable::Add(NodeMGRrec record) {
  record.NodeLayoutMark = NodeLayout::Current;
  const Result<RecordNumber> number = file_.Add(record);
  if (!number) return number.Error();
  Collect();
  return StoredNode{{record, *number}};
}

IoResult NodeTable::Save(const StoredNode& node) {
  // Dropped before the write, so whether Update succeeds or fails, the next Load reads what the
  // file holds.
  if (node.RecNo) read_.erase(*node.RecNo);
  const auto position = node.RecNo ? file_.PositionOf(*node.RecNo, node.Address) : std::nullopt;
  // PositionOf finds a record even by a key that is no longer its own, so only this comparison
  // notices a changed address.
  const bool found = position && file_.GetKey(*position) == node.Address;
  // Count() is a position past the end, which Update refuses.
  return file_.Update(found ? *position : file_.Count(), node);
}

}  // namespace gorvan
