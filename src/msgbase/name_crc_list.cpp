#include "msgbase/name_crc_list.h"

#include <algorithm>

#include "shared/crc32.h"

namespace gorvan {

void NameCrcList::CrcListAdd(std::string_view name, std::uint16_t value) {
  if (entries_.size() < kCapacity) entries_.push_back({StrCrc32(name), value});
}

std::uint16_t NameCrcList::CrcListFind(std::string_view name) const {
  const std::size_t index = IndexOf(name);
  return index < entries_.size() ? entries_[index].Value : kNotListed;
}

void NameCrcList::CrcListSet(std::string_view name, std::uint16_t value) {
  const std::size_t index = IndexOf(name);
  if (index < entries_.size()) entries_[index].Value = value;
}

std::size_t NameCrcList::IndexOf(std::string_view name) const {
  const std::uint32_t crc = StrCrc32(name);
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.Crc == crc; });
  return static_cast<std::size_t>(found - entries_.begin());
}

}  // namespace gorvan
