/*
 * Lets the operator choose a BBS package and its path, then runs the talik program to compile the
 * file areas. InstallBBSType leads the steps: PickBBSType gives the package number, AskBBSPath the
 * directory, and CompileFileAreas runs the program and reports a failure in a box. Leaving the
 * list or giving an empty path ends the matter without running anything.
 */
#include "setup/program/install_bbs.h"

#include <optional>

#include "setup/pickers/select_file_areas.h"
#include "shared/text/concat.h"
#include "ui/editors/field_editors.h"
#include "ui/lists/list_view.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

// In the order of TALIK's numbers, from 0.
constexpr std::string_view kBbsTypes[] = {
    "RemoteAccess 1.11",
    "SuperBBS",
    "QuickBBS",
    "Maximus",
    "Ezycom",
    "ProBoard",
    "RemoteAccess 2.xx",
    "Renegade 4.16",
    "PCBoard 15.x",
    "SpitFire",
    "Telegard 2.7",
    "TriBBS",
    "EzyCom 1.10",
    "TAG",
    "Renegade ?.??",
    "RemoteAccess 2.5x",
    "SearchLight",
    "TBBS",
    "LoraBBS 2.40",
    "Telegard 3.0",
    "TriBBS 10.x",
    "SynchroNet BBS 2.x",
    "Maximus 3.0",
    "Concord 0.01 gamma 3",
    "Other BBS type",
};
// The last caption is the catch-all and is known by its position, now 24. A new package has to go
// in before it, at the place that matches its number.
constexpr int kOtherBbsType = std::size(kBbsTypes) - 1;

std::optional<int> PickBBSType(DialogKit& kit) {
  ViewMgrOBJ list(kit, "", 0);
  list.ColumnHeader = " BBS type";
  list.HideNumbers = true;
  list.EscReturnsZero = true;
  for (const std::string_view caption : kBbsTypes) list.AddLine(caption);
  // The list counts from 1 and gives 0 for Esc, while the package numbers start at 0. Picking
  // "Maximus", the fourth line, gives 4 and so returns 3.
  const int entry = list.Run(1);
  return entry != 0 ? std::optional(entry - 1) : std::nullopt;
}

std::string AskBBSPath(DialogKit& kit) {
  constexpr std::string_view kHelpLine = "Path to the BBS system files";
  WindowBox window(kit, {4, 10, 76, 14}, "BBS path");
  window.AddItem(2, 2, "BBS path", kHelpLine);
  window.Open();
  kit.ShowKeyLine(kHelpLine);
  // The field starts 11 columns right of the frame, past the caption: column 15 when the frame is
  // at 4.
  POBJ path(kit, "", window.Corners.X1 + 11, window.Items.front().Y);
  path.Edit();
  return path.GetValue();
}

void CompileFileAreas(DialogKit& kit, int bbsType, const std::string& bbsPath, std::string_view programDir) {
  const SavedScreen saved(kit, NothingDrawn());
  kit.ShowKeyLine("Executing talik");
  const std::string talik = JoinPath(programDir, "talik");
  // The package number and the path are separate arguments. Exit code 0 is silent success; any
  // other result leads to the box.
  if (kit.RunProgramWaiting({talik, {Concat(bbsType), bbsPath}}) == 0) return;
  MSGboxOBJ(kit)
      .AddPathLine("Error executing " + talik)
      .AddLine("")
      .AddLine("Unable to create/update FILEAREA.GVN file.")
      .AddButton("Ok")
      .Run();
}

}  // namespace

void InstallBBSType(SetupSession& session, std::string_view programDir) {
  const std::optional<int> bbsType = PickBBSType(session.Kit);
  if (!bbsType) return;
  if (bbsType == kOtherBbsType) {
    ShowMessageBox(session.Kit,
                   "Please consult section 12.3 in the user manual about/"
                   "how to use GORVAN with an unsupported BBS or without/a BBS system");
  } else if (const std::string path = AskBBSPath(session.Kit); !path.empty()) {
    CompileFileAreas(session.Kit, *bbsType, path, programDir);
    // CompileFileAreas returns no result, so the list is closed after a failed run as well.
    CloseFileAreaList(session);
  }
}

}  // namespace gorvan
