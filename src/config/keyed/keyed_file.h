// The storage design of the nine configuration files. NAME.GVN holds fixed-size records. NAME.IDX holds, in an order of
// the file's own, one entry for each live record: a copy of its key fields and its record number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/keyed/keyed_traits.h"
#include "shared/files/file.h"
#include "shared/files/text_file.h"

namespace gorvan {

// A record's place in the data file. Unlike its position in the index, it changes only by Pack.
using RecordNumber = std::uint16_t;

enum class OpenFailure { None, DataMissing, IndexMissing, InUse, DataUnreadable, IndexUnreadable };

// What keeps an open pair from being believed.
enum class PairDamage {
  None,
  Data,          // the data file ends in part of a record
  IndexPartial,  // the index ends in part of an entry
  IndexStray,    // it has an entry for a record that is not there
  IndexMissing,  // there is none, while records have keys
  IndexEmpty,    // it has no entries, while records have keys
};

// For a message about the file that the damage is in: "it ends in part of an entry".
std::string_view DamageText(PairDamage damage);

// A "position" counts index entries from 0. Keys need not be unique. A closed file has no entries and refuses every
// change. An Add, Update or Delete that fails leaves the index as it was, on disk and in memory. Nothing is logged.
//
// The data file is held for exclusive use while the object is open.
template <typename Traits>
class KeyedFile {
 public:
  using Record = typename Traits::Record;
  using Entry = typename Traits::Entry;
  using Key = typename Traits::Key;

  static constexpr std::size_t kMaxEntries = 65535;
  static constexpr std::size_t kMaxRecords = 65536;

  explicit KeyedFile(Traits traits = {}) : traits_(traits) {}

  // In upper case; on disk they are found in any case.
  static std::string DataName() { return std::string(Traits::kBaseName) + ".GVN"; }
  static std::string IndexName() { return std::string(Traits::kBaseName) + ".IDX"; }

  // Opens an existing pair. WhyNotOpen explains a failure.
  [[nodiscard]] bool Open(std::string_view directory);
  // Opens the data file with no entries, whatever has become of its index. Reindex must come next.
  [[nodiscard]] bool OpenForReindex(std::string_view directory);
  // Opens an empty pair in place of any existing one, making the directory when it is missing.
  [[nodiscard]] bool CreateNew(std::string_view directory);
  // A failure is that of closing the data file, which may have lost what was written.
  IoResult Close();

  bool IsOpen() const { return data_.IsOpen(); }
  // As on disk, while it is open.
  const Path& DataPath() const { return data_.Location(); }
  const Path& IndexPath() const { return indexPath_; }
  OpenFailure WhyNotOpen() const { return failure_; }
  // What kept the file that WhyNotOpen names from being opened at all. Success where it was opened, and its contents
  // could not be believed.
  IoResult OpenError() const { return openError_; }

  std::size_t Count() const { return entries_.size(); }
  // Valid until the next change.
  std::span<const Entry> Entries() const { return entries_; }

  // These three give an empty value for a position past the end. A text key points into the index.
  Entry GetEntry(std::size_t position) const { return position < Count() ? entries_[position] : Entry{}; }
  Key GetKey(std::size_t position) const { return position < Count() ? Traits::KeyOf(entries_[position]) : Key{}; }
  RecordNumber GetRecNo(std::size_t position) const { return GetEntry(position).RecNo; }

  // The position of the first entry with that key. Texts are compared ignoring the case of a-z. Never allocates.
  std::optional<std::size_t> Find(Key key) const;
  // Where a record stands in the index now; nothing once it was deleted. Given its key, this is as fast as Find; with
  // a key that is no longer the record's it is merely slower.
  std::optional<std::size_t> PositionOf(RecordNumber number) const;
  std::optional<std::size_t> PositionOf(RecordNumber number, Key key) const;

  std::optional<Record> Read(std::size_t position) const;
  // Deleted records can be read this way too.
  std::optional<Record> ReadRecord(RecordNumber number) const;

  // The new entry comes after those that are equal to it. Fails when the file is full.
  // A full file fails as a file too large.
  Result<RecordNumber> Add(const Record& record);
  // The entry keeps its position unless the fields that order the index change; letter case alone is no change.
  // A position past the end fails as a read of the index would.
  IoResult Update(std::size_t position, const Record& record);
  // Removes the entry. The record stays in the data file until Pack, so Reindex would bring it back; only the last
  // entry takes all records with it, since records without entries are what a damaged index looks like.
  IoResult Delete(std::size_t position);

  // Makes a new index of all records whose key is not empty. A file that has more records or keys than an index can
  // hold fails as a file too large.
  IoResult Reindex();
  // Drops the records that have no entry and puts the others in index order. A failure leaves both files as they were
  // or, at the very last step, the file closed and without an index: never with one that points at wrong records.
  IoResult Pack();
  // Whether the index can be believed about which records are deleted: both files hold whole items only, each entry
  // has a record of its own with the same key, and there are entries if there are records.
  bool IsIndexSound() const;
  // What can be told of the pair without reading the records of its entries.
  PairDamage FindDamage() const;
  // Cuts off the part of a record in which an interrupted Add can end the data file.
  IoResult DropPartialRecord();

 private:
  static std::int64_t OffsetOf(std::size_t number) { return static_cast<std::int64_t>(number * sizeof(Record)); }
  std::size_t RecordCount() const { return static_cast<std::size_t>(data_.Size()) / sizeof(Record); }
  static Entry EntryFor(const Record& record, std::size_t number);
  static Result<std::vector<Entry>> ReadIndex(const File& file);
  // The failure of a file that is not open, or of a record that cannot be read.
  IoResult ReadFailure() const;
  bool HasRecordWithKey() const;

  bool Hold(Result<File> data, std::string_view directory);
  bool Fail(OpenFailure failure, IoResult error = {});
  std::optional<std::size_t> PositionFrom(std::size_t first, RecordNumber number) const;
  std::optional<std::vector<Entry>> CopyLiveRecords(TextWriter& out) const;
  void SortIndex(std::vector<Entry>& entries) const;
  IoResult WriteWithIndex(RecordNumber number, const Record& record, std::vector<Entry> entries);
  IoResult WriteIndex(std::vector<Entry> entries);
  void Adopt(std::vector<Entry> entries);

  Traits traits_;
  File data_;
  Path indexPath_;
  std::vector<Entry> entries_;
  // Not so where the order begins with another field, or the index was written in another order.
  bool inKeyOrder_ = true;
  OpenFailure failure_ = OpenFailure::None;
  IoResult openError_;
};

}  // namespace gorvan
