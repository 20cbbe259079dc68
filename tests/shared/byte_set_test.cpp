/*
 * Checks sets of the numbers 0 to 255 as stored bits, as list text and under set operations, and
 * character sets ordered by unsigned code.
 */
#include "shared/byte_set.h"

#include <gtest/gtest.h>

namespace gorvan {
namespace {

TEST(ByteSet, StoresTheLowestNumberInTheLowestBit) {
  EXPECT_EQ(BytesOf(ByteSet{0, 9, 255}), "\x01\x02" + std::string(29, '\0') + "\x80");
}

TEST(ByteSet, ReadsAndWritesLists) {
  // Numbers wrap at 256: 300 becomes 44, and 250..260 becomes 250..4, an empty range. Two
  // neighbours are written as 1,2 and three or more as a range.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"7,1..5", "1..5,7"}, {"1..2,7", "1,2,7"}, {"0..255", "0..255"},  {"", ""},    {"5..1", ""},
      {"1,,3", "0,1,3"},    {"1, 5", "1,5"},     {"1 ,5", "0,5"},       {"3,", "3"}, {"300", "44"},
      {"250..260", ""},     {"-1", "0"},         {"254,255", "254,255"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ByteSetToStr(StrToByteSet(text)), expected) << text;
}

TEST(ByteSet, ALongListLosesNoMember) {
  ByteSet even;
  // No two members are neighbours, so the text can't use ranges and runs to 456 characters, more
  // than a 255-character string holds.
  for (int n = 0; n < 256; n += 2) even.Include(n);
  EXPECT_EQ(StrToByteSet(ByteSetToStr(even)), even);
  EXPECT_FALSE(even.Full());
  EXPECT_TRUE((even | ~even).Full());
  EXPECT_TRUE((even & ~even).Empty());
}

TEST(ByteSet, MovesOnlyAMember) {
  ByteSet set{1, 2};
  set.Move(1, 9);
  // 3 is not a member, so 10 must not appear.
  set.Move(3, 10);
  set.Move(2, 2);
  EXPECT_EQ(set, (ByteSet{2, 9}));
}

TEST(CharSet, RangesGoByCharacterCode) {
  // \x90 is negative where char is signed.
  const CharSet set = CharSet::Range('z', '\x90') - CharSet{'~'};
  EXPECT_TRUE(set.Has('\x7F') && set.Has('\x90'));
  EXPECT_FALSE(set.Has('~') || set.Has('\x91') || set.Has('y'));
}

}  // namespace
}  // namespace gorvan
