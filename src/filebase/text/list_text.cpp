/*
 * Holds a list as one text with uniform line ends and an outline of items that lie end to end in
 * it, so a change moves whole items. Plan turns a change into positions and alters nothing; Apply
 * carries it out on text, items and the set of names together. A plan holds only until the next
 * Apply. The greatest name and the section flag spare a scan when a new name sorts last.
 */
#include "filebase/text/list_text.h"

#include <algorithm>

#include "filebase/text/lines.h"
#include "shared/text/file_mask.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Comments start with words like ";" and "---", and must not go when a file of that name comes.
bool IsCommentMark(std::string_view word) { return word.find_first_not_of(";:-=*#%'!>_~") == std::string_view::npos; }

}  // namespace

ListText::ListText(ListLayout layout, std::string_view stored) : layout_(std::move(layout)) {
  text_.reserve(stored.size());
  for (stored = WithoutEndOfFileMark(stored); !stored.empty();) {
    const std::string_view line = TakeStoredLine(stored);
    if (items_.empty() || !layout_.IsContinuation(line)) {
      Register(items_.emplace_back(ItemFor(line)));
      // Set before the line is added, so the item starts where the former one ends. Apply's
      // renumbering relies on this.
      items_.back().Offset = text_.size();
    }
    text_.append(line).append(kDosLineEnd);
    items_.back().Length = text_.size() - items_.back().Offset;
  }
}

ListText::Item ListText::ItemFor(std::string_view firstLine) const {
  if (layout_.IsContinuation(firstLine)) return {};
  const std::string_view name = layout_.NameOn(firstLine);
  return {.Name = UpperStr(name), .Sorted = IsFileName83(name)};
}

void ListText::Register(const Item& item) {
  names_.insert(item.Name);
  // Neither this nor hasSections_ is taken back when items go, which costs at most a scan that was
  // not needed.
  if (item.Sorted && item.Name > greatestName_) greatestName_ = item.Name;
  if (!item.Sorted && !greatestName_.empty()) hasSections_ = true;
}

std::vector<std::size_t> ListText::ItemsNamed(const std::vector<std::string>& names) const {
  std::vector<std::string> listed;
  for (const std::string& name : names) {
    std::string upper = UpperStr(name);
    // An empty name counts as a comment mark too, so empty lines stay. The set spares the scan
    // when none of the names is listed.
    if (!IsCommentMark(upper) && names_.contains(upper)) listed.push_back(std::move(upper));
  }
  std::vector<std::size_t> found;
  for (std::size_t i = 0; !listed.empty() && i < items_.size(); ++i) {
    if (std::find(listed.begin(), listed.end(), items_[i].Name) != listed.end()) found.push_back(i);
  }
  return found;
}

bool ListText::SortsLast(const std::string& name) const {
  return !hasSections_ && Contains(name, '.') && name >= greatestName_;
}

// Before the first matching entry that sorts after the name. Once a matching or a dropped entry has been passed, any
// entry that sorts after it will do, and so will the end of the section.
std::size_t ListText::PlaceFor(const std::string& name, const NameMask& mask,
                               const std::vector<std::size_t>& dropped) const {
  if (dropped.empty() && (mask.Text().empty() || SortsLast(name))) return items_.size();
  bool pending = false;
  auto nextDropped = dropped.begin();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (nextDropped != dropped.end() && *nextDropped == i) {
      ++nextDropped;
      pending = true;
      continue;
    }
    pending = pending || (item.Sorted && mask.Matches(item.Name));
    // With A.ZIP, C.ZIP, an empty line and D.ZIP and the mask *.ZIP, B.ZIP goes to 1, before
    // C.ZIP, and K.ZIP to 2, where the section ends.
    if (pending && (!item.Sorted || FileNameAfter(item.Name, name))) return i;
  }
  return items_.size();
}

ListText::Edit ListText::Plan(const ListChange& change) const {
  Edit edit{.Dropped = ItemsNamed(change.RemoveNames), .InsertBefore = items_.size()};
  if (change.NewEntry && change.Where == Placement::ByMask) {
    edit.InsertBefore = PlaceFor(UpperStr(change.NewEntry->Name), NameMask::Pattern(change.InsertMask), edit.Dropped);
  }
  return edit;
}

void ListText::Apply(const Edit& edit, std::string_view newLines) {
  std::size_t place = edit.InsertBefore;
  // Back to front, so that the positions and offsets of the items still to be dropped stay right.
  for (auto index = edit.Dropped.rbegin(); index != edit.Dropped.rend(); ++index) {
    const Item& item = items_[*index];
    text_.erase(item.Offset, item.Length);
    // The item is a reference into items_, so its name must be used before the erase below.
    names_.erase(item.Name);
    items_.erase(items_.begin() + *index);
    // Dropping 1 and 3 turns an InsertBefore of 5 into 3.
    if (*index < edit.InsertBefore) --place;
  }
  const auto renumberFrom = [this](std::size_t first) {
    for (std::size_t i = first; i < items_.size(); ++i) {
      items_[i].Offset = i == 0 ? 0 : items_[i - 1].Offset + items_[i - 1].Length;
    }
  };
  if (!edit.Dropped.empty()) renumberFrom(edit.Dropped.front());
  if (newLines.empty()) return;

  Item item = ItemFor(newLines.substr(0, newLines.find(kDosLineEnd)));
  item.Length = newLines.size();
  Register(item);
  // A sorted entry placed before an item that is not sorted makes sections, which Register cannot
  // see.
  if (place < items_.size() && !items_[place].Sorted) hasSections_ = true;
  items_.insert(items_.begin() + place, std::move(item));
  // Gives the new item its offset, which the insertion into the text needs.
  renumberFrom(place);
  text_.insert(items_[place].Offset, newLines);
}

}  // namespace gorvan
