#pragma once

#include <span>
#include <string>

#include "ui/terminal/terminal.h"

namespace gorvan {

// The upgrade utility, given its arguments without the program's name:
//
//   (none)        a menu of the conversions, for the directory that GORVAN names or else the current one
//   -SFI          the same for a screen reader
//   /FORCE dir    all five conversions, without title screen and menu; the boxes still wait for a key
//
// Once the input has ended every question is answered with Esc. Throws IoError when a conversion fails.
void UpdateMain(Terminal& terminal, std::span<const std::string> arguments);

}  // namespace gorvan
