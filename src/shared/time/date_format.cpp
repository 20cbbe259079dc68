/*
 * Turns dates and times into text, and names back into numbers. FormatDate and FormatTime each run
 * a pattern through FillIn with a table of placeholders, and the styles and the file time versions
 * end up in those two. %mm% and %m% stand in both tables, as month and as minute, so the function
 * called decides what they mean.
 */
#include "shared/time/date_format.h"

#include <cstdlib>
#include <span>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

struct Placeholder {
  std::string_view Name;
  // Only asked for when the pattern holds the name.
  std::string (*Value)(const GVDateTime&);
};

// Where two placeholders of a pattern share a "%", the earlier of these rows wins.
constexpr Placeholder kDatePlaceholders[] = {
    {"%ddd%", [](const GVDateTime& date) { return std::string(kDayNames[DayOfWeekOf(date)]); }},
    {"%dd%", [](const GVDateTime& date) { return IntStr2(date.Day); }},
    {"%mmm%", [](const GVDateTime& date) { return std::string(kMonthNames[date.Month - 1]); }},
    {"%mm%", [](const GVDateTime& date) { return IntStr2(date.Month); }},
    {"%yyyy%", [](const GVDateTime& date) { return IntStr(date.Year); }},
    {"%yy%", [](const GVDateTime& date) { return IntStr2(date.Year % 100); }},
    {"%d%", [](const GVDateTime& date) { return IntStr(date.Day); }},
    {"%m%", [](const GVDateTime& date) { return IntStr(date.Month); }},
    {"%y%", [](const GVDateTime& date) { return IntStr(date.Year); }},
};

constexpr Placeholder kTimePlaceholders[] = {
    {"%hh%", [](const GVDateTime& time) { return IntStr2(time.Hour); }},
    {"%mm%", [](const GVDateTime& time) { return IntStr2(time.Min); }},
    {"%ss%", [](const GVDateTime& time) { return IntStr2(time.Sec); }},
    {"%h%", [](const GVDateTime& time) { return IntStr(time.Hour); }},
    {"%m%", [](const GVDateTime& time) { return IntStr(time.Min); }},
    {"%s%", [](const GVDateTime& time) { return IntStr(time.Sec); }},
};

std::string FillIn(std::string_view pattern, std::span<const Placeholder> placeholders, const GVDateTime& date) {
  std::string text(pattern);
  // Each row works on the text left by the rows before it. For 5 March "%mm%dd%" gives "%mm05":
  // the %dd% row comes before the %mm% row and takes the shared "%".
  for (const Placeholder& placeholder : placeholders) {
    if (!ContainsNoCase(text, placeholder.Name)) continue;
    // Digits have no case, so OfMatch shows only in the names.
    text = ReplaceTextNoCase(text, placeholder.Name, placeholder.Value(date), ReplacementCase::OfMatch);
  }
  return text;
}

int NumberOfName(std::string_view name, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsNoCase(name, names[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

std::string FormatDate(const GVDateTime& date, std::string_view pattern) {
  GVDateTime shown = date;
  // The names are looked up by the month less one, which must stay inside the table. The change
  // also shows in %mm% and in the weekday, while the day is printed as it is.
  if (shown.Month < 1 || shown.Month > kMonthNames.size()) shown.Month = 1;
  return FillIn(pattern, kDatePlaceholders, shown);
}

std::string FormatTime(const GVDateTime& time, std::string_view pattern) {
  return FillIn(pattern, kTimePlaceholders, time);
}

std::string FormatDateStyle(DateType style, const GVDateTime& date) {
  switch (style) {
    case DateType::European:
      return FormatDate(date, "%dd%-%mm%-%yy%");
    case DateType::American:
      return FormatDate(date, "%mm%-%dd%-%yy%");
    case DateType::Scandinavian:
      return FormatDate(date, "%yy%-%mm%-%dd%");
  }
  return {};
}

std::string FormatPackedDate(FileTime time, std::string_view pattern) {
  return FormatDate(UnpackFileTime(time), pattern);
}

std::string FormatPackedTime(FileTime time, std::string_view pattern) {
  return FormatTime(UnpackFileTime(time), pattern);
}

std::string FormatPackedDateStyle(DateType style, FileTime time) {
  return FormatDateStyle(style, UnpackFileTime(time));
}

std::string PathTimeStamp(const Clock& clock, int hourOffset) {
  // One reading of the clock serves all the parts, so they agree. The fields are in the system's
  // zone; hourOffset goes only into the count and the suffix. With an offset of 1, 14:07:09 is
  // counted as 13:07:09 UTC. The sign is written apart from the digits, so -5 ends in "-0500".
  const GVDateTime now = NowDateTime(clock);
  return Concat(DateToUnixSeconds(now, hourOffset), ' ', kDayNames[DayOfWeekOf(now)], ' ', kMonthNames[now.Month - 1],
                ' ', now.Day, ' ', IntStr2(now.Hour), ':', IntStr2(now.Min), ':', IntStr2(now.Sec), ' ', now.Year,
                " UTC", hourOffset < 0 ? '-' : '+', IntStr2(std::abs(hourOffset)), "00");
}

// One more than DayOfWeekOf gives for the same day, because 0 already means that no name matched.
int DayFromName(std::string_view name) { return NumberOfName(name, kDayNames); }

int MonthFromName(std::string_view name) { return NumberOfName(name, kMonthNames); }

}  // namespace gorvan
