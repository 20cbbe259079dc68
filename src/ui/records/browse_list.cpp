#include "ui/records/browse_list.h"

#include <algorithm>
#include <cstdlib>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kTitle = "View";
constexpr std::string_view kColumnGap = "  ";
constexpr std::size_t kLinesPerProgressStep = 100;
constexpr std::size_t kLongestLine = 80;

std::string Fitted(std::string text, int width) {
  if (width == 0) return text;
  while (VisibleLength(text) > std::abs(width)) text.pop_back();
  const std::string blanks = Replicate(' ', std::abs(width) - VisibleLength(text));
  return width > 0 ? text + blanks : blanks + text;
}

std::string CellText(const BrowseColumn& column, std::string& record) {
  if (column.Text) return column.Text(record);
  const std::string_view value = column.Value.In(record);
  if (column.Value.Kind == SortType::Chrs) return std::string(value.substr(0, 1));
  if (column.Value.Kind == SortType::Path || column.Value.Kind == SortType::Rel) return {};
  return KeyFieldText(value, column.Value.Kind);
}

bool IsInKey(const BrowseColumn& column, const IndexArray& segments) {
  return !column.Text && std::any_of(segments.begin(), segments.end(), [&](const KeySegment& segment) {
    return segment.Value.Kind == column.Value.Kind && segment.Value.Offset == column.Value.Offset;
  });
}

}  // namespace

std::optional<std::size_t> BrowseList::Choose(std::size_t current, const GlobalEditType& filter) {
  BuildBrowseList();
  ManagerViewMgrObj view(kit_, kTitle, listWidth_);
  SetUp(view);
  view.EscReturnsZero = true;

  std::vector<std::size_t> listed;
  for (std::size_t position = 0; position < lines_.size(); ++position) {
    if (filter) {
      if (std::string record = pair_.ReadRecord(position); !filter(record)) continue;
    }
    listed.push_back(position);
    view.AddLine(lines_[position]);
  }
  const int entry =
      view.Run(static_cast<int>(std::upper_bound(listed.begin(), listed.end(), current) - listed.begin()));
  if (entry == 0) return std::nullopt;
  return listed[entry - 1];
}

EntriesArrayType BrowseList::Mark(std::size_t current, const EntriesArrayType& marked) {
  BuildBrowseList();
  ManagerViewMgrObj view(kit_, kTitle, listWidth_);
  SetUp(view);
  view.KeyHint.insert(0, "~Space~-select ~F2~-(de)select all ");
  view.MultiSelect = true;
  view.Selection = marked;
  for (const std::string& line : lines_) view.AddLine(line);
  view.Run(static_cast<int>(current) + 1);
  return view.Selection;
}

void BrowseList::SetUp(ManagerViewMgrObj& view) const {
  view.KeyHint = "~Esc~/~Enter~-done";
  view.HelpTopic = style_.HelpTopic;
  view.HideNumbers = !style_.ShowNumbers;
  view.ColumnHeader = style_.ShowNumbers ? "      #" : " ";
  for (const BrowseColumn& column : style_.Columns) {
    view.ColumnHeader.append(kColumnGap).append(Fitted(column.Title, column.Width));
  }
}

void BrowseList::BuildBrowseList() {
  if (!lines_.empty()) return;
  const SavedScreen saved(kit_, NothingDrawn());
  const KeySegment& shown = pair_.Layout().Segments.at(pair_.Layout().CompareStart - 1);
  for (std::size_t position = 0; position < pair_.Count(); ++position) {
    if (position % kLinesPerProgressStep == 0) {
      kit_.ShowKeyLine(KeyFieldText(shown.InKey(pair_.ReadIndexEntry(position).Key), shown.Value.Kind));
    }
    AddBrowseLine(position);
  }
}

void BrowseList::UpdateBrowseLine(std::size_t position, std::optional<std::size_t> oldPosition) {
  if (lines_.empty()) return;
  if (oldPosition) RemoveLine(*oldPosition);
  AddBrowseLine(position);
}

void BrowseList::RemoveLine(std::size_t position) {
  if (!lines_.empty()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(position));
}

void BrowseList::AddBrowseLine(std::size_t position) {
  std::string record = RecordForLine(position);
  std::string line;
  for (const BrowseColumn& column : style_.Columns) {
    if (!line.empty() || style_.ShowNumbers) line += kColumnGap;
    line += Fitted(CellText(column, record), column.Width);
  }
  line.resize(std::min(line.size(), kLongestLine));
  listWidth_ = std::max(listWidth_, VisibleLength(line));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

// The data file is not read when the key holds every column.
std::string BrowseList::RecordForLine(std::size_t position) const {
  const PairLayout& layout = pair_.Layout();
  const auto inKey = [&](const BrowseColumn& column) { return IsInKey(column, layout.Segments); };
  if (!std::all_of(style_.Columns.begin(), style_.Columns.end(), inKey)) return pair_.ReadRecord(position);

  std::string record(layout.RecordSize, '\0');
  for (const KeySegment& segment : layout.Segments) {
    record.replace(segment.Value.Offset, segment.Value.Length, segment.InKey(pair_.ReadIndexEntry(position).Key));
  }
  return record;
}

}  // namespace gorvan
