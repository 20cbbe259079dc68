// The field types of stored records. Each has alignment 1 and starts out zero, so a struct of them is its own image
// on disk: it is read and written whole, and its layout is asserted next to it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace gorvan {

// A length byte and N characters. Reading clamps a damaged length to N; writing cuts the text and zeroes the rest.
template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255);

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr ShortString() = default;
  constexpr explicit ShortString(std::string_view text) : length_(std::min(text.size(), N)) {
    std::copy_n(text.begin(), length_, characters_.begin());
  }
  constexpr ShortString& operator=(std::string_view text) { return *this = ShortString(text); }

  constexpr std::string_view View() const { return {characters_.data(), size()}; }
  constexpr operator std::string_view() const { return View(); }
  std::string Str() const { return std::string(View()); }

  constexpr std::size_t size() const { return std::min<std::size_t>(length_, N); }
  constexpr bool empty() const { return length_ == 0; }

  // For changes in place, which leave the bytes behind the text alone.
  constexpr std::span<char> Characters() { return {characters_.data(), size()}; }

  constexpr bool operator==(std::string_view text) const { return View() == text; }
  template <std::size_t M>
  constexpr bool operator==(const ShortString<M>& other) const {
    return View() == other.View();
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, N> characters_{};
};

// N bytes that hold a text up to the first NUL. Writing cuts the text to N - 1 characters and zeroes the rest.
template <std::size_t N>
class NulString {
 public:
  static constexpr std::size_t kCapacity = N - 1;

  constexpr NulString& operator=(std::string_view text) {
    std::array<char, N> fresh{};
    std::copy_n(text.begin(), std::min(text.size(), kCapacity), fresh.begin());
    characters_ = fresh;
    return *this;
  }

  constexpr std::string_view View() const {
    const std::string_view all{characters_.data(), N};
    return all.substr(0, all.find('\0'));
  }
  constexpr operator std::string_view() const { return View(); }
  std::string Str() const { return std::string(View()); }
  constexpr bool empty() const { return characters_[0] == '\0'; }

 private:
  std::array<char, N> characters_{};
};

// An integer, enumeration or double in little-endian byte order, at any address.
template <typename T>
class Le {
  static_assert(std::endian::native == std::endian::little, "a big-endian host would have to swap the bytes here");
  using Image = std::array<std::uint8_t, sizeof(T)>;

 public:
  constexpr Le() = default;
  constexpr Le(T value) : image_(std::bit_cast<Image>(value)) {}

  constexpr T Value() const { return std::bit_cast<T>(image_); }
  constexpr operator T() const { return Value(); }

  constexpr Le& operator+=(T other) { return *this = Add(Value(), other); }
  constexpr Le& operator-=(T other) { return *this = Subtract(Value(), other); }
  constexpr Le& operator|=(T other) { return *this = static_cast<T>(Value() | other); }
  constexpr Le& operator&=(T other) { return *this = static_cast<T>(Value() & other); }
  constexpr Le& operator++() { return *this += 1; }
  constexpr Le& operator--() { return *this -= 1; }

 private:
  // Stored integers may hold anything, so their arithmetic wraps instead of overflowing.
  using Wrapping = std::conditional_t<std::is_integral_v<T>, std::uint64_t, T>;
  static constexpr T Add(Wrapping a, Wrapping b) { return static_cast<T>(a + b); }
  static constexpr T Subtract(Wrapping a, Wrapping b) { return static_cast<T>(a - b); }

  Image image_{};
};

// One byte: 0 is false, anything else true. The stored byte is kept until a value is assigned.
class Boolean {
 public:
  constexpr Boolean() = default;
  constexpr Boolean(bool value) : byte_(value ? 1 : 0) {}
  constexpr operator bool() const { return byte_ != 0; }

 private:
  std::uint8_t byte_ = 0;
};

// A word of option bits, named by an enumeration whose values are their masks. Bits without a name are kept.
template <typename Option>
class OptionBits {
 public:
  using Word = std::underlying_type_t<Option>;

  constexpr OptionBits() = default;
  constexpr OptionBits(std::initializer_list<Option> options) {
    for (Option option : options) Set(option);
  }
  static constexpr OptionBits FromWord(Word word) {
    OptionBits bits;
    bits.word_ = word;
    return bits;
  }

  constexpr bool Has(Option option) const { return (word_ & Mask(option)) == Mask(option); }
  constexpr void Set(Option option, bool on = true) { word_ = on ? word_ | Mask(option) : word_ & ~Mask(option); }
  constexpr void Clear(Option option) { Set(option, false); }
  constexpr Word ToWord() const { return word_; }

  constexpr bool operator==(const OptionBits& other) const { return ToWord() == other.ToWord(); }

 private:
  static constexpr Word Mask(Option option) { return static_cast<Word>(option); }

  Le<Word> word_;
};

// Bytes that are only carried, and characters with neither a length nor an end mark.
template <std::size_t N>
using Bytes = std::array<std::uint8_t, N>;
template <std::size_t N>
using Chars = std::array<char, N>;

using FileEchoTagStr = ShortString<40>;

// A type that is its own image: a field type, or a struct or array of them.
template <typename T>
concept StoredRecord = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && alignof(T) == 1;

template <StoredRecord T>
std::string_view BytesOf(const T& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

template <StoredRecord T>
std::span<char> WritableBytesOf(T& record) {
  return {reinterpret_cast<char*>(&record), sizeof record};
}

// The images of the records of a vector or span, one after another.
template <typename Records>
requires StoredRecord<typename Records::value_type> std::string_view BytesOfAll(const Records& records) {
  return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(typename Records::value_type)};
}

template <typename Records>
requires StoredRecord<typename Records::value_type> std::span<char> WritableBytesOfAll(Records& records) {
  return {reinterpret_cast<char*>(records.data()), records.size() * sizeof(typename Records::value_type)};
}

// The record at an offset of some bytes. What they lack of it is zero.
template <StoredRecord T>
T RecordFrom(std::string_view bytes, std::size_t offset = 0) {
  T record{};
  if (offset < bytes.size()) bytes.copy(WritableBytesOf(record).data(), sizeof record, offset);
  return record;
}

}  // namespace gorvan
