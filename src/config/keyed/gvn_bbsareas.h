// BBSAREAS: the sets of BBS file areas that are scanned for new files, in the order of group and name.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/bbs_area_sets.h"

namespace gorvan {

struct NewFileMgrIdx {
  std::uint8_t Group = 0;
  ShortString<55> Name;
  Le<RecordNumber> RecNo;
};
static_assert(sizeof(NewFileMgrIdx) == 59 && offsetof(NewFileMgrIdx, Name) == 1);

struct BBSAreasTraits : NameKeyedTraits {
  using Record = NewFileMgrRec;
  using Entry = NewFileMgrIdx;
  static constexpr std::string_view kBaseName = "BBSAREAS";

  static Entry MakeEntry(const Record& areas) { return {areas.Group, areas.Name}; }
  static std::uint8_t IndexByteOf(const Entry& entry) { return entry.Group; }
  static int CompareEntry(const Entry& a, const Entry& b) {
    return a.Group != b.Group ? a.Group - b.Group : CompareKey(a.Name, b.Name);
  }
};

using TBBSAreasFile = KeyedFile<BBSAreasTraits>;

}  // namespace gorvan
