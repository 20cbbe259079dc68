// The record of a new-file report (REPORTS.GVN).
#pragma once

#include <cstdint>

#include "shared/byte_set.h"
#include "shared/fields.h"
#include "shared/records/export_array.h"
#include "shared/records/msg_base_type.h"

namespace gorvan {

// With any mark but Current, Groups still holds a string of letters.
enum class ReportLayout : std::uint8_t { GroupLetters, Current };

// A report goes to its message area when that is usable (never one of type Internet), and by netmail to its Links.
struct GroupMgrRec {
  GroupArray Groups;  // whose new files it lists
  ReportLayout ReportLayoutMark{};
  Boolean Disabled;
  Bytes<3> ReportSpare{};
  std::uint8_t AkaIndex = 0;
  std::uint8_t Origin = 0;  // number of an origin line; 0: any, 254: no kludge block, 255: no origin line
  ShortString<8> Template;  // empty: no report is made
  ShortString<35> FromName;
  ShortString<35> ToName;  // in the message area; netmail goes to each system's SysOp
  ShortString<72> Subject;
  MsgBaseType BaseType{};
  Le<std::uint16_t> Board;
  ShortString<40> EchoTag;
  ShortString<60> BasePath;
  ExportArray Links;
  Bytes<44> Reserved2593{};

  constexpr MsgAreaRec Area() const { return {BaseType, Board, BasePath, EchoTag}; }
};
static_assert(sizeof(GroupMgrRec) == 2637);

}  // namespace gorvan
