/*
 * Keeps the whole index in memory and reaches a record through it: a position gives an entry, the
 * entry a record number, and the number an offset in the data file. Open comes first, as it sets
 * both paths and loads or rebuilds the entries. Adding, replacing and rewriting a record work out
 * a changed copy of the entries and hand it to Change, which writes the data before the index and
 * takes the data back if either fails. A change replaces entries_ only after the index file has
 * been written, so memory does not run ahead of the disk. Most results pass through Succeeded,
 * which shows a failure and turns it into false.
 */
#include "ui/records/record_pair.h"

#include <algorithm>
#include <utility>

#include "shared/files/file_operations.h"
#include "shared/files/pair_replacement.h"
#include "shared/run_error.h"
#include "shared/text/concat.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

using StoredNumber = Le<std::uint16_t>;

// Record numbers are stored in 16 bits, so they run from 0 to 65535.
constexpr std::size_t kMostRecords = 65536;
constexpr std::size_t kMostDeadRecords = 10;
constexpr std::string_view kCannotOpen = "Unable to open";
constexpr std::string_view kCannotWrite = "Unable to write";

// Stands on the screen for as long as it lives.
class WaitBox : WindowBox {
 public:
  // Callers must give the box a name: an unnamed one would be destroyed at the end of its own
  // statement, before the work begins.
  WaitBox(DialogKit& kit, const ScreenRect& corners, std::string_view work, std::string_view wait)
      : WindowBox(kit, corners, "") {
    AddItem(2, 2, work);
    AddItem(2, 3, wait);
    Open();
  }
};

// The entries follow each other with no header or separator, the key first and then its number.
// LoadIndex counts on this layout: with a key of 6 bytes an entry takes 8, and three entries take
// 24.
std::string IndexBytes(const std::vector<IndexRecord>& entries) {
  std::string bytes;
  for (const IndexRecord& entry : entries) bytes.append(entry.Key).append(BytesOf(StoredNumber(entry.RecNo)));
  return bytes;
}

}  // namespace

bool RecordPair::Open() {
  const auto nameWith = [&](std::string_view extension) {
    return JoinPath(layout_.FilePath, Concat(layout_.FileName, '.', extension));
  };
  dataPath_ = nameWith(kit_.Extensions().Data);
  indexPath_ = nameWith(kit_.Extensions().Index);
  // The order matters: the index is checked against the number of records in the open data file,
  // and a pack reads records through the checked index. With 100 entries, 110 records are left as
  // they are and 111 are packed.
  if (OpenDataFile() && LoadIndex() && IndexFitsData() &&
      (RecordCount() <= Count() + kMostDeadRecords || PackDataFiles())) {
    return true;
  }
  // After a failure the pair counts no entries, even if the index had been loaded.
  data_ = File();
  entries_.clear();
  return false;
}

bool RecordPair::OpenDataFile() {
  // Creation is allowed only where no file was found, so a file that vanishes in between gives an
  // error and not a new empty one.
  auto data = ResetFileEx(dataPath_, OpenMode::Exclusive, NameExists(dataPath_) ? IfMissing::Fail : IfMissing::Create);
  if (!data) return Succeeded(data.Error(), kCannotOpen, dataPath_);
  data_ = *std::move(data);
  // RecordCount rounds down, so the sizes agree only for whole records: 250 bytes in records of
  // 100 count as 2, and 200 is not 250. An empty file passes.
  if (data_.Size() == OffsetOf(RecordCount())) return true;
  MSGboxOBJ(kit_).AddText("The datafile is corrupt//Have you run the update utility?").AddButton("Continue").Run();
  return false;
}

bool RecordPair::LoadIndex() {
  if (!NameExists(indexPath_)) return BuildIndexFiles();
  const auto bytes = ReadWholeFile(indexPath_);
  if (!bytes) return Succeeded(bytes.Error(), kCannotOpen, indexPath_);

  const std::size_t keyLength = KeyLength(layout_.Segments);
  const std::size_t entrySize = keyLength + sizeof(StoredNumber);
  // An empty index may be what an interrupted rewrite has left, and a pack would then drop every record.
  if (bytes->empty() || bytes->size() % entrySize != 0 || RecordCount() == 0) return BuildIndexFiles();

  // The entries are taken in the order of the file and not sorted again.
  entries_.clear();
  for (std::size_t offset = 0; offset < bytes->size(); offset += entrySize) {
    entries_.push_back({bytes->substr(offset, keyLength), RecordFrom<StoredNumber>(*bytes, offset + keyLength)});
  }
  return true;
}

