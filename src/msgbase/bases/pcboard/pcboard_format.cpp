#include "msgbase/bases/pcboard/pcboard_format.h"

#include <chrono>

#include "msgbase/bases/common/text_dates.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace pcboard {

std::string FieldToStr(std::span<const char> field) {
  return std::string(TrimmedRightView({field.data(), field.size()}));
}

void StrToField(std::string_view text, std::span<char> field) { StrToFixedField(text, field, ' '); }

std::optional<GVDateTime> FieldsToDateTime(std::span<const char> date, std::span<const char> time) {
  constexpr int kYearPivot = 80;
  return TextToDateTime({date.data(), date.size()}, {time.data(), time.size()}, kYearPivot);
}

void DateTimeToFields(const GVDateTime& moment, std::span<char> date, std::span<char> time) {
  StrToField(DateToText(moment), date);
  StrToField(TimeToText(moment), time);
}

std::uint16_t DateToJulian(const GVDateTime& date) {
  using namespace std::chrono;
  constexpr sys_days kDayZero = year(1899) / December / 31;
  const sys_days given = year(date.Year) / month(date.Month) / day(date.Day);
  return static_cast<std::uint16_t>((given - kDayZero).count());
}

}  // namespace pcboard

PCBIdxRec IndexEntryOf(const PCBMsgRec& header, std::int64_t offset) {
  constexpr std::uint16_t kNoDate = 0xFFFF;
  const auto date = pcboard::FieldsToDateTime(header.Date, header.Time);
  return {.Offset = static_cast<std::int32_t>(pcboard::IsKilled(header.ActiveFlag) ? -offset : offset),
          .Num = static_cast<std::int32_t>(header.MsgNumber.Value()),
          .ToField = header.ToField,
          .FromField = header.FromField,
          .Status = header.Status,
          .Date = date ? pcboard::DateToJulian(*date) : kNoDate};
}

}  // namespace gorvan
