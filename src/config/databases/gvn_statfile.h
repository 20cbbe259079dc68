// The statistics of forwarded files. STATFILE.GVN holds the entries, each a record followed by the addresses that the
// file went to; STATFILE.IDX says where each entry begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shared/address.h"
#include "shared/fields.h"
#include "shared/files/file.h"
#include "shared/files/text_file.h"

namespace gorvan {

struct StatisticRecord {
  FileEchoTagStr Tag;
  Le<std::int32_t> Written;  // a file time
  ShortString<12> FileName;
  Le<std::int32_t> FileSize;
  Le<std::int32_t> FileDate;  // a file time
  netaddress From;
  Le<std::uint16_t> ItemCount;
};
static_assert(sizeof(StatisticRecord) == 76 && offsetof(StatisticRecord, FileName) == 45 &&
              offsetof(StatisticRecord, FileSize) == 58 && offsetof(StatisticRecord, From) == 66);

struct StatisticIndex {
  Le<std::uint32_t> TagCrc;
  Le<std::int32_t> Offset;
};
static_assert(sizeof(StatisticIndex) == 8);

struct TStatEntry {
  StatisticIndex Index;
  StatisticRecord Record;
  std::vector<netaddress> Items;
};

// The files are not locked. While the object is closed it has no entries and refuses every change.
class TStatFile {
 public:
  // Opens an existing pair.
  IoResult Open(std::string_view directory);
  // Opens an empty pair in place of any existing one.
  IoResult CreateNew(std::string_view directory);
  // For the writer: Open, or else CreateNew where that destroys no statistics.
  IoResult OpenOrCreate(std::string_view directory);
  // A failure may have lost what was appended.
  IoResult Close();

  bool IsOpen() const { return index_.IsOpen(); }
  std::size_t Count() const;

  std::optional<TStatEntry> Read(std::size_t number) const;
  // Sets the record's ItemCount. After a failure both files are as they were.
  IoResult Append(StatisticRecord record, std::span<const netaddress> items);

 private:
  struct Entries {
    std::int64_t DataEnd;
    std::size_t Count;
  };
  // The entries that are whole, and where their data ends.
  Entries EndOfEntries() const;
  IoResult Hold(Result<File> data, Result<File> index);
  std::optional<StatisticIndex> ReadIndex(std::size_t number) const;

  File data_;
  File index_;
};

}  // namespace gorvan
