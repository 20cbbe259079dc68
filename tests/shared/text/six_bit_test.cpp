/*
 * Checks a line format made of one character for the byte count followed by base64 without
 * padding, in both directions. For example, "abc" gives D for 3 and then YWJj.
 */
#include "shared/text/six_bit.h"

#include <gtest/gtest.h>

namespace gorvan {
namespace {

using namespace std::string_view_literals;

TEST(SixBit, WritesTheCountAndUnpaddedBase64) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "A"}, {"a", "BYQ"}, {"ab", "CYWI"}, {"abc", "DYWJj"}, {"\xFB\xFF\xFE", "D+//+"}};
  for (const auto& [bytes, line] : cases) EXPECT_EQ(Encode6BitLine(bytes), line);
}

TEST(SixBit, EveryLengthComesBack) {
  // The step of 37 mixes bytes above and below 0x80 into the text.
  for (std::string bytes; bytes.size() <= kSixBitLineBytes; bytes += static_cast<char>(251 - 37 * bytes.size())) {
    EXPECT_EQ(Decode6BitLine(Encode6BitLine(bytes)), bytes);
  }
  // The digit 8 stands for 60, so of 70 bytes 60 are written, as 80 characters.
  EXPECT_EQ(Encode6BitLine(std::string(70, '\0')), "8" + std::string(80, 'A'));
}

TEST(SixBit, ADamagedLineStillGivesItsCount) {
  EXPECT_EQ(Decode6BitLine(""), "");
  EXPECT_EQ(Decode6BitLine("DYQ"), "a\0\0"sv);
  // Characters outside the alphabet count as zero bits: YW leaves 'a' and the half byte 6, which
  // becomes 0x60.
  EXPECT_EQ(Decode6BitLine("DYW\xFF*"), "a`\0"sv);
  EXPECT_EQ(Decode6BitLine("BYWJj"), "a");
  EXPECT_EQ(Decode6BitLine("/"), std::string(kSixBitLineBytes, '\0'));
}

}  // namespace
}  // namespace gorvan
