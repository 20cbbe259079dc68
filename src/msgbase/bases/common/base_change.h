#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/bases/common/base_file.h"
#include "msgbase/bases/common/base_result.h"

namespace gorvan {

// Writes to the locked files of a base that happen all or not at all. They reach the files in the order given, so what
// makes a message visible to readers comes last. After the first failure nothing more is written, and a change that
// ends without a successful Commit puts back what the files held.
class BaseChange {
 public:
  BaseChange() = default;
  BaseChange(const BaseChange&) = delete;
  BaseChange& operator=(const BaseChange&) = delete;
  ~BaseChange();

  // The size that the file had when this change first met it.
  std::int64_t SizeOf(BaseFile& file);
  template <StoredRecord T>
  std::int64_t RecordCount(BaseFile& file) {
    return SizeOf(file) / kSizeOf<T>;
  }

  // A record that the change may then write over, without reading it again to be able to put it back. Nothing
  // when the file does not hold it, or after a failure.
  template <StoredRecord T>
  std::optional<T> ReadRecordAt(BaseFile& file, std::int64_t offset) {
    std::optional<T> record(std::in_place);
    if (!Keep(file, offset, WritableBytesOf(*record))) record.reset();
    return record;
  }

  // A gap between the end of the file and the offset reads as zeros.
  void WriteAt(BaseFile& file, std::int64_t offset, std::string_view bytes);
  template <StoredRecord T>
  void WriteRecordAt(BaseFile& file, std::int64_t offset, const T& record) {
    WriteAt(file, offset, BytesOf(record));
  }
  // Record n of a file that holds nothing else.
  template <StoredRecord T>
  void WriteRecord(BaseFile& file, std::int64_t n, const T& record) {
    WriteRecordAt(file, n * kSizeOf<T>, record);
  }
  // Makes these bytes the end of the file.
  void WriteTail(BaseFile& file, std::int64_t offset, std::string_view bytes);

  BaseResult Commit();

 private:
  struct OldSize {
    BaseFile* File;
    std::int64_t Size;
  };
  struct OldBytes {
    BaseFile* File;
    std::int64_t Offset;
    std::string Bytes;
  };

  bool Keep(BaseFile& file, std::int64_t offset, std::span<char> bytes);
  // False when the change has failed, now or before.
  bool Remember(BaseFile& file, std::int64_t offset, std::int64_t count);
  void Undo();

  std::vector<OldSize> oldSizes_;
  std::vector<OldBytes> oldBytes_;
  BaseResult result_;
  bool needsUndo_ = false;
};

// A change of one record.
template <StoredRecord T>
BaseResult ChangeRecordAt(BaseFile& file, std::int64_t offset, const T& record) {
  BaseChange change;
  change.WriteRecordAt(file, offset, record);
  return change.Commit();
}

// The same for a record that the file must already hold.
template <StoredRecord T>
BaseResult OverwriteRecordAt(BaseFile& file, std::int64_t offset, const T& record) {
  if (offset < 0 || file.Size() < offset + kSizeOf<T>) return BaseFault::NoSuchMessage;
  return ChangeRecordAt(file, offset, record);
}

}  // namespace gorvan
