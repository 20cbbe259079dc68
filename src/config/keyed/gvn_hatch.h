// HATCH: the entries of the hatch manager, in the order of their tags.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/hatch.h"

namespace gorvan {

struct HatchMgrIdx {
  FileEchoTagStr Tag;
  Le<RecordNumber> RecNo;
};
static_assert(sizeof(HatchMgrIdx) == 43);

struct HatchTraits : TagKeyedTraits {
  using Record = HatchMGRrec;
  using Entry = HatchMgrIdx;
  static constexpr std::string_view kBaseName = "HATCH";

  static Entry MakeEntry(const Record& hatch) { return {hatch.Tag}; }
};

using THatchFile = KeyedFile<HatchTraits>;

}  // namespace gorvan
