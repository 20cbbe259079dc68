#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "shared/files/file.h"

namespace gorvan {

// All the formats store signed 32-bit offsets.
inline constexpr std::int64_t kLargestBaseFile = std::numeric_limits<std::int32_t>::max();

// sizeof, for arithmetic on offsets.
template <StoredRecord T>
inline constexpr std::int64_t kSizeOf = sizeof(T);

// Read: shared with everyone. ReadWrite: under a write lock of the kind that other message-base software takes.
enum class BaseAccess { Read, ReadWrite };

// One file of a message base. Offsets and lengths come from the base and may be anything: what lies outside the file
// is not there, and a closed file is empty. BaseChange and BaseRewrite do the writing.
class BaseFile {
 public:
  // Does not wait: a lock held by another program is a failure that IsInUse.
  IoResult Open(const Path& name, BaseAccess access);
  IoResult Close();

  const Path& Name() const { return name_; }
  std::int64_t Size() const { return file_.IsOpen() ? file_.Size() : 0; }

  // As much of these bytes as the file holds.
  std::string ReadUpTo(std::int64_t offset, std::int64_t count) const;

  template <StoredRecord T>
  std::optional<T> ReadRecordAt(std::int64_t offset) const {
    if (!file_.IsOpen() || offset < 0) return std::nullopt;
    return file_.ReadRecordAt<T>(offset);
  }

  // For a file that holds nothing but records of one type. A torn last one does not count.
  template <StoredRecord T>
  std::int64_t RecordCount() const {
    return Size() / kSizeOf<T>;
  }
  template <StoredRecord T>
  std::optional<T> ReadRecord(std::int64_t n) const {
    return ReadRecordAt<T>(n * kSizeOf<T>);
  }

 private:
  friend class BaseChange;
  friend class BaseRewrite;

  File file_;
  Path name_;
};

}  // namespace gorvan
