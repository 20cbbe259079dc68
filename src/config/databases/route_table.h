// PACKFILE.GVN: which systems get their netmail by way of another, the pack-via system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shared/address.h"
#include "shared/address_spec.h"
#include "shared/files/path.h"

namespace gorvan {

inline constexpr std::string_view kRouteTableName = "PACKFILE.GVN";

struct RouteToEntry {
  netaddressspec Pattern;
  std::uint8_t Via = 0;
};

using NetAddrsArray = std::array<netaddress, 255>;
using RouteToArray = std::array<RouteToEntry, 1024>;

// Each list ends at its first slot with zone 0. A "via" is the number of a PackVia slot, counted from 1.
struct RouteTable {
  NetAddrsArray PackVia{};
  RouteToArray RouteTo{};
};
static_assert(sizeof(RouteTable) == 11256 && offsetof(RouteTable, RouteTo) == 2040);

// Nothing for a file that is missing, unreadable or short.
std::optional<RouteTable> LoadRouteTable(const Path& path);
// Makes missing directories. After a failure the old file is as it was.
[[nodiscard]] bool SaveRouteTable(const Path& path, const RouteTable& table);

std::size_t PackViaCount(const RouteTable& table);
// Removes a pack-via system with its patterns. Those after it move up and keep theirs.
void RemovePackVia(RouteTable& table, std::uint8_t via);

// The patterns of a pack-via system, in table order.
std::vector<netaddressspec> RoutedNodes(const RouteTable& table, std::uint8_t via);
// Replaces them by a list, up to its first zone 0 and at most 255. They follow all others, as far as there is room.
void SetRoutedNodes(RouteTable& table, std::span<const netaddressspec> patterns, std::uint8_t via);

// The system that takes the mail for an address: itself when it is a pack-via system, else that of the first pattern
// that matches.
std::optional<netaddress> FindRouteVia(const RouteTable& table, const netaddress& address);

}  // namespace gorvan
