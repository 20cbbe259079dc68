// Dates and times as text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/time/date.h"

namespace gorvan {

enum class DateType : std::uint8_t { European, American, Scandinavian };

// Indexed by DayOfWeekOf, and by the month less one.
inline constexpr std::array<std::string_view, 7> kDayNames = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
inline constexpr std::array<std::string_view, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Fills in the placeholders, which may be written in any case:
//
//   %dd% %mm% %yy%   day, month and year in two digits
//   %d% %m% %y%      the same without padding, the year in full, as is %yyyy%
//   %ddd% %mmm%      the names of weekday and month, in the placeholder's case: %Ddd% is "Sun"
//
// A month outside 1 to 12 counts as January.
[[nodiscard]] std::string FormatDate(const GVDateTime& date, std::string_view pattern);
// Fills in %hh%, %mm% and %ss% with two digits, and %h%, %m% and %s% without padding.
[[nodiscard]] std::string FormatTime(const GVDateTime& time, std::string_view pattern);
// "dd-mm-yy", "mm-dd-yy" or "yy-mm-dd". Empty for a stored style that is none of the three.
[[nodiscard]] std::string FormatDateStyle(DateType style, const GVDateTime& date);

// The same for the local date and time of a file time.
[[nodiscard]] std::string FormatPackedDate(FileTime time, std::string_view pattern);
[[nodiscard]] std::string FormatPackedTime(FileTime time, std::string_view pattern);
[[nodiscard]] std::string FormatPackedDateStyle(DateType style, FileTime time);

// The present as the Path line of a TIC file shows it: "1709644029 TUE MAR 5 14:07:09 2024 UTC+0100".
[[nodiscard]] std::string PathTimeStamp(const Clock& clock, int hourOffset);

// For a three-letter name in any case: 1 (Sunday) to 7, and 1 to 12. 0 for any other text.
int DayFromName(std::string_view name);
int MonthFromName(std::string_view name);

}  // namespace gorvan
