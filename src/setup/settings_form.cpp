/*
 * Shows a window of settings, one on each row, and lets the operator edit them in place. The Add
 * functions turn a value into a Setting, a set of callbacks that give its text, edit it and tell
 * whether it applies. Edit then loops: the window's menu picks a row, that row's callback changes
 * the value, and all values are drawn again. Items of the base class and settings_ run in
 * parallel, so row n of one belongs to entry n of the other.
 */
#include "setup/settings_form.h"

#include <algorithm>
#include <utility>

#include "ui/editors/field_editors.h"

namespace gorvan {

std::string_view ChoiceText(Choices choices, std::uint8_t value) {
  return value < choices.size() ? choices[value] : std::string_view();
}

std::uint8_t PickChoice(DialogKit& kit, Choices choices, std::uint8_t value, int column, int row) {
  // The field counts its choices from 1 and the stored value from 0. Value 2 is shown as choice 3,
  // and an unchanged 3 comes back as 2.
  IcOBJ field(kit, value + 1, column, row);
  for (const std::string_view choice : choices) field.AddChoice(choice);
  field.Edit();
  return static_cast<std::uint8_t>(field.GetValue() - 1);
}

SettingsForm::SettingsForm(DialogKit& kit, const ScreenRect& corners, std::string_view title, int valueColumn)
    : WindowBox(kit, corners, title), valueColumn_(corners.X1 + valueColumn) {
  FKeysOn = true;
}

// The one place that adds to Items and settings_ together; a row added by AddItem alone would
// shift the link between them. The reference points into a vector, so the next Add may leave it
// dangling.
SettingsForm::Setting& SettingsForm::Add(const SettingLabel& label, Setting setting) {
  AddItem(2, ItemCount() + 2, label.Caption, label.HelpLine);
  Items.back().Prefix = label.Prefix;
  ItemWidth = std::max(ItemWidth, VisibleLength(label.Prefix) + VisibleLength(label.Caption));
  return settings_.emplace_back(std::move(setting));
}

SettingsForm::Setting& SettingsForm::AddPicked(const SettingLabel& label, int width, std::function<std::string()> text,
                                               std::function<void()> pick) {
  // The callback keeps `this`, as do those of the switches and addresses, so the form must stay at
  // its address while it has settings.
  return Add(label, {std::move(text), width, [this, pick = std::move(pick)](int, int) {
                       DrawInactive();
                       pick();
                       DrawActive();
                     }});
}

SettingsForm::Setting& SettingsForm::AddSwitch(const SettingLabel& label, std::function<bool()> get,
                                               std::function<void(bool)> set) {
  // Captures a copy of get, because the original is moved into the edit callback on the next line.
  const auto text = [get] { return std::string(YesNoText(get())); };
  return Add(label, {text, 0, [this, get = std::move(get), set = std::move(set)](int column, int row) {
                       BolOBJ field(Kit(), get(), column, row);
                       field.Toggle();
                       set(field.GetValue());
                     }});
}

SettingsForm::Setting& SettingsForm::AddSwitch(const SettingLabel& label, Boolean& value) {
  // Only a reference to the value is kept, so the value has to outlive the form.
  return AddSwitch(
      label, [&value]() -> bool { return value; }, [&value](bool on) { value = on; });
}

SettingsForm::Setting& SettingsForm::AddAddress(const SettingLabel& label, netaddress& value) {
  return Add(label, {[&value] { return AddressToStr(value); }, AOBJ::kWidth,
                     [this, &value](int column, int row) {
                       AOBJ field(Kit(), value, column, row);
                       field.Edit();
                       value = field.GetValue();
                     }});
}

void SettingsForm::Edit() {
  Open();
  ShowValues();
  // A result outside the range of items ends the loop. Otherwise the menu resumes on the row that
  // was just handled.
  for (int item = Run(1); item >= 1 && item <= ItemCount(); item = Run(item)) {
    if (Applies(item)) settings_[item - 1].Edit(valueColumn_, Items[item - 1].Y);
    // All rows are drawn again, since one edit can change whether other settings apply.
    ShowValues();
  }
  Close();
}

int SettingsForm::WidestOf(Choices choices) {
  int widest = 0;
  for (const std::string_view choice : choices) widest = std::max(widest, VisibleLength(choice));
  return widest;
}

bool SettingsForm::Applies(int item) const {
  const Setting& setting = settings_[item - 1];
  // A setting without an Applies callback can be edited at any time.
  return !setting.Applies || setting.Applies();
}

void SettingsForm::ShowValues() {
  for (int item = 1; item <= ItemCount(); ++item) {
    const Setting& setting = settings_[item - 1];
    Kit().WriteAt(valueColumn_, Items[item - 1].Y, Colours.FieldColour, Applies(item) ? setting.Text() : "n/a",
                  setting.Width);
  }
}

}  // namespace gorvan
