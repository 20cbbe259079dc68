#pragma once

#include "config/config.h"
#include "setup/links/node_pick_list.h"
#include "shared/log.h"
#include "ui/dialog_kit.h"

namespace gorvan {

// In which a summary of links shows each system.
struct LinkColours {
  Colour SendOnly = 15;
  Colour ReceiveOnly = 12;
  Colour SendAndReceive = 14;
  Colour Neither = 3;
  Colour Paused = 11;
};

struct EditorColours {
  Colour Frame = 63;
  Colour Status = 62;
  Colour Text = 23;
  Colour CurrentLine = 31;
};

// What every setup screen takes. `main` makes one: SetupSession session{kit, config, log};
struct SetupSession {
  DialogKit& Kit;
  // Built with the setup record as it is stored. No screen leaves one of its tables open.
  Config& Configuration;
  Log& Logger;

  NodePickList Nodes{};
  LinkColours LinkColour{};
  // Of the template editor.
  EditorColours EditorColour{};
  bool InsertMode = true;

  // The screens change it in memory only.
  GORVANcfg& Setup() const { return Configuration.Setup(); }
  const std::string& SystemDir() const { return Configuration.SystemDir(); }
};

}  // namespace gorvan
