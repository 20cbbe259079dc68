#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/colours.h"
#include "ui/screen.h"

namespace gorvan {

struct DataExtensions {
  std::string Data = "DAT";
  std::string Index = "IDX";
};

// The screen with all that the dialogs on it share. A program makes one and hands it down.
//
//   SystemTerminal terminal;
//   DialogKit kit(terminal);
//   if (AskYesNo(kit, "Go on?")) ...
class DialogKit : public Screen {
 public:
  using Screen::Screen;

  // Alt-Z runs a shell.
  bool ShellAllowed = false;
  // The cursor stands on the text that the user is on.
  bool ScreenReaderMode = false;
  // Each field is announced first and only Space opens it.
  bool AnnounceFields = false;
  // What F1 shows where nothing more specific is known. Windows set it from their current item.
  int CurrentHelpTopic = 0;
  // Shows a topic; set by OpenHelpFile.
  std::function<void(int topic)> HelpHook;
  // For temporary work files; empty for the current directory.
  std::string WorkDir;

  // Boxes copy their colours when they are made.
  const KitColours& Colours() const { return colours_; }
  // Also sets CurrentLineColour to the highlight and FieldValueColour to the field colour.
  void SetWindowColours(const WindowColours& colours);
  void SetMessageBoxColours(const MessageBoxColours& colours) { colours_.Message = colours; }
  void SetExtraColours(const ExtraColours& colours) { colours_.Extra = colours; }
  void SetEditColours(const EditColours& colours) { colours_.Edit = colours; }
  void SetViewerColours(const ViewerColours& colours) { colours_.Viewer = colours; }

  // Those of the record manager's files, without the dot.
  const DataExtensions& Extensions() const { return extensions_; }
  void SetDataExtensions(std::string_view data, std::string_view index);

  // Fills the bottom row of the real screen. Each "~" switches between the two colours.
  void ShowKeyLine(std::string_view text, Colour first, Colour second);
  // In the kit's key-line colours.
  void ShowKeyLine(std::string_view text);

  // For the text that the user is on: WriteColoured in screen-reader mode, else WriteAt.
  void WriteFocused(int column, int row, Colour colour, std::string_view text, int width = 0);

  // The stack of saved screens. With none saved, the last three do nothing. A screen pushed is for one that opens, and
  // that is laid out for the terminal as it is now.
  void PushScreen();
  void PopScreen();
  void DropScreen();
  void ShowSavedScreen();

  // Topic 0 is CurrentHelpTopic. Nothing happens while no help file is open.
  void ShowHelpTopic(int topic = 0);
  // What Alt-Z does.
  void ShellIfAllowed();

 private:
  KitColours colours_;
  DataExtensions extensions_;
  std::vector<ScreenImage> saved_;
};

// Pushes the screen, and pops it when it goes.
class [[nodiscard]] SavedScreen {
 public:
  explicit SavedScreen(DialogKit& kit) : kit_(kit) { kit.PushScreen(); }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  ~SavedScreen() { kit_.PopScreen(); }

 private:
  DialogKit& kit_;
};

}  // namespace gorvan
