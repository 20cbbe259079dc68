#include "shared/address.h"

#include <algorithm>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

std::uint16_t PartOr(std::string_view text, std::uint16_t fallback) {
  return ParseNumber<std::uint16_t>(text).value_or(fallback);
}

// Takes the part that the delimiter ends off the text, when there is one.
std::uint16_t TakePart(std::string_view& rest, char delimiter, std::uint16_t fallback) {
  return Contains(rest, delimiter) ? PartOr(SplitFirstWord(rest, delimiter), fallback) : fallback;
}

}  // namespace

bool AddressInList(const netaddress& address, std::span<const netaddress> list) {
  return std::find(list.begin(), list.end(), address) != list.end();
}

std::string AddressToStr(const netaddress& address) { return AddressToShortStr(address, netaddress{}); }

std::string AddressToShortStr(const netaddress& address, const netaddress& previous) {
  std::string text;
  if (address.Zone == 0) return text;
  if (address.Zone != previous.Zone) {
    text = Concat(address.Zone, ':', address.Net, '/', address.Node);
  } else if (address.Net != previous.Net) {
    text = Concat(address.Net, '/', address.Node);
  } else if (address.Node != previous.Node) {
    text = Concat(address.Node);
  }
  if (address.Point != 0) text += Concat('.', address.Point);
  return text;
}

netaddress ParseAddress(std::string_view text, const netaddress& defaults) {
  netaddress address;
  address.Zone = TakePart(text, ':', defaults.Zone);
  address.Net = TakePart(text, '/', defaults.Net);
  const bool hasPoint = Contains(text, '.');
  address.Node = PartOr(SplitFirstWord(text, '.'), defaults.Node);
  if (hasPoint) address.Point = PartOr(text, defaults.Point);
  return address;
}

}  // namespace gorvan
