#pragma once

#include <string_view>

#include "setup/setup_session.h"

namespace gorvan {

// What a new setup record stores as its ScreenColours.
std::string_view DefaultColourScheme();

// Sets the kit's colours and draws the background and the banner. What the stored scheme lacks is taken from the
// default one; a screen without colours ignores it.
void ApplyColourScheme(DialogKit& kit, std::string_view stored);
// The same for the session's record, with the colours of the editor and of links too.
void ApplyColourScheme(SetupSession& session);

// The background pattern and the banner, for the screen's size.
void DrawSetupBackground(DialogKit& kit);
void DrawSetupBanner(DialogKit& kit);
void ShowInstallBanner(DialogKit& kit);

}  // namespace gorvan
