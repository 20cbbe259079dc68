// Reading and changing the files of a BBS package. They are the operator's: a change is made whole or not at all.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/file.h"
#include "shared/files/replacement.h"
#include "shared/log.h"

namespace gorvan {

// Every operation here reports its failure by this.
class BbsFileError : public IoError {
 public:
  BbsFileError(const IoResult& result, Path file) : IoError(result.In(file)), file_(std::move(file)) {}

  void Report(Log& log) const;

 private:
  Path file_;
};

// The nearest value that a count, size or offset of type T can hold.
template <typename T>
constexpr T Saturated(std::int64_t value) {
  return static_cast<T>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<T>::max()));
}

// A file of records, or with a record size of 1 of anything. It is opened when it is first read.
class BbsFile {
 public:
  explicit BbsFile(Path path, std::size_t recordSize = 1) : path_(std::move(path)), recordSize_(recordSize) {}

  const Path& Location() const { return path_; }

  void OpenForReading();
  // Also fails for a file that ends in a part of a record, as what is appended to it would be out of step.
  void OpenForWriting(IfMissing ifMissing = IfMissing::Fail);
  // Lets go of a file that was only read.
  void Release();

  std::int64_t Count() { return Opened().Size() / static_cast<std::int64_t>(recordSize_); }
  // As much of that stretch as there is.
  std::string Read(std::int64_t offset, std::int64_t count);
  std::string ReadAll() { return Read(0, Opened().Size()); }
  // The same, ending before the first NUL.
  std::string ReadText(std::int64_t offset, std::int64_t count);

  // Nothing for an index outside the file.
  template <StoredRecord T>
  std::optional<T> Record(std::int64_t index) {
    const std::string bytes = Read(index * std::int64_t{sizeof(T)}, sizeof(T));
    if (bytes.size() < sizeof(T)) return std::nullopt;
    return RecordFrom<T>(bytes);
  }

  template <StoredRecord T>
  std::vector<T> Records() {
    const std::string bytes = ReadAll();
    std::vector<T> records(bytes.size() / sizeof(T));
    for (std::size_t i = 0; i < records.size(); ++i) records[i] = RecordFrom<T>(bytes, i * sizeof(T));
    return records;
  }

  // For contents that make no sense.
  [[noreturn]] void FailAsDamaged() const { throw BbsFileError(IoResult(IoResult::kReadError), path_); }

 private:
  friend class BbsUpdate;

  File& Opened();
  void Check(const IoResult& result) const;

  Path path_;
  std::size_t recordSize_;
  File file_;
  bool writable_ = false;
};

// Changes to several files that belong together. They are made at once, and taken back unless Commit succeeds. Write
// what is new before marking what is old, so that a crash leaves an entry twice rather than not at all.
class BbsUpdate {
 public:
  BbsUpdate() = default;
  BbsUpdate(const BbsUpdate&) = delete;
  BbsUpdate& operator=(const BbsUpdate&) = delete;
  ~BbsUpdate();

  // A gap before the offset reads as zeros.
  void WriteAt(BbsFile& file, std::int64_t offset, std::string_view bytes);
  // Gives the number of the first new record, which for a record size of 1 is its offset.
  std::int64_t Append(BbsFile& file, std::string_view bytes);

  template <StoredRecord T>
  void WriteRecord(BbsFile& file, std::int64_t index, const T& record) {
    WriteAt(file, index * std::int64_t{sizeof(T)}, BytesOf(record));
  }

  // Offers each of the first `count` records to `change`, and writes back those that it did change. Gives their number.
  template <StoredRecord T, typename Change>
  int ChangeRecords(BbsFile& file, std::int64_t count, Change change) {
    const std::vector<T> records = file.Records<T>();
    int changed = 0;
    for (std::int64_t i = 0; i < std::min<std::int64_t>(count, std::ssize(records)); ++i) {
      T record = records[i];
      change(record);
      if (BytesOf(record) == BytesOf(records[i])) continue;
      WriteRecord(file, i, record);
      ++changed;
    }
    return changed;
  }

  // New contents for one file of the update. They wait under another extension and take its place last of all.
  void Replace(BbsFile& file, std::string_view bytes, std::string_view extension,
               Durability durability = Durability::Cached);

  void Commit();

 private:
  struct Undo {
    BbsFile* Target;
    std::int64_t Offset;
    std::string OldBytes;
    // When the write made the file longer.
    std::optional<std::int64_t> OldSize;
  };

  static IoResult TakeBack(const Undo& undo);

  std::vector<Undo> undo_;
  BbsFile* replaced_ = nullptr;
  std::optional<Replacement> replacement_;
};

}  // namespace gorvan
