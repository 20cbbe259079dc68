#include "shared/address.h"

#include <algorithm>
#include <utility>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// A part of an address as its text gives it.
class PartReader {
 public:
  // Reads the whole text.
  std::uint16_t Part(std::string_view text, std::uint16_t fallback) {
    const std::optional<std::int64_t> value = ParseInteger(text);
    if (value && std::in_range<std::uint16_t>(*value)) return static_cast<std::uint16_t>(*value);
    // A sign or a letter makes it no number; digits alone are one, however many.
    const std::string_view digits = TrimmedLeftView(text, {' '});
    if ((value && *value > 0) ||
        (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)) {
      overflowed_ = true;
    }
    return fallback;
  }

  // Takes the part that the delimiter ends off the text, when there is one.
  std::uint16_t TakePart(std::string_view& rest, char delimiter, std::uint16_t fallback) {
    return Contains(rest, delimiter) ? Part(SplitFirstWord(rest, delimiter), fallback) : fallback;
  }

  bool Overflowed() const { return overflowed_; }

 private:
  bool overflowed_ = false;
};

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

std::optional<netaddress> ReadAddress(std::string_view text, const netaddress& defaults) {
  PartReader reader;
  netaddress address;
  address.Zone = reader.TakePart(text, ':', defaults.Zone);
  address.Net = reader.TakePart(text, '/', defaults.Net);
  const bool hasPoint = Contains(text, '.');
  address.Node = reader.Part(SplitFirstWord(text, '.'), defaults.Node);
  if (hasPoint) address.Point = reader.Part(text, defaults.Point);
  if (reader.Overflowed()) return std::nullopt;
  return address;
}

netaddress ParseAddress(std::string_view text, const netaddress& defaults) {
  return ReadAddress(text, defaults).value_or(netaddress{});
}

std::string AddressOrText(const netaddress& address, std::string_view text) {
  return address.Zone != 0 ? AddressToStr(address) : ReplaceCharsInSet(text, kControlChars, ' ');
}

}  // namespace gorvan
