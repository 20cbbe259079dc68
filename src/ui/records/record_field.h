#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/dialog_kit.h"
#include "ui/records/record_hooks.h"
#include "ui/records/sort_keys.h"

namespace gorvan {

// A field of the record manager's window.
struct EditBOXtype {
  // It shows "n/a" and cannot be edited.
  bool Disabled = false;
  int Column = 0;
  int Row = 0;
  // Of a string; numbers have the width of their kind.
  int Width = 0;

  SortType Kind = SortType::Ext;
  std::size_t Offset = 0;
  // The most characters of a string, the highest value of a number.
  std::int64_t Size = 0;
  // Below 0, a byte or word above Size is a negative number.
  std::int64_t Lowest = 0;
  // For the line editor; empty for any text.
  std::string Picture{};

  // A field of kind Ext is left to these two, either of which may be empty.
  FieldProc EditProc{};
  FieldProc ShowProc{};
  // EditProc opens a window of its own, so the manager's is drawn inactive meanwhile.
  bool OpensWindow = false;
};

void ShowField(DialogKit& kit, const EditBOXtype& field, std::string& record, Colour colour);
// Changes the record's bytes only when the operator gives another value.
void EditField(DialogKit& kit, const EditBOXtype& field, std::string& record, Colour colour);

}  // namespace gorvan
