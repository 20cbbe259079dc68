#include "ui/editors/picture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

enum class Stored { AsTyped, InCapitals };

struct Mask {
  char Letter;
  // The first and the last character of each range that it accepts. Small letters count as their capitals.
  std::string_view Ranges;
  Stored How;
};

constexpr Mask kMasks[] = {
    {'X', "\x02\xFF", Stored::AsTyped},    {'U', "\x02\xFF", Stored::InCapitals}, {'D', "!\xFF", Stored::AsTyped},
    {'8', "09", Stored::AsTyped},          {'7', "09..", Stored::AsTyped},        {'9', "09++-.()", Stored::AsTyped},
    {'N', "0:", Stored::AsTyped},          {'M', ".:", Stored::AsTyped},          {'S', "**.:", Stored::AsTyped},
    {'G', "AZ", Stored::InCapitals},       {'K', "09AZ", Stored::InCapitals},     {'F', "+,09AZ", Stored::InCapitals},
    {'H', "  09AF", Stored::InCapitals},   {'Z', "AZ", Stored::InCapitals},       {'L', " _", Stored::InCapitals},
    {'A', "!)-:@\\^`~~", Stored::AsTyped},
};

const Mask* FindMask(char letter) {
  const Mask* mask = std::find_if(std::begin(kMasks), std::end(kMasks), [=](Mask m) { return m.Letter == letter; });
  return mask == std::end(kMasks) ? nullptr : mask;
}

bool InRanges(std::uint8_t code, std::string_view ranges) {
  for (; !ranges.empty(); ranges.remove_prefix(2)) {
    if (code >= static_cast<std::uint8_t>(ranges[0]) && code <= static_cast<std::uint8_t>(ranges[1])) return true;
  }
  return false;
}

}  // namespace

bool IsMaskLetter(char letter) { return FindMask(letter) != nullptr; }

std::optional<char> AcceptedByMask(char letter, char typed, std::string_view text) {
  const Mask* mask = FindMask(letter);
  const char capital = UpCase(typed);
  if (!mask || !InRanges(capital, mask->Ranges)) return std::nullopt;
  if (letter == 'Z' && Contains(text, capital)) return std::nullopt;
  if (letter == 'L' && typed == ' ') return '_';
  return mask->How == Stored::InCapitals ? capital : typed;
}

}  // namespace gorvan
