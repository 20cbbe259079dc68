/*
 * Shows the file-echo groups in a list, to mark a set of them or to choose one. SelectGroup loads
 * the group table and makes the lines, and its two subclasses decide what the keys do.
 * GroupSetList changes the caller's set with each key, while OneGroupList ends with a line that is
 * turned back into a group number. Both forms of SelectGroups check for an empty list before they
 * run it.
 */
#include "setup/pickers/select_groups.h"

#include <algorithm>
#include <vector>

#include "setup/links/list_screens.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr std::size_t kNumberWidth = 8;
constexpr std::size_t kNameWidth = 25;

class SelectGroup : public MarkedList {
 public:
  SelectGroup(SetupSession& session, std::string_view title, int width, int helpTopic)
      : MarkedList(session.Kit, title, width), groups_(session.Configuration.LoadGroupTable(true)) {
    HideNumbers = true;
    EscReturnsZero = true;
    SetHelpTopic(helpTopic);
    for (const GrpFileMgrIdx& group : groups_) {
      // A group without a title shows a row of 25 dashes.
      AddLine(PadRight(IntStr(group.GroupChar), kNumberWidth) +
              PadRight(WithoutColours(group.Title), kNameWidth, group.Title.empty() ? '-' : ' '));
    }
  }

  // Starts on the first group that `isStart` accepts.
  template <typename Accept>
  int RunFrom(Accept isStart, std::string_view extraHelp) {
    // The subclass has set its own hint by now, so the extra help can go in front. A second call
    // on the same list would add it twice.
    if (!extraHelp.empty()) KeyHint = Concat(extraHelp, ' ', KeyHint);
    const auto start = std::find_if(groups_.begin(), groups_.end(), isStart);
    return Run(start != groups_.end() ? static_cast<int>(start - groups_.begin()) + 1 : 1);
  }

  // Entries count from 1, so the 0 that Run gives after Esc must not be passed in.
  const GrpFileMgrIdx& GroupOf(int entry) const { return groups_[entry - 1]; }

 private:
  std::vector<GrpFileMgrIdx> groups_;
};

class GroupSetList : public SelectGroup {
 public:
  GroupSetList(SetupSession& session, GroupArray& selection, int helpTopic)
      : SelectGroup(session, "Select groups", 35, helpTopic), selection_(selection) {
    ColumnHeader = "   Group   Group name";
    KeyHint = "~Space~-select ~F2~-(de)select all ~Esc~-done";
    // Passes Enter to HandleKey, where it marks a group just as Space does.
    HandledKeys.Add(Key::Enter);
  }

 private:
  bool IsMarked(int entry) const override { return selection_.Has(GroupOf(entry).GroupChar); }

  ListAction HandleKey(Key key) override {
    const std::uint8_t group = GroupOf(Current()).GroupChar;
    if (key == Key::F2) {
      MarkAllOrNone(selection_);
    } else if (key == Key::Space || key == Key::Enter) {
      selection_.Has(group) ? selection_.Exclude(group) : selection_.Include(group);
    }
    return ListAction::MoveOn;
  }

  // The caller's own set, so nothing remains to be stored when the list ends.
  GroupArray& selection_;
};

class OneGroupList : public SelectGroup {
 public:
  OneGroupList(SetupSession& session, std::uint8_t current, GroupChoice choice, int helpTopic)
      : SelectGroup(session, "Select group", 32, helpTopic), current_(current), choice_(choice) {
    ColumnHeader = " Group   Group name";
    ShowMarks = false;
  }

 private:
  bool IsMarked(int /*entry*/) const override { return false; }

  ListAction HandleKey(Key key) override {
    const GrpFileMgrIdx& group = GroupOf(Current());
    // With FreeNumber and 5 as the current group, Enter works on 5 and on numbers without a title;
    // on another group with a title the list just stays open.
    const bool allowed = choice_ == GroupChoice::AnyGroup || group.GroupChar == current_ || group.Title.empty();
    return allowed && (key == Key::Space || key == Key::Enter) ? ListAction::Choose : ListAction::Stay;
  }

  std::uint8_t current_;
  GroupChoice choice_;
};

}  // namespace

bool SelectGroups(SetupSession& session, GroupArray& groups, int helpTopic, std::string_view extraHelp) {
  GroupSetList list(session, groups, helpTopic);
  if (list.EntryCount() == 0) return false;
  list.RunFrom([](const GrpFileMgrIdx& group) { return !group.Title.empty(); }, extraHelp);
  return true;
}

std::optional<std::uint8_t> SelectGroups(SetupSession& session, std::uint8_t current, GroupChoice choice, int helpTopic,
                                         std::string_view extraHelp) {
  OneGroupList list(session, current, choice, helpTopic);
  if (list.EntryCount() == 0) return std::nullopt;
  const int entry = list.RunFrom([&](const GrpFileMgrIdx& group) { return group.GroupChar == current; }, extraHelp);
  // Esc needs a result of its own, since 0 is a valid group number.
  if (entry == 0) return std::nullopt;
  return list.GroupOf(entry).GroupChar;
}

void ShowNoGroupsMessage(DialogKit& kit) { OkBox(kit, "There are no groups defined"); }

}  // namespace gorvan
