/*
 * Checks the calendar arithmetic, the time-zone conversions, DOS stamps and the formatting of
 * dates. Functions named after Unix seconds take an hour offset, while file times follow the
 * process's TZ variable. Tests that depend on a zone therefore set it through ScopedEnv, and fixed
 * clocks stand in for the current time.
 */
#include "shared/time/date.h"

#include <limits>

#include <gtest/gtest.h>

#include "shared/time/date_format.h"
#include "support/fixed_clock.h"
#include "support/scoped_env.h"

namespace gorvan {
namespace {

using namespace std::chrono_literals;

// The same moment as test::kTestTime when read as UTC; in Berlin's winter time it lies 3600
// seconds earlier.
constexpr GVDateTime kTuesday{2024, 3, 5, 14, 7, 9};
// A POSIX zone rule: one hour ahead of UTC, with summer time from the last Sunday of March to the
// last Sunday of October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(Date, TheCalendarAgreesWithTheSystemsUntil2099) {
  // 1 January 1970 was a Thursday, and Sunday counts as 0.
  int weekDay = 4;
  // Each day is sampled at 12:34:56. UnpackFileTime follows the local zone, so the comparison with
  // the UTC date below needs the process to run in UTC.
  for (FileTime time = 45296; UnpackFileTime(time).Year < 2100; time += kSecondsPerDay, weekDay = (weekDay + 1) % 7) {
    const GVDateTime date = UnpackFileTime(time);
    ASSERT_EQ(UnixSecondsToDate(time), date) << time;
    ASSERT_EQ(DateToUnixSeconds(date), time);
    ASSERT_EQ(DayOfWeekOf(date), weekDay) << time;
  }
}

TEST(Date, TheHourOffsetCountsEastwards) {
  EXPECT_EQ(DateToUnixSeconds({1970, 1, 1, 1, 0, 0}, 1), 0);
  EXPECT_EQ(UnixSecondsToDate(test::kTestTime, -15), (GVDateTime{2024, 3, 4, 23, 7, 9}));
}

TEST(Date, FileTimesFollowTheZoneAndItsSummerTime) {
  const test::ScopedEnv zone("TZ", kBerlin);
  constexpr FileTime kSummer = 1719786600;  // 2024-06-30 22:30 UTC
  EXPECT_EQ(UnpackFileTime(kSummer), (GVDateTime{2024, 7, 1, 0, 30, 0}));
  EXPECT_EQ(PackFileTime({2024, 7, 1, 0, 30, 0}), kSummer);
  EXPECT_EQ(PackFileTime(kTuesday), test::kTestTime - 3600);
  EXPECT_EQ(PackedMonth(kSummer), 7);
  // 182 days of a leap year lie before 1 July.
  EXPECT_EQ(DayOfYear(kSummer), 183);
  EXPECT_EQ(TodayWeekDay(test::FixedClock(kSummer)), 1);
  // The local reading 00:30 is taken as UTC+1, giving 23:30 UTC, although summer time is two hours
  // ahead.
  EXPECT_EQ(PackedToUnixTime(kSummer, 1), kSummer + 3600);
  EXPECT_EQ(UnixToPacked(kSummer + 3600, 1), kSummer);
  EXPECT_EQ(LocalUtcOffset(test::FixedClock(kSummer)), 2h);
  EXPECT_EQ(LocalUtcOffset(test::FixedClock()), 1h);
}

TEST(Date, EveryLocalTimeOfAYearPacksBackToItsMoment) {
  const test::ScopedEnv zone("TZ", kBerlin);
  // A step one second short of half an hour lets the samples drift through the minutes and
  // seconds.
  for (FileTime time = PackFileTime({2024, 1, 1}); time < PackFileTime({2025, 1, 1}); time += 1799) {
    const GVDateTime local = UnpackFileTime(time);
    // Local times are compared, not moments, because the repeated hour in October has two moments
    // for one local time.
    ASSERT_EQ(UnpackFileTime(PackFileTime(local)), local) << time;
  }
  // The hour that summer time skips reads as the hour after it; the hour that is repeated gives its later moment.
  EXPECT_EQ(PackFileTime({2024, 3, 31, 2, 30, 0}), PackFileTime({2024, 3, 31, 3, 30, 0}));
  // This is 01:30 UTC, after the clocks went back; the first 02:30 was an hour earlier.
  EXPECT_EQ(PackFileTime({2024, 10, 27, 2, 30, 0}), 1729992600);
  EXPECT_EQ(PackFileTime({2024, 2, 30}), PackFileTime({2024, 3, 1}));
}

TEST(Date, DaysAreCountedByTheCalendar) {
  // The time of day is ignored: from 28 to 29 February to 1 March makes 2. A negative distance
  // gives 0, but the packed form below gives the distance in either order.
  EXPECT_EQ(DaysBetween({2024, 3, 1}, {2024, 2, 28, 23, 59, 59}), 2);
  EXPECT_EQ(DaysBetween({2024, 2, 28}, {2024, 3, 1}), 0);
  const FileTime midnight = PackFileTime({2024, 1, 1});
  EXPECT_EQ(DaysBetweenPacked(midnight - 60, midnight + 60), 1);
  EXPECT_EQ(DaysBetweenPacked(midnight + 60, midnight - 60), 1);
}

TEST(Date, DamagedValuesStillGiveADate) {
  EXPECT_EQ(UnixSecondsToDate(-1), (GVDateTime{1970, 1, 1}));
  for (const FileTime time : {std::numeric_limits<FileTime>::min(), std::numeric_limits<FileTime>::max()}) {
    EXPECT_TRUE(IsValidDateTime(UnixSecondsToDate(time, 12)));
    EXPECT_TRUE(IsValidDateTime(UnpackFileTime(time)));
  }
}

TEST(Date, DosStamps) {
  // The date word is 44 years since 1980, month 3, day 5. Seconds are stored halved, so 9 is kept
  // as 4 and comes back as 8.
  EXPECT_EQ(DateToDos(kTuesday), 0x586570E4U);
  EXPECT_EQ(DosToDate(DosStamp(0x5865, 0x70E4)), (GVDateTime{2024, 3, 5, 14, 7, 8}));
  // Years outside the format are limited: 1970 becomes 1 January 1980, and 2200 becomes 2107, the
  // last year that seven bits can hold.
  EXPECT_EQ(DateToDos({1970, 1, 1}), 0x00210000U);
  EXPECT_EQ(DosDateWord(DateToDos({2200, 1, 1})), 0xFE21);
  // No month, 30 February, hour 24 and second 60.
  for (const std::uint32_t bad : {0U, 0x585E0000U, 0x5865C000U, 0x5865001EU}) EXPECT_FALSE(DosToDate(bad)) << bad;
}

TEST(DateFormat, FillsInPlaceholders) {
  EXPECT_EQ(FormatDate(kTuesday, "%Ddd%, %d% %MMM% %yyyy% (%yy%)"), "Tue, 5 MAR 2024 (24)");
  // A lone percent sign and a placeholder for the time stay in the text as they are.
  EXPECT_EQ(FormatDate(kTuesday, "%YY%%MM%%DD% %m%/%y% %ddd% 100% %hh%"), "240305 3/2024 tue 100% %hh%");
  // Month 13 is shown as January.
  EXPECT_EQ(FormatDate({2024, 13, 5}, "%Mmm% %mm%"), "Jan 01");
  EXPECT_EQ(FormatTime({.Hour = 9, .Min = 5, .Sec = 7}, "%hh%:%mm%:%ss% %h%h%m%m%s%"), "09:05:07 9h5m7");
}

TEST(DateFormat, Styles) {
  EXPECT_EQ(FormatPackedDateStyle(DateType::European, test::kTestTime), "05-03-24");
  EXPECT_EQ(FormatDateStyle(DateType::American, kTuesday), "03-05-24");
  EXPECT_EQ(FormatDateStyle(DateType::Scandinavian, kTuesday), "24-03-05");
  EXPECT_EQ(FormatDateStyle(DateType{9}, kTuesday), "");
}

TEST(DateFormat, ThePathStampCarriesUtcSecondsAndLocalTime) {
  const test::ScopedEnv zone("TZ", kBerlin);
  const test::FixedClock clock(test::kTestTime - 3600);
  EXPECT_EQ(PathTimeStamp(clock, 1), "1709644029 TUE MAR 5 14:07:09 2024 UTC+0100");
  // The local time is kept and read under the given offset: 14:07:09 at UTC-5 is 19:07:09 UTC,
  // 21600 seconds after the line above.
  EXPECT_EQ(PathTimeStamp(clock, -5), "1709665629 TUE MAR 5 14:07:09 2024 UTC-0500");
  EXPECT_TRUE(PathTimeStamp(clock, 0).ends_with("UTC+0000"));
}

TEST(DateFormat, KnowsThreeLetterNames) {
  EXPECT_EQ(MonthFromName("feb"), 2);
  EXPECT_EQ(MonthFromName("February"), 0);
  // Names count from Sunday as 1, unlike the week days above, where Sunday is 0.
  EXPECT_EQ(DayFromName("sat"), 7);
}

}  // namespace
}  // namespace gorvan
