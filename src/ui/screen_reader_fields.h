// The announce-fields mode for screen readers (DialogKit::AnnounceFields). A terminal cannot take keys back, so a key
// that declines a field does not also move on to the next.
#pragma once

#include <string_view>

#include "ui/dialog_kit.h"

namespace gorvan {

// In that mode, discards the keys that were typed ahead.
void FlushTypeAhead(DialogKit& kit);

// Writes a field's text and says whether the field is to be edited: always, but in that mode only after Space.
bool AnnounceField(DialogKit& kit, int column, int row, Colour colour, std::string_view text, int width);

}  // namespace gorvan
