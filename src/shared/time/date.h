// Calendar dates, and the three ways they are counted:
//
//   file time      seconds since 1970 UTC, converted by the system's time zone; also called a packed date
//   Unix seconds   the same count, but converted by a given offset of whole hours east of UTC
//   DOS stamp      local calendar fields in 32 bits, for the formats that prescribe it
//
// No value, however damaged, makes a conversion fail or overflow. Times before 1970 give no meaningful date.
#pragma once

#include <cstdint>
#include <optional>

#include "shared/fields.h"
#include "shared/time/clock.h"

namespace gorvan {

inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kSecondsPerDay = 24 * kSecondsPerHour;

// A local date and time: {2024, 3, 5, 14, 7, 9}.
struct GVDateTime {
  Le<std::uint16_t> Year;
  Le<std::uint16_t> Month;
  Le<std::uint16_t> Day;
  Le<std::uint16_t> Hour;
  Le<std::uint16_t> Min;
  Le<std::uint16_t> Sec;

  bool operator==(const GVDateTime& other) const { return BytesOf(*this) == BytesOf(other); }
};
static_assert(StoredRecord<GVDateTime> && sizeof(GVDateTime) == 12);

// The calendar

// Without the century exception, which first matters in 2100.
constexpr bool IsLeapYear(int year) { return year % 4 == 0; }
// 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);
// The day exists and the time lies within it.
bool IsValidDateTime(const GVDateTime& date);
// 0 for Sunday to 6 for Saturday.
int DayOfWeekOf(const GVDateTime& date);
// The days by which `later` lies after `earlier`, whatever their times of day; 0 when it does not.
int DaysBetween(const GVDateTime& later, const GVDateTime& earlier);

// Unix seconds

std::int64_t DateToUnixSeconds(const GVDateTime& date, int hourOffset = 0);
GVDateTime UnixSecondsToDate(std::int64_t seconds, int hourOffset = 0);

// File times

GVDateTime UnpackFileTime(FileTime time);
FileTime PackFileTime(const GVDateTime& date);
// Between a file time and the Unix seconds of the same local date and time.
std::int64_t PackedToUnixTime(FileTime time, int hourOffset);
FileTime UnixToPacked(std::int64_t seconds, int hourOffset);
// The days between the two local dates, in either order.
int DaysBetweenPacked(FileTime a, FileTime b);
// 1 to 366.
int DayOfYear(FileTime time);
// 1 to 12.
int PackedMonth(FileTime time);

// The present

GVDateTime NowDateTime(const Clock& clock);
// 0 for Sunday to 6 for Saturday.
int TodayWeekDay(const Clock& clock);
// How far local time is ahead of UTC now; negative in the west.
std::chrono::seconds LocalUtcOffset(const Clock& clock);

// DOS stamps: the date word in the high half, the time word in the low one

// Years are kept within 1980 to 2107, and seconds rounded down to even.
std::uint32_t DateToDos(const GVDateTime& date);
// The fields as they are, valid or not.
GVDateTime DosFields(std::uint32_t stamp);
// Nothing when the stamp is not a valid date and time.
std::optional<GVDateTime> DosToDate(std::uint32_t stamp);

constexpr std::uint16_t DosDateWord(std::uint32_t stamp) { return static_cast<std::uint16_t>(stamp >> 16); }
constexpr std::uint16_t DosTimeWord(std::uint32_t stamp) { return static_cast<std::uint16_t>(stamp); }
constexpr std::uint32_t DosStamp(std::uint16_t dateWord, std::uint16_t timeWord = 0) {
  return std::uint32_t{dateWord} << 16 | timeWord;
}

}  // namespace gorvan
