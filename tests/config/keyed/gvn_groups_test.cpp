/*
 * Checks how a tag is matched against a list of masks and how the group with the closest masks is
 * chosen for an uplink. The score of a mask is the number of characters it fixes, and the search
 * takes the highest score among the groups that serve the uplink.
 */
#include "config/keyed/gvn_groups.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace gorvan {
namespace {

TEST(PatternScore, CountsTheCharactersThatTheBestMaskPinsDown) {
  const struct {
    std::string_view Masks, Tag;
    std::optional<int> Score;
  } cases[] = {
      {"A*;B*", "BETA", 1}, {"A*,B*", "BETA", 1}, {"A*,B*;C*", "ALPHA", {}}, {"*;B??A;B*", "BETA", 4},
      {"ABC*", "ABC", 3},   {"ABC**", "ABC", {}}, {"AB", "ABC", {}},         {"*A", "AXA", {}},
      {"*X*", "AXA", 1},    {"*", "ANY", 0},      {"fido*", "FIDO", {}},     {"A;;B", "", 0},
      {"A;;B", "C", {}},    {"", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PatternScore(c.Masks, c.Tag), c.Score) << c.Masks << " on " << c.Tag;
}

GrpFileMgrRec Group(std::uint8_t number, std::string_view masks, std::uint8_t uplink) {
  GrpFileMgrRec group;
  group.Template.Group = number;
  group.Template.Tag = masks;
  group.Template.Uplink = uplink;
  return group;
}

TEST(FindBestMatch, TakesTheFirstOfTheClosestGroupsThatServeTheUplink) {
  const test::TempDir dir;
  TGroupFile groups;
  ASSERT_TRUE(groups.CreateNew(dir.Root()));
  for (const auto& group : {Group(200, "FIDON*", 3), Group(9, "FIDO*", 0), Group(5, "F???*", 0), Group(1, "*", 0)}) {
    ASSERT_TRUE(groups.Add(group));
  }
  EXPECT_EQ(FindBestMatch(groups, "FIDONEWS", 3), groups.Find(200));
  EXPECT_EQ(FindBestMatch(groups, "FIDONEWS", 2), 1U);
  EXPECT_EQ(FindBestMatch(groups, "FIDONEWS", 0), 1U);
  EXPECT_EQ(FindBestMatch(groups, "OTHER", 0), 0U);

  ASSERT_TRUE(groups.Update(0, Group(1, "X*", 0)));
  EXPECT_FALSE(FindBestMatch(groups, "OTHER", 0));
}

}  // namespace
}  // namespace gorvan
