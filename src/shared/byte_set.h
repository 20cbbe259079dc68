// Sets of the numbers 0 to 255, and of characters.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {

// A field type: number n is bit n % 8 of byte n / 8.
class ByteSet {
 public:
  constexpr ByteSet() = default;
  constexpr ByteSet(std::initializer_list<std::uint8_t> members) {
    for (std::uint8_t n : members) Include(n);
  }
  // From low to high, both included; empty when high is lower.
  static constexpr ByteSet Range(std::uint8_t low, std::uint8_t high) {
    ByteSet set;
    for (int n = low; n <= high; ++n) set.Include(n);
    return set;
  }
  static constexpr ByteSet All() { return ~ByteSet(); }

  constexpr bool Has(std::uint8_t n) const { return (bits_[n / 8] & Bit(n)) != 0; }
  constexpr bool Empty() const { return *this == ByteSet(); }
  constexpr bool Full() const { return *this == All(); }

  constexpr void Include(std::uint8_t n) { bits_[n / 8] |= Bit(n); }
  constexpr void Exclude(std::uint8_t n) { bits_[n / 8] &= ~Bit(n); }
  // Renumbers a member. Nothing changes when `from` is none.
  constexpr void Move(std::uint8_t from, std::uint8_t to) {
    if (!Has(from)) return;
    Exclude(from);
    Include(to);
  }

  constexpr ByteSet operator~() const {
    ByteSet others = *this;
    for (std::uint8_t& byte : others.bits_) byte = ~byte;
    return others;
  }
  constexpr ByteSet operator|(ByteSet other) const {
    for (std::size_t i = 0; i < bits_.size(); ++i) other.bits_[i] |= bits_[i];
    return other;
  }
  constexpr ByteSet operator&(const ByteSet& other) const { return ~(~*this | ~other); }
  constexpr bool operator==(const ByteSet&) const = default;

 private:
  static constexpr std::uint8_t Bit(std::uint8_t n) { return 1U << n % 8; }

  Bytes<32> bits_{};
};
static_assert(StoredRecord<ByteSet> && sizeof(ByteSet) == 32);

// A set of group numbers.
using GroupArray = ByteSet;

// Reads a list such as "1..5,7". A number counts modulo 256, and an item that is not a number as 0.
[[nodiscard]] ByteSet StrToByteSet(std::string_view text);

// The members in order, runs of three or more as ranges: "1..5,7,8".
[[nodiscard]] std::string ByteSetToStr(const ByteSet& set);

// Written as CharSet{'\r', '\n'}, CharSet("+-") or CharSet::Range('A', 'Z') | CharSet{'_'}.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<char> members) : CharSet(std::string_view(members.begin(), members.size())) {}
  constexpr explicit CharSet(std::string_view members) {
    for (char c : members) Include(c);
  }
  // By character code, so that Range('\x80', '\xFF') is the upper half of the code page.
  static constexpr CharSet Range(char first, char last) { return Of(ByteSet::Range(Code(first), Code(last))); }

  constexpr bool Has(char c) const { return codes_.Has(Code(c)); }
  constexpr void Include(char c) { codes_.Include(Code(c)); }
  constexpr void Exclude(char c) { codes_.Exclude(Code(c)); }

  constexpr CharSet operator~() const { return Of(~codes_); }
  constexpr CharSet operator|(const CharSet& other) const { return Of(codes_ | other.codes_); }
  constexpr CharSet operator-(const CharSet& other) const { return Of(codes_ & ~other.codes_); }
  constexpr bool operator==(const CharSet&) const = default;

 private:
  static constexpr std::uint8_t Code(char c) { return static_cast<std::uint8_t>(c); }
  static constexpr CharSet Of(const ByteSet& codes) {
    CharSet set;
    set.codes_ = codes;
    return set;
  }

  ByteSet codes_;
};
static_assert(StoredRecord<CharSet> && sizeof(CharSet) == 32);

// The characters below the blank.
inline constexpr CharSet kControlChars = CharSet::Range('\0', '\x1F');

}  // namespace gorvan
