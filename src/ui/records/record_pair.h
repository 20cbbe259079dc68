// The record manager's two files: one of fixed-size records, and an index with the key and the 16-bit number of each
// live record, in key order. A deleted record keeps its place, with a key of zeros, until the pair is packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/file.h"
#include "ui/dialog_kit.h"
#include "ui/records/record_hooks.h"
#include "ui/records/sort_keys.h"

namespace gorvan {

struct PairLayout {
  std::string FilePath;
  // The kit has the two extensions. The files are found in any case.
  std::string FileName;
  std::size_t RecordSize = 0;
  IndexArray Segments{};
  // The segment, from 1, with which the place of a new or changed key is sought.
  std::size_t CompareStart = 1;
};

struct IndexRecord {
  std::string Key;
  std::uint16_t RecNo = 0;

  bool operator==(const IndexRecord&) const = default;
};

// A position counts index entries from 0. Every failure is shown in a box, and a change that fails is taken back.
// The data file is held for exclusive use while the pair is open.
class RecordPair {
 public:
  RecordPair(DialogKit& kit, PairLayout layout) : kit_(kit), layout_(std::move(layout)) {}

  // Makes a missing data file, rebuilds an index that is missing, empty or misshapen, and packs the pair when it has
  // more than ten dead records.
  [[nodiscard]] bool Open();
  // An empty pair is erased.
  void CloseFiles();

  const PairLayout& Layout() const { return layout_; }
  std::size_t Count() const { return entries_.size(); }
  const IndexRecord& ReadIndexEntry(std::size_t position) const { return entries_.at(position); }
  // Throws IoError.
  std::string ReadRecord(std::size_t position) const { return RecordNumbered(ReadIndexEntry(position).RecNo); }

  // Both give the record's position, which is before the others with its key. Dead records are not reused.
  [[nodiscard]] std::optional<std::size_t> AddRecord(std::string_view record);
  [[nodiscard]] std::optional<std::size_t> ReplaceRecord(std::size_t position, std::string_view record);
  // The entry keeps its position, even with another key.
  [[nodiscard]] bool WriteRecord(std::size_t position, std::string_view record);
  [[nodiscard]] bool DeleteRecord(std::size_t position);

  // A new index of all records whose key is not zero.
  [[nodiscard]] bool BuildIndexFiles();
  // Keeps the indexed records only, in index order, and indexes them anew. After a PackProc that changes the size of
  // the records the pair can only be closed.
  [[nodiscard]] bool PackDataFiles(const PackProc& pack = {});

 private:
  using Entries = std::vector<IndexRecord>;

  bool OpenDataFile();
  bool LoadIndex();
  bool IndexFitsData();
  std::size_t RecordCount() const { return static_cast<std::size_t>(data_.Size()) / layout_.RecordSize; }
  std::int64_t OffsetOf(std::size_t number) const { return static_cast<std::int64_t>(number * layout_.RecordSize); }
  std::string RecordNumbered(std::size_t number) const;

  void EnterRecord(Entries& entries, std::string_view record, std::size_t number) const;
  std::size_t InsertIndexEntry(Entries& entries, IndexRecord entry) const;
  Entries WithoutIndexEntry(std::size_t position) const;
  void SortIndexFile(Entries& entries) const;

  bool Change(std::uint16_t number, std::string_view record, std::optional<Entries> entries);
  IoResult WriteDurably(std::uint16_t number, std::string_view record);
  IoResult StoreIndex(Entries entries);
  bool WriteIndex(Entries entries);
  bool Succeeded(const IoResult& result, std::string_view failure, const Path& file);

  DialogKit& kit_;
  PairLayout layout_;
  File data_;
  Path dataPath_;
  Path indexPath_;
  Entries entries_;
};

}  // namespace gorvan
