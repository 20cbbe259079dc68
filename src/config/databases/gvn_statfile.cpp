#include "config/databases/gvn_statfile.h"

#include <algorithm>
#include <limits>

#include "shared/crc32.h"
#include "shared/files/directory.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::int64_t kRecordSize = sizeof(StatisticRecord);
constexpr std::int64_t kItemSize = sizeof(netaddress);
constexpr std::int64_t kMaxItems = std::numeric_limits<std::uint16_t>::max();
constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();
// The run-time error of a file that is not open.
const IoResult kNotOpen(103);

Path DataPath(std::string_view directory) { return JoinPath(directory, "STATFILE.GVN"); }
Path IndexPath(std::string_view directory) { return JoinPath(directory, "STATFILE.IDX"); }
std::int64_t IndexOffset(std::size_t number) { return static_cast<std::int64_t>(number * sizeof(StatisticIndex)); }

}  // namespace

IoResult TStatFile::Open(std::string_view directory) {
  return Hold(File::Open(DataPath(directory), OpenMode::ReadWrite),
              File::Open(IndexPath(directory), OpenMode::ReadWrite));
}

IoResult TStatFile::CreateNew(std::string_view directory) {
  return Hold(RewriteFileEx(DataPath(directory)), RewriteFileEx(IndexPath(directory)));
}

IoResult TStatFile::OpenOrCreate(std::string_view directory) {
  IoResult opened = Open(directory);
  if (opened) return opened;
  const std::optional<DirEntry> data = FindEntry(DataPath(directory));
  return !data || data->Size == 0 ? CreateNew(directory) : opened;
}

IoResult TStatFile::Close() {
  const IoResult data = data_.Close();
  const IoResult index = index_.Close();
  data_ = File();
  index_ = File();
  return data ? index : data;
}

std::size_t TStatFile::Count() const {
  return IsOpen() ? static_cast<std::size_t>(index_.Size()) / sizeof(StatisticIndex) : 0;
}

std::optional<TStatEntry> TStatFile::Read(std::size_t number) const {
  const std::optional<StatisticIndex> index = ReadIndex(number);
  if (!index || index->Offset < 0) return std::nullopt;
  const auto record = data_.ReadRecordAt<StatisticRecord>(index->Offset);
  if (!record) return std::nullopt;

  const std::optional<StatisticIndex> next = ReadIndex(number + 1);
  const std::int64_t start = index->Offset + kRecordSize;
  // The last entry ends where its items do: behind it may lie what an append cut off left.
  const std::int64_t end = next ? std::min<std::int64_t>(next->Offset, data_.Size())
                                : std::min(data_.Size(), start + record->ItemCount * kItemSize);
  TStatEntry entry{*index, *record};
  entry.Items.resize(std::clamp<std::int64_t>((end - start) / kItemSize, 0, kMaxItems));
  entry.Record.ItemCount = static_cast<std::uint16_t>(entry.Items.size());
  if (!data_.ReadAt(start, WritableBytesOfAll(entry.Items))) return std::nullopt;
  return entry;
}

IoResult TStatFile::Append(StatisticRecord record, std::span<const netaddress> items) {
  if (!IsOpen()) return kNotOpen;
  const auto [dataEnd, count] = EndOfEntries();
  const std::int64_t indexEnd = IndexOffset(count);
  if (dataEnd > kMaxOffset || std::ssize(items) > kMaxItems) return IoResult(IoResult::kWriteError);

  record.ItemCount = static_cast<std::uint16_t>(items.size());
  const StatisticIndex index{StrCrc32(record.Tag), static_cast<std::int32_t>(dataEnd)};
  // The data goes first and the index entry makes it an entry; what an append cut off in between left behind the
  // last entry is written over, and its index entry, if any, too.
  IoResult written = data_.Size() == dataEnd ? IoResult() : data_.Truncate(dataEnd);
  if (written) written = data_.Append(Concat(BytesOf(record), BytesOfAll(items)));
  if (written && index_.Size() != indexEnd) written = index_.Truncate(indexEnd);
  if (written) written = index_.WriteRecordAt(indexEnd, index);
  if (!written) {
    (void)data_.Truncate(dataEnd);
    (void)index_.Truncate(indexEnd);
  }
  return written;
}

TStatFile::Entries TStatFile::EndOfEntries() const {
  std::size_t count = Count();
  while (count > 0) {
    const std::optional<StatisticIndex> last = ReadIndex(count - 1);
    const auto record = last ? data_.ReadRecordAt<StatisticRecord>(last->Offset) : std::nullopt;
    if (record) {
      const std::int64_t end = last->Offset + kRecordSize + record->ItemCount * kItemSize;
      return {std::min(end, data_.Size()), count};
    }
    // An index entry without its data: an append cut off before the data was complete.
    --count;
  }
  return {0, 0};
}

IoResult TStatFile::Hold(Result<File> data, Result<File> index) {
  (void)Close();
  if (!data) return data.Error();
  if (!index) return index.Error();
  data_ = std::move(*data);
  index_ = std::move(*index);
  return {};
}

std::optional<StatisticIndex> TStatFile::ReadIndex(std::size_t number) const {
  if (number >= Count()) return std::nullopt;
  return index_.ReadRecordAt<StatisticIndex>(IndexOffset(number));
}

}  // namespace gorvan
