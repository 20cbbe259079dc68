/*
 * Runs lookups, edits and storage of a routing table on copies of one small example. A pattern
 * entry names its hub by a number that counts from 1, so an edit of the hub list has to carry the
 * pattern entries along, while the order of the entries decides which hub an address gets.
 */
#include "config/databases/route_table.h"

#include <gmock/gmock.h>

#include "support/faults.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr netaddress kHubs[] = {{2, 1, 1}, {2, 280, 2}, {3, 1, 3}};
constexpr netaddressspec kNet280{2, 280, -1, -1};
constexpr netaddressspec kZone2{2, -1, -1, -1};
constexpr netaddressspec kZone3{3, -1, -1, -1};

RouteTable ThreeHubs() {
  return {{kHubs[0], kHubs[1], kHubs[2]}, {{{kNet280, 1}, {kZone2, 2}, {kZone3, 3}, {{4, -1, -1, -1}, 0}}}};
}

TEST(RouteTable, TheFirstMatchWinsAndAnUnmatchedAddressHasNoRoute) {
  RouteTable table = ThreeHubs();
  table.RouteTo[4] = {{5, -1, -1, -1}, 9};
  // 2:280/7 meets the net pattern before the zone one. The hub 2:280/2 meets it too, yet is its
  // own route. Number 0 means no hub, and 9 names a slot that holds none.
  const std::pair<netaddress, std::optional<netaddress>> cases[] = {
      {{2, 280, 7}, kHubs[0]}, {{2, 281, 7}, kHubs[1]}, {kHubs[1], kHubs[1]},
      {{1, 280, 7}, {}},       {{4, 1, 1}, {}},         {{5, 1, 1}, {}},
  };
  for (const auto& [address, via] : cases) EXPECT_EQ(FindRouteVia(table, address), via) << AddressToStr(address);
}

TEST(RouteTable, RemovingAViaRenumbersTheOthers) {
  RouteTable table = ThreeHubs();
  RemovePackVia(table, 2);
  const RouteTable expected{{kHubs[0], kHubs[2]}, {{{kNet280, 1}, {kZone3, 2}, {{4, -1, -1, -1}, 0}}}};
  // Comparing bytes also covers the freed slots at the tail, which must equal those never used.
  EXPECT_TRUE(BytesOf(table) == BytesOf(expected));

  table.PackVia.fill(kHubs[0]);
  RemovePackVia(table, 255);
  RemovePackVia(table, 1);
  EXPECT_EQ(PackViaCount(table), 253U);
}

TEST(RouteTable, NewPatternsFollowTheOthersAsFarAsThereIsRoom) {
  RouteTable table = ThreeHubs();
  SetRoutedNodes(table, std::vector<netaddressspec>{kZone3, kNet280, {}, kZone2}, 1);
  EXPECT_THAT(RoutedNodes(table, 1), ElementsAre(kZone3, kNet280));
  // The new entries went behind zone 2, so that pattern now answers first.
  EXPECT_EQ(FindRouteVia(table, {2, 280, 7}), kHubs[1]);

  std::fill_n(table.RouteTo.begin(), 1000, RouteToEntry{kZone2, 2});
  // 1000 entries are taken, so only 24 of these 100 fit into the 1024.
  SetRoutedNodes(table, std::vector<netaddressspec>(100, kZone3), 1);
  EXPECT_EQ(RoutedNodes(table, 1).size(), 24U);
}

TEST(RouteTable, IsSavedAndLoadedOnlyWhole) {
  const test::TempDir dir;
  const std::string path = dir / "new/PACKFILE.GVN";
  EXPECT_FALSE(LoadRouteTable(path));
  ASSERT_TRUE(SaveRouteTable(path, ThreeHubs()));
  {
    const test::Faults faults({.On = test::Call::Write});
    EXPECT_FALSE(SaveRouteTable(path, {}));
  }
  EXPECT_EQ(PackViaCount(LoadRouteTable(path).value()), 3U);
  const std::string bytes = dir.Read(path);
  // The entries start after 255 hubs of 8 bytes, 255 * 8 = 2040. Net 280 is stored low byte first,
  // as 0x18 and 1.
  EXPECT_EQ(bytes.substr(2040, 9), "\2\0\x18\1\xFF\xFF\xFF\xFF\1"s);
  dir.Write(path, bytes.substr(0, 11255));
  EXPECT_FALSE(LoadRouteTable(path));
}

}  // namespace
}  // namespace gorvan
