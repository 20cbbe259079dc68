// MAREAS: the message areas, in the order of their tags or of group and tag.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/msg_area.h"

namespace gorvan {

struct EchoMgrIdx {
  FileEchoTagStr Tag;
  std::uint8_t Group = 0;
  Le<RecordNumber> RecNo;
};
static_assert(sizeof(EchoMgrIdx) == 44 && offsetof(EchoMgrIdx, Group) == 41);

struct MAreasTraits : TagKeyedTraits {
  using Record = EchoMGRrec;
  using Entry = EchoMgrIdx;
  static constexpr std::string_view kBaseName = "MAREAS";

  static Entry MakeEntry(const Record& area) { return {area.Tag, area.Group}; }
  static std::uint8_t IndexByteOf(const Entry& entry) { return entry.Group; }
  int CompareEntry(const Entry& a, const Entry& b) const {
    return SortByGroup && a.Group != b.Group ? a.Group - b.Group : CompareKey(a.Tag, b.Tag);
  }
  static Entry Refreshed(const Entry& old, const Entry& fresh) { return old.Group == fresh.Group ? old : fresh; }

  bool SortByGroup = false;
};

// TMAreasFile areas({.SortByGroup = setup.GroupOrderAreas});
using TMAreasFile = KeyedFile<MAreasTraits>;

}  // namespace gorvan
