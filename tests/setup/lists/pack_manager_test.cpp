#include "setup/lists/pack_manager.h"

#include "config/databases/route_table.h"
#include "setup/screen_fixture.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using testing::ElementsAre;

constexpr std::string_view kFile = "system/packfile.gvn";

struct PackManager : test::ScreenFixture {
  void Given(const RouteTable& table) const { station.dir.Write(kFile, BytesOf(table)); }
  RouteTable After(std::string_view keys) {
    EditPackManager(Typing(keys));
    return LoadRouteTable(station.dir / kFile).value();
  }
  static std::string NewVia(std::string_view address, std::initializer_list<std::string_view> patterns) {
    std::string keys = Concat("{Ins}{Enter}", address, "{Enter}{Esc}");
    for (const std::string_view pattern : patterns) keys += Concat("{Ins}", pattern, "{Enter}");
    return keys + "{Esc}";
  }
};

TEST_F(PackManager, LookingAtRoutesDoesNotChangeThem) {
  const RouteTable entered =
      After(NewVia("2:280/1", {"2:28*", "2:5/5.*", "2:5/6"}) + NewVia("2:2/2", {"2:*"}) + "{Esc}");
  EXPECT_EQ(FindRouteVia(entered, {2, 281, 7, 0}), test::kUplink);
  EXPECT_EQ(FindRouteVia(entered, {2, 5, 5, 9}), test::kUplink);
  EXPECT_EQ(FindRouteVia(entered, {2, 5, 6, 9}), (netaddress{2, 2, 2, 0}));
  EXPECT_EQ(FindRouteVia(entered, {1, 5, 5, 0}), std::nullopt);
  EXPECT_TRUE(ui.Showed(" 5/5.* 6"));

  const RouteTable visited = After(
      "{Enter}{Esc}{Enter}{Esc}{Down}{Enter}{Enter}{Ins}{Esc}{Esc}"
      "{Down}{Enter}{Esc}{Enter}{Esc}{Esc}{Ins}{Esc}{Esc}");
  EXPECT_TRUE(BytesOf(visited) == BytesOf(entered));
}

TEST_F(PackManager, PatternsAreCompletedFromTheMainAddressAndChecked) {
  const RouteTable table = After(
      "{Enter}{Enter}2:280/1{Enter}{Esc}"
      "{Ins}7{Enter}{Ins}*:3/4{Enter}{Ins}.9{Enter}"
      "{Ins}2:280/7{Enter}{Enter}{Ins}2:99999/1{Enter}{Enter}{Enter}2:1/x/{Enter}{Enter}"
      "{Ins}8{Enter}{Enter}{Ctrl-Y}{Enter}{Esc}{Esc}");
  EXPECT_THAT(RoutedNodes(table, 1),
              ElementsAre(netaddressspec{2, 280, 7, 0}, netaddressspec{2, 3, 4, 0}, netaddressspec{2, 280, 100, 9}));
  EXPECT_TRUE(ui.Showed("Redundant entry"));
  EXPECT_TRUE(ui.Showed("Invalid address"));
}

TEST_F(PackManager, RemovedViasTakeTheirPatternsAlong) {
  station.AddNode(test::kLink).SysOp = "Bram Jansen";
  ui.Type(NewVia("2:2/1", {"1:*"}) + NewVia("2:2/2", {"3:*"}));
  ui.Type("{Ins}{Enter}{Esc}{Down}{Enter}{Enter}");
  Expect("SysOp        Bram Jansen").Type("{Esc}{Ins}4:*{Enter}{Esc}");
  const RouteTable table = After(NewVia("2:2/1", {"5:*"}) + "{Enter}{Up}{Del}{Esc}");

  EXPECT_EQ(PackViaCount(table), 2u);
  EXPECT_EQ(FindRouteVia(table, {3, 1, 1, 0}), std::nullopt);
  EXPECT_EQ(FindRouteVia(table, {4, 1, 1, 0}), test::kLink);
  EXPECT_EQ(FindRouteVia(table, {5, 1, 1, 0}), std::nullopt);
}

TEST_F(PackManager, SaysWhenTheTableIsFull) {
  RouteTable table;
  for (std::uint16_t via = 0; via < 254; ++via) table.PackVia[via] = {2, 1, via, 0};
  for (std::int16_t node = 0; node < 1023; ++node) table.RouteTo[node] = {{3, 1, node, 0}, 1};
  Given(table);

  table = After(NewVia("2:2/2", {"4:*", "5:*"}) + "{Enter}{Ins}{Enter}{Esc}");
  EXPECT_EQ(PackViaCount(table), 255u);
  EXPECT_EQ(RoutedNodes(table, 255).size(), 1u);
  EXPECT_TRUE(ui.Showed("The last 1 of this list could not be stored"));
  EXPECT_TRUE(ui.Showed("It is not possible to enter more than 255 routings"));
}

TEST_F(PackManager, AShortFileIsEmptyAndOneThatCannotBeUsedIsKept) {
  station.dir.Write(kFile, std::string(100, '\2'));
  EXPECT_EQ(PackViaCount(After(NewVia("2:2/1", {}) + "{Esc}")), 1u);
  {
    const test::Faults full({.On = test::Call::Write});
    EXPECT_EQ(PackViaCount(After("{Del}{Esc}{Enter}")), 1u);
    EXPECT_TRUE(ui.Showed("Unable to save"));
  }
  const auto held = File::Open(station.dir / kFile, OpenMode::Exclusive);
  EXPECT_EQ(PackViaCount(After("{Enter}")), 1u);
  EXPECT_TRUE(ui.Showed("in use by another program"));
}

}  // namespace
}  // namespace gorvan
