// How a ManagerOBJ is set up, and its view of the records.
#include "ui/records/record_manager.h"

#include <algorithm>
#include <utility>

#include "shared/fatal_error.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "ui/message_box.h"
#include "ui/records/record_search.h"

namespace gorvan {
namespace {

constexpr std::size_t kLargestRecord = 10240;
constexpr std::size_t kLongestName = 8;
constexpr std::size_t kMostSegments = 5;
constexpr std::size_t kMostColumns = 5;
constexpr std::size_t kMostFields = 100;
constexpr std::size_t kMostDisplayHooks = 20;

}  // namespace

ManagerOBJ::ManagerOBJ(DialogKit& kit, std::string_view path, std::string_view name, std::size_t recordSize,
                       const ScreenRect& corners, std::string_view title)
    : WindowBox(kit, corners, title),
      layout_{std::string(path), std::string(name.substr(0, kLongestName)), recordSize} {
  if (recordSize > kLargestRecord) throw FatalError("Record size larger than maximum!");
  defaultRecord_ = curRecord_ = std::string(recordSize, '\0');
  FKeysOn = true;
  HotKeysOn = true;
}

// Takes the length of the key so far as the new segment's start in the key, so the order of calls
// is the order within the key. Segments of 4 and 2 bytes start at 0 and 4. A sixth segment is
// dropped without a word.
void ManagerOBJ::AddKeySegment(const RecordSlice& value, std::string_view name) {
  IndexArray& segments = layout_.Segments;
  if (segments.size() < kMostSegments) segments.push_back({value, std::string(name), KeyLength(segments)});
}

void ManagerOBJ::AddColumn(BrowseColumn column) {
  if (browseStyle_.Columns.size() < kMostColumns) browseStyle_.Columns.push_back(std::move(column));
}

// Places the field by the window's corners as they are now. Width keeps the low 8 bits of the
// size, so 40 stays 40 and 65535 gives 255; that matters for strings alone, since a number has the
// width of its kind.
void ManagerOBJ::AddField(SortType kind, int dx, int dy, std::size_t offset, std::int64_t size,
                          std::string_view picture) {
  if (fields_.size() >= kMostFields) return;
  fields_.push_back({.Column = Corners.X1 + dx,
                     .Row = Corners.Y1 + dy,
                     .Width = static_cast<std::uint8_t>(size),
                     .Kind = kind,
                     .Offset = offset,
                     .Size = size,
                     .Picture = std::string(picture)});
}

// Kind is not set and so stays Ext, which is what leaves the field to the two hooks.
void ManagerOBJ::AddCustomField(int dx, int dy, FieldProc edit, FieldProc show, bool opensWindow) {
  if (fields_.size() >= kMostFields) return;
  fields_.push_back({.Column = Corners.X1 + dx,
                     .Row = Corners.Y1 + dy,
                     .EditProc = std::move(edit),
                     .ShowProc = std::move(show),
                     .OpensWindow = opensWindow});
}

void ManagerOBJ::AddDisplayHook(int dx, int dy, FieldProc hook) {
  if (displayHooks_.size() >= kMostDisplayHooks) return;
  displayHooks_.push_back({Corners.X1 + dx, Corners.Y1 + dy, std::move(hook)});
}

// The offsets have to be turned into screen places before the base class gets the key, as it is
// handed on by move.
void ManagerOBJ::AddKey(HotKey key) {
  key.Column += Corners.X1;
  key.Row += Corners.Y1;
  WindowBox::AddKey(std::move(key));
}

// A shorter record is filled up with zero bytes, so that the key segments and fields at its end
// still have bytes to read.
void ManagerOBJ::SetDefaultRecord(std::string_view record) {
  defaultRecord_ = PadRight(record, layout_.RecordSize, '\0');
}

void ManagerOBJ::SetGlobalHooks(GlobalEditType edit, GlobalOkType ok, GlobalDoneType done) {
  globalEdit_ = std::move(edit);
  globalOk_ = std::move(ok);
  globalDone_ = std::move(done);
}

void ManagerOBJ::Run() {
  // On a screen with fewer rows than the layout, the window and all that is drawn in it move up off the key line.
  const ScreenOffsets found = Kit().Offsets();
  const auto offsets = Kit().SetScreenOffsets({found.RowOffsetOn, found.ColumnOffsetOn, Corners.Y1, Corners.Y2});
  const SavedScreen saved(Kit(), {.Draw = [this] { DrawFrame(Active()); }, .Area = Corners});
  // The pair takes its own copy of the layout when it is made below, so these public settings are
  // carried over first. A change to them while the manager runs does not reach the pair.
  layout_.CompareStart = CompareStart;
  browseStyle_.ShowNumbers = ShowNumbers;
  browseStyle_.HelpTopic = HelpTopic;
  // Open has already told the operator what went wrong, so there is nothing left to report here.
  if (!pair_.emplace(Kit(), layout_).Open()) return;
  browseList_.emplace(Kit(), *pair_, browseStyle_);

  // Without records the window is not drawn yet, because the record view begins with a question
  // over the saved screen.
  if (pair_->Count() > 0) {
    ClearArea();
    DrawActive();
  }
  if (StartMode == ManagerStart::AddOne) {
    AddRecord(EditKind::New);
  } else if (StartMode == ManagerStart::EditDefault) {
    FindDefault();
  } else {
    ViewRecords();
  }
  pair_->CloseFiles();
}

std::string ManagerOBJ::KeyLine() const {
  std::vector<std::string_view> parts;
  if (Editable()) parts.emplace_back("~Enter~-edit ~Ins~ert ~Del~ete");
  if (!keyHelp_.empty()) parts.emplace_back(keyHelp_);
  if (FindEnabled) parts.emplace_back("~F4~-find");
  if (!browseStyle_.Columns.empty()) parts.emplace_back("~F5~-browse");
  parts.emplace_back("~F6~-copy");
  return Join(parts, " ");
}

// Each round reads the current record from the file again, so whatever the last key changed is on
// view before the next key is read.
void ManagerOBJ::ViewRecords() {
  for (;;) {
    // Asks again for as long as the pair is empty, also after a new record has been given up or
    // the last one deleted. Past this loop Count() is at least 1, which the subtraction below
    // relies on.
    while (pair_->Count() == 0) {
      if (!AskAddFirst()) return;
    }
    // Deleting the last record leaves position_ one past the end: with position 4 of 5 records
    // gone, Count() is 4 and record 3 is shown.
    ShowRecordAt(std::min(position_, pair_->Count() - 1));
    const Key key = Kit().ReadKey();
    if (key == Key::Esc || key == Key::F9 || key == Key::F10) return;
    ActOnKey(key);
  }
}

// The segment is looked up for every key, not only for a search, so at() throws on any key when
// FindSegment names no segment.
void ManagerOBJ::ActOnKey(Key key) {
  const KeySegment& sought = layout_.Segments.at(FindSegment - 1);
  // The manager's own meaning of the key comes first and the screen's handler second, so the
  // handler sees the record that is current afterwards.
  if (IsExtended(key)) {
    ActOnExtendedKey(key);
    RunViewHotKey(key);
  } else if (key == Key::Enter && Editable()) {
    EditRecord(EditKind::Existing);
  } else if (IsPrintable(key) && !FindEnabled) {
    position_ = JumpToLetter(*pair_, sought, CodeOf(key), position_);
  } else if (IsPrintable(key) && StartsSearch(sought, CodeOf(key))) {
    Find(std::string(1, CodeOf(key)));
  }
}

void ManagerOBJ::ActOnExtendedKey(Key key) {
  const bool hasList = !browseStyle_.Columns.empty();
  if (key == Key::AltZ) Kit().ShellIfAllowed();
  if (key == Key::F1) Kit().ShowHelpTopic(ManagerHelpTopic);
  if (key == Key::F2 && hasList) RunInactive(&ManagerOBJ::RunGlobalEdit);
  if (key == Key::F3 && defaultEdit_) RunInactive(&ManagerOBJ::EditDefaults);
  if (key == Key::F4 && FindEnabled) Find("");
  if (key == Key::F5 && hasList) RunInactive(&ManagerOBJ::Browse);
  if (key == Key::F6 && Editable()) AddRecord(EditKind::Copy);
  if (key == Key::Ins && Editable()) AddRecord(EditKind::New);
  if (key == Key::Del && Editable()) RunInactive(&ManagerOBJ::DeleteRecord);

  if (key == Key::Home) position_ = 0;
  if (key == Key::Left && position_ > 0) --position_;
  if (key == Key::Right && position_ + 1 < pair_->Count()) ++position_;
  // Count() cannot be 0 here, since ViewRecords reads keys only while there are records and End
  // has had no other effect before this line.
  if (key == Key::End) position_ = pair_->Count() - 1;
}

void ManagerOBJ::RunInactive(void (ManagerOBJ::*action)()) {
  DrawInactive();
  (this->*action)();
  DrawActive();
}

// The key may have had a meaning of the manager's own too, which has left another record current, or none.
void ManagerOBJ::RunViewHotKey(Key key) {
  if (position_ >= pair_->Count()) return;
  // Read anew, because an action above may have moved to another record or changed the bytes in
  // curRecord_. The copy tells afterwards whether the handler changed anything.
  const std::string before = curRecord_ = pair_->ReadRecord(position_);
  // WriteRecord leaves the entry where it is even when the key has changed, so the old and the new
  // position of the browse line are the same.
  if (RunHotKey(key, true) && curRecord_ != before && pair_->WriteRecord(position_, curRecord_)) {
    browseList_->UpdateBrowseLine(position_, position_);
  }
}

// Changes to curRecord_ are lost because RunViewHotKey reads the record again right after this,
// before it compares anything.
void ManagerOBJ::EditDefaults() { defaultEdit_(DefaultsOnF3 ? defaultRecord_ : curRecord_); }

void ManagerOBJ::Find(std::string_view typed) {
  const KeySegment& segment = layout_.Segments.at(FindSegment - 1);
  if (const auto value = AskSearchValue(Kit(), segment, typed)) {
    position_ = FindBestMatch(*pair_, segment, *value, position_);
  }
}

// Compares keys in index order and reads no record until one matches, so the first of several
// equal keys is opened. All segments have to agree.
void ManagerOBJ::FindDefault() {
  const std::string key = BuildKey(defaultRecord_, layout_.Segments);
  for (std::size_t position = 0; position < pair_->Count(); ++position) {
    if (CompareIndexKeys(pair_->ReadIndexEntry(position).Key, key, layout_.Segments) != 0) continue;
    ShowRecordAt(position);
    return EditRecord(EditKind::Existing);
  }
  ShowMessageBox(Kit(), "Unable to find entry");
}

void ManagerOBJ::DeleteRecord() {
  if (MSGboxOBJ(Kit()).AddLine("Delete this entry?").AddButton("No ").AddButton("Yes").Run() != 'Y') return;
  // CanDelete is asked about curRecord_, which ShowRecordAt has filled from position_. The browse
  // list loses its line only once the pair has deleted the record, so the two keep the same
  // positions.
  if ((!CanDelete || CanDelete(curRecord_)) && pair_->DeleteRecord(position_)) browseList_->RemoveLine(position_);
}

// True means only that the operator wanted to add a record, not that one was saved; ViewRecords
// checks the count itself.
bool ManagerOBJ::AskAddFirst() {
  // The record deleted last would otherwise still be in curRecord_.
  curRecord_.assign(layout_.RecordSize, '\0');
  Kit().ShowSavedScreen();
  MSGboxOBJ box(Kit());
  box.AddLine("There are currently no entries");
  if (Editable()) box.AddLine("Would you like to add one?").AddButton("Yes");
  // Where nothing can be edited the one button is Ok, so the answer is false and the view ends.
  if (box.AddButton(Editable() ? "No " : "Ok").Run() != 'Y') return false;
  EditRecord(EditKind::New);
  return true;
}

void ManagerOBJ::ShowRecordAt(std::size_t position) {
  position_ = position;
  curRecord_ = pair_->ReadRecord(position);
  // Positions count from 0 and the header from 1: position 2 of 12 records reads 3/12.
  Header = Concat(position + 1, '/', pair_->Count());
  DrawHeader();
  ShowRecord(curRecord_);
  Kit().ShowKeyLine(KeyLine());
}

void ManagerOBJ::ShowRecord(std::string& record) {
  for (const DisplayHook& hook : displayHooks_) hook.Show(record, {hook.Column, hook.Row, Colours.FieldColour});
  for (const EditBOXtype& field : fields_) ShowField(Kit(), field, record, Colours.FieldColour);
  // Cleared last, as the whole record has just been drawn. A request that a hook makes during the
  // drawing is therefore dropped too, which keeps a hook from asking for one redraw after another.
  RedrawRequest = false;
}

}  // namespace gorvan
