// Sets of BBS file areas, and the records built on them: FileFind areas (AREAS.GVN) and the sets that are scanned for
// new files (BBSAREAS.GVN).
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/fields.h"
#include "shared/records/msg_base_type.h"

namespace gorvan {

// Area numbers of the compiled file-area list. A number outside 1 to kMaxArea is never a member.
struct FileAreasArray {
  static constexpr std::int64_t kMaxArea = 64000;

  Bytes<kMaxArea / 8> Bits{};

  constexpr bool Contains(std::int64_t area) const { return InRange(area) && (Bits[ByteOf(area)] & MaskOf(area)) != 0; }

  constexpr void Set(std::int64_t area, bool member = true) {
    if (!InRange(area)) return;
    std::uint8_t& byte = Bits[ByteOf(area)];
    byte = member ? byte | MaskOf(area) : byte & ~MaskOf(area);
  }

 private:
  static constexpr bool InRange(std::int64_t area) { return area >= 1 && area <= kMaxArea; }
  static constexpr std::size_t ByteOf(std::int64_t area) { return (area - 1) / 8; }
  static constexpr int MaskOf(std::int64_t area) { return 1 << (area - 1) % 8; }
};

// A message area that FileFind scans for requests. Replies go to the reply area, or back into the scanned one when the
// reply area is not usable.
struct AreaMGRRec {
  ShortString<55> Name;  // the key
  ShortString<40> ScanTag;
  ShortString<40> ReplyTag;
  std::uint8_t Origin = 0;  // number of an origin line; 0: any, 254: no kludge block, 255: no origin line
  Le<std::uint16_t> ScanBoard;
  Le<std::uint16_t> ReplyBoard;
  std::uint8_t AkaIndex = 0;  // replies come from it, and a request to a specific address must name it
  ShortString<60> ScanPath;
  ShortString<60> ReplyPath;
  MsgBaseType ScanType{};
  MsgBaseType ReplyType{};
  ShortString<8> Reserved268;
  ShortString<8> Reserved277;
  ShortString<8> ReplyTemplate;  // empty: "FILEFIND"
  Boolean Disabled;
  std::uint8_t MaxFound = 0;  // files in one reply; 0: 15
  FileAreasArray FileAreas;
  Bytes<103> Reserved8297{};

  constexpr MsgAreaRec ScanArea() const { return {ScanType, ScanBoard, ScanPath, ScanTag}; }
  constexpr MsgAreaRec ReplyArea() const { return {ReplyType, ReplyBoard, ReplyPath, ReplyTag}; }
};
static_assert(sizeof(AreaMGRRec) == 8400);

struct NewFileMgrRec {
  ShortString<55> Name;
  std::uint8_t Group = 0;  // under which its new files are reported
  FileAreasArray FileAreas;
};
static_assert(sizeof(NewFileMgrRec) == 8057);

}  // namespace gorvan