bool RecordPair::IndexFitsData() {
  // Numbers start at 0, so with 5 records the highest valid one is 4. This keeps ReadRecord from
  // reading past the end of the data.
  const auto hasRecord = [records = RecordCount()](const IndexRecord& entry) { return entry.RecNo < records; };
  if (std::all_of(entries_.begin(), entries_.end(), hasRecord)) return true;
  ShowMessageBox(kit_, "Error found in data file. Rebuild index/files to repair the problem");
  return false;
}

// Dead records count towards the size, so a pair whose records were all deleted stays on disk.
void RecordPair::CloseFiles() {
  // Erased while the lock is held, so that nothing another program adds goes with it.
  if (data_.Size() == 0) {
    DiscardFile(indexPath_);
    DiscardFile(dataPath_);
  }
  Succeeded(data_.Close(), kCannotWrite, dataPath_);
  entries_.clear();
}

std::string RecordPair::RecordNumbered(std::size_t number) const {
  std::string record(layout_.RecordSize, '\0');
  // A failed read throws, and so passes straight through callers that otherwise answer false, such
  // as Change and PackDataFiles.
  data_.ReadAt(OffsetOf(number), record).OrThrow();
  return record;
}

// The record goes to the end of the data file, so its number is the count before it. Dead records
// use up numbers as well until the pair is packed.
std::optional<std::size_t> RecordPair::AddRecord(std::string_view record) {
  const std::size_t count = RecordCount();
  if (count >= kMostRecords) {
    Succeeded(IoResult(kRangeCheckError), kCannotWrite, dataPath_);
    return std::nullopt;
  }
  const auto number = static_cast<std::uint16_t>(count);
  Entries entries = entries_;
  const std::size_t position = InsertIndexEntry(entries, {BuildKey(record, layout_.Segments), number});

  if (!Change(number, record, std::move(entries))) return std::nullopt;
  return position;
}

std::optional<std::size_t> RecordPair::ReplaceRecord(std::size_t position, std::string_view record) {
  const std::uint16_t number = ReadIndexEntry(position).RecNo;
  // The old entry is taken out before the new place is sought, so the record is not compared with
  // itself. With keys A, B, D, changing A to C leaves B, D and gives position 1.
  Entries entries = WithoutIndexEntry(position);
  const std::size_t newPosition = InsertIndexEntry(entries, {BuildKey(record, layout_.Segments), number});
  if (!Change(number, record, std::move(entries))) return std::nullopt;
  return newPosition;
}

bool RecordPair::WriteRecord(std::size_t position, std::string_view record) {
  const IndexRecord& entry = ReadIndexEntry(position);
  std::string key = BuildKey(record, layout_.Segments);
  // With the same key the index stays valid, so only the data is written.
  if (key == entry.Key) return Change(entry.RecNo, record, std::nullopt);
  Entries entries = entries_;
  entries[position].Key = std::move(key);
  return Change(entry.RecNo, record, std::move(entries));
}

bool RecordPair::DeleteRecord(std::size_t position) {
  std::string dead = ReadRecord(position);
  // The zeroed key is what marks the record as dead: EnterRecord passes over it when the index is
  // rebuilt. The length stays the same, so the records behind it do not move.
  for (const KeySegment& segment : layout_.Segments) {
    dead.replace(segment.Value.Offset, segment.Value.Length, segment.Value.Length, '\0');
  }
  // The entry goes first: a crash may leave a dead record with its key, but never an entry without a record.
  const std::uint16_t number = ReadIndexEntry(position).RecNo;
  // Once WriteIndex has succeeded, position stands for the entry that followed, so the number and
  // the old entries are taken beforehand.
  Entries before = entries_;
  if (!WriteIndex(WithoutIndexEntry(position))) return false;
  if (Change(number, dead, std::nullopt)) return true;
  // Where the entry cannot be put back, the record is deleted after all.
  return !WriteIndex(std::move(before));
}

bool RecordPair::BuildIndexFiles() {
  const WaitBox box(kit_, {28, 11, 51, 16}, "Building index files", "    Please wait     ");
  const std::size_t records = RecordCount();
  // Beyond this limit EnterRecord would cut the number to 16 bits and point at another record.
  if (records > kMostRecords) return Succeeded(IoResult(kRangeCheckError), kCannotWrite, indexPath_);
  Entries entries;
  for (std::size_t number = 0; number < records; ++number) EnterRecord(entries, RecordNumbered(number), number);
  SortIndexFile(entries);
  return WriteIndex(std::move(entries));
}

