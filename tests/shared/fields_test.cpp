/*
 * Checks that record fields have exactly the bytes of their stored form, and that damaged bytes
 * can be read within bounds and written back unchanged.
 */
#include "shared/fields.h"

#include <gtest/gtest.h>

#include "shared/text/concat.h"

namespace gorvan {
namespace {

using namespace std::string_literals;

enum class Option : std::uint16_t { Low = 0x0001, High = 0x8000 };

struct Sample {
  ShortString<3> Name;
  Le<std::int16_t> Number;
  Le<double> Amount;
  Boolean Flag;
  OptionBits<Option> Options;
  NulString<3> Text;
};

TEST(Fields, AreTheirBytes) {
  Sample sample;
  sample.Name = "abcdef";
  // The new value lies inside the field being assigned, so the copy has to cope with overlap.
  sample.Name = sample.Name.View().substr(1);
  sample.Number = -2;
  sample.Amount = 1.5;
  sample.Flag = true;
  sample.Options.Set(Option::High);
  sample.Text = "xyz";
  // The third character's byte is cleared when the name shrinks to "bc". The text field keeps one
  // of its three bytes for the terminator.
  EXPECT_EQ(BytesOf(sample), "\2bc\0\xFE\xFF\0\0\0\0\0\0\xF8\x3F\1\0\x80xy\0"s);
  EXPECT_EQ(Concat(sample.Name, ' ', sample.Number, ' ', sample.Text), "bc -2 xy");
}

TEST(Fields, ReadDamagedBytesSafelyAndKeepThem) {
  // The length byte 0xFF is read as 3, the flag 7 as true, and the text without a terminator ends
  // with its field.
  const std::string image = "\xFFxyz\xFF\x7F\0\0\0\0\0\0\0\0\7\x7E\x01xyz"s;
  auto sample = RecordFrom<Sample>(image);
  EXPECT_EQ(sample.Name, "xyz");
  EXPECT_TRUE(sample.Flag);
  EXPECT_EQ(sample.Text.View(), "xyz");
  EXPECT_EQ(BytesOf(sample), image);

  sample.Options.Set(Option::Low);
  EXPECT_EQ(sample.Options.ToWord(), 0x017F);
  // 0x7FFF plus one wraps round.
  EXPECT_EQ(++sample.Number, -32768);
  // From offset 1 two bytes are left; the missing ones count as zero.
  EXPECT_EQ(RecordFrom<Le<std::uint32_t>>("\1\2\3", 1), 0x0302U);
}

}  // namespace
}  // namespace gorvan
