/*
 * Checks how written text is cleaned and cut into parts. Line ends become single CRs, and a part
 * closes at a line end once it nears the limit, or at once when a break is forced. The parts
 * joined together give the whole text again.
 */
#include "msgbase/message_text.h"

#include <gmock/gmock.h>

namespace gorvan {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::vector<std::string> PartsOf(const MessageText& text) {
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < text.PartCount(); ++i) parts.emplace_back(text.ReadMsgPart(i));
  return parts;
}

const std::string kLine = std::string(100, 'x') + '\r';

TEST(MessageText, KeepsEachLineEndAsOneCrAndDropsNulAndEndOfFile) {
  MessageText text;
  // A line end may be split between two pieces: the CR closing the first and the LF opening the
  // second are one. A dropped 0x1A between CR and LF does not separate them either.
  for (const std::string& piece : {"a\nb\r\nc\n\rd\r"s, "\ne\0\x1A\x8D\xFF"s, "\r\x1A\n"s}) text.WriteMsgLine(piece);
  EXPECT_EQ(text.Whole(), "a\rb\rc\r\rd\re\x8D\xFF\r");
}

TEST(MessageText, EndsAPartAtTheFirstLineEndWithinTheMargin) {
  // Each line has 101 bytes and the limit is 1 KB. A part closes after 505 bytes, or already after
  // 303 where a break is allowed.
  for (const auto& [allowed, linesInPart] : {std::pair{false, 5U}, {true, 3U}}) {
    MessageText text(1);
    MessageText other(1);
    for (int i = 0; i < 6; ++i) {
      BreakFlags flags{.AllowBreak = allowed};
      text.WriteMsgLine(kLine, flags);
      other.WriteMsgLine("a second text has a count of its own\r");
    }
    EXPECT_EQ(text.ReadMsgPart(0).size(), linesInPart * kLine.size());
    EXPECT_EQ(other.PartCount(), 1U);
  }

  MessageText text(1);
  text.WriteMsgLine(std::string(5000, 'x'));
  EXPECT_EQ(text.PartCount(), 1U);
  text.WriteMsgLine("\r");
  // A line is never cut, so the part grows until its end arrives; then an empty part is opened.
  EXPECT_THAT(PartsOf(text), ElementsAre(std::string(5000, 'x') + '\r', ""));
}

TEST(MessageText, AForcedBreakEndsTheLineAndClearsTheFlags) {
  MessageText text(1);
  BreakFlags flags{true, true};
  text.WriteMsgLine("open", flags);
  // The flags were cleared by the first write, so this one forces no break, and its leading LF
  // belongs to the CR already added.
  text.WriteMsgLine("\nnext\r", flags);
  EXPECT_THAT(PartsOf(text), ElementsAre("open\r", "next\r"));
  EXPECT_FALSE(flags.AllowBreak || flags.ForceBreak);

  MessageText unlimited;
  flags.ForceBreak = true;
  unlimited.WriteMsgLine("open", flags);
  EXPECT_THAT(PartsOf(unlimited), ElementsAre("open"));
}

TEST(MessageText, AWholeTextIsCutLikeItsLinesIntoAnyNumberOfParts) {
  std::string lines;
  for (int i = 0; i < 1501; ++i) lines += kLine;
  MessageText text(1);
  text.WriteMsgText(lines);
  // Five lines fill a part: 1500 lines make 300 parts and the last line is alone in part 301.
  EXPECT_EQ(text.PartCount(), 301U);
  EXPECT_EQ(text.ReadMsgPart(300), kLine);
  EXPECT_EQ(text.Whole(), lines);
}

}  // namespace
}  // namespace gorvan
