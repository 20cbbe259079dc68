#pragma once

#include <bitset>
#include <string_view>

#include "ui/lists/list_view.h"

namespace gorvan {

// Bit n - 1 stands for entry n.
using EntriesArrayType = std::bitset<ViewMgrOBJ::kMostEntries>;

// The record manager's list, with a column for marks.
class ManagerViewMgrObj : public ViewMgrOBJ {
 public:
  ManagerViewMgrObj(DialogKit& kit, std::string_view title, int width);

  // Space marks or unmarks the current entry; F2 and "<" mark all, or unmark all after that.
  bool MultiSelect = false;
  EntriesArrayType Selection;

 protected:
  ListAction HandleKey(Key key) override;
  void DrawLine(int entry, bool current) override;
};

}  // namespace gorvan
