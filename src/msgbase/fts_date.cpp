#include "msgbase/fts_date.h"

#include <span>
#include <vector>

#include "msgbase/kludge_lines.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;

enum Word { kDay, kMonth, kYear, kHour, kMinute, kSecond };

// From the day on.
std::vector<std::string_view> DateWords(std::string_view text) {
  std::vector<std::string_view> words = SplitWords(UpToNul(text), {' ', ':', '-', '.', '/'});
  if (!words.empty() && DayFromName(words.front()) != 0) words.erase(words.begin());
  return words;
}

// Some software went on from 99 to 100.
int FullYear(int year) {
  if (year >= 1900) return year;
  return year < kFirstYear % 100 ? 2000 + year : 1900 + year;
}

std::optional<GVDateTime> DayOf(std::span<const std::string_view> words) {
  if (words.size() <= kYear) return std::nullopt;
  const auto day = ParseNumber<std::uint16_t>(words[kDay]);
  const auto writtenYear = ParseNumber<std::uint16_t>(words[kYear]);
  if (!day || !writtenYear) return std::nullopt;
  const int year = FullYear(*writtenYear);
  if (year < kFirstYear || year > kLastYear) return std::nullopt;

  GVDateTime date;
  date.Year = static_cast<std::uint16_t>(year);
  date.Month = static_cast<std::uint16_t>(MonthFromName(words[kMonth].substr(0, 3)));
  date.Day = *day;
  return IsValidDateTime(date) ? std::optional(date) : std::nullopt;
}

}  // namespace

// Written out directly, as a packet needs one for each message and link.
std::string FtsDateText(FileTime time) {
  const GVDateTime date = UnpackFileTime(time);
  const std::string_view month = kMonthNames[date.Month - 1];
  std::string text = "dd Mmm yy  hh:mm:ss";
  const auto put = [&text](std::size_t at, int number) {
    text[at] = static_cast<char>('0' + number / 10 % 10);
    text[at + 1] = static_cast<char>('0' + number % 10);
  };
  put(0, date.Day);
  text[3] = month[0];
  text[4] = LoCase(month[1]);
  text[5] = LoCase(month[2]);
  put(7, date.Year % 100);
  put(11, date.Hour);
  put(14, date.Min);
  put(17, date.Sec);
  return text;
}

std::optional<FileTime> ParseFtsDate(std::string_view text) {
  const std::vector<std::string_view> words = DateWords(text);
  std::optional<GVDateTime> date = DayOf(words);
  if (!date || words.size() <= kMinute) return std::nullopt;

  const auto hour = ParseNumber<std::uint16_t>(words[kHour]);
  const auto minute = ParseNumber<std::uint16_t>(words[kMinute]);
  const auto second = ParseNumber<std::uint16_t>(words.size() > kSecond ? words[kSecond] : "0");
  if (!hour || !minute || !second) return std::nullopt;
  date->Hour = *hour;
  date->Min = *minute;
  date->Sec = *second;
  return IsValidDateTime(*date) ? std::optional(PackFileTime(*date)) : std::nullopt;
}

std::optional<GVDateTime> FtsDateToDateTime(std::string_view text) { return DayOf(DateWords(text)); }

bool FtsDateOlderThan(const GVDateTime& today, std::string_view text, int days) {
  if (days == 0) return false;
  std::string_view rest = TrimmedView(UpToNul(text));
  // Each word ends at a blank; the year too, so that a text cut off after it is no date.
  const auto takeWord = [&rest]() -> std::optional<std::string_view> {
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view word = rest.substr(0, blank);
    rest.remove_prefix(blank + 1);
    return word;
  };
  const std::optional<std::string_view> dayWord = takeWord();
  const auto day = dayWord ? ParseNumber<std::uint16_t>(*dayWord) : std::nullopt;
  const std::optional<std::string_view> monthWord = day ? takeWord() : std::nullopt;
  const int month = monthWord ? MonthFromName(monthWord->substr(0, 3)) : 0;
  const std::optional<std::string_view> yearWord = month != 0 ? takeWord() : std::nullopt;
  const auto year = yearWord ? ParseNumber<std::uint16_t>(*yearWord) : std::nullopt;
  if (!year) return false;
  const GVDateTime date{static_cast<std::uint16_t>(*year < 80 ? 2000 + *year : 1900 + *year),
                        static_cast<std::uint16_t>(month), *day};
  return IsValidDateTime(date) && DaysBetween(today, date) > days;
}

}  // namespace gorvan
