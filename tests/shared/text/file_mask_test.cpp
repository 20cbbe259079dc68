/*
 * Checks DOS-style file masks in three ways: matching a name, filling out the stars of a mask
 * part, and ordering names. The matching and ordering tests loop over a table and stream the row's
 * texts, so a failure names its row.
 */
#include "shared/text/file_mask.h"

#include <gtest/gtest.h>

namespace gorvan {
namespace {

struct MaskCase {
  std::string_view Mask;
  std::string_view Name;
  bool Matches;
};

TEST(FileMask, ComparesInEightPlusThreeForm) {
  // A mask with wildcards is expected to ignore case, one without is not: *.TIC takes abcd.tic,
  // FILES.BBS refuses files.bbs. The twelve characters of longfilename exceed the eight of a base
  // name, so even a star refuses them.
  const MaskCase cases[] = {
      {"*.TIC", "abcd.tic", true},
      {"*.TIC", "longfilename.tic", false},
      {"*.TIC", "ABCD.TICX", false},
      {"*.C##", "FILE.C01", true},
      {"*.C##", "FILE.CAB", false},
      {"*.C##", "FILE.C0", false},
      {"@@@@.ZIP", "ABCD.ZIP", true},
      {"@@@@.ZIP", "AB12.ZIP", false},
      {"FILE?.ZIP", "FILE.ZIP", true},
      {"FILE?.ZIP", "FILE12.ZIP", false},
      {"*", "README", true},
      {"A?", "AB.TXT", true},
      {"*.", "A.TXT", false},
      {"c:\\in\\A*.Z*", "/out/ab.zip", true},
      {"FILES.BBS", "files.bbs", false},
      {"FILES.BBS.", "FILES.BBS", true},
      {"A#.ZIP", "A#.ZIP", true},
      {"", "A", false},
      {"", ".", false},
      {"", "", true},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(MatchFileMask(each.Mask, each.Name), each.Matches) << each.Mask << " " << each.Name;
  }
  EXPECT_TRUE(MatchFileMaskNoCase("FILES.BBS", "files.bbs"));
}

TEST(FileMask, StarsFillTheirPart) {
  EXPECT_EQ(ExpandMaskPart("*", ""), "????????.???");
  // The star fills its part up to eight or three characters, and what follows it (CD, X) is
  // dropped.
  EXPECT_EQ(ExpandMaskPart("AB*CD", ".T*X"), "AB??????.T??");
  EXPECT_EQ(ExpandMaskPart("LONGERNAME*", ".TI*"), "LONGERNAME.TI?");
  EXPECT_EQ(ExpandMaskPart("FILE?", ".ZIP*"), "FILE?.ZIP");
}

TEST(FileMask, OrdersNamesWithAndWithoutExtension) {
  // A-B must come after A.TXT although '-' is a smaller byte than '.', so comparing the whole
  // texts byte by byte would fail here.
  const std::pair<std::string_view, std::string_view> laterAndEarlier[] = {
      {"B", "A.TXT"}, {"A.TXT", "A"}, {"A-B", "A.TXT"}, {"A.ZIP", "A.TXT"}, {"\x80", "z"}};
  for (const auto& [later, earlier] : laterAndEarlier) {
    EXPECT_TRUE(FileNameAfter(later, earlier)) << later;
    EXPECT_FALSE(FileNameAfter(earlier, later)) << later;
  }
}

}  // namespace
}  // namespace gorvan
