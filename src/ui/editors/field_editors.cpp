/*
 * Runs the edits of form fields. Typed values go to a line editor with the field's place and
 * limits; Takes notes the key and says whether the result replaces the value, and the field is
 * then shown again. Choices are picked in a window and yes or no is flipped, both without setting
 * LastKey. A disabled field returns before any of this, except a path field, which edits through a
 * temporary text field.
 */
#include "ui/editors/field_editors.h"

#include <algorithm>
#include <cstdlib>

#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/message_box.h"
#include "ui/screen_reader_fields.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

constexpr std::size_t kMostChoices = 23;
constexpr std::size_t kLongestChoice = 50;

int LengthOf(std::string_view text) { return static_cast<int>(text.size()); }

void OfferToCreate(DialogKit& kit, const std::string& directory) {
  if (DirExists(directory)) return;
  const char answer = MSGboxOBJ(kit, {}).AddLine("Create directory?").AddButton("Yes").AddButton("No ").Run();
  if (answer == 'Y' && !MakeDirPath(directory)) OkBox(kit, "Error creating directory");
}

// The last slash goes before the directory is looked up, but a lone "/" stays. It is put back only
// while the path is shorter than kLongestPath, so that the result still fits. The path is kept
// whatever the user answers.
std::string CheckedDirectory(DialogKit& kit, std::string_view text) {
  std::string directory = WithForwardSlashes(text);
  if (directory.size() > 1 && directory.ends_with('/')) directory.pop_back();
  OfferToCreate(kit, directory);
  return directory.size() < POBJ::kLongestPath ? AsDirectory(directory) : directory;
}

// "banana" gives "abn". The code is an int because an 8-bit counter would never pass UINT8_MAX and
// end the loop.
std::string DistinctCharacters(std::string_view text) {
  std::string set;
  for (int code = 1; code <= UINT8_MAX; ++code) {
    if (Contains(text, static_cast<char>(code))) set += static_cast<char>(code);
  }
  return set;
}

bool HasBadZone(std::string_view text) {
  return Contains(text, ':') && !ParseNumber<std::uint16_t>(CutAtChar(text, ':'));
}

}  // namespace

std::string_view YesNoText(bool value) { return value ? "Yes" : "No "; }

KeySet FieldTerminators(const DialogKit& kit) {
  return kit.AnnounceFields ? KeySet{Key::Enter, Key::F9, Key::F10} : KeySet{Key::Enter};
}

void EditObj::ShowText(std::string_view text, int width) const {
  kit_.WriteAt(Place.Column, Place.Row, kit_.Colours().FieldValueColour, Disabled ? "n/a" : text, width);
}

void StrOBJ::Edit() {
  if (Disabled) return;
  const std::string picture = picture_.empty() && PathMode ? Replicate('A', maxLength_) : picture_;
  const auto edited = EditPicture(Kit(), text_, Place, {maxLength_, picture, Width});
  if (Takes(edited)) text_ = edited.Value;

  // These steps also run after Esc, on the text that was kept. PathMode goes before SetMode when
  // both are set.
  if (PathMode && !text_.empty()) {
    text_ = CheckedDirectory(Kit(), text_);
  } else if (SetMode) {
    text_ = DistinctCharacters(text_);
  }
  if (MustExist && !text_.empty() && !FileExistsShort(text_)) WarningBox(Kit(), "Unable to find file!");
  Show();
}

void POBJ::Edit() {
  // This field has its own Disabled and LastKey, and neither is passed on in either direction.
  StrOBJ field(Kit(), path_, Place.Column, Place.Row, kLongestPath);
  field.Width = Width;
  field.PathMode = true;
  field.Edit();
  path_ = field.GetValue();
}

// The width has room for a minus sign before the digits of min, and for "n/a": 0 to 99 gives 3,
// and -100 to 50 gives 4.
ItOBJ::ItOBJ(DialogKit& kit, std::int64_t value, int column, int row, std::int64_t min, std::int64_t max)
    : EditObj(kit, column, row),
      Width(std::max({LengthOf(IntStr(max)), LengthOf(IntStr(std::abs(min))) + 1, 3})),
      value_(value),
      min_(min),
      max_(max) {}

