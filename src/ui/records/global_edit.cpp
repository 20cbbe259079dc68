// What a ManagerOBJ does with its list of all records: going to one, and changing many at once.
#include <algorithm>

#include "ui/message_box.h"
#include "ui/records/record_manager.h"

namespace gorvan {

void ManagerOBJ::Browse() { position_ = browseList_->Choose(position_, ListFilter).value_or(position_); }

void ManagerOBJ::RunGlobalEdit() {
  while (globalEdit_ && !GlobalEditDone && globalOk_ && globalOk_()) {
    const EntriesArrayType marked = SelectForGlobalEdit();
    if (marked.any() && AskProcessChanges() && ProcessChanges(marked) && globalDone_) globalDone_();
  }
}

EntriesArrayType ManagerOBJ::SelectForGlobalEdit() {
  EntriesArrayType marked;
  const std::size_t preselectable = PreselectOk && Preselect ? std::min(pair_->Count(), marked.size()) : 0;
  for (std::size_t position = 0; position < preselectable; ++position) {
    std::string key = pair_->ReadIndexEntry(position).Key;
    marked[position] = Preselect(key);
  }
  return browseList_->Mark(position_, marked);
}

bool ManagerOBJ::AskProcessChanges() { return AskYesNo(Kit(), "Process changes ?"); }

// Stops at the first record that cannot be written.
bool ManagerOBJ::ProcessChanges(const EntriesArrayType& marked) {
  constexpr Colour kBlinkingYellow = 0x8E;
  Kit().ShowKeyLine("~Working...~", Kit().Colours().Window.KeyLineColour, kBlinkingYellow);
  for (std::size_t position = 0; position < std::min(pair_->Count(), marked.size()); ++position) {
    if (!marked[position]) continue;
    std::string record = pair_->ReadRecord(position);
    if (!globalEdit_(record)) continue;
    if (!pair_->WriteRecord(position, record)) return false;
    browseList_->UpdateBrowseLine(position, position);
    if (position == position_) ShowRecord(record);
  }
  return true;
}

}  // namespace gorvan
