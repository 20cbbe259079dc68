// REPORTS: the report definitions, in the order of their group sets.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/report.h"

namespace gorvan {

struct GroupMGRidx {
  GroupArray Groups;
  Boolean Flag;  // the report is disabled
  Le<RecordNumber> RecNo;
};
// Index files hold these structs as raw bytes: 32 for the groups, 1 for the flag, 2 for the record
// number.
static_assert(sizeof(GroupMGRidx) == 35 && offsetof(GroupMGRidx, Flag) == 32);

struct ReportTraits : KeyedTraits {
  using Record = GroupMgrRec;
  using Entry = GroupMGRidx;
  using Key = GroupArray;
  static constexpr std::string_view kBaseName = "REPORTS";

  static Entry MakeEntry(const Record& report) { return {report.Groups, report.Disabled}; }
  static const Key& KeyOf(const Entry& entry) { return entry.Groups; }
  // Gives exactly 0 or 1, so CompareEntry can subtract two of them.
  static std::uint8_t IndexByteOf(const Entry& entry) { return entry.Flag ? 1 : 0; }
  static int CompareKey(const Key& a, const Key& b) { return BytesOf(a).compare(BytesOf(b)); }
  // Among reports with equal group sets, enabled ones (0) come before disabled ones (1).
  static int CompareEntry(const Entry& a, const Entry& b) {
    const int byGroups = CompareKey(a.Groups, b.Groups);
    return byGroups != 0 ? byGroups : IndexByteOf(a) - IndexByteOf(b);
  }
  // A report without groups has no key, so Reindex leaves it out of the index.
  static bool IsKeyEmpty(const Entry& entry) { return CompareKey(entry.Groups, Key{}) == 0; }
};

using TReportFile = KeyedFile<ReportTraits>;

}  // namespace gorvan
