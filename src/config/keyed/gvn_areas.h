// AREAS: the message areas that FileFind serves, in the order of their names.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/bbs_area_sets.h"

namespace gorvan {

struct AreaMgrIdx {
  ShortString<55> Name;
  Le<RecordNumber> RecNo;
};
static_assert(sizeof(AreaMgrIdx) == 58);

struct AreasTraits : NameKeyedTraits {
  using Record = AreaMGRRec;
  using Entry = AreaMgrIdx;
  static constexpr std::string_view kBaseName = "AREAS";

  static Entry MakeEntry(const Record& area) { return {area.Name}; }
};

using TAreasFile = KeyedFile<AreasTraits>;

}  // namespace gorvan
