#pragma once

#include "shared/records/run_days.h"
#include "ui/dialog_kit.h"

namespace gorvan {

// Enter marks or unmarks a day. Every way out keeps the changes.
void PickDays(DialogKit& kit, RunDays& days, int helpTopic);

// "SMTWTFS", with a hyphen for each day that is off.
void ShowDays(DialogKit& kit, RunDays days, int column, int row, Colour colour);

}  // namespace gorvan
