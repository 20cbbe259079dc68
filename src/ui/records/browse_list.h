#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/lists/multi_select_view.h"
#include "ui/records/record_pair.h"

namespace gorvan {

struct BrowseColumn {
  RecordSlice Value;
  // The text is cut or filled up to it, right-aligned when it is negative, and left as it is for 0.
  int Width = 0;
  std::string Title;
  // When set, gives the text in place of the value.
  ViewPicFuncType Text{};
};

struct BrowseStyle {
  std::vector<BrowseColumn> Columns;
  bool ShowNumbers = true;
  int HelpTopic = 0;
};

// The list of all records of a pair, one to a line. It is made when it is first shown and then kept in step, so it must
// be told of every change. Positions count index entries from 0.
class BrowseList {
 public:
  BrowseList(DialogKit& kit, const RecordPair& pair, BrowseStyle style)
      : kit_(kit), pair_(pair), style_(std::move(style)) {}

  // The record that the operator goes to, among those that pass the filter if there is one. Nothing after Esc.
  std::optional<std::size_t> Choose(std::size_t current, const GlobalEditType& filter);
  // Lets the operator change which records are marked.
  EntriesArrayType Mark(std::size_t current, const EntriesArrayType& marked);

  // After a record was saved; one that was added has no old position.
  void UpdateBrowseLine(std::size_t position, std::optional<std::size_t> oldPosition);
  void RemoveLine(std::size_t position);

 private:
  void BuildBrowseList();
  void AddBrowseLine(std::size_t position);
  std::string RecordForLine(std::size_t position) const;
  void SetUp(ManagerViewMgrObj& view) const;

  DialogKit& kit_;
  const RecordPair& pair_;
  BrowseStyle style_;
  // Empty until it is built.
  std::vector<std::string> lines_;
  int listWidth_ = 0;
};

}  // namespace gorvan
