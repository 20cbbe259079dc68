// The fields of a form: each shows and edits one value at a fixed place.
//
//   ItOBJ days(kit, setup.Days, 40, 12, 0, 99);
//   days.Edit();
//   setup.Days = days.GetValue();
//
// An edit that is left with Esc keeps the value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"
#include "ui/editors/line_editor.h"

namespace gorvan {

// "Yes", or "No " with a blank that makes it as wide.
std::string_view YesNoText(bool value);

// The keys besides Esc that end the edit of a field: Enter, and in announce-fields mode F9 and F10.
KeySet FieldTerminators(const DialogKit& kit);

class EditObj {
 public:
  // The field shows "n/a" and cannot be edited.
  bool Disabled = false;
  EditPlace Place;
  // The key that ended the last edit.
  Key LastKey{};

 protected:
  EditObj(DialogKit& kit, int column, int row) : Place{column, row, FieldTerminators(kit)}, kit_(kit) {}

  DialogKit& Kit() const { return kit_; }
  void ShowText(std::string_view text, int width) const;

  // Notes the key, and says whether the edited value counts.
  template <typename T>
  bool Takes(const Edited<T>& edited) {
    LastKey = edited.LastKey;
    return !edited.Abandoned();
  }

 private:
  DialogKit& kit_;
};

class StrOBJ : public EditObj {
 public:
  StrOBJ(DialogKit& kit, std::string_view text, int column, int row, int maxLength, std::string_view picture = {})
      : EditObj(kit, column, row), Width(maxLength + 1), text_(text), maxLength_(maxLength), picture_(picture) {}

  int Width;
  // The text is a set: its characters are sorted and each is kept once.
  bool SetMode = false;
  // The text is a directory: it gets "/" as separator and at its end, and the user is offered to create it.
  bool PathMode = false;
  // The user is warned when the text names no file.
  bool MustExist = false;

  void Edit();
  void Show() const { ShowText(text_, Width); }
  const std::string& GetValue() const { return text_; }

 private:
  std::string text_;
  int maxLength_;
  std::string picture_;
};

// A directory.
class POBJ : public EditObj {
 public:
  static constexpr int kLongestPath = 60;

  POBJ(DialogKit& kit, std::string_view path, int column, int row)
      : EditObj(kit, column, row), path_(path.substr(0, kLongestPath)) {}

  int Width = kLongestPath;

  // Edits even when Disabled, and leaves LastKey alone.
  void Edit();
  void Show() const { ShowText(path_, Width); }
  const std::string& GetValue() const { return path_; }

 private:
  std::string path_;
};

// An integer.
class ItOBJ : public EditObj {
 public:
  ItOBJ(DialogKit& kit, std::int64_t value, int column, int row, std::int64_t min, std::int64_t max);

  int Width;

  void Edit();
  void Show() const;
  std::int64_t GetValue() const { return value_; }

 private:
  std::int64_t value_;
  std::int64_t min_;
  std::int64_t max_;
};

// A number with two decimals.
class RelOBJ : public EditObj {
 public:
  RelOBJ(DialogKit& kit, double value, int column, int row, double min, double max);

  int Width;

  void Edit();
  void Show() const;
  double GetValue() const { return value_; }

 private:
  double value_;
  double min_;
  double max_;
};

// One of a list of choices, numbered from 1, which is picked in a window.
class IcOBJ : public EditObj {
 public:
  IcOBJ(DialogKit& kit, int current, int column, int row) : EditObj(kit, column, row), current_(current) {}

  // At most 23 of 50 characters.
  void AddChoice(std::string_view text);
  void Edit();
  // A number that is no choice becomes 1.
  void Show();
  int GetValue() const { return current_; }

 private:
  std::string_view CurrentText() const;

  std::vector<std::string> choices_;
  int current_;
  int choiceWidth_ = 0;
};

// Yes or No.
class BolOBJ : public EditObj {
 public:
  BolOBJ(DialogKit& kit, bool value, int column, int row) : EditObj(kit, column, row), value_(value) {}

  void Toggle();
  void Show() const { ShowText(YesNoText(value_), 0); }
  bool GetValue() const { return value_; }

 private:
  bool value_;
};

// An address. One that is typed without a zone has zone 0, which is no address.
class AOBJ : public EditObj {
 public:
  static constexpr int kWidth = 22;

  AOBJ(DialogKit& kit, const netaddress& value, int column, int row) : EditObj(kit, column, row), value_(value) {}

  void Edit();
  void Show() const;
  const netaddress& GetValue() const { return value_; }

 private:
  netaddress value_;
};

}  // namespace gorvan
