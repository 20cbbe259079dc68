/*
 * Shows a field for a screen reader and waits for the operator's answer before it may be edited.
 */
#include "ui/screen_reader_fields.h"

namespace gorvan {
namespace {

constexpr std::string_view kEmptyFieldPrompt = "<Press SPACE bar>";

Key ReadAnswer(DialogKit& kit) {
  for (;;) {
    const Key key = kit.ReadKey();
    if (key == Key::Enter || key == Key::Esc || key == Key::Space || IsExtended(key)) return key;
  }
}

}  // namespace

void FlushTypeAhead(DialogKit& kit) {
  while (kit.AnnounceFields && kit.KeyPending()) kit.ReadKey();
}

bool AnnounceField(DialogKit& kit, int column, int row, Colour colour, std::string_view text, int width) {
  if (text.empty()) width = kEmptyFieldPrompt.size();
  bool edit = true;
  if (kit.AnnounceFields) {
    // A Space typed earlier must not count as the answer.
    FlushTypeAhead(kit);
    kit.WriteColoured(column, row, kit.Colours().Edit.EditColour, text.empty() ? kEmptyFieldPrompt : text, width);
    edit = ReadAnswer(kit) == Key::Space;
  }
  // For an empty field the width is still the prompt's, so blanks wipe the prompt out.
  kit.WriteAt(column, row, colour, text, width);
  return edit;
}

}  // namespace gorvan
