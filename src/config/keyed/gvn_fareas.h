// FAREAS: the file echoes, in the order of their tags.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/file_echo.h"

namespace gorvan {

struct FileMGRidx {
  FileEchoTagStr Tag;
  std::uint8_t Group = 0;
  Le<RecordNumber> RecNo;
};
// The index is read and written as raw bytes, so this layout is the file format: 41 for the tag, 1
// for the group, 2 for the number.
static_assert(sizeof(FileMGRidx) == 44 && offsetof(FileMGRidx, Group) == 41);

struct FAreasTraits : TagKeyedTraits {
  using Record = FileMGRrec;
  using Entry = FileMGRidx;
  static constexpr std::string_view kBaseName = "FAREAS";

  static Entry MakeEntry(const Record& echo) { return {echo.Tag, echo.Group}; }
  static std::uint8_t IndexByteOf(const Entry& entry) { return entry.Group; }
  // Takes just the group from the record; the index keeps its own spelling of the tag and its
  // record number.
  static Entry Refreshed(const Entry& old, const Entry& fresh) { return {old.Tag, fresh.Group, old.RecNo}; }
};

using TFAreasFile = KeyedFile<FAreasTraits>;

}  // namespace gorvan
