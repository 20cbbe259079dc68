#include "shared/address_spec.h"

#include <algorithm>
#include <array>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::int16_t kAny = netaddressspec::kAny;
constexpr std::int16_t kNotGiven = netaddressspec::kNotGiven;
constexpr netaddressspec kEverything{kAny, kAny, kAny, kAny};

// Takes a pattern's text apart from left to right.
class SpecParser {
 public:
  explicit SpecParser(std::string_view text) : rest_(text) {}

  ParsedAddressSpec Parse() {
    result_.Spec.Zone = TakeZone();
    result_.Spec.Net = TakeNet();
    TakeNodeAndPoint();
    return result_;
  }

 private:
  static constexpr std::size_t kPartLength = 5;

  // A wildcard that stands for the zone stays in the text, as it also stands for the parts after it.
  std::int16_t TakeZone() {
    if (Contains(rest_, ':')) return Convert(SplitFirstWord(rest_, ':'));
    return Contains(rest_, '*') ? Wildcard() : kNotGiven;
  }

  std::int16_t TakeNet() {
    if (Contains(rest_, '/')) return Convert(SplitFirstWord(rest_, '/'));
    if (!Contains(rest_, '*')) return kNotGiven;
    const std::int16_t net = Wildcard();
    if (!rest_.starts_with('*')) rest_ = {};
    return net;
  }

  void TakeNodeAndPoint() {
    netaddressspec& spec = result_.Spec;
    if (Contains(rest_, '.')) {
      const std::string_view node = SplitFirstWord(rest_, '.');
      spec.Node = node.empty() ? kNotGiven : Convert(node);
      spec.Point = Convert(rest_);
    } else if (rest_.empty() || Contains(rest_, '*')) {
      spec.Node = rest_.empty() ? kAny : Wildcard();
      spec.Point = kAny;
    } else {
      spec.Node = Convert(rest_);
    }
  }

  std::int16_t Wildcard() { return rest_.starts_with('*') ? kAny : Convert(rest_); }

  std::int16_t Convert(std::string_view part) {
    part = part.substr(0, kPartLength);
    if (part == "*") return kAny;
    const bool isPrefix = part.ends_with('*');
    if (isPrefix) part.remove_suffix(1);
    const auto number = ParseNumber<std::int16_t>(part);
    if (!number) result_.HasBadNumber = true;
    return static_cast<std::int16_t>(isPrefix ? -number.value_or(0) : number.value_or(0));
  }

  std::string_view rest_;
  ParsedAddressSpec result_;
};

std::string PartText(std::int16_t part, std::uint16_t reference) {
  if (part == kNotGiven) return IntStr(reference);
  return part < 0 ? "*" : IntStr(part);
}

std::string ShortNetAndNode(const netaddressspec& spec) {
  const auto text = [](std::int16_t part) { return part == kAny ? "*" : IntStr(part); };
  if (spec.Net == kAny && spec.Node == kAny) return "*";
  return Concat(text(spec.Net), '/', text(spec.Node));
}

}  // namespace

std::optional<ParsedAddressSpec> ParseAddressSpec(std::string_view text) {
  if (text.empty() || !(IsDigitChar(text[0]) || text[0] == '*' || text[0] == '.')) return std::nullopt;
  return SpecParser(text).Parse();
}

std::string AddressSpecToStr(const netaddressspec& spec, const netaddress& reference) {
  if (spec == kEverything || spec.Zone == 0) return {};
  std::string text = Concat(PartText(spec.Zone, reference.Zone), ':', PartText(spec.Net, reference.Net));
  if (spec.Net == kAny && spec.Node == kAny && spec.Point == kAny) return text;
  text += Concat('/', PartText(spec.Node, reference.Node));
  if (spec.Point > 0) text += Concat('.', spec.Point);
  return text;
}

std::string AddressSpecToShortStr(const netaddressspec& spec, const netaddressspec& previous) {
  std::string text;
  if (spec.Zone == 0) return text;
  if (spec.Zone != previous.Zone) {
    text = Concat(spec.Zone, ':', ShortNetAndNode(spec));
  } else if (spec.Net != previous.Net) {
    text = ShortNetAndNode(spec);
  } else if (spec.Node != previous.Node) {
    text = IntStr(spec.Node);
  }
  if (spec.Point > 0) text += Concat('.', spec.Point);
  if (spec.Point == kAny && spec.Zone != kAny && spec.Node != kAny) text += ".*";
  return text;
}

SpecMatch AddressMatchesSpec(const netaddressspec& spec, const netaddress& address) {
  const std::array<std::int16_t, 4> parts = {spec.Zone, spec.Net, spec.Node, spec.Point};
  const std::array<std::uint16_t, 4> values = {address.Zone, address.Net, address.Node, address.Point};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] != kAny && !AddressPartMatches(values[i], parts[i])) return SpecMatch::None;
  }
  if (spec == kEverything) return SpecMatch::Everything;
  return std::find(parts.begin(), parts.end(), kAny) != parts.end() ? SpecMatch::Wildcard : SpecMatch::Exact;
}

bool AddressPartMatches(std::uint16_t value, std::int16_t part) {
  if (part >= 0) return value == part;
  const int prefix = -part;
  while (value > prefix) value /= 10;
  return value == prefix;
}

}  // namespace gorvan
