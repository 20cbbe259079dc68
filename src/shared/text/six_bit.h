// The lines that carry binary data through internet mail: a character for the number of bytes, then those bytes in
// Base64 without padding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gorvan {

inline constexpr std::size_t kSixBitLineBytes = 60;

// Encodes the first kSixBitLineBytes bytes, or all when there are fewer.
[[nodiscard]] std::string Encode6BitLine(std::string_view bytes);

// As many bytes as the first character says, at most kSixBitLineBytes; none for an empty line. Characters that are
// missing or outside the alphabet count as 0.
[[nodiscard]] std::string Decode6BitLine(std::string_view line);

}  // namespace gorvan
