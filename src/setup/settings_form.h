#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"
#include "shared/fields.h"
#include "ui/window_box.h"

namespace gorvan {

// The lines that hang a setting below the one above it: " ├─" and " └─".
inline constexpr std::string_view kSubItem = " \xC3\xC4";
inline constexpr std::string_view kLastSubItem = " \xC0\xC4";

struct SettingLabel {
  std::string_view Caption;
  std::string_view HelpLine;
  std::string_view Prefix{};
};

// The texts of the values of an enumeration, from 0.
using Choices = std::span<const std::string_view>;

// Empty for a value without one.
std::string_view ChoiceText(Choices choices, std::uint8_t value);
// Lets the operator pick another value for the field at that place. Esc keeps the value.
std::uint8_t PickChoice(DialogKit& kit, Choices choices, std::uint8_t value, int column, int row);

// A window with a setting on each row, from row 2 down. Each is changed where it is stored, so every way out of the
// window keeps the edits.
//
//   SettingsForm form(kit, {25, 6, 54, 18}, "Advanced options", 24);
//   form.AddSwitch({"Inactive", "If this system is temporarily inactive"}, node.Inactive);
//   form.Edit();
class SettingsForm : public WindowBox {
 public:
  struct Setting {
    std::function<std::string()> Text;
    int Width = 0;
    std::function<void(int column, int row)> Edit;
    // While this is false the setting shows "n/a" and cannot be changed.
    std::function<bool()> Applies{};
  };

  // The values stand in a column that is counted from the left frame. F9 and F10 end the form as Esc does.
  SettingsForm(DialogKit& kit, const ScreenRect& corners, std::string_view title, int valueColumn);

  // Each gives the new setting, which can be changed until the next is added.
  Setting& Add(const SettingLabel& label, Setting setting);
  // For a value that is chosen in another window, while this one is drawn inactive.
  Setting& AddPicked(const SettingLabel& label, int width, std::function<std::string()> text,
                     std::function<void()> pick);
  Setting& AddSwitch(const SettingLabel& label, std::function<bool()> get, std::function<void(bool)> set);
  Setting& AddSwitch(const SettingLabel& label, Boolean& value);
  Setting& AddAddress(const SettingLabel& label, netaddress& value);

  template <typename Option>
  Setting& AddSwitch(const SettingLabel& label, OptionBits<Option>& bits, Option option) {
    return AddSwitch(
        label, [&bits, option] { return bits.Has(option); }, [&bits, option](bool on) { bits.Set(option, on); });
  }

  // A value without a text becomes the first.
  template <typename Enum>
  Setting& AddChoice(const SettingLabel& label, Enum& value, Choices choices) {
    if (static_cast<std::size_t>(value) >= choices.size()) value = {};
    return Add(label,
               {[&value, choices] { return std::string(choices[static_cast<std::size_t>(value)]); }, WidestOf(choices),
                [this, &value, choices](int column, int row) {
                  value = static_cast<Enum>(PickChoice(Kit(), choices, static_cast<std::uint8_t>(value), column, row));
                }});
  }

  // Opens the window, and closes it when the operator is done.
  void Edit();

 private:
  static int WidestOf(Choices choices);
  bool Applies(int item) const;
  void ShowValues();

  int valueColumn_;
  std::vector<Setting> settings_;
};

}  // namespace gorvan
