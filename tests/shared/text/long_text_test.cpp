/*
 * Checks the helpers that edit long description texts and the small pattern language used to clean
 * them. Most tests run a table of input and expected result, with carriage returns as the line
 * breaks. The rows fix what happens at the edges: a full text, blanks beside a break, a pattern
 * that is left open.
 */
#include "shared/text/long_text.h"

#include <gtest/gtest.h>

#include "shared/text/pattern.h"

namespace gorvan {
namespace {

TEST(LongText, APieceIsAddedWholeOrNotAtAll) {
  // Two bytes are left below the limit: "abc" is refused whole, "a" and "z" fill the space, and
  // "!" no longer fits.
  std::string text(kDescriptionLimit - 2, '.');
  EXPECT_FALSE(PCharInsert(text, "abc", 0));
  EXPECT_TRUE(PCharInsert(text, "a", 1));
  // A position past the end appends, as the final "z" of the expected text shows.
  EXPECT_TRUE(PCharInsert(text, "z", 9999));
  EXPECT_FALSE(PCharAppend(text, "!"));
  EXPECT_EQ(text, ".a" + std::string(kDescriptionLimit - 3, '.') + "z");
}

TEST(LongText, JoinsLines) {
  // The carriage return is taken out of the set, so in the last row it survives while the two \xDB
  // become one blank and the final \x01 disappears.
  const CharSet unprintable = (kControlChars - CharSet{'\r'}) | CharSet::Range('\x80', '\xFF');
  const struct {
    std::string_view Text;
    CharSet Breaks;
    std::string_view Expected;
  } cases[] = {
      {"one \r  two\r\tthree   \rfour\r", {'\r'}, "one two three four"},
      {"\r  one  two", {'\r'}, "one  two"},
      {"\r\none\r\n two", {'\n'}, "one\r two"},
      {"one\r\ntwo", {'\r', '\n'}, "onetwo"},
      {"one\xDB\xDBtwo\rsix\x01", unprintable, "one two\rsix"},
  };
  for (const auto& each : cases) EXPECT_EQ(PCharJoinLines(each.Text, each.Breaks), each.Expected);
}

TEST(LongText, DeletesWords) {
  // A word goes from its prefix up to the next blank or carriage return, which stays. The prefix
  // is compared with case, so @X is kept.
  EXPECT_EQ(PCharDeleteWords("@x1 a @x2\rb @X @x3", "@x"), " a \rb @X ");
  EXPECT_EQ(PCharDeleteWords("a b", ""), "a b");
}

TEST(LongText, WrapsLines) {
  const struct {
    std::string_view Text;
    std::string_view Line;
    std::string_view Rest;
  } cases[] = {
      {"", "", ""},
      {"first second", "first", "second"},
      {"0123456789abc", "0123456789", "abc"},
      {"0123456789 abc", "0123456789", "abc"},
      {"0123 56789 abc", "0123", "56789 abc"},
      {"0123 56789\rabc", "0123 56789", "abc"},
      {"0123 56789", "0123 56789", ""},
      {"abc\r\rdef", "abc", "\rdef"},
  };
  for (const auto& each : cases) {
    std::string_view rest = each.Text;
    // The call also moves rest past the line and the one blank or break it was cut at; of "\r\r"
    // the second therefore starts the next line.
    EXPECT_EQ(CutWrappedLine(rest, 10), each.Line);
    EXPECT_EQ(rest, each.Rest);
  }
  std::string_view rest = "ab";
  // A width of 0 still takes one character, so a loop that cuts until nothing is left comes to an
  // end.
  EXPECT_EQ(CutWrappedLine(rest, 0), "a");
  EXPECT_EQ(CutWrappedLine(rest, std::string::npos), "b");
}

TEST(Pattern, CleansDescriptions) {
  // A star needs at least one character: in "(AREA:) b)" it takes the first bracket and runs to
  // the second, and a bare "(AREA:" stays. Without its closing character it runs to the end of the
  // text. After a set it repeats the set, so "#[0..9]*" removes just "#12". A range open at one
  // side is no range: "[a..]" removes '.' and 'a' but leaves 'b'.
  const struct {
    std::string_view Pattern;
    std::string_view Text;
    std::string_view Expected;
  } cases[] = {
      {"(AREA:*)", "one (AREA:TAG) two (x)", "one  two (x)"},
      {"(AREA:*)", "a (AREA:) b) c", "a  c"},
      {"(AREA:*)", "a (AREA:open b", "a "},
      {"(AREA:*)", "a (AREA:", "a (AREA:"},
      {"@X[0..9A..F][0..9A..F]", "@X0Fa@X1G@XFF", "a@X1G"},
      {"@X[0..9A..F][0..9A..F]", "@@X0F", "@@X0F"},
      {"@[A..Z]*@", "a@CLS@b@Cls@ c", "ab@Cls@ c"},
      {"@[A..Z]*@", "a@OPEN", "a"},
      {"\x1B*[mDHJK]", "\x1B[1;33mred\x1B[2J!", "red!"},
      {"\x03?", "a\x03xb\x03", "ab\x03"},
      {"#[0..9]*", "#12a#b", "a#b"},
      {"<*[0..9]*>", "<ab12>c<a1x>", "c<a1x>"},
      {"a*?c", "xabbc d", "x"},
      {"[^a..c]", "abxcy", "abc"},
      {"[..a]", ".ab", "b"},
      {"[a..]", ".ab", "b"},
      {"[z..a]", "az.", "az."},
      {"a[c", "abc a[c", " "},
      {"ab", "aAB", "aAB"},
      {"", "abc", "abc"},
  };
  for (const auto& each : cases) EXPECT_EQ(PCharDeletePattern(each.Text, each.Pattern), each.Expected) << each.Pattern;
}

TEST(Pattern, ReplacesOnceAndWithinTheLimit) {
  // The result is not searched again, otherwise the two @ left over would become one.
  EXPECT_EQ(PCharReplacePattern("@@@@", "@@", "@"), "@@");
  EXPECT_EQ(PCharReplacePattern("a-a", "a", "aa"), "aa-aa");
  // The first replacement gives "xyz-a-", which is 6 characters; a second would exceed the limit,
  // so the match is removed and nothing put in its place.
  EXPECT_EQ(PCharReplacePattern("a-a-", "a", "xyz", 6), "xyz--");
}

}  // namespace
}  // namespace gorvan
