#pragma once

#include <string_view>

#include "config/keyed/keyed_file.h"

namespace gorvan {

// Hands the records of a keyed file to `visit` in index order, leaving out those that cannot be read. No lock is taken,
// so it works beside a processing run, and what it gives is only good for showing. False when a file cannot be opened.
template <typename Traits, typename Visit>
bool PeekRecords(std::string_view directory, Visit visit) {
  using Record = typename Traits::Record;
  using Entry = typename Traits::Entry;
  const auto index = ReadWholeFile(JoinPath(directory, KeyedFile<Traits>::IndexName()));
  const auto data = File::Open(JoinPath(directory, KeyedFile<Traits>::DataName()), OpenMode::Read);
  if (!index || !data) return false;

  for (std::size_t offset = 0; offset + sizeof(Entry) <= index->size(); offset += sizeof(Entry)) {
    const RecordNumber number = RecordFrom<Entry>(*index, offset).RecNo;
    const auto record = data->template ReadRecordAt<Record>(static_cast<std::int64_t>(number * sizeof(Record)));
    if (record) visit(*record);
  }
  return true;
}

}  // namespace gorvan
