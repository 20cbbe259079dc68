/*
 * Keeps a table as two files: fixed-size records, and an index of keys with record numbers that is
 * held whole in entries_. A position counts in index order, a record number in the data file;
 * Traits supplies names, keys and order. The exclusive lock on the data file, held from opening to
 * Close, guards both files. Changes are made on a copy of the entries, and WriteIndex hands it to
 * Adopt only once it is on disk. Delete removes just the entry; Pack later drops the record
 * itself.
 */
#include "config/keyed/keyed_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "config/keyed/gvn_areas.h"
#include "config/keyed/gvn_bbsareas.h"
#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_groups.h"
#include "config/keyed/gvn_hatch.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_mareas.h"
#include "config/keyed/gvn_nodes.h"
#include "config/keyed/gvn_reports.h"
#include "shared/files/file_operations.h"
#include "shared/files/pair_replacement.h"
#include "shared/files/replacement.h"

namespace gorvan {
namespace {

// Missing and in use are told apart because they call for different messages; other errors count
// as unreadable.
OpenFailure DataFailure(const IoResult& error) {
  if (error.IsMissing()) return OpenFailure::DataMissing;
  return error.IsInUse() ? OpenFailure::InUse : OpenFailure::DataUnreadable;
}

}  // namespace

// A failure after the data file has been locked goes through Fail, which closes it again, so false
// means that no lock is held.
template <typename Traits>
bool KeyedFile<Traits>::Open(std::string_view directory) {
  // The data file's lock comes first, so that the index is not read while another program changes it.
  if (!OpenForReindex(directory)) return false;
  const Result<File> index = File::Open(indexPath_, OpenMode::Read);
  if (!index) {
    return Fail(index.Error().IsMissing() ? OpenFailure::IndexMissing : OpenFailure::IndexUnreadable, index.Error());
  }
  // More entries than an index may have is damage, which a rebuild mends; a read that fails is the disk's.
  if (static_cast<std::size_t>(index->Size()) / sizeof(Entry) > kMaxEntries) return Fail(OpenFailure::IndexUnreadable);
  auto entries = ReadIndex(*index);
  if (!entries) return Fail(OpenFailure::IndexUnreadable, entries.Error());
  Adopt(std::move(*entries));
  return true;
}

// Takes the data file alone and leaves the entries empty, so a table whose index is missing or
// damaged can still be opened for Reindex. An earlier file is closed first, as its exclusive lock
// could stand in the way.
template <typename Traits>
bool KeyedFile<Traits>::OpenForReindex(std::string_view directory) {
  (void)Close();
  return Hold(File::Open(JoinPath(directory, DataName()), OpenMode::Exclusive), directory);
}

// Empties a table that exists already. The empty index is written before the data is cut: a stop
// in between leaves records without entries, not entries that name missing records.
template <typename Traits>
bool KeyedFile<Traits>::CreateNew(std::string_view directory) {
  (void)Close();
  if (!Hold(ResetFileEx(JoinPath(directory, DataName()), OpenMode::Exclusive, IfMissing::Create), directory)) {
    return false;
  }
  if (const IoResult written = WriteIndex({}); !written) return Fail(OpenFailure::IndexUnreadable, written);
  if (const IoResult emptied = data_.Truncate(0); !emptied) return Fail(OpenFailure::DataUnreadable, emptied);
  return true;
}

// indexPath_ stays, so errors reported on a closed table can still name a file.
template <typename Traits>
IoResult KeyedFile<Traits>::Close() {
  IoResult closed = data_.Close();
  data_ = File();
  Adopt({});
  return closed;
}

// Gives the first of several entries with the key. Binary search needs entries sorted by key
// alone, which an order by group and then name does not ensure; such an index is searched from the
// start.
template <typename Traits>
std::optional<std::size_t> KeyedFile<Traits>::Find(Key key) const {
  const auto hasKey = [&](const Entry& entry) { return Traits::CompareKey(Traits::KeyOf(entry), key) == 0; };
  const auto isBefore = [&](const Entry& entry) { return Traits::CompareKey(Traits::KeyOf(entry), key) < 0; };

  const auto found = inKeyOrder_ ? std::partition_point(entries_.begin(), entries_.end(), isBefore)
                                 : std::find_if(entries_.begin(), entries_.end(), hasKey);
  // partition_point gives the first entry not before the key, which may have a greater key or be
  // the end.
  if (found == entries_.end() || !hasKey(*found)) return std::nullopt;
  return found - entries_.begin();
}

template <typename Traits>
std::optional<std::size_t> KeyedFile<Traits>::PositionOf(RecordNumber number) const {
  return PositionFrom(0, number);
}

// Starts at the first entry with the key, which is quick when the key is right. Without such an
// entry the first search starts at Count() and finds nothing; the whole index is then searched, so
// an outdated key costs time but not the result.
template <typename Traits>
std::optional<std::size_t> KeyedFile<Traits>::PositionOf(RecordNumber number, Key key) const {
  const std::optional<std::size_t> position = PositionFrom(Find(key).value_or(Count()), number);
  return position ? position : PositionOf(number);
}

template <typename Traits>
auto KeyedFile<Traits>::Read(std::size_t position) const -> std::optional<Record> {
  if (position >= Count()) return std::nullopt;
  return ReadRecord(entries_[position].RecNo);
}

// Takes a record number, not a position, so it also reaches records that have no entry.
template <typename Traits>
auto KeyedFile<Traits>::ReadRecord(RecordNumber number) const -> std::optional<Record> {
  if (!IsOpen()) return std::nullopt;
  return data_.ReadRecordAt<Record>(OffsetOf(number));
}

// The new record goes to the end of the data file; places of deleted records are not used again.
template <typename Traits>
Result<RecordNumber> KeyedFile<Traits>::Add(const Record& record) {
  if (!IsOpen()) return IoResult(IoResult::kReadError).In(indexPath_);
  const std::size_t number = RecordCount();
  // Records without an entry count towards kMaxRecords, so a table can be full with few entries
  // until Pack drops them.
  if (Count() >= kMaxEntries || number >= kMaxRecords) return IoResult::FromSystemError(EFBIG).In(indexPath_);

  std::vector<Entry> entries = entries_;
  entries.push_back(EntryFor(record, number));
  SortIndex(entries);
  IoResult written = data_.WriteRecordAt(OffsetOf(number), record);
  // The record has to be on disk before an index that names it.
  if (written) written = data_.Sync();
  if (written) written = WriteIndex(std::move(entries));
  if (written) return static_cast<RecordNumber>(number);
  // A record that cannot be cut off again is as dead as a deleted one.
  (void)data_.Truncate(OffsetOf(number));
  return written;
}

// Positions may shift when the entry moves, so a caller that goes on with the record needs
// PositionOf to find it again.
template <typename Traits>
IoResult KeyedFile<Traits>::Update(std::size_t position, const Record& record) {
  if (position >= Count()) return IoResult(IoResult::kReadError).In(indexPath_);
  const Entry& old = entries_[position];
  const Entry fresh = EntryFor(record, old.RecNo);
  const bool moves = traits_.CompareEntry(old, fresh) != 0;
  // An entry that keeps its place may still differ in other bytes. With MAREAS sorted by tag, a
  // new group does not move the entry but does change it, so the index is written without being
  // sorted.
  const Entry entry = moves ? fresh : Traits::Refreshed(old, fresh);
  // With the same entry the index need not be touched, and the record is written alone.
  if (BytesOf(entry) == BytesOf(old)) return data_.WriteRecordAt(OffsetOf(old.RecNo), record);

  std::vector<Entry> entries = entries_;
  entries[position] = entry;
  if (moves) SortIndex(entries);
  return WriteWithIndex(old.RecNo, record, std::move(entries));
}

// Other records keep their numbers, since nothing moves in the data file. Once the last entry is
// gone the data file is emptied too, because an empty index beside records with keys counts as
// damage.
template <typename Traits>
IoResult KeyedFile<Traits>::Delete(std::size_t position) {
  if (position >= Count()) return IoResult(IoResult::kReadError).In(indexPath_);
  std::vector<Entry> entries = entries_;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
  if (IoResult written = WriteIndex(std::move(entries)); !written) return written;
  // Should this fail, the next run takes the index for a damaged one and asks for it to be rebuilt.
  if (entries_.empty()) (void)data_.Truncate(0);
  return {};
}

// Works from the records alone and ignores the present entries. A record whose entry was deleted
// therefore gets one again if it still has a key and Pack has not dropped it.
template <typename Traits>
IoResult KeyedFile<Traits>::Reindex() {
  if (!IsOpen()) return ReadFailure();
  const std::size_t records = RecordCount();
  if (records > kMaxRecords) return IoResult::FromSystemError(EFBIG).In(data_.Location());

  std::vector<Entry> entries;
  entries.reserve(records);
  for (std::size_t number = 0; number < records; ++number) {
    const std::optional<Record> record = ReadRecord(static_cast<RecordNumber>(number));
    // One unreadable record ends the rebuild, and the old index stays in place.
    if (!record) return ReadFailure();
    if (const Entry entry = EntryFor(*record, number); !Traits::IsKeyEmpty(entry)) entries.push_back(entry);
  }
  SortIndex(entries);
  // Tested apart from the number of records, as records without a key take up no entry.
  if (entries.size() > kMaxEntries) return IoResult::FromSystemError(EFBIG).In(indexPath_);
  return WriteIndex(std::move(entries));
}

// Writes new versions of both files from the live records and then swaps them as a pair. entries_
// changes only after the swap, because the new record numbers fit only the new data file.
template <typename Traits>
IoResult KeyedFile<Traits>::Pack() {
  if (!IsOpen()) return ReadFailure();
  auto data = Replacement::Begin(data_.Location(), Durability::Synced);
  if (!data) return data.Error().For(data_.Location());
  auto index = Replacement::Begin(indexPath_, Durability::Synced);
  if (!index) return index.Error().For(indexPath_);

  auto entries = CopyLiveRecords(data->Out());
  if (!entries) return ReadFailure();
  index->Out().Write(BytesOfAll(*entries));

  // data_ is handed over along with the mode because the handle has to change to the new file and
  // keep the lock.
  const PairCommitted commit = CommitPair(*data, *index, data_, OpenMode::Exclusive);
  // Without its index the table cannot be used further, so Fail closes it; the error is kept for
  // OpenError and also returned.
  if (commit.Outcome == PairCommit::IndexLost) {
    IoResult lost = commit.Failure.For(indexPath_);
    (void)Fail(OpenFailure::IndexMissing, lost);
    return lost;
  }
  if (commit.Outcome != PairCommit::Done) return commit.Failure.In(data_.Location());
  Adopt(std::move(*entries));
  return {};
}

// The strict test: file sizes must be exact, and each entry must name a record of its own that has
// the same key. It reads the record of every entry, and it does not test the order.
template <typename Traits>
bool KeyedFile<Traits>::IsIndexSound() const {
  if (!IsOpen()) return false;
  const std::size_t records = RecordCount();
  const std::optional<DirEntry> index = FindEntry(indexPath_);
  if (!index || index->Size != std::ssize(BytesOfAll(entries_)) || data_.Size() != OffsetOf(records)) return false;
  if (entries_.empty()) return records == 0;

  std::vector<bool> taken(kMaxRecords);
  for (const Entry& entry : entries_) {
    const std::optional<Record> record = ReadRecord(entry.RecNo);
    // The same number twice means two entries for one record, which the key test alone would let
    // through.
    if (!record || taken[entry.RecNo]) return false;
    if (Traits::CompareKey(Traits::KeyOf(entry), Traits::KeyOf(Traits::MakeEntry(*record))) != 0) return false;
    taken[entry.RecNo] = true;
  }
  return true;
}

// Lighter than IsIndexSound: it does not compare keys, and it reads records only when there are no
// entries. The data file is tested first, as the other tests rely on its number of records.
template <typename Traits>
PairDamage KeyedFile<Traits>::FindDamage() const {
  if (!IsOpen()) return PairDamage::None;
  const std::size_t records = RecordCount();
  if (data_.Size() != OffsetOf(records)) return PairDamage::Data;
  const std::optional<DirEntry> index = FindEntry(indexPath_);
  if (!index) return entries_.empty() && !HasRecordWithKey() ? PairDamage::None : PairDamage::IndexMissing;
  // ReadIndex drops a partial entry, so the sizes differ: with entries of 58 bytes, a file of 120
  // gives two entries, or 116 bytes.
  if (index->Size != std::ssize(BytesOfAll(entries_))) return PairDamage::IndexPartial;
  if (entries_.empty()) return HasRecordWithKey() ? PairDamage::IndexEmpty : PairDamage::None;
  const bool allThere =
      std::all_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.RecNo < records; });
  return allThere ? PairDamage::None : PairDamage::IndexStray;
}

