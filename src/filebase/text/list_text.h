#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "filebase/fdb_handler.h"
#include "filebase/text/list_layout.h"

namespace gorvan {

// A text list in memory, outlined so that changing it takes no parsing.
class ListText {
 public:
  // A line with the continuation lines that follow it: an entry, a comment or an empty line.
  struct Item {
    // The first word, in upper case.
    std::string Name;
    // It is an 8.3 name. Only such entries are sorted; all other items divide the list into sections.
    bool Sorted = false;
    std::size_t Offset = 0;
    std::size_t Length = 0;
  };

  // What a change does to the items, by their present positions.
  struct Edit {
    std::vector<std::size_t> Dropped;
    std::size_t InsertBefore = 0;
  };

  // Any of CR, LF and their pairs ends a stored line.
  ListText(ListLayout layout, std::string_view stored);

  const ListLayout& Layout() const { return layout_; }
  // Every line ended by CR LF, and without a final ^Z.
  const std::string& Text() const { return text_; }
  const std::vector<Item>& Items() const { return items_; }
  std::string_view LinesOf(const Item& item) const { return std::string_view(text_).substr(item.Offset, item.Length); }

  Edit Plan(const ListChange& change) const;
  bool OnlyAppends(const Edit& edit) const { return edit.Dropped.empty() && edit.InsertBefore == items_.size(); }
  // Carries out a plan, with the lines of the new entry if there is one.
  void Apply(const Edit& edit, std::string_view newLines);

 private:
  Item ItemFor(std::string_view firstLine) const;
  void Register(const Item& item);
  std::vector<std::size_t> ItemsNamed(const std::vector<std::string>& names) const;
  std::size_t PlaceFor(const std::string& name, const NameMask& mask, const std::vector<std::size_t>& dropped) const;
  bool SortsLast(const std::string& name) const;

  ListLayout layout_;
  std::string text_;
  std::vector<Item> items_;
  std::unordered_set<std::string> names_;
  // No sorted entry has a greater name.
  std::string greatestName_;
  // Some other item may follow a sorted entry.
  bool hasSections_ = false;
};

}  // namespace gorvan
