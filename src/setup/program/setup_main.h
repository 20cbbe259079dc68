#pragma once

#include <string_view>

#include "shared/time/clock.h"
#include "ui/terminal/terminal.h"

namespace gorvan {

// The setup program: a menu of the screens, until the operator leaves it. A change of the setup record is saved as soon
// as its screen is left. False when there was no setup record to work on, or a change of it could not be saved.
[[nodiscard]] bool SetupMain(Terminal& terminal, Clock& clock, std::string_view systemDir);

}  // namespace gorvan
