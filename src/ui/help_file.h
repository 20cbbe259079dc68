// The help that F1 shows: a text file, and an index of where each topic starts in it.
#pragma once

#include <string_view>

#include "ui/dialog_kit.h"

namespace gorvan {

// Looks for the index under its name, then in the program's directory, and for the text beside the index. What is
// wrong with the index is shown in a box. After any failure the kit has no help.
void OpenHelpFile(DialogKit& kit, std::string_view indexName, std::string_view textName);

void CloseHelpFile(DialogKit& kit);

}  // namespace gorvan
