#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/records/browse_list.h"
#include "ui/records/record_field.h"
#include "ui/records/record_hooks.h"
#include "ui/records/record_pair.h"
#include "ui/window_box.h"

namespace gorvan {

enum class ManagerStart {
  View,         // the operator goes through the records
  AddOne,       // the form of one new record, and nothing else
  EditDefault,  // the form of the record with the default record's key, and nothing else
};

// A window that shows the records of a pair of files one at a time, and lets the operator edit, add, copy, delete, seek
// and list them. A screen describes its record, sets the hooks it needs and calls Run. Item n of the window is the
// caption of field n; places are counted from the window's top-left corner.
class ManagerOBJ : public WindowBox {
 public:
  // Throws FatalError for a record of more than 10240 bytes.
  ManagerOBJ(DialogKit& kit, std::string_view path, std::string_view name, std::size_t recordSize,
             const ScreenRect& corners, std::string_view title);

  ManagerStart StartMode = ManagerStart::View;
  std::size_t MaxRecords = 255;
  // A record is refused when another has the same first key segment.
  bool CheckDuplicates = true;
  // Without it, typing a letter goes to the next record that starts with it.
  bool FindEnabled = true;
  // Key segments are numbered from 1.
  std::size_t FindSegment = 1;
  std::size_t CompareStart = 1;
  // In the browse list.
  bool ShowNumbers = true;
  // F3 hands DefaultEdit the default record; otherwise a copy of the current one, which is not saved.
  bool DefaultsOnF3 = true;
  // For F1 while a record is only viewed; the window's own topic holds while it is edited.
  int ManagerHelpTopic = 255;

  // For hooks to set: the record in the form is shown anew; the global edit offers no further round.
  bool RedrawRequest = false;
  bool GlobalEditDone = false;

  // When a form opens.
  InitProc InitRecord;
  // In place of the form.
  ExternalEditType ExternalEdit;
  // With a record that has passed every check, before and after it is written.
  DefaultEditType AfterEdit;
  DefaultEditType AfterSave;
  // After the operator has confirmed.
  DelProc CanDelete;
  // The records that F5 lists.
  GlobalEditType ListFilter;
  // With both set, a global edit starts with those records marked whose key Preselect accepts.
  GlobalOkType PreselectOk;
  GlobalEditType Preselect;

  // At most 5, and at least one before Run.
  void AddKeySegment(const RecordSlice& value, std::string_view name);
  // At most 5. F2 and F5 need one.
  void AddColumn(BrowseColumn column);
  // At most 100 fields, numbered from 1. The size is the most characters of a string or the highest value of a number.
  void AddField(SortType kind, int dx, int dy, std::size_t offset, std::int64_t size, std::string_view picture = {});
  void AddCustomField(int dx, int dy, FieldProc edit, FieldProc show, bool opensWindow);
  EditBOXtype& Field(int number) { return fields_.at(number - 1); }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // At most 20, called before the fields of a record are shown.
  void AddDisplayHook(int dx, int dy, FieldProc hook);
  // The handler finds the record in HandlerData. In the record view, what it changes is written at once.
  void AddKey(HotKey key) override;

  // What a new record starts as.
  void SetDefaultRecord(std::string_view record);
  void SetDefaultEdit(DefaultEditType hook) { defaultEdit_ = std::move(hook); }
  // F2 runs rounds while `ok` agrees: the operator marks records, `edit` says of each whether it has changed it, and
  // `done` follows.
  void SetGlobalHooks(GlobalEditType edit, GlobalOkType ok, GlobalDoneType done);
  void SetCheckFields(CheckFieldsType hook) { checkFields_ = std::move(hook); }
  // Joins the manager's own on the key line.
  void SetKeyHelp(std::string_view text) { keyHelp_ = text; }

  // The record in the form, or else the one on view.
  std::string& HandlerData() { return work_ ? *work_ : curRecord_; }

  // Once. What goes wrong with the files is shown in a box; only a failed read throws IoError.
  void Run();

 protected:
  // Tells the operator, and answers true, when the record may not be saved beside the others.
  virtual bool CheckDuplicate(std::string_view record, bool addNew);

 private:
  struct DisplayHook {
    int Column;
    int Row;
    FieldProc Show;
  };
  enum class Leaving { Save, Discard, BackToForm };

  // The record view: record_manager.cpp.
  bool Editable() const { return !fields_.empty() || ExternalEdit; }
  std::string KeyLine() const;
  void ViewRecords();
  void ActOnKey(Key key);
  void ActOnExtendedKey(Key key);
  void RunInactive(void (ManagerOBJ::*action)());
  void RunViewHotKey(Key key);
  void EditDefaults();
  void Find(std::string_view typed);
  void FindDefault();
  void DeleteRecord();
  bool AskAddFirst();
  void ShowRecordAt(std::size_t position);
  void ShowRecord(std::string& record);

  // The form: record_editor.cpp.
  void AddRecord(EditKind kind);
  void TooManyRecords();
  void EditRecord(EditKind kind);
  void RunExternalEdit(bool addNew);
  void RunForm(bool addNew);
  void EditItem(int item);
  int LeaveForm(bool ask, bool addNew);
  Leaving AskSaveChanges(bool addNew);
  bool Save(bool addNew);

  // The lists: global_edit.cpp.
  void Browse();
  void RunGlobalEdit();
  EntriesArrayType SelectForGlobalEdit();
  bool AskProcessChanges();
  bool ProcessChanges(const EntriesArrayType& marked);

  PairLayout layout_;
  BrowseStyle browseStyle_;
  std::deque<EditBOXtype> fields_;
  std::vector<DisplayHook> displayHooks_;
  std::string keyHelp_;
  std::string defaultRecord_;
  DefaultEditType defaultEdit_;
  CheckFieldsType checkFields_;
  GlobalEditType globalEdit_;
  GlobalOkType globalOk_;
  GlobalDoneType globalDone_;

  // While it runs.
  std::optional<RecordPair> pair_;
  std::optional<BrowseList> browseList_;
  std::size_t position_ = 0;
  std::string curRecord_;
  std::optional<std::string> work_;
};

}  // namespace gorvan
