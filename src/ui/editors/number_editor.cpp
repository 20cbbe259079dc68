#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "shared/fatal_error.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/editors/line_editor.h"

namespace gorvan {
namespace {

std::string NumberText(double value, int decimals) {
  if (value == 0) value = 0;  // and not "-0"
  std::string text(std::snprintf(nullptr, 0, "%.*f", decimals, value), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  return text;
}

std::optional<double> NumberIn(std::string_view text) {
  if (text.empty()) return 0.0;
  return text.ends_with('.') ? ParseReal(std::string(text) + '0') : ParseReal(text);
}

}  // namespace

Edited<double> EditNumber(DialogKit& kit, double value, const EditPlace& place, const NumberFormat& format) {
  if (format.Digits < 1) throw FatalError("Number of digits before the period must be greater than 1");
  const bool isSigned = format.Min < 0;
  const auto inRange = [&](double number) { return number >= format.Min && number <= format.Max; };

  // A value that is too long for the field must not lose digits just by being looked at.
  int width = format.Digits + (format.Decimals > 0 ? format.Decimals + 1 : 0) + (isSigned ? 1 : 0);
  if (!inRange(value) && std::ssize(NumberText(value, format.Decimals)) > width) value = format.Max;

  for (;;) {
    const std::string text = NumberText(value, format.Decimals);
    width = std::max(width, static_cast<int>(text.size()));
    const auto edited = EditPicture(kit, text, place, {width, Replicate(isSigned ? '9' : '7', width)});
    const std::optional<double> number = NumberIn(edited.Value);
    if (number && inRange(*number)) {
      kit.WriteAt(place.Column, place.Row, kit.Colours().Edit.EditDoneColour, NumberText(*number, format.Decimals),
                  width);
      return {*number, edited.LastKey};
    }
    if (number || !inRange(value)) value = format.Max;
  }
}

Edited<std::int64_t> EditLongInt(DialogKit& kit, std::int64_t value, const EditPlace& place, std::int64_t min,
                                 std::int64_t max) {
  const NumberFormat format{static_cast<int>(IntStr(max).size()), 0, static_cast<double>(min),
                            static_cast<double>(max)};
  const auto edited = EditNumber(kit, static_cast<double>(value), place, format);
  return {std::llrint(edited.Value), edited.LastKey};
}

}  // namespace gorvan
