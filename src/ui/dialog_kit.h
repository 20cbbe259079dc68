#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// How a screen that is open draws itself: for the size of the screen when it opens, and again each time the terminal is
// resized, from the bottom screen up, so that each is laid out for the new size.
struct ScreenLayout {
  // Draws the screen, with the screen's offsets as they were when it opened: whole, or with an Area over what it moved.
  std::function<void()> Draw;
  // A box laid out for the layout size, which moves as the offsets move it, with what it holds but the key line. With
  // neither, the screen is fitted to the new size, and so is every one under it, until it is closed.
  std::optional<ScreenRect> Area;
  bool CanLayOut() const { return Draw || Area; }
};

// The layout of a screen that is saved only to be put back, and draws nothing of its own but its key line.
inline ScreenLayout NothingDrawn() {
  return {.Draw = [] {}};
}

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

  // Fills the bottom row of the real screen. Each "~" switches between the two colours. The last one shown is shown
  // again when the screens are laid out again.
  void ShowKeyLine(std::string_view text, Colour first, Colour second);
  // In the kit's key-line colours.
  void ShowKeyLine(std::string_view text);

  // For the text that the user is on: WriteColoured in screen-reader mode, else WriteAt.
  void WriteFocused(int column, int row, Colour colour, std::string_view text, int width = 0);

  // The stack of saved screens. With none saved, the last three do nothing. A screen pushed is for one that opens, and
  // that is laid out for the terminal as it is now, and again at each resize as its layout says.
  void PushScreen(ScreenLayout layout = {});
  void PopScreen();
  void DropScreen();
  void ShowSavedScreen();
  // A screen that saves none, as the background of the program or the field being edited: its layout is kept until the
  // id is handed back. ScreenPart does both.
  std::uint64_t AddLayout(std::function<void()> draw);
  void RemoveLayout(std::uint64_t id);

  // Topic 0 is CurrentHelpTopic. Nothing happens while no help file is open.
  void ShowHelpTopic(int topic = 0);
  // What Alt-Z does.
  void ShellIfAllowed();

 protected:
  void LayOutAgain() override;

 private:
  struct KeyLine {
    std::string Text;
    Colour First;
    Colour Second;
    std::uint64_t Id;
  };
  struct Layer {
    // What was under the screen when it opened; none for a background.
    std::optional<ScreenImage> Under;
    ScreenLayout Layout;
    ScreenOffsets Offsets;
    std::uint64_t Id = 0;
    // The key line that was shown when the screen opened.
    std::optional<KeyLine> KeyLineUnder;
    // Under is the old one fitted to the new size, and is laid out when it is on top again.
    bool Fitted = false;
  };

  void DrawKeyLine(const KeyLine& keyLine);
  void MoveArea(const Layer& layer, const ScreenImage& before, ScreenSize sizeBefore);
  // The last one that has saved a screen.
  std::vector<Layer>::iterator TopSaved();

  KitColours colours_;
  DataExtensions extensions_;
  std::vector<Layer> layers_;
  std::uint64_t lastId_ = 0;
  std::optional<KeyLine> keyLine_;
  bool layingOut_ = false;
};

// Pushes the screen, and pops it when it goes.
class [[nodiscard]] SavedScreen {
 public:
  explicit SavedScreen(DialogKit& kit, ScreenLayout layout = {}) : kit_(kit) { kit.PushScreen(std::move(layout)); }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  ~SavedScreen() { kit_.PopScreen(); }

 private:
  DialogKit& kit_;
};

// A part of the screen that saves nothing under it, as the background of a program or the field being edited: drawn
// now, and again at each resize, for as long as it lives.
class [[nodiscard]] ScreenPart {
 public:
  ScreenPart(DialogKit& kit, std::function<void()> draw);
  ScreenPart(const ScreenPart&) = delete;
  ScreenPart& operator=(const ScreenPart&) = delete;
  ~ScreenPart() { kit_.RemoveLayout(id_); }

 private:
  DialogKit& kit_;
  std::uint64_t id_;
};

}  // namespace gorvan