void ItOBJ::Edit() {
  if (Disabled) return;
  const auto edited = EditLongInt(Kit(), value_, Place, min_, max_);
  if (Takes(edited)) value_ = edited.Value;
  Show();
}

void ItOBJ::Show() const { ShowText(IntStr(value_), Width); }

RelOBJ::RelOBJ(DialogKit& kit, double value, int column, int row, double min, double max)
    : EditObj(kit, column, row),
      Width(std::max(LengthOf(RealStr(max)), LengthOf(RealStr(min)) + 1)),
      value_(value),
      min_(min),
      max_(max) {}

void RelOBJ::Edit() {
  if (Disabled) return;
  // The digits before the point: a field of width 5 for 0 to 99.99 has 2. A negative min takes one
  // more column for the sign.
  const int digits = Width - LengthOf(min_ < 0 ? "-.00" : ".00");
  const auto edited = EditNumber(Kit(), value_, Place, {digits, 2, min_, max_});
  if (Takes(edited)) value_ = edited.Value;
  Show();
}

void RelOBJ::Show() const { ShowText(RealStr(value_), Width); }

void IcOBJ::AddChoice(std::string_view text) {
  if (choices_.size() >= kMostChoices) return;
  choiceWidth_ = std::max(choiceWidth_, VisibleLength(choices_.emplace_back(text.substr(0, kLongestChoice))));
}

// The view points into choices_, so it must not be held across AddChoice.
std::string_view IcOBJ::CurrentText() const {
  return current_ >= 1 && current_ <= std::ssize(choices_) ? choices_[current_ - 1] : std::string_view();
}

void IcOBJ::Edit() {
  if (Disabled) return;
  const Colour colour = Kit().Colours().FieldValueColour;
  if (Kit().AnnounceFields && !AnnounceField(Kit(), Place.Column, Place.Row, colour, CurrentText(), choiceWidth_))
    return;
  {
    // The block closes the window first and then puts the offsets back, so that the field below is
    // drawn in its own place.
    const auto offsets = Kit().SetScreenOffsets(kCentredLayout);
    const int count = static_cast<int>(choices_.size());
    const int left = (76 - choiceWidth_) / 2;
    const int top = (21 - count) / 2;
    WindowBox window(Kit(), {left, top, left + choiceWidth_ + 3, top + count + 3}, "Select");
    for (const std::string& choice : choices_) window.AddItem(2, window.ItemCount() + 2, choice);
    window.Open();
    if (const int item = window.Run(current_); item != WindowBox::kEscaped) current_ = item;
  }
  ShowText(CurrentText(), choiceWidth_);
}

// Belongs after the last AddChoice: with 3 choices a 5 becomes 1, and with none every number does.
void IcOBJ::Show() {
  if (current_ < 1 || current_ > std::ssize(choices_)) current_ = 1;
  ShowText(CurrentText(), Disabled ? choiceWidth_ : choiceWidth_ + 1);
}

void BolOBJ::Toggle() {
  if (Disabled) return;
  if (!AnnounceField(Kit(), Place.Column, Place.Row, Kit().Colours().FieldValueColour, YesNoText(value_), 0)) return;
  value_ = !value_;
  Show();
}

void AOBJ::Edit() {
  if (Disabled) return;
  const auto edited = EditPicture(Kit(), AddressToStr(value_), Place, {kWidth, Replicate('M', kWidth)});
  if (Takes(edited)) {
    const std::optional<netaddress> address = ReadAddress(edited.Value);
    // A text that cannot be read leaves an empty address, not the old one. A bad zone is reported
    // too, but the address that was read stays.
    value_ = address.value_or(netaddress{});
    if (!address || HasBadZone(edited.Value)) OkBox(Kit(), "Invalid address");
  }
  Show();
}

void AOBJ::Show() const { ShowText(AddressToStr(value_), kWidth); }

}  // namespace gorvan