// Cuts the data file back to its last whole record, and leaves it alone when it already ends
// there.
template <typename Traits>
IoResult KeyedFile<Traits>::DropPartialRecord() {
  if (!IsOpen()) return ReadFailure();
  const std::int64_t whole = OffsetOf(RecordCount());
  if (data_.Size() == whole) return {};
  return data_.Truncate(whole).In(data_.Location());
}

// Stops at the first record with a key and passes over unreadable ones. The limit keeps the number
// within what a RecordNumber is used for.
template <typename Traits>
bool KeyedFile<Traits>::HasRecordWithKey() const {
  for (std::size_t number = 0; number < std::min(RecordCount(), kMaxRecords); ++number) {
    const std::optional<Record> record = ReadRecord(static_cast<RecordNumber>(number));
    if (record && !Traits::IsKeyEmpty(EntryFor(*record, number))) return true;
  }
  return false;
}

// Traits::MakeEntry leaves RecNo unset, so entries are made through here. The cast does not check
// the number; callers limit it first.
template <typename Traits>
auto KeyedFile<Traits>::EntryFor(const Record& record, std::size_t number) -> Entry {
  Entry entry = Traits::MakeEntry(record);
  entry.RecNo = static_cast<RecordNumber>(number);
  return entry;
}

// The division drops a partial entry at the end, and an empty file gives no entries. Open tests
// the size beforehand, so a damaged file cannot ask for a huge vector.
template <typename Traits>
auto KeyedFile<Traits>::ReadIndex(const File& file) -> Result<std::vector<Entry>> {
  std::vector<Entry> entries(static_cast<std::size_t>(file.Size()) / sizeof(Entry));
  if (const IoResult read = file.ReadAt(0, WritableBytesOfAll(entries)); !read) return read.In(file.Location());
  return entries;
}

