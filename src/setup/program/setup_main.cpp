/*
 * Runs the setup program from the first screen to the restored terminal. SetupMain prepares the
 * kit and the background, LoadAndEdit turns the stored record into a configuration and a session,
 * and RunMenu opens the chosen screens on that session. The screens change the record in memory,
 * so RunMenu compares it with the last saved copy after each one and writes it when the bytes
 * differ.
 */
#include "setup/program/setup_main.h"

#include "setup/lists/pack_manager.h"
#include "setup/lists/report_excludes.h"
#include "setup/lists/uplink_requests.h"
#include "setup/nodes/node_manager.h"
#include "setup/program/colour_scheme.h"
#include "setup/program/install_bbs.h"
#include "setup/program/load_setup.h"
#include "setup/templates/template_manager.h"
#include "shared/environment.h"
#include "shared/text/concat.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

struct MenuItem {
  std::string_view Caption;
  std::string_view HelpLine;
  void (*Open)(SetupSession&);
};

void Install(SetupSession& session) {
  // The banner is given as the drawing of this screen as well as being shown at once by the next
  // call.
  const SavedScreen saved(session.Kit, {.Draw = [&] { ShowInstallBanner(session.Kit); }});
  ShowInstallBanner(session.Kit);
  InstallBBSType(session, ProgramDirectory());
}

constexpr MenuItem kMenu[] = {
    {"Node manager", "The systems that files and mail are exchanged with",
     [](SetupSession& session) { EditNodeManager(session); }},
    {"Pack manager", "Which systems get their mail by way of another", EditPackManager},
    {"Templates", "Create, edit and view the templates of reports and replies",
     [](SetupSession& session) { ManageTemplates(session); }},
    {"Report exclude list", "Files that new-file reports leave out", EditReportExcludes},
    {"Uplink requests", "Areas that were requested from an uplink and have not come yet", ShowUplinkRequests},
    {"BBS type", "Compile the file areas of the BBS with TALIK", Install},
};

// Nothing after Esc. The menu is off the screen again when it returns.
std::optional<int> ChooseFromMenu(DialogKit& kit, int current) {
  WindowBox menu(kit, {}, "Setup");
  for (const MenuItem& item : kMenu) {
    // ItemCount() is read before the item is added, so the first caption stands on row 2 and each
    // next one a row lower.
    menu.AddItem(2, menu.ItemCount() + 2, item.Caption, Concat(item.HelpLine, "  ~Esc~-quit"));
  }
  menu.Centre();
  menu.Open();
  const int item = menu.Run(current);
  return item != WindowBox::kEscaped ? std::optional(item) : std::nullopt;
}

bool RunMenu(SetupSession& session) {
  // A copy and not a reference, because the screens change session.Setup() in place.
  GORVANcfg saved = session.Setup();
  const auto saveChanges = [&] {
    if (BytesOf(session.Setup()) == BytesOf(saved)) return true;
    // On failure the saved copy stays as it was, so the change still counts as unsaved and the
    // next call tries again.
    if (!SaveSetup(session.Kit, session.Logger.GetClock(), session.SystemDir(), session.Setup())) return false;
    saved = session.Setup();
    return true;
  };

  for (auto item = ChooseFromMenu(session.Kit, 1); item; item = ChooseFromMenu(session.Kit, *item)) {
    // Menu items count from 1 and the table from 0: item 3 opens kMenu[2], and the menu comes back
    // with item 3 current.
    kMenu[*item - 1].Open(session);
    saveChanges();
  }
  // The results inside the loop are dropped. This last call decides: true when nothing is left to
  // save or the retry succeeds.
  return saveChanges();
}

bool LoadAndEdit(DialogKit& kit, Clock& clock, std::string_view systemDir) {
  const std::optional<GORVANcfg> setup = LoadSetup(kit, clock, systemDir);
  if (!setup) return false;

  // Without an echo, which would write over the screens.
  Log log(clock, nullptr);
  Config config(systemDir, *setup, log);
  // The session refers to the kit, config and log, so these have to be made first and outlive it.
  SetupSession session{kit, config, log};
  kit.WorkDir = config.TempDirectory();
  ApplyColourScheme(session);
  return RunMenu(session);
}

}  // namespace

bool SetupMain(Terminal& terminal, Clock& clock, std::string_view systemDir) {
  DialogKit kit(terminal);
  kit.HideCursor();
  bool done = false;
  {
    // The block ends the background's life before the screen offsets are changed and the window is
    // cleared below.
    const ScreenPart background(kit, [&] { DrawSetupBackground(kit); });
    done = LoadAndEdit(kit, clock, systemDir);
  }

  // The result is held to the end of the function, so the clearing happens while it is alive.
  const auto offsets = kit.SetScreenOffsets(kRealScreen);
  kit.ShowCursor();
  kit.SetTextAttribute(kPlainColour);
  kit.ClearWindow({1, 1, kit.ScreenColumns(), kit.ScreenRows()});
  return done;
}

}  // namespace gorvan
