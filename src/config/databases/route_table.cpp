#include "config/databases/route_table.h"

#include <algorithm>

#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/replacement.h"

namespace gorvan {
namespace {

constexpr std::size_t kMaxPatternsPerVia = 255;

// The slots of a list before its first zone 0.
template <typename Slots, typename ZoneOf>
auto Used(const Slots& slots, ZoneOf zoneOf) {
  const auto end = std::find_if(slots.begin(), slots.end(), [&](const auto& slot) { return zoneOf(slot) == 0; });
  return std::span(slots.data(), static_cast<std::size_t>(end - slots.begin()));
}

std::span<const netaddress> PackVias(const RouteTable& table) {
  return Used(table.PackVia, [](const netaddress& via) { return via.Zone; });
}

std::span<const RouteToEntry> Routes(const RouteTable& table) {
  return Used(table.RouteTo, [](const RouteToEntry& route) { return route.Pattern.Zone; });
}

void StoreRoutes(RouteTable& table, std::vector<RouteToEntry> routes) {
  routes.resize(table.RouteTo.size());
  std::copy(routes.begin(), routes.end(), table.RouteTo.begin());
}

}  // namespace

std::optional<RouteTable> LoadRouteTable(const Path& path) {
  const Result<File> file = File::Open(path, OpenMode::Read);
  if (!file) return std::nullopt;
  return file->ReadRecordAt<RouteTable>(0);
}

bool SaveRouteTable(const Path& path, const RouteTable& table) {
  const Path directory = Path::Exact(path.Directory());
  return (DirExists(directory) || MakeDirPath(directory)) && ReplaceFile(path, BytesOf(table), Durability::Synced);
}

std::size_t PackViaCount(const RouteTable& table) { return PackVias(table).size(); }

void RemovePackVia(RouteTable& table, std::uint8_t via) {
  if (via == 0) return;
  // The slot itself may be blank already, which does not end the list here.
  const auto after = table.PackVia.begin() + via;
  const auto end = std::find_if(after, table.PackVia.end(), [](const netaddress& slot) { return slot.Zone == 0; });
  *std::copy(after, end, after - 1) = {};

  std::vector<RouteToEntry> kept;
  for (RouteToEntry route : table.RouteTo) {
    if (route.Pattern.Zone == 0 || route.Via == via) continue;
    if (route.Via > via) --route.Via;
    kept.push_back(route);
  }
  StoreRoutes(table, std::move(kept));
}

std::vector<netaddressspec> RoutedNodes(const RouteTable& table, std::uint8_t via) {
  std::vector<netaddressspec> patterns;
  for (const RouteToEntry& route : Routes(table)) {
    if (route.Via == via) patterns.push_back(route.Pattern);
  }
  return patterns;
}

void SetRoutedNodes(RouteTable& table, std::span<const netaddressspec> patterns, std::uint8_t via) {
  std::vector<RouteToEntry> routes;
  for (const RouteToEntry& route : Routes(table)) {
    if (route.Via != via) routes.push_back(route);
  }
  patterns = patterns.first(std::min(patterns.size(), kMaxPatternsPerVia));
  for (const netaddressspec& pattern : Used(patterns, [](const netaddressspec& spec) { return spec.Zone; })) {
    routes.push_back({pattern, via});
  }
  StoreRoutes(table, std::move(routes));
}

std::optional<netaddress> FindRouteVia(const RouteTable& table, const netaddress& address) {
  if (AddressInList(address, PackVias(table))) return address;
  for (const RouteToEntry& route : Routes(table)) {
    if (AddressMatchesSpec(route.Pattern, address) == SpecMatch::None) continue;
    if (route.Via == 0 || table.PackVia[route.Via - 1].Zone == 0) return std::nullopt;
    return table.PackVia[route.Via - 1];
  }
  return std::nullopt;
}

}  // namespace gorvan
