// The choices that depend on the station's own addresses (AKAs). The tables are those of the setup record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "shared/address.h"

namespace gorvan {

// The main address, at index 0, and 40 further ones.
inline constexpr std::size_t kAkaCount = 41;
inline constexpr int kNoPreferredAka = -1;

// Which own address to present to a zone and net. A net of 0 stands for every net of the zone.
struct AkaMatchRec {
  zonenet ZoneNet;
  std::uint8_t Aka = 0;
};
static_assert(StoredRecord<AkaMatchRec> && sizeof(AkaMatchRec) == 5);

struct ZoneDomainRec {
  Le<std::uint16_t> Zone;
  ShortString<25> Domain;
};
static_assert(StoredRecord<ZoneDomainRec> && sizeof(ZoneDomainRec) == 28);

// The index of the own address to present to a destination: the preferred one when that is in use, else that of the
// rule for the zone and net, of the rule for the zone, the first address in the zone, or the main address. A preferred
// index outside the table is no preference, and a rule that points outside it gives the main address.
std::uint8_t AkaForAddress(const netaddress& destination, int preferred, std::span<const netaddress> addresses,
                           std::span<const AkaMatchRec> rules);

// The number behind the names of a destination's files. Files of earlier runs carry it, so the formula cannot change,
// though it is not unique: it ignores the zone and gives nets 279 and 281 the same distance from net 280.
std::uint32_t AddressDistance(const netaddress& address, const netaddress& mainAddress);

// The index, from 0, of the first entry for the zone. Zone 0 finds the first unused entry.
std::optional<std::size_t> ZoneDomainIndex(std::uint16_t zone, std::span<const ZoneDomainRec> domains);

// Empty when the zone has none.
std::string ZoneDomain(std::uint16_t zone, std::span<const ZoneDomainRec> domains);

}  // namespace gorvan