// Dead records fall away because the loop follows the index and not the data file. The new entries
// are built aside, as ReadRecord needs the old ones throughout the loop.
bool RecordPair::PackDataFiles(const PackProc& pack) {
  const WaitBox box(kit_, {29, 11, 50, 16}, "Packing data files", "   Please wait    ");
  auto data = Replacement::Begin(dataPath_, Durability::Synced);
  auto index = Replacement::Begin(indexPath_, Durability::Synced);
  if (!data || !index) return Succeeded(data ? index.Error() : data.Error(), kCannotWrite, dataPath_);

  Entries entries;
  for (std::size_t position = 0, kept = 0; position < Count(); ++position) {
    std::string record = ReadRecord(position);
    if (pack) pack(record);
    if (record.empty()) continue;
    data->Out().Write(record);
    // The number goes up for each record written, even if EnterRecord gives it no entry because
    // the PackProc has zeroed its key. An emptied record takes no number: of four records with the
    // second emptied, the others become 0, 1 and 2.
    EnterRecord(entries, record, kept++);
  }
  SortIndexFile(entries);
  index->Out().Write(IndexBytes(entries));

  if (const PairCommitted commit = CommitPair(*data, *index, data_, OpenMode::Exclusive);
      commit.Outcome != PairCommit::Done) {
    return Succeeded(commit.Failure, kCannotWrite, dataPath_);
  }
  entries_ = std::move(entries);
  return true;
}

// Appends without regard to order, so both callers sort afterwards.
void RecordPair::EnterRecord(Entries& entries, std::string_view record, std::size_t number) const {
  std::string key = BuildKey(record, layout_.Segments);
  if (!IsZeroKey(key)) entries.push_back({std::move(key), static_cast<std::uint16_t>(number)});
}

// Stops at the first key that is not lower, so a new 20 among 10, 20, 20, 30 gets position 1, and
// a key above all others goes to the end. The position is worked out before the insertion, which
// makes the iterator invalid.
std::size_t RecordPair::InsertIndexEntry(Entries& entries, IndexRecord entry) const {
  const auto place = std::find_if(entries.begin(), entries.end(), [&](const IndexRecord& other) {
    return CompareIndexKeys(other.Key, entry.Key, layout_.Segments, layout_.CompareStart) >= 0;
  });
  const auto position = static_cast<std::size_t>(place - entries.begin());
  entries.insert(place, std::move(entry));
  return position;
}

RecordPair::Entries RecordPair::WithoutIndexEntry(std::size_t position) const {
  Entries entries = entries_;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
  return entries;
}

void RecordPair::SortIndexFile(Entries& entries) const {
  const WaitBox box(kit_, {28, 11, 51, 16}, "Sorting index files", "    Please wait    ");
  // Stable, so equal keys keep the order in which they were entered: by record number in a
  // rebuild, by former index position in a pack.
  std::stable_sort(entries.begin(), entries.end(), [&](const IndexRecord& a, const IndexRecord& b) {
    return CompareIndexKeys(a.Key, b.Key, layout_.Segments) < 0;
  });
}

// Overwrites or appends a record and then writes the entries, where they are given and differ.
bool RecordPair::Change(std::uint16_t number, std::string_view record, std::optional<Entries> entries) {
  // Has to be read before the write. An empty string stands for an appended record, which is
  // undone by cutting the file back; an overwritten one gets its old bytes again.
  const std::string before = number < RecordCount() ? RecordNumbered(number) : "";
  const bool reindex = entries && *entries != entries_;
  // When the index is to follow, the data is synced first, so that no index on disk names a record
  // that may not have arrived there.
  const IoResult written = reindex ? WriteDurably(number, record) : data_.WriteAt(OffsetOf(number), record);
  // A default IoResult counts as success, so a skipped index write does not spoil the result, and
  // after a failed data write only that failure is shown.
  const IoResult indexed = written && reindex ? StoreIndex(*std::move(entries)) : IoResult();
  if (written && indexed) return true;
  // The failure is reported whether or not the write can be taken back.
  (void)(before.empty() ? data_.Truncate(OffsetOf(number)) : data_.WriteAt(OffsetOf(number), before));
  return Succeeded(written, kCannotWrite, dataPath_) && Succeeded(indexed, kCannotWrite, indexPath_);
}

IoResult RecordPair::WriteDurably(std::uint16_t number, std::string_view record) {
  const IoResult written = data_.WriteAt(OffsetOf(number), record);
  return written ? data_.Sync() : written;
}

IoResult RecordPair::StoreIndex(Entries entries) {
  IoResult written = ReplaceFile(indexPath_, IndexBytes(entries), Durability::Synced);
  // On failure entries_ stays as it was, which is why callers can simply drop their changed copy.
  if (written) entries_ = std::move(entries);
  return written;
}

bool RecordPair::WriteIndex(Entries entries) {
  return Succeeded(StoreIndex(std::move(entries)), kCannotWrite, indexPath_);
}

// Passes the outcome on as a bool, so callers can report and return in one statement. Success
// shows nothing.
bool RecordPair::Succeeded(const IoResult& result, std::string_view failure, const Path& file) {
  if (!result) FileErrorBox(kit_, failure, file, result);
  return static_cast<bool>(result);
}

}  // namespace gorvan