template <typename Traits>
IoResult KeyedFile<Traits>::ReadFailure() const {
  return IoResult(IoResult::kReadError).In(IsOpen() ? data_.Location() : indexPath_);
}

// The one place where a table becomes open: it takes over the locked file, derives the index path
// from the same directory and clears an earlier failure.
template <typename Traits>
bool KeyedFile<Traits>::Hold(Result<File> data, std::string_view directory) {
  if (!data) return Fail(DataFailure(data.Error()), data.Error());
  data_ = std::move(*data);
  indexPath_ = JoinPath(directory, IndexName());
  failure_ = OpenFailure::None;
  openError_ = {};
  return true;
}

// Returns false so that callers can pass it straight on.
template <typename Traits>
bool KeyedFile<Traits>::Fail(OpenFailure failure, IoResult error) {
  (void)Close();
  failure_ = failure;
  openError_ = std::move(error);
  return false;
}

// A start at Count() is allowed and finds nothing.
template <typename Traits>
std::optional<std::size_t> KeyedFile<Traits>::PositionFrom(std::size_t first, RecordNumber number) const {
  for (std::size_t position = first; position < Count(); ++position) {
    if (entries_[position].RecNo == number) return position;
  }
  return std::nullopt;
}

// Gives the entries of the copies. An entry whose record lies past the end of the file is dropped.
template <typename Traits>
auto KeyedFile<Traits>::CopyLiveRecords(TextWriter& out) const -> std::optional<std::vector<Entry>> {
  const std::size_t records = RecordCount();
  std::vector<Entry> copied;
  copied.reserve(Count());
  for (const Entry& entry : entries_) {
    // Reading such a record would fail and end the whole Pack, so the entry is skipped beforehand.
    if (entry.RecNo >= records) continue;
    const std::optional<Record> record = ReadRecord(entry.RecNo);
    if (!record) return std::nullopt;
    out.WriteRecord(*record);
    Entry renumbered = Traits::Refreshed(entry, Traits::MakeEntry(*record));
    // Records are copied in index order, so the new number equals the new position: entries for
    // records 4, 0 and 2 become 0, 1 and 2.
    renumbered.RecNo = static_cast<RecordNumber>(copied.size());
    copied.push_back(renumbered);
  }
  return copied;
}

