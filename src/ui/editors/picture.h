// The picture of a line editor has one character for each position: a mask letter, or a literal that the editor fills
// in itself.
//
//   X  anything              U  anything, in capitals     D  anything but the blank
//   8  digits                7  digits and "."            9  digits and + - . ( )
//   N  digits and ":"        M  digits and . / :          S  digits and * . / :
//   G  capitals              K  capitals and digits       F  capitals, digits, "+" and ","
//   H  hex digits and blank  Z  capitals, each once       L  blank to "_" in capitals; a blank becomes "_"
//   A  the characters of a path, in their own case
#pragma once

#include <optional>
#include <string_view>

namespace gorvan {

bool IsMaskLetter(char letter);

// What a mask letter stores for a character that is typed into a text; nothing when it refuses it.
std::optional<char> AcceptedByMask(char letter, char typed, std::string_view text);

}  // namespace gorvan
