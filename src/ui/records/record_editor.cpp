// The form in which a ManagerOBJ edits one record. Every edit goes to a work copy until it is saved.
#include "shared/text/concat.h"
#include "ui/message_box.h"
#include "ui/records/record_manager.h"
#include "ui/screen_reader_fields.h"

namespace gorvan {

void ManagerOBJ::AddRecord(EditKind kind) { pair_->Count() < MaxRecords ? EditRecord(kind) : TooManyRecords(); }

void ManagerOBJ::TooManyRecords() { OkBox(Kit(), Concat("You can not enter more than ", MaxRecords, " entries")); }

void ManagerOBJ::EditRecord(EditKind kind) {
  const bool addNew = kind != EditKind::Existing;
  HighlightOn = !Kit().AnnounceFields;
  work_ = kind == EditKind::New ? defaultRecord_ : curRecord_;
  if (InitRecord) InitRecord(*work_, kind);
  if (pair_->Count() == 0) ClearArea();
  ExternalEdit ? RunExternalEdit(addNew) : RunForm(addNew);
  work_.reset();
}

void ManagerOBJ::RunExternalEdit(bool addNew) {
  const std::size_t added = addNew ? 1 : 0;
  DrawInactive();
  if (ExternalEdit(*work_, position_ + 1 + added, pair_->Count() + added, addNew)) Save(addNew);
  DrawActive();
}

void ManagerOBJ::RunForm(bool addNew) {
  const std::size_t count = pair_->Count();
  Header = addNew ? Concat("Adding new entry ", count + 1, '/', count + 1)
                  : Concat("Editing entry ", position_ + 1, '/', count);
  ShowRecord(*work_);
  DrawActive();

  // Choosing a field counts as a change, and so does any hot key.
  HotKeyUsed = false;
  for (int item = 1; item != 0;) {
    item = WindowBox::Run(item);
    if (item == kEndedByF9) return;
    if (item == kEscaped || item == kEndedByF10) {
      item = HotKeyUsed ? LeaveForm(item == kEscaped, addNew) : 0;
    } else {
      EditItem(item);
    }
    if (RedrawRequest) ShowRecord(*work_);
  }
}

void ManagerOBJ::EditItem(int item) {
  if (item > FieldCount() || Field(item).Disabled) return;
  const EditBOXtype& field = Field(item);
  HotKeyUsed = true;
  if (field.OpensWindow) {
    DrawInactive();
    // The window that opens is laid out by its own places, not kept off the key line as this one.
    const auto offsets = Kit().SetScreenOffsets({Kit().Offsets().RowOffsetOn, Kit().Offsets().ColumnOffsetOn});
    EditField(Kit(), field, *work_, Colours.FieldColour);
  } else {
    EditField(Kit(), field, *work_, Colours.FieldColour);
  }
  if (field.OpensWindow) DrawActive();
  ShowField(Kit(), field, *work_, Colours.FieldColour);
}

// Gives the item to go on with, or 0 when the form is done. After a failed save it stays open, with the edits.
int ManagerOBJ::LeaveForm(bool ask, bool addNew) {
  FlushTypeAhead(Kit());
  const Leaving leaving = ask ? AskSaveChanges(addNew) : Leaving::Save;
  if (leaving != Leaving::Save) return leaving == Leaving::Discard ? 0 : PrevItem;
  if (const int faulty = checkFields_ ? checkFields_(*work_) : 0; faulty != 0) return faulty;
  if (CheckDuplicate(*work_, addNew)) return 1;
  if (AfterEdit) AfterEdit(*work_);
  return *work_ == curRecord_ || Save(addNew) ? 0 : PrevItem;
}

ManagerOBJ::Leaving ManagerOBJ::AskSaveChanges(bool addNew) {
  if (!addNew && *work_ == curRecord_) return Leaving::Save;
  const char answer = MSGboxOBJ(Kit()).AddLine("Save changes?").AddButton("Yes").AddButton("No ").Run();
  if (answer == kEscAnswer) return Leaving::BackToForm;
  return answer == 'N' ? Leaving::Discard : Leaving::Save;
}

bool ManagerOBJ::CheckDuplicate(std::string_view record, bool addNew) {
  const std::string key = BuildKey(record, layout_.Segments);
  for (std::size_t position = 0; CheckDuplicates && position < pair_->Count(); ++position) {
    if (!addNew && position == position_) continue;
    if (CompareSegment(pair_->ReadIndexEntry(position).Key, key, layout_.Segments.front()) != 0) continue;
    OkBox(Kit(), "Duplicate entry");
    return true;
  }
  return false;
}

bool ManagerOBJ::Save(bool addNew) {
  const auto saved = addNew ? pair_->AddRecord(*work_) : pair_->ReplaceRecord(position_, *work_);
  if (!saved) return false;
  browseList_->UpdateBrowseLine(*saved, addNew ? std::nullopt : std::optional(position_));
  position_ = *saved;
  if (AfterSave) AfterSave(*work_);
  return true;
}

}  // namespace gorvan