// Stable, and linear for an index that is in order but for an entry at its end.
template <typename Traits>
void KeyedFile<Traits>::SortIndex(std::vector<Entry>& entries) const {
  const auto isBefore = [this](const Entry& a, const Entry& b) { return traits_.CompareEntry(a, b) < 0; };
  // For A C D B the sorted part ends before B, and the merge puts B after A. An added entry lands
  // behind others that compare equal.
  const auto unsorted = std::is_sorted_until(entries.begin(), entries.end(), isBefore);
  std::stable_sort(unsorted, entries.end(), isBefore);
  std::inplace_merge(entries.begin(), unsorted, entries.end(), isBefore);
}

template <typename Traits>
IoResult KeyedFile<Traits>::WriteWithIndex(RecordNumber number, const Record& record, std::vector<Entry> entries) {
  // Read before it is overwritten, so that a failed index write can be followed by putting it
  // back.
  const std::optional<Record> before = ReadRecord(number);
  IoResult written = data_.WriteRecordAt(OffsetOf(number), record);
  if (written) written = data_.Sync();
  if (written) written = WriteIndex(std::move(entries));
  // The old index stays, so the record must have its old key again. The failure is reported whether or not that works.
  if (!written && before) (void)data_.WriteRecordAt(OffsetOf(number), *before);
  return written;
}

