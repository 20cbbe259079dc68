#include "shared/aka.h"

#include <cstdlib>
#include <utility>

namespace gorvan {
namespace {

const AkaMatchRec* FindRule(const zonenet& zoneNet, std::span<const AkaMatchRec> rules) {
  for (const AkaMatchRec& rule : rules) {
    if (rule.ZoneNet == zoneNet) return &rule;
  }
  return nullptr;
}

std::uint32_t Difference(int a, int b) { return static_cast<std::uint32_t>(std::abs(a - b)); }

}  // namespace

std::uint8_t AkaForAddress(const netaddress& destination, int preferred, std::span<const netaddress> addresses,
                           std::span<const AkaMatchRec> rules) {
  if (preferred >= 0 && std::cmp_less(preferred, addresses.size()) && addresses[preferred].Zone != 0) {
    return static_cast<std::uint8_t>(preferred);
  }

  const AkaMatchRec* rule = FindRule({destination.Zone, destination.Net}, rules);
  if (rule == nullptr) rule = FindRule({destination.Zone, 0}, rules);
  if (rule != nullptr) return rule->Aka < addresses.size() ? rule->Aka : 0;

  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (addresses[i].Zone == destination.Zone) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

std::uint32_t AddressDistance(const netaddress& address, const netaddress& mainAddress) {
  const auto halves = [](std::uint32_t high, std::uint32_t low) { return high << 16 | low; };
  if (address.Point != 0) {
    return halves(Difference(mainAddress.Node, address.Node), Difference(mainAddress.Net, address.Point));
  }
  if (address.Net == mainAddress.Net || address.Node == mainAddress.Node) {
    return halves(Difference(mainAddress.Zone, address.Net), Difference(mainAddress.Net, address.Node));
  }
  return halves(Difference(mainAddress.Net, address.Net), Difference(mainAddress.Node, address.Node));
}

std::optional<std::size_t> ZoneDomainIndex(std::uint16_t zone, std::span<const ZoneDomainRec> domains) {
  for (std::size_t i = 0; i < domains.size(); ++i) {
    if (domains[i].Zone == zone) return i;
  }
  return std::nullopt;
}

std::string ZoneDomain(std::uint16_t zone, std::span<const ZoneDomainRec> domains) {
  const auto index = ZoneDomainIndex(zone, domains);
  return index ? domains[*index].Domain.Str() : std::string();
}

}  // namespace gorvan
