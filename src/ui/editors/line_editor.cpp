#include "ui/editors/line_editor.h"

#include <algorithm>

#include "shared/fatal_error.h"
#include "shared/text/concat.h"
#include "ui/editors/line_buffer.h"
#include "ui/screen_reader_fields.h"

namespace gorvan {
namespace {

struct ControlKey {
  char Letter;
  Key StandsFor;
};

// These stand for their key only where that ends the edit.
constexpr ControlKey kEndingControls[] = {
    {'B', Key::PgUp},     {'C', Key::PgDn},     {'E', Key::Up},   {'N', Key::Home},
    {'O', Key::CtrlPgDn}, {'P', Key::F10},      {'Q', Key::F9},   {'R', Key::End},
    {'U', Key::CtrlPgUp}, {'W', Key::CtrlHome}, {'X', Key::Down}, {'Z', Key::CtrlEnd},
};

constexpr ControlKey kEditingControls[] = {
    {'A', Key::CtrlLeft}, {'D', Key::Right}, {'F', Key::CtrlRight}, {'G', Key::Del},
    {'K', Key::Home},     {'L', Key::End},   {'S', Key::Left},      {'V', Key::Ins},
};

constexpr Key kDeleteWord = CtrlKey('T');
constexpr Key kClearLine = CtrlKey('Y');

Key EndingKeyFor(Key key, const KeySet& terminators) {
  for (const ControlKey& control : kEndingControls) {
    if (key == CtrlKey(control.Letter) && terminators.Has(control.StandsFor)) return control.StandsFor;
  }
  return key;
}

Key EditingKeyFor(Key key) {
  for (const ControlKey& control : kEditingControls) {
    if (key == CtrlKey(control.Letter)) return control.StandsFor;
  }
  return key;
}

std::string PictureOf(const LineFormat& format) {
  if (format.Picture.empty()) return std::string(std::max(0, format.MaxLength), 'X');
  if (std::ssize(format.Picture) == format.MaxLength) return format.Picture;
  throw FatalError(Concat(format.MaxLength, "<->", format.Picture.size(),
                          "\nDefinition-error 01: Picture-length <> String-length\nProgram aborted"));
}

class LineEditor {
 public:
  LineEditor(DialogKit& kit, std::string_view text, const EditPlace& place, const LineFormat& format)
      : kit_(kit),
        place_(place),
        onKeyLine_(place.Row + kit.RowOffset() >= kit.ScreenRows()),
        maxLength_(format.MaxLength),
        width_(format.Width > 0 ? format.Width : format.MaxLength),
        original_(text, PictureOf(format)),
        line_(original_),
        typeOver_(place.TypeOver) {}

  Edited<std::string> Run() {
    // A prompt on the key line stays on the last row, and a field in a box stays where the box is.
    const auto offsets =
        kit_.SetScreenOffsets({kit_.Offsets().RowOffsetOn && !onKeyLine_, kit_.Offsets().ColumnOffsetOn,
                               kit_.Offsets().KeptTop, kit_.Offsets().KeptBottom});
    Key lastKey{};
    {
      const ScreenPart field(kit_, [this] { Draw(); });
      lastKey = EditUntilEnd();
    }
    kit_.WriteAt(place_.Column, Row(), kit_.Colours().Edit.EditDoneColour, line_.Text(), width_);
    kit_.ScreenReaderMode ? kit_.ShowCursor() : kit_.HideCursor();
    return {line_.Text(), lastKey};
  }

 private:
  Key EditUntilEnd() {
    for (;;) {
      const Key key = EndingKeyFor(kit_.ReadKey(), place_.Terminators);
      if (key == Key::Esc && line_.Changed()) {
        Restart();
      } else if (key == Key::Esc || place_.Terminators.Has(key)) {
        return key;
      } else if (RunCommand(EditingKeyFor(key)) || IsExtended(key)) {
        typeOver_ = false;
      } else if (key != Key::Enter && key != Key::Tab) {
        Type(CodeOf(key));
      }
      Draw();
    }
  }

  int Row() const { return onKeyLine_ ? kit_.ScreenRows() : place_.Row; }

  void Restart() {
    line_ = original_;
    typeOver_ = place_.TypeOver;
    scroll_ = 0;
  }

  void Type(char typed) {
    if (typeOver_ && line_.AcceptsTypeOver(typed)) {
      line_.Clear();
      typeOver_ = false;
    }
    line_.Type(typed, inserting_);
  }

  bool RunCommand(Key key) {
    struct LineCommand {
      Key Trigger;
      void (LineBuffer::*Action)();
    };
    static constexpr LineCommand kCommands[] = {
        {Key::Left, &LineBuffer::MoveLeft},
        {Key::Right, &LineBuffer::MoveRight},
        {Key::Home, &LineBuffer::MoveToStart},
        {Key::End, &LineBuffer::MoveToEnd},
        {Key::CtrlLeft, &LineBuffer::MoveToPreviousWord},
        {Key::CtrlRight, &LineBuffer::MoveToNextWord},
        {Key::Del, &LineBuffer::Delete},
        {Key::Backspace, &LineBuffer::Backspace},
        {kDeleteWord, &LineBuffer::DeleteWord},
        {kClearLine, &LineBuffer::Clear},
    };
    for (const LineCommand& command : kCommands) {
      if (key != command.Trigger) continue;
      (line_.*command.Action)();
      return true;
    }
    if (key == Key::AltZ) kit_.ShellIfAllowed();
    if (key == Key::F1) ShowHelp();
    if (key == Key::Ins && !line_.HasLiterals()) inserting_ = !inserting_;
    return key == Key::Ins;
  }

  void ShowHelp() {
    kit_.HideCursor();
    kit_.ShowHelpTopic();
  }

  void Draw() {
    // In a field that scrolls, the cursor at the end of a full line stands on its last character.
    const int position = static_cast<int>(line_.Cursor());
    const int cursor = maxLength_ > width_ ? std::min(position, maxLength_ - 1) : position;
    if (maxLength_ > width_) scroll_ = std::clamp(scroll_, cursor - width_ + 1, cursor);

    kit_.SetTextAttribute(kit_.Colours().Edit.EditColour);
    kit_.WriteAtCurrent(place_.Column, Row(), line_.Display().substr(scroll_, width_));
    kit_.GotoXY(place_.Column + cursor - scroll_, Row());
    kit_.SetInsertCursor(inserting_);
  }

  DialogKit& kit_;
  EditPlace place_;
  bool onKeyLine_;
  int maxLength_;
  int width_;
  LineBuffer original_;
  LineBuffer line_;
  bool typeOver_;
  bool inserting_ = true;
  int scroll_ = 0;
};

}  // namespace

Edited<std::string> EditPicture(DialogKit& kit, std::string_view text, const EditPlace& place,
                                const LineFormat& format) {
  FlushTypeAhead(kit);
  return LineEditor(kit, text, place, format).Run();
}

}  // namespace gorvan
