/*
 * Converts numbers to decimal, hexadecimal and base-32 text and back. Fixed-width output shares
 * one digit routine, and hexadecimal input shares one that works byte by byte. The decimal parsers
 * return nullopt for text they refuse, and ValInt and ValReal turn that into 0, so a caller that
 * must tell a bad text from a zero needs the parsers.
 */
#include "shared/text/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr std::size_t kRealStrLength = 12;
constexpr unsigned kHexBase = 16;

// The lowest digits of a number.
std::string FixedDigits(std::uint32_t n, unsigned base, std::size_t count) {
  std::string text(count, '0');
  // Fills from the right and drops what does not fit: 0x1AB in two hexadecimal digits is "AB".
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit, n /= base) *digit = kDigits[n % base];
  return text;
}

// Byte by byte, so that a character that is no digit spoils only its own byte.
std::uint32_t HexBytes(std::string_view text, std::size_t count) {
  // A short text gets zeros in front, so "F" reads as "0F", which is 15.
  const std::string digits = PadLeft(text, 2 * count, '0');
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // The cast keeps a wrong digit from spilling into the bytes already read.
    value = value << 8 | static_cast<std::uint8_t>(HexDigitValue(digits[i]) * kHexBase + HexDigitValue(digits[i + 1]));
  }
  return value;
}

}  // namespace

std::string IntStr2(std::int64_t n) { return PadLeft(IntStr(n), 2, '0'); }

std::string ZeroPadded(std::uint64_t n, std::size_t digits) {
  const std::string text = std::to_string(n);
  // PadLeft cuts a text longer than its width, so the width is raised to the length: 12345 with 3
  // digits stays whole.
  return PadLeft(text, std::max(digits, text.size()), '0');
}

std::string GroupThousands(std::int64_t n) {
  constexpr std::size_t kGroup = 3;
  std::string text = IntStr(n);
  const std::size_t signLength = n < 0 ? 1 : 0;
  // Works from the end, so the places still to come do not move. 1234567 becomes "1234,567", then
  // "1,234,567". Counting the sign apart keeps -123 from becoming "-,123".
  for (std::size_t end = text.size(); end > signLength + kGroup; end -= kGroup) text.insert(end - kGroup, 1, ',');
  return text;
}

std::string RealStr(double x) {
  // Also for a negative zero.
  if (x == 0) return "0.00";
  std::array<char, kRealStrLength + 1> text{};
  const int fullLength = std::snprintf(text.data(), text.size(), "%.2f", x);
  // snprintf returns the length the whole text would have had, not what it stored. 1234567890.5
  // needs 13 characters and is cut to "1234567890.5".
  return {text.data(), std::min<std::size_t>(fullLength, kRealStrLength)};
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  // std::from_chars takes a minus but no plus. The plus of "+-5" is left in place so that the text
  // is refused and not read as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int64_t value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Refuses an empty text, one out of the 64-bit range, and one with something left over, such as
  // "12x" or "12 ".
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::int32_t ValInt(std::string_view text) { return ParseNumber<std::int32_t>(text).value_or(0); }

std::optional<double> ParseReal(std::string_view text) {
  // strtod alone would also take hexadecimal, "inf" and "nan".
  if (text.empty() || text.find_first_not_of(" +-.0123456789Ee") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminating NUL, which a view need not have.
  const std::string terminated(text);
  char* stop = nullptr;
  const double value = std::strtod(terminated.c_str(), &stop);
  // Overflow such as "1e999" gives infinity and is refused here. A text of blanks only is refused
  // too, since strtod then stops at its start.
  if (*stop != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ValReal(std::string_view text) { return ParseReal(text).value_or(0); }

// The width follows from the parameter's type, two digits for each byte.
std::string HexByte(std::uint8_t n) { return FixedDigits(n, kHexBase, 2 * sizeof n); }
std::string HexWord(std::uint16_t n) { return FixedDigits(n, kHexBase, 2 * sizeof n); }
std::string HexLong(std::uint32_t n) { return FixedDigits(n, kHexBase, 2 * sizeof n); }

bool IsHexStr(std::string_view text) {
  return text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

std::uint8_t HexToByte(std::string_view text) { return HexBytes(text, sizeof(std::uint8_t)); }
std::uint16_t HexToWord(std::string_view text) { return HexBytes(text, sizeof(std::uint16_t)); }
std::uint32_t HexToLong(std::string_view text) { return HexBytes(text, sizeof(std::uint32_t)); }

std::uint8_t HexDigitValue(char c) {
  const int code = static_cast<unsigned char>(UpCase(c));
  // In ASCII the letters come after "9": "b" is upper-cased to 66, and 66 - 65 + 10 is 11. Other
  // characters give a meaningless value, not an error.
  return static_cast<std::uint8_t>(code > '9' ? code - 'A' + 10 : code - '0');
}

// Each digit holds five bits, so six hold 30. 33 gives "000011".
std::string Base32Str(std::uint32_t n) { return FixedDigits(n, kDigits.size(), 6); }

}  // namespace gorvan
