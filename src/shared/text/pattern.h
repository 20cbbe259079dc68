// The wildcard patterns with which descriptions are cleaned of colour codes and macros.
//
//   ?          any one character
//   [a..z_]    one character of the set; [^...] one that is not in it
//   [0..9]*    one or more such characters
//   *          one or more characters, up to the first that the next literal or set accepts
//
// Anything else stands for itself, in its own case. The search never steps back: a character that ends an attempt does
// not begin the next, and a text that ends inside a "*" of either kind is matched to its end. An empty pattern matches
// nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shared/text/long_text.h"

namespace gorvan {

[[nodiscard]] std::string PCharDeletePattern(std::string_view text, std::string_view pattern);

// A replacement is not searched again. A match whose replacement would take the text past `limit` characters is only
// deleted.
[[nodiscard]] std::string PCharReplacePattern(std::string_view text, std::string_view pattern,
                                              std::string_view replacement, std::size_t limit = kDescriptionLimit);

}  // namespace gorvan
