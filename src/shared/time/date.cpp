/*
 * Converts between calendar fields, counts of seconds and DOS stamps. Unix seconds are computed
 * here from day counts and an offset the caller gives, while file times go through localtime_r and
 * the system's zone. PackedToUnixTime and UnixToPacked join the two by way of the local fields.
 * DosToDate is the one conversion that can refuse its input.
 */
#include "shared/time/date.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <limits>

namespace gorvan {
namespace {

constexpr int kEpochYear = 1970;
constexpr int kMonthsPerYear = 12;
constexpr int kDaysPerWeek = 7;
constexpr int kDaysPerFourYears = 4 * 365 + 1;
constexpr int kSecondsPerMinute = 60;
constexpr int kFirstTmYear = 1900;

// Damaged times are brought within these, where the year still fits its field.
constexpr std::int64_t kEarliestTime = std::numeric_limits<std::int32_t>::min();
// 2^40 seconds reach to about the year 36800, which 16 bits hold.
constexpr std::int64_t kLatestTime = std::int64_t{1} << 40;

// A run of bits in a DOS stamp.
struct DosField {
  int Shift;
  int Width;

  constexpr std::uint32_t Max() const { return (1U << Width) - 1; }
  // Too large a value becomes the field's maximum and so can't spill into the next field: month 20
  // is stored as 15.
  constexpr std::uint32_t Packed(std::uint32_t value) const { return std::min(value, Max()) << Shift; }
  constexpr std::uint16_t From(std::uint32_t stamp) const { return stamp >> Shift & Max(); }
};
constexpr int kFirstDosYear = 1980;
constexpr DosField kDosYear{25, 7};
constexpr DosField kDosMonth{21, 4};
constexpr DosField kDosDay{16, 5};
constexpr DosField kDosHour{11, 5};
constexpr DosField kDosMinute{5, 6};
constexpr DosField kDosDoubleSecond{0, 5};

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

int DaysSinceNewYear(const GVDateTime& date) {
  int days = std::max(date.Day - 1, 0);
  for (int month = 1; month < date.Month && month <= kMonthsPerYear; ++month) days += DaysInMonth(date.Year, month);
  return days;
}

int DaysSinceEpoch(const GVDateTime& date) {
  const int years = std::max(date.Year - kEpochYear, 0);
  // Leap days of the finished years; DaysSinceNewYear adds the current year's. For 1972 years is
  // 2, which gives 0; for 1973 it is 3, which gives 1.
  const int leapDays = (years + 1) / 4;
  return 365 * years + leapDays + DaysSinceNewYear(date);
}

std::int64_t SecondsSinceMidnight(const GVDateTime& time) {
  return kSecondsPerHour * time.Hour + kSecondsPerMinute * time.Min + time.Sec;
}

std::tm LocalFields(FileTime time) {
  const std::time_t seconds = std::clamp(time, kEarliestTime, kLatestTime);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, kMonthsPerYear> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > kMonthsPerYear) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

bool IsValidDateTime(const GVDateTime& date) {
  // A month outside 1 to 12 has 0 days, so no day passes and the month needs no test of its own.
  return date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month) && date.Hour < 24 && date.Min < 60 &&
         date.Sec < 60;
}

// Zeller's congruence, in which a year begins with March.
int DayOfWeekOf(const GVDateTime& date) {
  // January and February count as months 11 and 12 of the year before, which puts the leap day at
  // the end. For 5 March 2024 the sum below is 5 + 2 + 24 + 6 + 5 - 40 = 2, a Tuesday.
  const bool beforeMarch = date.Month <= 2;
  const int year = beforeMarch ? date.Year - 1 : date.Year.Value();
  const int month = beforeMarch ? date.Month + 10 : date.Month - 2;
  const int century = year / 100;
  const int inCentury = year % 100;
  const int days = date.Day + (13 * month - 1) / 5 + inCentury + inCentury / 4 + century / 4 - 2 * century;
  // The sum can be negative, and % keeps the sign: 1 March 2000 gives -32, then -4, then 3, a
  // Wednesday.
  return (days % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
}

int DaysBetween(const GVDateTime& later, const GVDateTime& earlier) {
  return std::max(DaysSinceEpoch(later) - DaysSinceEpoch(earlier), 0);
}

std::int64_t DateToUnixSeconds(const GVDateTime& date, int hourOffset) {
  return DaysSinceEpoch(date) * kSecondsPerDay + SecondsSinceMidnight(date) - hourOffset * kSecondsPerHour;
}

GVDateTime UnixSecondsToDate(std::int64_t seconds, int hourOffset) {
  const std::int64_t offset = hourOffset * kSecondsPerHour;
  // Clamped before the offset is added, so the sum can't overflow. The local time ends up between
  // 0 and kLatestTime, and anything earlier becomes the start of 1970.
  const std::int64_t local = std::clamp(seconds, -offset, kLatestTime - offset) + offset;

  auto days = static_cast<int>(local / kSecondsPerDay);
  // Each block of four years holds one leap day, so whole blocks are skipped and at most three
  // single years remain. Day 19787 is 13 blocks, leading to 2022, and 794 days; less 365 twice,
  // that leaves 64 days into 2024, which is 5 March.
  int year = kEpochYear + days / kDaysPerFourYears * 4;
  days %= kDaysPerFourYears;
  while (days >= DaysInYear(year)) days -= DaysInYear(year++);
  // days is now less than the year's length, so the loop below ends by December. Beyond that
  // DaysInMonth returns 0 and the loop would not end.
  int month = 1;
  while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);

  return {.Year = year,
          .Month = month,
          .Day = days + 1,
          .Hour = local % kSecondsPerDay / kSecondsPerHour,
          .Min = local % kSecondsPerHour / kSecondsPerMinute,
          .Sec = local % kSecondsPerMinute};
}

GVDateTime UnpackFileTime(FileTime time) {
  const std::tm local = LocalFields(time);
  return {local.tm_year + kFirstTmYear, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// mktime would look at the zone's file again on every call; localtime_r keeps the zone that was read first.
FileTime PackFileTime(const GVDateTime& date) {
  std::tm fields{};
  fields.tm_year = date.Year - kFirstTmYear;
  fields.tm_mon = date.Month - 1;
  fields.tm_mday = date.Day;
  fields.tm_hour = date.Hour;
  fields.tm_min = date.Min;
  fields.tm_sec = date.Sec;
  // Reads the local fields as if they were UTC, which leaves the result off by the local offset.
  // Fields out of range carry over: 31 April becomes 1 May.
  const std::int64_t asUtc = timegm(&fields);
  // The offset at the first guess may be the one from the other side of a change of offset; the second settles it for
  // every time that occurs once. A time that the change skips or repeats gets one of its readings, which one depends on
  // the side of Greenwich (Berlin: the hour after a skipped one and the later of a repeated one; New York: the
  // earlier).
  const std::int64_t guess = asUtc - LocalFields(asUtc).tm_gmtoff;
  // Subtracted from asUtc, not from guess, since this offset replaces the first. In Berlin, on the
  // morning the clocks go forward, 01:30 first finds +2 hours, then the right +1.
  return asUtc - LocalFields(guess).tm_gmtoff;
}

std::int64_t PackedToUnixTime(FileTime time, int hourOffset) {
  // Gives back `time` itself only where hourOffset is the zone's offset at that moment. With the
  // zone at +2 and hourOffset 1 the result is an hour more.
  return DateToUnixSeconds(UnpackFileTime(time), hourOffset);
}

FileTime UnixToPacked(std::int64_t seconds, int hourOffset) {
  return PackFileTime(UnixSecondsToDate(seconds, hourOffset));
}

int DaysBetweenPacked(FileTime a, FileTime b) {
  // Put in order first, because DaysBetween gives 0 for a reversed pair.
  return DaysBetween(UnpackFileTime(std::max(a, b)), UnpackFileTime(std::min(a, b)));
}

int DayOfYear(FileTime time) { return DaysSinceNewYear(UnpackFileTime(time)) + 1; }

int PackedMonth(FileTime time) { return UnpackFileTime(time).Month; }

GVDateTime NowDateTime(const Clock& clock) { return UnpackFileTime(clock.NowPacked()); }

int TodayWeekDay(const Clock& clock) { return DayOfWeekOf(NowDateTime(clock)); }

std::chrono::seconds LocalUtcOffset(const Clock& clock) {
  return std::chrono::seconds(LocalFields(clock.NowPacked()).tm_gmtoff);
}

std::uint32_t DateToDos(const GVDateTime& date) {
  return kDosYear.Packed(std::max(date.Year - kFirstDosYear, 0)) | kDosMonth.Packed(date.Month) |
         kDosDay.Packed(date.Day) | kDosHour.Packed(date.Hour) | kDosMinute.Packed(date.Min) |
         kDosDoubleSecond.Packed(date.Sec / 2);
}

GVDateTime DosFields(std::uint32_t stamp) {
  return {.Year = kFirstDosYear + kDosYear.From(stamp),
          .Month = kDosMonth.From(stamp),
          .Day = kDosDay.From(stamp),
          .Hour = kDosHour.From(stamp),
          .Min = kDosMinute.From(stamp),
          .Sec = 2 * kDosDoubleSecond.From(stamp)};
}

std::optional<GVDateTime> DosToDate(std::uint32_t stamp) {
  const GVDateTime date = DosFields(stamp);
  // The bits can hold values such as hour 31 or second 62. A stamp of 0 has month 0 and gives
  // nothing.
  if (!IsValidDateTime(date)) return std::nullopt;
  return date;
}

}  // namespace gorvan
