#include "ui/dialog_kit.h"

#include "ui/terminal/screen_fit.h"

namespace gorvan {

void DialogKit::SetWindowColours(const WindowColours& colours) {
  colours_.Window = colours;
  colours_.CurrentLineColour = colours.HighlightColour;
  colours_.FieldValueColour = colours.FieldColour;
}

void DialogKit::SetDataExtensions(std::string_view data, std::string_view index) {
  constexpr std::size_t kLongest = 3;
  extensions_ = {std::string(data.substr(0, kLongest)), std::string(index.substr(0, kLongest))};
}

void DialogKit::ShowKeyLine(std::string_view text, Colour first, Colour second) {
  std::string line;
  bool highlighted = false;
  for (char character : text) {
    if (character == '~') {
      highlighted = !highlighted;
      line += ColourEscape(highlighted ? second : first);
    } else {
      line += character;
    }
  }
  const auto offsets = SetScreenOffsets(kRealScreen);
  WriteAt(1, ScreenRows(), first, line, ScreenColumns());
}

void DialogKit::ShowKeyLine(std::string_view text) {
  ShowKeyLine(text, colours_.Window.KeyLineColour, colours_.Window.KeyLineHighlight);
}

void DialogKit::WriteFocused(int column, int row, Colour colour, std::string_view text, int width) {
  ScreenReaderMode ? WriteColoured(column, row, colour, text, width) : WriteAt(column, row, colour, text, width);
}

void DialogKit::PushScreen() {
  saved_.push_back(Image());
  FitToTerminal();
}

// As it was laid out: the screen under it goes on drawing for that size.
void DialogKit::PopScreen() {
  if (saved_.empty()) return;
  ShowImage(saved_.back());
  DropScreen();
}

void DialogKit::DropScreen() {
  if (!saved_.empty()) saved_.pop_back();
}

void DialogKit::ShowSavedScreen() {
  if (!saved_.empty()) ShowImage(Fitted(saved_.back(), Image().Size()));
}

void DialogKit::ShowHelpTopic(int topic) {
  if (HelpHook) HelpHook(topic == 0 ? CurrentHelpTopic : topic);
}

void DialogKit::ShellIfAllowed() {
  if (ShellAllowed) DosShell();
}

}  // namespace gorvan