// Replaces the file as a whole. entries_ changes only after success, so memory goes on matching
// the index on disk.
template <typename Traits>
IoResult KeyedFile<Traits>::WriteIndex(std::vector<Entry> entries) {
  IoResult written = ReplaceFile(indexPath_, BytesOfAll(entries), Durability::Synced).For(indexPath_);
  if (written) Adopt(std::move(entries));
  return written;
}

// Every change of entries_ passes through here, which keeps inKeyOrder_ true to it. Group 1 with
// "B" before group 2 with "A" is in entry order but not in key order, so Find must not use binary
// search there.
template <typename Traits>
void KeyedFile<Traits>::Adopt(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  inKeyOrder_ = std::is_sorted(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return Traits::CompareKey(Traits::KeyOf(a), Traits::KeyOf(b)) < 0;
  });
}

// "It" is the data file for PairDamage::Data and the index for the rest, so the caller has to name
// the right file. None gives an empty text.
std::string_view DamageText(PairDamage damage) {
  switch (damage) {
    case PairDamage::None:
      break;
    case PairDamage::Data:
      return "it ends in part of a record";
    case PairDamage::IndexPartial:
      return "it ends in part of an entry";
    case PairDamage::IndexStray:
      return "an entry names a record past the end of the data file";
    case PairDamage::IndexMissing:
      return "it is missing, while the data file holds records";
    case PairDamage::IndexEmpty:
      return "it has no entries, while the data file holds records";
  }
  return "";
}

// The member functions are defined in this source file, not in the header, so a new kind of table
// needs a line here or its users will not link.
template class KeyedFile<AreasTraits>;
template class KeyedFile<BBSAreasTraits>;
template class KeyedFile<FAreasTraits>;
template class KeyedFile<GroupTraits>;
template class KeyedFile<HatchTraits>;
template class KeyedFile<MagicTraits>;
template class KeyedFile<MAreasTraits>;
template class KeyedFile<NodeTraits>;
template class KeyedFile<ReportTraits>;

}  // namespace gorvan
