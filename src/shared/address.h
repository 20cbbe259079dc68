// FidoNet addresses and their text forms.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {

// A zone of 0 means no address. Addresses sort by zone, net, node and point.
struct netaddress {
  Le<std::uint16_t> Zone;
  Le<std::uint16_t> Net;
  Le<std::uint16_t> Node;
  Le<std::uint16_t> Point;

  // The four parts as one number that sorts as the addresses do.
  constexpr std::uint64_t SortKey() const {
    return std::uint64_t{Zone} << 48 | std::uint64_t{Net} << 32 | std::uint64_t{Node} << 16 | std::uint64_t{Point};
  }

  constexpr bool operator==(const netaddress& other) const { return SortKey() == other.SortKey(); }
  constexpr std::strong_ordering operator<=>(const netaddress& other) const { return SortKey() <=> other.SortKey(); }
};
static_assert(StoredRecord<netaddress> && sizeof(netaddress) == 8);

struct zonenet {
  Le<std::uint16_t> Zone;
  Le<std::uint16_t> Net;

  constexpr bool operator==(const zonenet& other) const { return Zone == other.Zone && Net == other.Net; }
};
static_assert(StoredRecord<zonenet> && sizeof(zonenet) == 4);

bool AddressInList(const netaddress& address, std::span<const netaddress> list);

// "2:280/100", or "2:280/100.5" for a point. Empty for zone 0.
[[nodiscard]] std::string AddressToStr(const netaddress& address);

// The form for a list of addresses: the leading parts that the previous address shares are left out, so that 2:280/101
// after 2:280/100 is "101". A point other than 0 is always shown. Empty for zone 0.
[[nodiscard]] std::string AddressToShortStr(const netaddress& address, const netaddress& previous);

// Reads "zone:net/node.point". A part that is missing or is not a number is the default's, except that the point is 0
// when the text has no ".". Nothing may follow a number, neither a blank nor "@domain". A number above 65535 makes the
// text no address at all: the default's part in its place would name another system, often this one.
[[nodiscard]] std::optional<netaddress> ReadAddress(std::string_view text, const netaddress& defaults = {});
// The same, with zone 0 (no address) for a text that is none.
[[nodiscard]] netaddress ParseAddress(std::string_view text, const netaddress& defaults = {});
// For the log: the address as read from the text, or the text itself, without its control characters, where it names
// none.
[[nodiscard]] std::string AddressOrText(const netaddress& address, std::string_view text);

}  // namespace gorvan

template <>
struct std::hash<gorvan::netaddress> {
  std::size_t operator()(const gorvan::netaddress& address) const noexcept {
    return std::hash<std::uint64_t>{}(address.SortKey());
  }
};
