#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gorvan {

// Numbers kept by the CRC-32 of a name. Of two entries for one name the first counts.
class NameCrcList {
 public:
  static constexpr std::size_t kCapacity = 512;
  static constexpr std::uint16_t kNotListed = 65535;

  // A full list stays as it is.
  void CrcListAdd(std::string_view name, std::uint16_t value);
  std::uint16_t CrcListFind(std::string_view name) const;
  // Only for a name that is listed.
  void CrcListSet(std::string_view name, std::uint16_t value);

 private:
  struct Entry {
    std::uint32_t Crc;
    std::uint16_t Value;
  };

  // The size of the list when there is none.
  std::size_t IndexOf(std::string_view name) const;

  std::vector<Entry> entries_;
};

}  // namespace gorvan
