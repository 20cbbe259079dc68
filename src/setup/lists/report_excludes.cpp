#include "setup/lists/report_excludes.h"

#include <algorithm>
#include <utility>

#include "setup/links/list_screens.h"
#include "shared/text/concat.h"
#include "ui/editors/line_editor.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

using ExcludeMasks = decltype(GORVANcfg::ReportExcludeMasks);
constexpr int kMaskLength = ExcludeMasks::value_type::kCapacity;

// The list ends at the first empty mask. The record may hold more behind that.
class ReportExcludeView : public EditingList {
 public:
  ReportExcludeView(DialogKit& kit, ExcludeMasks& masks) : EditingList(kit, "", 14), masks_(masks) {
    ColumnHeader = "  Exclude";
    KeyHint = "~Del~ete ~Ins~ert";
    HandledKeys = {Key::Space, Key::Enter};
    HideNumbers = true;
    MaxEntries = static_cast<int>(masks.size());
    while (EntryCount() < MaxEntries && !masks[EntryCount()].empty()) AddLine("");
  }

 private:
  std::string EntryText(int entry) const override { return Concat(' ', masks_[entry - 1]); }

  EditResult EditEntry(int entry, bool isNew) override {
    WindowBox window(Kit(), {39, 12, 54, 16}, "Edit");
    window.Open();
    const auto edited =
        EditPicture(Kit(), isNew ? "" : masks_[entry - 1].View(), {window.Corners.X1 + 2, window.Corners.Y1 + 2},
                    {kMaskLength, Replicate('U', kMaskLength)});
    givenUp_ = isNew && (edited.Abandoned() || edited.Value.empty());
    if (givenUp_) return EditResult::Dropped;
    if (!edited.Abandoned()) masks_[entry - 1] = edited.Value;
    return EditResult::Kept;
  }

  void RemoveEntry(int entry) override {
    if (std::exchange(givenUp_, false)) return;
    *std::copy(masks_.begin() + entry, masks_.end(), masks_.begin() + entry - 1) = "";
  }

  ExcludeMasks& masks_;
  // The line that is about to be removed never had a mask.
  bool givenUp_ = false;
};

}  // namespace

void EditReportExcludes(SetupSession& session) {
  ReportExcludeView(session.Kit, session.Setup().ReportExcludeMasks).Run(1);
}

}  // namespace gorvan
