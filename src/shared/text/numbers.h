// Numbers as text, and back. For plain decimal text there is also Concat.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace gorvan {

[[nodiscard]] inline std::string IntStr(std::int64_t n) { return std::to_string(n); }
// Exactly two characters: "07" for 7, but also "12" for 123.
[[nodiscard]] std::string IntStr2(std::int64_t n);
// At least `digits` digits, with zeros in front. Never cut.
[[nodiscard]] std::string ZeroPadded(std::uint64_t n, std::size_t digits);
// "1,234,567".
[[nodiscard]] std::string GroupThousands(std::int64_t n);
// With two decimals, cut to 12 characters.
[[nodiscard]] std::string RealStr(double x);

// A decimal number: blanks in front, a sign, digits, and nothing after them.
[[nodiscard]] std::optional<std::int64_t> ParseInteger(std::string_view text);
// The same for a number that must fit a type: ParseNumber<std::uint16_t>(text).
template <std::integral T>
[[nodiscard]] std::optional<T> ParseNumber(std::string_view text) {
  const auto value = ParseInteger(text);
  if (!value || !std::in_range<T>(*value)) return std::nullopt;
  return static_cast<T>(*value);
}
// 0 for a text that is not a 32-bit number.
[[nodiscard]] std::int32_t ValInt(std::string_view text);

// A finite number in decimal notation, with or without fraction and exponent, and nothing after it.
[[nodiscard]] std::optional<double> ParseReal(std::string_view text);
// 0 for a text that is not one.
[[nodiscard]] double ValReal(std::string_view text);

// Two, four and eight upper-case hexadecimal digits.
[[nodiscard]] std::string HexByte(std::uint8_t n);
[[nodiscard]] std::string HexWord(std::uint16_t n);
[[nodiscard]] std::string HexLong(std::uint32_t n);

// True for an empty text too.
bool IsHexStr(std::string_view text);
// The value of the first two, four and eight characters. They are not checked: see IsHexStr.
[[nodiscard]] std::uint8_t HexToByte(std::string_view text);
[[nodiscard]] std::uint16_t HexToWord(std::string_view text);
[[nodiscard]] std::uint32_t HexToLong(std::string_view text);
[[nodiscard]] std::uint8_t HexDigitValue(char c);

// The low 30 bits as six digits from "0" to "V".
[[nodiscard]] std::string Base32Str(std::uint32_t n);

}  // namespace gorvan
