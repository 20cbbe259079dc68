/*
 * Checks the reading of an uplink's area list in its two forms: through UplinkAreaList, which
 * looks up a description by tag, and through ReadAreaListLine, which takes one entry at a time.
 */
#include "outbound/uplink_area_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace gorvan {
namespace {

TEST(UplinkAreaList, PlainListsHoldATagAndADescription) {
  const test::TempDir dir;
  const std::string file = dir.Write("a.lst", "\r\n newfiles \t New  uploads \r\nbare\nNEWFILES again\n");
  const UplinkAreaList list(file, AreaListForm::Plain);
  EXPECT_EQ(list.Find("NewFiles"), "New  uploads");
  // A tag without a description yields an empty string, an unlisted one nullopt; NEW is no match
  // for NEWFILES.
  EXPECT_EQ(list.Find("BARE"), "");
  EXPECT_EQ(list.Find("NEW"), std::nullopt);
  EXPECT_EQ(UplinkAreaList(file, AreaListForm::Plain).Find("BARE"), "");
  EXPECT_EQ(UplinkAreaList(dir / "missing", AreaListForm::Plain).Find("BARE"), std::nullopt);
}

TEST(UplinkAreaList, ExtendedListsHaveCommentsAndFurtherWords) {
  const test::TempDir dir;
  TextReader list = *ResetTextEx(dir.Write("a.lst", "% A 0 ! x\n ; B\n\nArea\nArea  newfiles\t0  !  New uploads\n"));
  EXPECT_THAT(ReadAreaListLine(list, AreaListForm::Extended).value(),
              testing::FieldsAre("NEWFILES", "0", "!", "New uploads"));
  EXPECT_FALSE(ReadAreaListLine(list, AreaListForm::Extended));
}

}  // namespace
}  // namespace gorvan
