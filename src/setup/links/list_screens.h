// The two kinds of list that the setup screens share.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shared/fields.h"
#include "shared/text/strings.h"
#include "ui/lists/list_view.h"

namespace gorvan {

// A list of the rows of a table, which Enter edits, Ins adds to at the end and Del deletes from. It opens also when it
// is empty. A screen adds one empty line for each row that it starts with, and sets MaxEntries to its own maximum.
class EditingList : public ViewMgrOBJ {
 public:
  EditingList(DialogKit& kit, std::string_view title, int width);

 protected:
  enum class EditResult {
    Kept,
    Dropped,    // the entry is removed: it was left empty, or was new and given up
    Redundant,  // it is removed with a message: another entry equals it
  };

  // Shown after one blank, without the list's number column.
  std::string EntryText(int entry) const override = 0;
  // Runs the form of a row, with the layout centred. A new row is the one after the last, and already counts.
  virtual EditResult EditEntry(int entry, bool isNew) = 0;
  // Takes a row out of the table; the later ones move up.
  virtual void RemoveEntry(int entry) = 0;
  // Tells the operator that the list is full.
  virtual void RefuseEntry() {}

  // For EntryText: the number in three columns, and two blanks.
  static std::string NumberPrefix(int entry);

  ListAction HandleKey(Key key) override;

 private:
  bool HasEntries() const override { return true; }
  void DrawLine(int entry, bool current) override;
  void Insert();
  // False when the entry is gone.
  bool Edit(bool isNew);
  void Remove();
};

// A list without numbers whose entries can carry a check mark.
class MarkedList : public ViewMgrOBJ {
 public:
  using ViewMgrOBJ::ViewMgrOBJ;

  // Without the mark column the text stands two columns further left.
  bool ShowMarks = true;

 protected:
  virtual bool IsMarked(int entry) const = 0;

 private:
  void DrawLine(int entry, bool current) override;
};

// What F2 does to a set of marks: it sets them all, unless each of its bytes holds one already, and then clears them.
template <StoredRecord Set>
void MarkAllOrNone(Set& marks) {
  const std::span<char> bytes = WritableBytesOf(marks);
  std::fill(bytes.begin(), bytes.end(), Contains(BytesOf(marks), '\0') ? '\xFF' : '\0');
}

// For HandleKey: draws the list inactive and runs a form over it, in the middle of a larger screen.
void RunOverList(ViewMgrOBJ& list, const std::function<void()>& form);

}  // namespace gorvan
