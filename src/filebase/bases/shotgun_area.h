// ShotGun's area files: one of all areas, and one for each group that repeats the records of its members.
#pragma once

#include <cstdint>
#include <string>

#include "shared/fields.h"
#include "shared/text/numbers.h"

namespace gorvan {

enum class ShotGunOrder : std::uint8_t { NameUp = 2, NameDown, DateUp, DateDown, SizeUp, SizeDown };

struct ShotGunArea {
  // The file of this group is the one of all areas.
  static constexpr std::uint16_t kNoGroup = 0;

  ShortString<40> Name;
  Le<std::uint16_t> Group;
  ShortString<50> ListFile;
  Bytes<16> Reserved94{};
  ShotGunOrder Order{};  // with any other value new entries come last
  ShortString<40> Directory;
  ShortString<12> Tag;
  Le<std::uint16_t> FileCount;
  Le<std::uint32_t> ByteCount;
  Le<std::uint16_t> Number;
  Bytes<131> Reserved173{};
};
static_assert(sizeof(ShotGunArea) == 304);

inline std::string ShotGunAreaFile(std::uint16_t group) { return "FA" + ZeroPadded(group, 6) + ".DAT"; }

}  // namespace gorvan
