/*
 * Turns dates and times into texts of two-digit pairs and back, reading each field through NthPair
 * and checking the whole moment at the end.
 */
#include "msgbase/bases/common/text_dates.h"

#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

// The nth of some pairs of digits with one character between them.
std::optional<std::uint16_t> NthPair(std::string_view text, std::size_t n) {
  // Pairs start at 0, 3 and 6, so 12-31-99 has its year at offset 6. The character between two
  // pairs is not looked at.
  const std::size_t start = 3 * n;
  if (text.size() < start + 2) return std::nullopt;
  return ParseNumber<std::uint16_t>(text.substr(start, 2));
}

}  // namespace

std::string DateToText(const GVDateTime& date) {
  return Concat(IntStr2(date.Month), '-', IntStr2(date.Day), '-', IntStr2(date.Year % 100));
}

std::string TimeToText(const GVDateTime& date) { return Concat(IntStr2(date.Hour), ':', IntStr2(date.Min)); }

std::optional<GVDateTime> TextToDateTime(std::string_view date, std::string_view time, int yearPivot) {
  const auto month = NthPair(date, 0);
  const auto day = NthPair(date, 1);
  const auto year = NthPair(date, 2);
  const auto hour = NthPair(time, 0);
  const auto minute = NthPair(time, 1);
  if (!month || !day || !year || !hour || !minute) return std::nullopt;

  // With a pivot of 50, 49 becomes 2049 and 50 becomes 1950.
  const auto fullYear = static_cast<std::uint16_t>(*year + (*year < yearPivot ? 2000 : 1900));
  const GVDateTime moment{fullYear, *month, *day, *hour, *minute};
  if (!IsValidDateTime(moment)) return std::nullopt;
  return moment;
}

}  // namespace gorvan
