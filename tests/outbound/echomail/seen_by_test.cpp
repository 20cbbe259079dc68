#include "outbound/echomail/seen_by.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outbound/echomail/echo_body.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

using testing::HasSubstr;

constexpr netaddress kAka{2, 5020, 100, 0};

TEST(SeenByTest, LinesAreReadWithTheirShortFormsAndWrittenInNetNodeOrder) {
  const struct {
    std::string Line;
    bool OwnOnly;
    std::string Written;
  } cases[] = {
      {"SEEN-BY: 5020/1 2 3", false, "SEEN-BY: 5020/1 2 3 100 200\r"},
      {"SEEN-BY: 100/1 200/5 6", false, "SEEN-BY: 100/1 200/5 6 5020/100 200\r"},
      {"SEEN-BY: 5020/1 2 3", true, "SEEN-BY: 5020/100 200\r"},
      {"SEEN-BY: 3:5020/300 5020/2.5", false, "SEEN-BY: 5020/100 200 300\r"},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.Line);
    SeenBys seenBy;
    seenBy.AddOwn({2, 5020, 200, 0});
    seenBy.AddSeenByLine(sample.Line, kAka);
    seenBy.AddOwn(kAka);
    EXPECT_EQ(seenBy.SeenByLines(sample.OwnOnly), sample.Written);
  }
}

TEST(SeenByTest, WhetherALinkHasSeenItGoesByTheWholeAddress) {
  SeenBys seenBy;
  seenBy.AddSeenByLine("SEEN-BY: 5020/1 2", kAka);
  seenBy.AddOwn({2, 5020, 2, 0});
  EXPECT_TRUE(seenBy.HasSeen({2, 5020, 1, 0}));
  EXPECT_FALSE(seenBy.HasSeen({3, 5020, 1, 0}));
  EXPECT_FALSE(seenBy.HasSeen({2, 5020, 2, 0}));
}

TEST(SeenByTest, FourHundredSystemsWrapIntoLinesThatEachBeginWithANet) {
  SeenBys seenBy;
  for (std::uint16_t node = 1; node <= 400; ++node)
    seenBy.AddOwn({2, static_cast<std::uint16_t>(100 + node % 7), node, 0});
  const std::string lines = seenBy.SeenByLines(false);
  std::size_t count = 0;
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\r', start);
    const std::string line = lines.substr(start, end - start);
    EXPECT_LE(line.size(), 78U);
    EXPECT_THAT(line.substr(0, 13), testing::MatchesRegex("SEEN-BY: 10[0-6]/.*"));
    for (char c : line) count += c == ' ';
    start = end + 1;
  }
  EXPECT_EQ(count, 400U);
}

TEST(SeenByTest, OurAddressJoinsOnlyTheLastPathLine) {
  const std::string longPath =
      "\x01PATH: 280/1" +
      std::string(60, ' ').replace(0, 60, " 281/1 282/1 283/1 284/1 285/1 286/1 287/1 288/1 289/1 290/1");
  EXPECT_EQ(ExtendedPath({}, kAka), "\x01PATH: 5020/100\r");
  EXPECT_EQ(ExtendedPath({"\x01PATH: 1/1", "\x01PATH: 2/2"}, kAka), "\x01PATH: 1/1\r\x01PATH: 2/2 5020/100\r");
  EXPECT_EQ(ExtendedPath({longPath}, kAka), Concat(longPath, "\r\x01PATH: 5020/100\r"));
}

// A PATH line takes our address as long as it stays within 79 characters, the kludge mark counted.
TEST(SeenByTest, APathLineGrowsUpTo79Characters) {
  for (const auto& [length, joins] : {std::pair{69U, true}, {70U, true}, {71U, false}}) {
    SCOPED_TRACE(length);
    std::string line = "\x01PATH:";
    for (int node = 1; line.size() < length; ++node) line += Concat(" 1/", node);
    line.resize(length, '1');
    ASSERT_EQ(line.size(), length);
    const std::string extended = ExtendedPath({line}, kAka);
    if (joins) {
      EXPECT_EQ(extended, Concat(line, " 5020/100\r"));
    } else {
      EXPECT_EQ(extended, Concat(line, "\r\x01PATH: 5020/100\r"));
    }
    for (const std::string_view written : SplitWords(extended, {'\r'})) EXPECT_LE(written.size(), 79U);
  }
}

TEST(SeenByTest, OnlyTheClosingBlockCounts) {
  const EchoBody body("Quoted:\rSEEN-BY: 1/1\rText\r--- \r * Origin: x (1:2/3)\rSEEN-BY: 2/3\r\x01PATH: 2/3\r");
  EXPECT_EQ(body.ClosingSeenBys(), std::vector<std::string_view>{"SEEN-BY: 2/3"});
  EXPECT_EQ(body.ExportText("SEEN-BY: 2/3 5020/100\r", kAka),
            "Quoted:\rSEEN-BY: 1/1\rText\r--- \r * Origin: x (1:2/3)\rSEEN-BY: 2/3 5020/100\r\x01PATH: 2/3 5020/100\r");
  EXPECT_EQ(body.StoredText(true, ""),
            "Quoted:\rSEEN-BY: 1/1\rText\r--- \r * Origin: x (1:2/3)\r\x01SEEN-BY: 2/3\r\x01PATH: 2/3\r");
  EXPECT_THAT(EchoBody("Text").ExportText("SEEN-BY: 1/1\r", kAka), HasSubstr("Text\rSEEN-BY: 1/1\r\x01PATH:"));
}

}  // namespace
}  // namespace gorvan
