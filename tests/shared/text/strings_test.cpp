/*
 * Checks the byte-string helpers: letter case, comparing, searching, padding, fixed fields,
 * splitting and replacing. Several lines join the results of two or three calls, so that one
 * expected text covers the short, the exact and the overlong input.
 */
#include "shared/text/strings.h"

#include <gtest/gtest.h>

namespace gorvan {
namespace {

using namespace std::string_view_literals;
constexpr std::size_t npos = std::string::npos;

TEST(Strings, OnlyAsciiLettersHaveACase) {
  // The characters just outside a to z and the bytes above 0x7F must stay as they are.
  EXPECT_EQ(UpperStr("az`{\x84\xE4"), "AZ`{\x84\xE4");
  EXPECT_EQ(LowerStr("AZ@[\x8E\xC4"), "az@[\x8E\xC4");
  EXPECT_TRUE(EqualsNoCase("File.Zip", "FILE.zIP"));
  EXPECT_FALSE(EqualsNoCase("[", "{"));
  EXPECT_FALSE(StartsWithNoCase("ab", "ABC") || EndsWithNoCase("bc", "ABC"));
  EXPECT_TRUE(StartsWithNoCase("abc", "AB") && EndsWithNoCase("abc", "BC"));
}

TEST(Strings, CompareAsUpperCaseUnsignedBytes) {
  EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
  // As upper case, Z (0x5A) comes before _ (0x5F); as lower case, z (0x7A) would come after it.
  EXPECT_LT(CompareNoCase("z", "_"), 0);
  EXPECT_LT(CompareNoCase("z", "\x80"), 0);
  EXPECT_LT(CompareNoCase("ab", "ABC"), 0);
  EXPECT_GT(CompareNoCase("abc", "AB"), 0);
}

TEST(Strings, Search) {
  EXPECT_EQ(FindNoCase("abAB", "Ab", 1), 2U);
  EXPECT_EQ(FindNoCase("ab", "b", 9), npos);
}

TEST(Strings, AnEmptySearchTextMatchesNothing) {
  std::string text = "a b";
  // This differs from std::string::find, which finds an empty text at once.
  EXPECT_FALSE(Contains(text, "") || ContainsNoCase(text, ""));
  EXPECT_EQ(ReplaceTextNoCase(text, "", "x"), text);
  EXPECT_EQ(text, "a b");
}

TEST(Strings, PadAndTrim) {
  EXPECT_EQ(PadLeft("7", 3, '0') + PadLeft("12345", 3, '0'), "007123");
  EXPECT_EQ(PadRight("a", 3, '.') + PadRight("12345", 3), "a..123");
  EXPECT_EQ(PadLeftBlanks("a", 2) + PadLeftBlanks("123", 2) + PadRightBlanks("b", 2), " a123b ");
  EXPECT_EQ(Replicate('-', -1) + Replicate('=', 2), "==");
  EXPECT_EQ(AddTrailingChar("", '/') + AddTrailingChar("a", '/') + AddTrailingChar("b/", '/'), "a/b/");
  // Blanks and NULs are trimmed from the ends, but tabs are kept.
  EXPECT_EQ(Trimmed(" \0\ta b\t \0"sv), "\ta b\t");
  EXPECT_EQ(Trimmed("  "), "");
  EXPECT_EQ(CutAtNulTrim(" ab \0cd"sv), "ab");
}

TEST(Strings, FieldsAreNeverOverrun) {
  std::string bytes = "######";
  // The field covers the middle four of six bytes, so a write outside it would change one of the
  // outer # signs.
  const std::span<char> field(bytes.data() + 1, 4);
  StrToChars(field, "abcdefgh");
  EXPECT_EQ(bytes, "#abcd#");
  StrToChars(field, "x");
  // StrToChars leaves the rest of the field alone, while StrToFixedField fills it with zeros.
  EXPECT_EQ(bytes, "#xbcd#");
  StrToFixedField("y", field);
  EXPECT_EQ(bytes, "#y\0\0\0#"sv);
}

TEST(Strings, CutAtTheNthCharacterFromTheEnd) {
  // For n of 0, or more than the two slashes there are, the whole text comes back; otherwise the
  // cut keeps the nth slash from the end.
  const std::string_view byN[] = {"a/b/c", "a/b/", "a/", "a/b/c"};
  for (std::size_t n = 0; n < std::size(byN); ++n) EXPECT_EQ(UpToNthLastChar("a/b/c", '/', n), byN[n]);
}

TEST(Strings, Split) {
  std::string rest = "one  two three";
  EXPECT_EQ(SplitFirstWord(rest), "one");
  // Each call removes one blank, so the second of two blanks gives an empty word. SplitWords below
  // skips such runs.
  EXPECT_EQ(SplitFirstWord(rest), "");
  EXPECT_EQ(rest, "two three");

  EXPECT_EQ(Join(SplitWords(" a \tbc  d"), "|"), "a|bc|d");
}

TEST(Strings, Replace) {
  EXPECT_EQ(ReplaceCharsInSet("a-b_c", CharSet("-_"), ' '), "a b c");
  EXPECT_EQ(RemoveChar("a,,b,", ','), "ab");
  // The inserted %f is not searched again.
  EXPECT_EQ(ReplaceTextNoCase("%F and %f", "%F", "<%f>"), "<%f> and <%f>");
  // The case is carried over letter by letter, leaving out the percent signs: D, d, d turn sUN
  // into Sun, and Day, beyond the third letter, keeps its own case.
  EXPECT_EQ(ReplaceTextNoCase("%Ddd% %dDD%", "%ddd%", "sUNDay", ReplacementCase::OfMatch), "SunDay sUNDay");
  EXPECT_EQ(ReplaceTextNoCase("ABC", "abc", "x", ReplacementCase::OfMatch), "X");
}

}  // namespace
}  // namespace gorvan
