#include "setup/links/list_screens.h"

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/frame.h"
#include "ui/message_box.h"

namespace gorvan {

EditingList::EditingList(DialogKit& kit, std::string_view title, int width) : ViewMgrOBJ(kit, title, width) {
  KeyHint = "~Ins~ert ~Del~ete";
  HandledKeys = {Key::Enter, TypedKey('D'), TypedKey('E')};
}

std::string EditingList::NumberPrefix(int entry) { return PadLeft(IntStr(entry), 3) + "  "; }

void EditingList::DrawLine(int entry, bool current) { WriteLine(entry, current, Concat(' ', EntryText(entry))); }

ListAction EditingList::HandleKey(Key key) {
  const bool empty = EntryCount() == 0;
  if (key == Key::Ins || (key == Key::Enter && empty)) {
    RunOverList(*this, [&] { Insert(); });
  } else if (key == Key::Enter) {
    RunOverList(*this, [&] { Edit(false); });
  } else if (key == Key::Del && !empty) {
    Remove();
  }
  return ListAction::Stay;
}

void EditingList::Insert() {
  if (EntryCount() >= MaxEntries) return RefuseEntry();
  const ListCursor before = Cursor;
  Cursor.MoveTo(EntryCount());
  InsertLine("");
  if (!Edit(true)) Cursor = before;
}

bool EditingList::Edit(bool isNew) {
  const EditResult result = EditEntry(Current(), isNew);
  if (result == EditResult::Redundant) OkBox(Kit(), "Redundant entry");
  if (result != EditResult::Kept) Remove();
  return result == EditResult::Kept;
}

void EditingList::Remove() {
  RemoveEntry(Current());
  DeleteLine();
}

void MarkedList::DrawLine(int entry, bool current) {
  std::string marks;
  if (ShowMarks && IsMarked(entry)) {
    marks = Concat(ColourEscape(Colours.PickerColour), kSelectedMark, ColourEscape(LineColour(current)), ' ');
  } else if (ShowMarks) {
    marks = "  ";
  }
  WriteLine(entry, current, Concat(' ', marks, EntryText(entry)));
}

void RunOverList(ViewMgrOBJ& list, const std::function<void()>& form) {
  list.DrawInactive();
  const auto offsets = list.Kit().SetScreenOffsets(kCentredLayout);
  form();
}

}  // namespace gorvan
