// Address patterns, as the route table stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/address.h"

namespace gorvan {

// A part of 0 or more must be matched exactly. A negative part -N matches the numbers whose digits begin with those of
// N: "12*" is -12. The stored form thus cannot tell "1*" from kAny, nor "2*" from kNotGiven.
struct netaddressspec {
  static constexpr std::int16_t kAny = -1;
  // Matching takes it for the prefix 2, so patterns are completed before they are stored.
  static constexpr std::int16_t kNotGiven = -2;

  Le<std::int16_t> Zone;
  Le<std::int16_t> Net;
  Le<std::int16_t> Node;
  Le<std::int16_t> Point;

  constexpr bool operator==(const netaddressspec& other) const {
    return Zone == other.Zone && Net == other.Net && Node == other.Node && Point == other.Point;
  }
};
static_assert(StoredRecord<netaddressspec> && sizeof(netaddressspec) == 8);

struct ParsedAddressSpec {
  netaddressspec Spec;
  // One of the numbers was invalid; its part is 0.
  bool HasBadNumber = false;
};

// Reads a pattern such as "2:280/*", "2:28*" or ".5". Nothing when the text does not begin with a digit, "*" or ".".
[[nodiscard]] std::optional<ParsedAddressSpec> ParseAddressSpec(std::string_view text);

// Parts that were not given are the reference's, and a prefix is shown as "*". Empty for zone 0 and for the pattern
// that matches everything.
[[nodiscard]] std::string AddressSpecToStr(const netaddressspec& spec, const netaddress& reference);

// The form for a list of patterns, without the leading parts that the previous one shares. Empty for zone 0.
[[nodiscard]] std::string AddressSpecToShortStr(const netaddressspec& spec, const netaddressspec& previous);

// How well a pattern matches: a greater value is a closer match.
enum class SpecMatch : std::int8_t {
  None = -1,
  Everything = 0,  // all four parts are kAny
  Wildcard = 1,    // some are
  Exact = 2,       // none is
};

SpecMatch AddressMatchesSpec(const netaddressspec& spec, const netaddress& address);

// For a part that is a number or a prefix.
bool AddressPartMatches(std::uint16_t value, std::int16_t part);

}  // namespace gorvan
