/*
 * Turns packed file times into month-day-year text and back. The check of the form and the parser
 * are independent: the parser skips the separators without looking at them.
 */
#include "filebase/list_dates.h"

#include <algorithm>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

// Years below 1900 count from a century: 80 and above from 1900, smaller ones from 2000. So 79
// gives 2079, 80 gives 1980 and 124 gives 2024.
std::uint16_t FullYear(std::uint16_t year) {
  if (year >= 1900) return year;
  return year + (year >= 80 ? 1900 : 2000);
}

}  // namespace

std::string DateText(FileTime date, char separator) {
  const GVDateTime day = UnpackFileTime(date);
  return Concat(IntStr2(day.Month), separator, IntStr2(day.Day), separator, IntStr2(day.Year % 100));
}

bool LooksLikeDateText(std::string_view text) {
  const auto fits = [](char c, char model) { return model == '0' ? IsDigitChar(c) : c == model; };
  const auto shaped = [&](std::string_view model) {
    return std::equal(text.begin(), text.end(), model.begin(), model.end(), fits);
  };
  return shaped("00-00-00") || shaped("00/00/00");
}

std::optional<FileTime> ParseDateText(std::string_view text) {
  constexpr std::size_t kDayStart = 3;
  constexpr std::size_t kYearStart = 6;
  // Below seven characters there is no digit of a year, and substr throws for a start beyond the
  // end.
  if (text.size() <= kYearStart) return std::nullopt;
  const auto month = ParseNumber<std::uint16_t>(text.substr(0, 2));
  const auto day = ParseNumber<std::uint16_t>(text.substr(kDayStart, 2));
  const auto year = ParseNumber<std::uint16_t>(text.substr(kYearStart, 4));
  if (!month || !day || !year) return std::nullopt;
  const GVDateTime date{FullYear(*year), *month, *day};
  return IsValidDateTime(date) ? PackFileTime(date) : 0;
}

int DaysSince1985(FileTime date) { return DaysBetween(UnpackFileTime(date), {1985, 1, 1}); }

}  // namespace gorvan
