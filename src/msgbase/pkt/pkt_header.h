// The 58 bytes with which a packet begins: type 2 (FTS-0001), 2+ (FSC-0039, FSC-0048) or 2.2 (FSC-0045).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/address.h"
#include "shared/files/file.h"

namespace gorvan {

inline constexpr std::size_t kPktHeaderSize = 58;

enum class TPktType : std::uint8_t { ptType2, ptType2Plus, ptType22, ptUnknown };

// A header of any kind. What its kind does not carry is 0 or empty; type 2 has no points, and often no zones.
struct TPktHeaderInfo {
  TPktType Kind = TPktType::ptType2;
  netaddress Orig;
  netaddress Dest;
  ShortString<8> Password;
  std::uint16_t ProductCode = 0;
  // The minor number in the high byte, the major one in the low byte.
  std::uint16_t Revision = 0;
  // As stored: January is month 0. A header with year 0 is written with the present date and time.
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  std::uint16_t Hour = 0;
  std::uint16_t Minute = 0;
  std::uint16_t Second = 0;
  ShortString<8> OrigDomain;
  ShortString<8> DestDomain;
  std::uint16_t Capability = 0;

  // Type 2 knew only the low byte of the product code.
  std::uint8_t ProductCodeLow() const { return static_cast<std::uint8_t>(ProductCode); }
  std::uint8_t RevisionMajor() const { return static_cast<std::uint8_t>(Revision); }
  std::uint8_t RevisionMinor() const { return static_cast<std::uint8_t>(Revision >> 8); }
};

// For a header of type 2+.
TPktHeaderInfo FillHeaderInfo(const netaddress& orig, const netaddress& dest, std::string_view password);
TPktHeaderInfo FillHeaderInfo22(const netaddress& orig, const netaddress& dest, std::string_view password,
                                std::string_view origDomain, std::string_view destDomain);

// Both take the first bytes of a packet and refuse nothing: a header of no known kind is read as type 2.
TPktType DetectPktType(std::string_view bytes);
TPktHeaderInfo DecodePktHeader(std::string_view bytes);

// Type 2.2 when the info says so, else type 2+, with this program's product code and version. In type 2+ a point
// gives net 65535, and its real net in a word of its own.
std::string EncodePktHeader(const TPktHeaderInfo& info, FileTime now);

}  // namespace gorvan
