#include "ui/lists/multi_select_view.h"

#include "shared/text/concat.h"
#include "ui/frame.h"

namespace gorvan {
namespace {

constexpr Key kMarkAllKey = TypedKey('<');

}  // namespace

ManagerViewMgrObj::ManagerViewMgrObj(DialogKit& kit, std::string_view title, int width)
    : ViewMgrOBJ(kit, title, width + 1) {
  HandledKeys.Add(kMarkAllKey);
}

ListAction ManagerViewMgrObj::HandleKey(Key key) {
  if (MultiSelect && key == Key::Space) {
    Selection.flip(Current() - 1);
  } else if (MultiSelect && (key == Key::F2 || key == kMarkAllKey)) {
    Selection.all() ? Selection.reset() : Selection.set();
  } else {
    return ViewMgrOBJ::HandleKey(key);
  }
  return ListAction::MoveOn;
}

void ManagerViewMgrObj::DrawLine(int entry, bool current) {
  const char mark = MultiSelect && Selection.test(entry - 1) ? kSelectedMark : ' ';
  WriteLine(entry, current, Concat(' ', mark, HideNumbers ? " " : NumberText(entry), EntryText(entry)));
}

}  // namespace gorvan
