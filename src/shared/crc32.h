// The CRC-32 of IEEE 802.3, by which files and names are known. For a file see files/file_crc.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace gorvan {

// A CRC over bytes that come in pieces.
class Crc32 {
 public:
  static constexpr std::uint32_t kStart = 0xFFFFFFFF;

  constexpr explicit Crc32(std::uint32_t start = kStart) : register_(start) {}

  Crc32& Add(std::string_view bytes);

  constexpr std::uint32_t Value() const { return ~register_; }
  // Without the final inversion, as JAM and some other formats store it.
  constexpr std::uint32_t Register() const { return register_; }

 private:
  std::uint32_t register_;
};

inline std::uint32_t StrCrc32(std::string_view bytes) { return Crc32().Add(bytes).Value(); }

// The register after some bytes, by table look-ups alone. Crc32 gives the same, but for all except short pieces uses
// carry-less multiplication where the processor has it.
std::uint32_t PortableCrc32Update(std::uint32_t crcRegister, std::string_view bytes);

}  // namespace gorvan
