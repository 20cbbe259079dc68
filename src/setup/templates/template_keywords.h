#pragma once

#include <string_view>

#include "ui/dialog_kit.h"

namespace gorvan {

struct TemplateKeyword {
  std::string_view Name;
  // The numbers of the template types in which it may be used, "<all>", or "<fun>" for a function.
  std::string_view Types;
  std::string_view Description;

  // Where the cursor lands in the inserted name: between the parentheses, or else behind it.
  constexpr int CursorOffset() const { return static_cast<int>(Name.size()) - (Name.ends_with(')') ? 1 : 0); }
};

// Shows the table; null after Esc.
const TemplateKeyword* PickTemplateKeyword(DialogKit& kit);

}  // namespace gorvan
