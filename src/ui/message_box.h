#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "ui/dialog_kit.h"

namespace gorvan {

enum class TextJustifyType { CenterJustify, LeftJustify, RightJustify };

// The answer of a box that was left with Esc.
inline constexpr char kEscAnswer = CodeOf(Key::Esc);

// Lines and buttons in the middle of the screen, answered with a key.
//
//   MSGboxOBJ(kit).AddLine(path).AddLine("is corrupt").AddButton("Abort").Run();
class MSGboxOBJ {
 public:
  // Enter and the first letters of the buttons always end the box; these typed keys, in upper case, do too.
  explicit MSGboxOBJ(DialogKit& kit, KeySet keys = {Key::Esc})
      : kit_(kit), colours_(kit.Colours().Message), keys_(keys) {}

  MSGboxOBJ& Justify(TextJustifyType justify);
  // At most 15 lines of 70 characters. This is the way to add a path, which AddText would cut apart.
  MSGboxOBJ& AddLine(std::string_view text);
  // The same, but a line that is too long loses its start, and so keeps the name of the file.
  MSGboxOBJ& AddPathLine(std::string_view text);
  // A line for each part between slashes.
  MSGboxOBJ& AddText(std::string_view text);
  // At most 5 buttons of 25 characters, each starting with the capital letter that answers it.
  MSGboxOBJ& AddButton(std::string_view caption);

  // Gives the key in upper case, or for Enter the first letter of the current button, and restores the screen.
  char Run();

 private:
  ScreenRect Corners() const;
  void Draw(const ScreenRect& box);
  void DrawButton(const ScreenRect& box, std::size_t index, bool current);
  std::size_t ButtonAfter(Key key, std::size_t current) const;

  DialogKit& kit_;
  MessageBoxColours colours_;
  KeySet keys_;
  TextJustifyType justify_ = TextJustifyType::CenterJustify;
  std::vector<std::string> lines_;
  std::vector<std::string> buttons_;
  int widest_ = 0;
  int widestButton_ = 0;
};

// The parts of a text between its slashes: at least one.
std::vector<std::string_view> SplitAtSlashes(std::string_view text);

// These split their text at "/". ShowMessageBox alone shows what follows a leading "/" as one line.
void ShowMessageBox(DialogKit& kit, std::string_view text);
void WarningBox(DialogKit& kit, std::string_view text);
void ErrorBox(DialogKit& kit, std::string_view text);
bool AskYesNo(DialogKit& kit, std::string_view text);

// An error box that names the file, after a line such as "Unable to write", and gives the reason.
void FileErrorBox(DialogKit& kit, std::string_view failure, const Path& file, const IoResult& reason);

// These show their text as one line.
void OkBox(DialogKit& kit, std::string_view line);
void ShowContinueBox(DialogKit& kit, std::string_view line);

}  // namespace gorvan
