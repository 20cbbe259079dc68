/*
 * Checks the conversions between numbers and text, the TurboInt counter and the texts of runtime
 * errors. Parsing is tested in two tempers: decimal and real texts are refused unless they are a
 * number as a whole, while the hex readers take what they can.
 */
#include "shared/text/numbers.h"

#include <limits>

#include <gtest/gtest.h>

#include "shared/run_error.h"
#include "shared/turbo_int.h"

namespace gorvan {
namespace {

TEST(Numbers, DecimalTexts) {
  // IntStr2 cuts 123 to its first two digits, whereas ZeroPadded treats 2 as a minimum width.
  EXPECT_EQ(IntStr2(7) + IntStr2(123), "0712");
  EXPECT_EQ(ZeroPadded(7, 2) + ZeroPadded(123, 2), "07123");
  EXPECT_EQ(GroupThousands(999), "999");
  EXPECT_EQ(GroupThousands(1000), "1,000");
  EXPECT_EQ(GroupThousands(-123456), "-123,456");
  EXPECT_EQ(GroupThousands(10737418235), "10,737,418,235");
  EXPECT_EQ(RealStr(-0.0), "0.00");
  EXPECT_EQ(RealStr(-1.256), "-1.26");
  // The text is cut at 12 characters, here right after the point.
  EXPECT_EQ(RealStr(12345678901.25), "12345678901.");
  EXPECT_EQ(RealStr(1e300).size(), 12U);
}

TEST(Numbers, ATextIsANumberAsAWholeOrNotAtAll) {
  EXPECT_EQ(ValInt("  +12"), 12);
  EXPECT_EQ(ValInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
  for (std::string_view bad : {"", " ", "+", "+-1", "1 ", "1x", "0x1", "2147483648", "99999999999999999999"}) {
    EXPECT_FALSE(ParseNumber<std::int32_t>(bad)) << bad;
  }
  EXPECT_EQ(ValReal(" -1.5e1"), -15);
  for (std::string_view bad : {"", " ", "1.5.2", "1 ", "nan", "1e999", "0x10"}) EXPECT_FALSE(ParseReal(bad)) << bad;
}

TEST(Numbers, HexAndBase32) {
  EXPECT_EQ(HexByte(0xA) + HexWord(0xBEE) + HexLong(0xF001005D), "0A0BEEF001005D");
  EXPECT_EQ(HexToByte("f"), 0x0F);
  EXPECT_EQ(HexToWord("aBc"), 0x0ABC);
  // Digits after the eighth are ignored.
  EXPECT_EQ(HexToLong("F23456789"), 0xF2345678U);
  // A character that is no hex digit counts as 0.
  EXPECT_EQ(HexToWord("01G1"), 0x0101);
  EXPECT_TRUE(IsHexStr("") && IsHexStr("09afAF"));
  EXPECT_FALSE(IsHexStr("0g"));
  // Six digits of five bits hold 30 bits, so the two highest bits are dropped: 31 gives V, 10
  // gives A.
  EXPECT_EQ(Base32Str(0xC0000000 | 31 << 25 | 10 << 5 | 1), "V000A1");
}

TEST(TurboInt, CountsPast32BitsAndStartsAgainAfter13Digits) {
  TurboInt total;
  for (int i = 0; i < 5; ++i) total.TurboIntAdd(2147483647);
  // A negative amount leaves the total as it was: 5 times 2147483647 is 10737418235.
  total.TurboIntAdd(-1);
  EXPECT_EQ(total.TurboIntToStr(), "10,737,418,235");
  total.TurboIntAdd(9'999'999'999'999 - 10'737'418'235);
  EXPECT_EQ(total.TurboIntToStr(), "9,999,999,999,999");
  total.TurboIntAdd(1);
  EXPECT_EQ(total.TurboIntToStr(), "0");
}

TEST(RunError, AnUnknownNumberIsShown) {
  EXPECT_EQ(RunErrorText(kRangeCheckError), "Range check error");
  EXPECT_EQ(RunErrorText(7), "Unknown runtime error #7");
}

}  // namespace
}  // namespace gorvan
