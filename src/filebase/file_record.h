#pragma once

#include <cstdint>
#include <string>

#include "shared/time/clock.h"

namespace gorvan {

// One entry of a file list or of a BBS file base. What a kind of list does not store is read back as 0.
struct filerecord {
  // Without directory. Searches of text lists give it in upper case.
  std::string Name;
  std::int64_t Size = 0;
  FileTime Date = 0;
  std::uint32_t Crc = 0;
  // Lines are separated by CR. No more than kDescriptionLimit characters are written or read.
  std::string LongDesc;
  // Only carried along: lists store LongDesc.
  std::string ShortDesc;
};

}  // namespace gorvan
