/*
 * Shows the file areas of FILEAREA.GVN in a list, either to mark several of them or to choose one.
 * Both forms of SelectFileAreas first call PrepareFileAreaList, which opens the file if needed and
 * leaves it open for later calls. The list window has one line per area number, so line numbers
 * and area numbers are the same thing throughout. Its names are views into the records of the open
 * list, which must therefore stay open as long as the window exists.
 */
#include "setup/pickers/select_file_areas.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "setup/links/list_screens.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr std::size_t kNumberWidth = 6;

// A recompiled file can be used, so it gets a notice without the advice to create a new one.
// Results other than Ok, Recompiled and NotFound are reported as a corrupt file.
void Report(SetupSession& session, FileErrorType result) {
  if (result == FileErrorType::Ok) return;
  if (result == FileErrorType::Recompiled) {
    return OkBox(session.Kit, "Unreliable FILEAREA.GVN has been recompiled with TALIK");
  }
  MSGboxOBJ box(session.Kit);
  if (result == FileErrorType::NotFound) {
    box.AddPathLine(session.SystemDir() + "FILEAREA.GVN file not found");
  } else {
    box.AddPathLine(session.SystemDir() + "FILEAREA.GVN file is corrupt").AddLine("or has not been properly updated");
  }
  box.AddText("/Use TALIK.EXE to create a new one").AddButton("Ok").Run();
}

// The name of area n at n - 1; empty for an unused number. Areas that were added automatically may lie above the
// header's highest number.
std::vector<std::string_view> NamesByNumber(const FileAreaList& list) {
  std::vector<std::string_view> names(std::min<std::size_t>(list.Header().HighestArea, FileAreasArray::kMaxArea));
  for (const FileAreaRecord& area : list.Areas()) {
    // Number 0 has no place in the vector, and numbers above kMaxArea are left out of the list.
    if (area.Name.empty() || area.Number == 0 || area.Number > FileAreasArray::kMaxArea) continue;
    // Grows the vector but never shrinks it. With a highest number of 40, area 45 makes it 45
    // long, and area 3 after that leaves it so.
    names.resize(std::max<std::size_t>(names.size(), area.Number));
    names[area.Number - 1] = area.Name;
  }
  return names;
}

// Line n is area n. Without a selection one area is chosen.
class SelectFileArea : public MarkedList {
 public:
  // A null selection means that one area is to be chosen.
  SelectFileArea(SetupSession& session, FileAreasArray* selection, int helpTopic)
      : MarkedList(session.Kit, selection ? "File areas" : "Select file area", selection ? 65 : 53),
        names_(NamesByNumber(session.Configuration.UnopenedFileAreas())),
        selection_(selection) {
    ColumnHeader = selection ? "   #     File area" : " File area";
    if (selection) KeyHint = "~Space~-select ~F2~-(de)select all ~Esc~/~Enter~-done";
    // IsMarked reads through selection_, so marks must stay off when there is none.
    ShowMarks = selection != nullptr;
    HideNumbers = true;
    EscReturnsZero = true;
    SetHelpTopic(helpTopic);
    for (const std::string_view name : names_) {
      // Unused numbers get a line too; skipping them would break the match of line and area
      // number.
      AddLine(PadRight(IntStr(EntryCount() + 1), kNumberWidth) + (name.empty() ? "(empty)" : WithoutColours(name)));
    }
  }

 private:
  bool IsMarked(int entry) const override { return selection_->Contains(entry); }

  ListAction HandleKey(Key key) override {
    const bool picks = key == Key::Space || key == Key::Enter;
    if (!selection_) return picks ? ListAction::Choose : ListAction::Stay;

    if (key == Key::F2) {
      MarkAllOrNone(*selection_);
    } else if (picks) {
      // An area without a name cannot be marked, but a mark that it already has can be removed.
      selection_->Set(Current(), !IsMarked(Current()) && !names_[Current() - 1].empty());
    }
    return ListAction::MoveOn;
  }

  std::vector<std::string_view> names_;
  FileAreasArray* selection_;
};

}  // namespace

bool PrepareFileAreaList(SetupSession& session) {
  FileAreaList& list = session.Configuration.UnopenedFileAreas();
  if (list.IsOpen()) return true;
  FileErrorType result = list.OpenFileAreas(false);
  // Only a corrupt file gets a second attempt, this time with renewal allowed. The terminal is
  // lent out meanwhile, and `result` then holds the outcome of that attempt.
  if (result == FileErrorType::Corrupt) session.Kit.LendTerminal([&] { result = list.OpenFileAreas(true); });
  Report(session, result);
  return list.IsOpen();
}

void CloseFileAreaList(SetupSession& session) { session.Configuration.UnopenedFileAreas().CloseFileAreas(); }

void SelectFileAreas(SetupSession& session, FileAreasArray& selection, int helpTopic) {
  // The marks go straight into the caller's selection, so the result of Run is not needed.
  if (PrepareFileAreaList(session)) SelectFileArea(session, &selection, helpTopic).Run(1);
}

ChosenFileArea SelectFileAreas(SetupSession& session, const ChosenFileArea& current, int helpTopic) {
  if (!PrepareFileAreaList(session)) return current;
  const FileAreaList& list = session.Configuration.UnopenedFileAreas();
  // The path takes precedence; the stored CRC counts only when the path is empty.
  const auto start = list.FindFileAreaByCRC(current.Path.empty() ? current.PathCrc : StrCrc32(current.Path));

  const int line = SelectFileArea(session, nullptr, helpTopic).Run(start ? start->Number.Value() : 1);
  const auto area = line != 0 ? list.FindFileAreaByNumber(line) : std::nullopt;
  return area ? ChosenFileArea{area->Path.Str(), area->PathCrc} : current;
}

}  // namespace gorvan
