#include "setup/pickers/day_picker.h"

#include <string>

#include "ui/window_box.h"

namespace gorvan {
namespace {

// In the order of the bits of RunDay.
constexpr std::string_view kCaptions[] = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                          "Thursday", "Friday", "Saturday", "All"};
constexpr int kDaysPerWeek = 7;
constexpr int kMarkColumn = 46;
constexpr std::string_view kDayMark = "\xFE";  // ■

RunDay DayOfItem(int item) { return static_cast<RunDay>(1 << (item - 1)); }

void Flip(RunDays& days, RunDay day) {
  const bool on = !days.Has(day);
  if (day == RunDay::EveryDay) days = {};
  days.Clear(RunDay::EveryDay);
  days.Set(day, on);
}

}  // namespace

void PickDays(DialogKit& kit, RunDays& days, int helpTopic) {
  WindowBox window(kit, {33, 9, 48, 20}, "Days");
  window.SetHelpTopic(helpTopic);
  window.FKeysOn = true;
  for (const std::string_view caption : kCaptions) window.AddItem(2, window.ItemCount() + 2, caption);
  window.Open();

  for (int current = 1;;) {
    for (int item = 1; item <= window.ItemCount(); ++item) {
      kit.WriteAt(kMarkColumn, window.Items[item - 1].Y, window.Colours.PickerColour,
                  days.Has(DayOfItem(item)) ? kDayMark : " ");
    }
    current = window.Run(current);
    if (current == WindowBox::kEscaped || current > window.ItemCount()) return;
    Flip(days, DayOfItem(current));
  }
}

void ShowDays(DialogKit& kit, RunDays days, int column, int row, Colour colour) {
  std::string letters;
  for (int day = 0; day < kDaysPerWeek; ++day) letters += RunsOn(days, day) ? kCaptions[day].front() : '-';
  kit.WriteAt(column, row, colour, letters);
}

}  // namespace gorvan
