/*
 * Checks network addresses in their stored, long and short forms, the wildcard specs matched
 * against them, and the choice of an own address for a destination. Most tests are tables of input
 * and expected result. kMain plays the part of the system's own address: it supplies missing parts
 * when text is read and is the one that short forms are cut against.
 */
#include "shared/address.h"

#include <array>

#include <gtest/gtest.h>

#include "shared/address_spec.h"
#include "shared/aka.h"

namespace gorvan {
namespace {

using namespace std::string_view_literals;

constexpr netaddress kMain{2, 280, 100, 0};

TEST(Address, IsStoredAsFourLittleEndianWordsButSortsByValue) {
  // 280 is 0x0118 and is stored as 18 01. The sv suffix keeps the zero bytes, where a plain
  // literal would end at the first.
  EXPECT_EQ(BytesOf(netaddress{2, 280, 100, 5}), "\x02\0\x18\x01\x64\0\x05\0"sv);
  // Comparing the stored bytes would put 256 (00 01) before 255 (FF 00).
  EXPECT_LT((netaddress{2, 255, 9, 9}), (netaddress{2, 256, 0, 0}));
  // 40000 would be negative as a signed 16-bit number and sort first.
  EXPECT_LT((netaddress{1, 65535, 65535, 65535}), (netaddress{40000, 0, 0, 0}));
  // An empty address in front does not end the search.
  EXPECT_TRUE(AddressInList(kMain, std::array{netaddress{}, kMain}));
  EXPECT_FALSE(AddressInList({2, 280, 100, 1}, std::array{kMain}));
}

TEST(Address, TakesMissingAndInvalidPartsFromTheDefault) {
  // A point is inherited only where the text reaches for one or gives no node: "281/7" has point
  // 0, while "7." takes the 5. The blank after "1:2/3 " spoils the node, which then comes from the
  // default as 100. Zone 0 means no address at all.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1:2/3.4", "1:2/3.4"}, {"1", "2:280/1"},           {"281/7", "2:281/7"},       {".6", "2:280/100.6"},
      {"", "2:280/100"},      {"7.", "2:280/7.5"},        {"x:y/z.w", "2:280/100.5"}, {" 1:2/3", "1:2/3"},
      {"1:2/3 ", "1:2/100"},  {"1:2/65535", "1:2/65535"}, {"1:-2/3", "1:280/3"},      {"0:1/1", ""}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(AddressToStr(ParseAddress(text, {2, 280, 100, 5})), expected) << text;
  }
}

// Taking the default's part in place of one that does not fit would name another system: often this one.
TEST(Address, IsNoneWhenAPartOverflows) {
  // Cut to 16 bits, the first four would all turn into kMain: 65816 - 65536 = 280, 65636 gives
  // 100, 65538 gives 2 and 65536 gives 0.
  for (const std::string_view text : {"2:65816/100", "2:280/65636", "65538:280/100", "2:280/100.65536",
                                      "2:280/99999999999999999999", " 2:280/ 70000"}) {
    // ReadAddress reports the overflow as no value, ParseAddress as the all-zero address. 65535
    // below is the largest part that fits.
    EXPECT_EQ(ReadAddress(text, kMain), std::nullopt) << text;
    EXPECT_EQ(ParseAddress(text, kMain), netaddress{}) << text;
  }
  EXPECT_EQ(ReadAddress("2:65535/0", kMain), (netaddress{2, 65535, 0, 0}));
}

TEST(Address, ShortFormLeavesOutWhatThePreviousOneShares) {
  // The text starts at the first part that differs and runs on from there, so a new zone brings
  // net and node along even if they are equal. An equal address and one with zone 0 both give an
  // empty text.
  const std::pair<netaddress, std::string_view> cases[] = {{{2, 280, 101, 0}, "101"},
                                                           {{2, 281, 100, 0}, "281/100"},
                                                           {{1, 280, 1, 2}, "1:280/1.2"},
                                                           {{2, 280, 100, 3}, ".3"},
                                                           {kMain, ""},
                                                           {{0, 1, 1, 1}, ""}};
  for (const auto& [address, expected] : cases) EXPECT_EQ(AddressToShortStr(address, kMain), expected);
}

TEST(AddressSpec, Parses) {
  const struct {
    std::string_view Text;
    // -1 stands for any number and -2 for a part the text left out. Other negative numbers are
    // prefixes: "28*" becomes -28. "1*" would become -1 as well, and so means the same as "*".
    netaddressspec Spec;
    // A bad number, such as 40000, which is beyond a signed 16-bit part, is stored as 0 and
    // flagged, but the spec still parses. Text such as "all" gives no spec at all.
    bool Bad = false;
  } cases[] = {
      {"2:280/100.5", {2, 280, 100, 5}}, {"2:280/*", {2, 280, -1, -1}},     {"*", {-1, -1, -1, -1}},
      {"2:*", {2, -1, -1, -1}},          {"280/100", {-2, 280, 100, 0}},    {"100", {-2, -2, 100, 0}},
      {".5", {-2, -2, -2, 5}},           {"2:280/", {2, 280, -1, -1}},      {"2:28*", {2, -28, -1, -1}},
      {"2:280/1*", {2, 280, -1, -1}},    {"2:280/12*", {2, 280, -12, -1}},  {"2:280/7.*", {2, 280, 7, -1}},
      {"2:x/1", {2, 0, 1, 0}, true},     {"2:40000/1", {2, 0, 1, 0}, true}, {"2:280/1.", {2, 280, 1, 0}, true},
  };
  for (const auto& each : cases) {
    const auto parsed = ParseAddressSpec(each.Text);
    ASSERT_TRUE(parsed) << each.Text;
    EXPECT_EQ(parsed->Spec, each.Spec) << each.Text;
    EXPECT_EQ(parsed->HasBadNumber, each.Bad) << each.Text;
  }
  EXPECT_FALSE(ParseAddressSpec(""));
  EXPECT_FALSE(ParseAddressSpec("all"));
}

TEST(AddressSpec, GradesAMatch) {
  const struct {
    netaddressspec Spec;
    netaddress Address;
    // The prefix -28 fits nets 280 and 28 but not 29, nor 2, which is shorter than the prefix. Net
    // -32768 must match 32768, a number that a signed 16-bit value can't hold once the sign is
    // gone.
    SpecMatch Expected;
  } cases[] = {
      {{-1, -1, -1, -1}, kMain, SpecMatch::Everything},        {{2, 280, 100, 0}, kMain, SpecMatch::Exact},
      {{2, 280, 100, 0}, {2, 280, 100, 1}, SpecMatch::None},   {{2, -28, -1, -1}, kMain, SpecMatch::Wildcard},
      {{2, -28, -1, -1}, {2, 28, 7, 0}, SpecMatch::Wildcard},  {{2, -28, -1, -1}, {2, 29, 1, 0}, SpecMatch::None},
      {{2, -28, -1, -1}, {2, 2, 1, 0}, SpecMatch::None},       {{-2, 280, -10, 0}, kMain, SpecMatch::Exact},
      {{2, -32768, 1, 0}, {2, 32768, 1, 0}, SpecMatch::Exact},
  };
  for (const auto& each : cases) {
    // The row number comes from the element's place in the array, so each must stay a reference.
    EXPECT_EQ(AddressMatchesSpec(each.Spec, each.Address), each.Expected) << "case " << &each - cases;
  }
}

TEST(AddressSpec, HasALongAndAShortText) {
  const struct {
    netaddressspec Spec;
    std::string_view Long;
    std::string_view Short;
  } cases[] = {
      {{-1, -1, -1, -1}, "", "-1:*"},
      {{2, -1, -1, -1}, "2:*", "*"},
      {{2, -1, 5, 0}, "2:*/5", "*/5"},
      {{2, 281, -1, -1}, "2:281/*", "281/*"},
      {{2, 280, 7, -1}, "2:280/7", "7.*"},
      {{2, 280, 100, 3}, "2:280/100.3", ".3"},
      {{1, -28, -1, -1}, "1:*/*", "1:-28/*"},
      {{-2, -2, 7, 0}, "2:280/7", "-2:-2/7"},
      {{0, 1, 1, 1}, "", ""},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(AddressSpecToStr(each.Spec, kMain), each.Long);
    EXPECT_EQ(AddressSpecToShortStr(each.Spec, {2, 280, 100, 0}), each.Short);
  }
}

TEST(Aka, PreferenceComesBeforeRulesAndRulesBeforeZones) {
  // Results are indexes into this list, with kMain as 0. The entries after the fifth are empty.
  const std::array<netaddress, kAkaCount> own = {{kMain, {1, 1, 1, 0}, {1, 2, 2, 0}, {3, 3, 3, 0}, {3, 4, 4, 0}}};
  // Net 0 covers the whole zone, yet the later rule for net 50 wins over it. The rule for 3:9
  // points to 41, which can't be used, and the result is 0 instead of the zone 3 address at index
  // 3.
  const AkaMatchRec rules[] = {{{1, 0}, 2}, {{1, 50}, 4}, {{3, 9}, 41}};
  const struct {
    netaddress Destination;
    int Preferred;
    // A preference of 9, 41 or 255 names no usable address and falls through to the rules. Without
    // a rule the first own address in the same zone is taken, so 3:1/1 gets 3, and without that 0.
    int Expected;
  } cases[] = {
      {{1, 50, 1, 0}, 3, 3},  {{1, 50, 1, 0}, 0, 0},   {{1, 50, 1, 0}, 9, 4},
      {{1, 50, 1, 0}, 41, 4}, {{1, 50, 1, 0}, 255, 4}, {{1, 51, 1, 0}, -1, 2},
      {{3, 1, 1, 0}, -1, 3},  {{3, 9, 1, 0}, -1, 0},   {{7, 1, 1, 0}, -1, 0},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(AkaForAddress(each.Destination, each.Preferred, own, rules), each.Expected) << "case " << &each - cases;
  }
}

TEST(Aka, DistancesKeepTheNamesOfEarlierRuns) {
  // Across nets the high word is the difference of the nets, 281 - 280 = 1, and the low word that
  // of the nodes, 100 - 7 = 0x5D. The sign is lost, so net 279 gives the same value.
  EXPECT_EQ(AddressDistance({2, 281, 7, 0}, kMain), 0x0001005DU);
  EXPECT_EQ(AddressDistance({2, 279, 7, 0}, kMain), 0x0001005DU);
  // Within one net the words are 280 - 2 and 280 - 7. For a point the low word is 280 - 3 = 277.
  // These values go into names that must be found again, so they have to stay exactly as they are.
  EXPECT_EQ(AddressDistance({2, 280, 7, 0}, kMain), 278U * 65536 + 273);
  EXPECT_EQ(AddressDistance({2, 280, 100, 3}, kMain), 277U);
  EXPECT_EQ(AddressDistance({1, 5, 100, 0}, kMain), 3U * 65536 + 180);
  // 65535 - 280 = 0xFEE7 needs all 16 bits of the high word.
  EXPECT_EQ(AddressDistance({2, 65535, 1, 0}, kMain), 0xFEE70063U);
}

TEST(Aka, TheFirstEntryNamesAZonesDomain) {
  const ZoneDomainRec domains[] = {{2, ShortString<25>("fidonet")}, {2, ShortString<25>("later")}, {}};
  EXPECT_EQ(ZoneDomain(2, domains), "fidonet");
  EXPECT_EQ(ZoneDomain(9, domains), "");
  // Looking for zone 0 finds the first free entry.
  EXPECT_EQ(ZoneDomainIndex(0, domains), 2U);
}

}  // namespace
}  // namespace gorvan
