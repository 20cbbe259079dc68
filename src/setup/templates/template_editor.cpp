/*
 * Edits a text file, either by running the setup's external program and waiting for it, or in a
 * full-screen window of its own. The internal editor reads the file into an EditedText and then
 * repeats one cycle: draw, wait for a key, act on it. Keys change the EditedText and a few flags,
 * and the next drawing reads everything back from them, so no key has to repaint what it changed.
 * A save writes the whole text, and one that fails leaves the editor open with the text intact.
 */
#include "setup/templates/template_editor.h"

#include <optional>
#include <utility>

#include "setup/templates/edited_text.h"
#include "setup/templates/template_keywords.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

// What F1 to F10 put into the text in each draw mode.
constexpr std::string_view kDrawCharacters[] = {
    "",
    "\xDA\xBF\xC0\xD9\xC4\xB3\xC2\xC1\xC3\xB4",  // ┌┐└┘─│┬┴├┤
    "\xC9\xBB\xC8\xBC\xCD\xBA\xCB\xCA\xCC\xB9",  // ╔╗╚╝═║╦╩╠╣
    "\xD5\xB8\xD4\xBE\xCD\xB3\xD1\xCF\xC6\xB5",  // ╒╕╘╛═│╤╧╞╡
    "\xD6\xB7\xD3\xBD\xC4\xBA\xD2\xD0\xC7\xB6",  // ╓╖╙╜─║╥╨╟╢
    "\xC5\xCE\xD8\xD7      ",                    // ┼╬╪╫
};

// A key and the EditedText method that it calls. The bool form is for methods that can refuse a
// change, which Act answers with a warning.
template <typename Result>
struct KeyAction {
  Key Trigger;
  Result (EditedText::*Act)();
};

constexpr KeyAction<void> kPlainKeys[] = {
    {Key::Left, &EditedText::MoveLeft},
    {Key::Right, &EditedText::MoveRight},
    {Key::Up, &EditedText::MoveUp},
    {Key::Down, &EditedText::MoveDown},
    {Key::Home, &EditedText::MoveHome},
    {Key::End, &EditedText::MoveEnd},
    {Key::CtrlLeft, &EditedText::MoveWordLeft},
    {Key::CtrlRight, &EditedText::MoveWordRight},
    {Key::PgUp, &EditedText::PageUp},
    {Key::PgDn, &EditedText::PageDown},
    {Key::CtrlPgUp, &EditedText::MoveToFirstLine},
    {Key::CtrlPgDn, &EditedText::MoveToLastLine},
    {Key::CtrlHome, &EditedText::MoveToWindowTop},
    {Key::CtrlEnd, &EditedText::MoveToWindowBottom},
    {Key::Enter, &EditedText::SplitLine},
    {CtrlKey('N'), &EditedText::InsertEmptyLine},
    {CtrlKey('Y'), &EditedText::DeleteLine},
};

// A terminal does not report Ctrl with Backspace, so Alt stands in for it.
constexpr KeyAction<bool> kJoiningKeys[] = {
    {Key::Backspace, &EditedText::DeleteLeft},
    {Key::Del, &EditedText::DeleteRight},
    {Key::AltBackspace, &EditedText::DeleteWordLeft},
    {CtrlKey('T'), &EditedText::DeleteWordRight},
};

Result<std::vector<std::string>> ReadLines(const Path& file) {
  Result<TextReader> reader = ResetTextEx(file);
  if (!reader) return reader.Error();
  std::vector<std::string> lines;
  while (auto line = reader->TextReadLine(EditedText::kLongestLine)) lines.push_back(std::move(*line));
  return lines;
}

// The lines "a" and "b" are written as "a\nb\n", and a text of one empty line as a single line
// end. A file that does not exist yet skips the protection test.
IoResult WriteLines(const Path& file, const std::vector<std::string>& lines) {
  // A rename would get past the protection of a read-only file.
  if (NameExists(file) && !FileCanBeOpened(file)) return IoResult(IoResult::kAccessDenied);
  return ReplaceFile(file, Join(lines, "\n") + '\n', Durability::Synced);
}

class Editor {
 public:
  // box_ has to be built before text_, which takes its size from it: corners 2 and 79 leave 79 - 2
  // - 1 = 76 columns, and on a screen of 25 rows Y2 is 23, which leaves 23 - 2 - 1 = 20 rows.
  Editor(SetupSession& session, const Path& file, std::vector<std::string> lines)
      : session_(session),
        kit_(session.Kit),
        file_(file),
        box_(kit_, {2, 2, 79, kit_.ScreenRows() - 2}, ""),
        text_(std::move(lines), TextColumns(), TextRows()) {
    box_.Colours.ActiveFrameColour = session.EditorColour.Frame;
  }

  void Run() {
    const auto offsets = kit_.SetScreenOffsets(kRealRows);
    // The window takes the rows that the screen has, with the cursor on the same line.
    const SavedScreen saved(kit_, {.Draw = [this] {
                              // TextRows is computed from the box, so Y2 must be set before it is
                              // called.
                              box_.Corners.Y2 = kit_.ScreenRows() - 2;
                              text_.SetWindowRows(TextRows());
                              box_.DrawActive();
                              Draw();
                            }});
    box_.DrawActive();
    while (!done_) {
      Draw();
      kit_.SetBlockCursor(true);
      Act(kit_.ReadKey());
    }
    kit_.HideCursor();
  }

 private:
  int TextColumns() const { return box_.Corners.X2 - box_.Corners.X1 - 1; }
  int TextRows() const { return box_.Corners.Y2 - box_.Corners.Y1 - 1; }
  EditedText::Typing Typing() const {
    return session_.InsertMode ? EditedText::Typing::Insert : EditedText::Typing::Overwrite;
  }

  void Draw() {
    const EditorColours& colours = session_.EditorColour;
    const int left = box_.Corners.X1 + 1;
    const int top = box_.Corners.Y1 + 1;
    kit_.WriteAt(left, box_.Corners.Y1, colours.Status, StatusLine(), TextColumns());
    for (int row = 0; row < TextRows(); ++row) {
      const int line = text_.Top() + row;
      kit_.WriteAt(left, top + row, line == text_.Line() ? colours.CurrentLine : colours.Text, ShownPart(line),
                   TextColumns());
    }
    kit_.ShowKeyLine(KeyLine());
    // Comes last, so that the cursor ends up in the text whatever was written before. Column 80
    // with Left at 10 stands at 3 + 80 - 10 = 73 on the screen.
    kit_.GotoXY(left + text_.Column() - text_.Left(), top + text_.Line() - text_.Top());
  }

  std::string ShownPart(int line) const {
    if (line >= std::ssize(text_.Lines())) return {};
    const std::string_view text = text_.Lines()[line];
    // substr throws when it starts past the end, so a line that is scrolled out to the left is cut
    // at its own end and shows as empty: "abc" with Left at 10 is cut at 3.
    return WithoutColours(text.substr(std::min<std::size_t>(text_.Left(), text.size())));
  }

  std::string StatusLine() const {
    constexpr std::size_t kNameColumn = 34;
    const std::string state = Concat(" L ", PadRight(IntStr(text_.Line() + 1), 6), "C ",
                                     PadRight(IntStr(text_.Column() + 1), 7), session_.InsertMode ? 'I' : ' ');
    // The state takes 3 + 6 + 2 + 7 + 1 = 19 columns and is padded to 34, which leaves 76 - 34 - 1
    // = 41 for the path. The subtraction is unsigned, so the window must have at least 35 columns.
    return PadRight(state, kNameColumn) + PathCutTo(file_.Text(), TextColumns() - kNameColumn - 1);
  }

  std::string KeyLine() const {
    std::string line = "~Alt-D~-Toggle draw mode    ";
    if (drawMode_ == 0) return line + "~Esc~-done ~F2~-PickList ~F3~-import ~F9~-abort ~F10~-save";
    line += "Function key: ";
    int number = 0;
    for (const char character : TrimmedView(kDrawCharacters[drawMode_])) {
      line += Concat('~', ++number, "-~", character, ' ');
    }
    return line;
  }

  // The order of the tests matters. In a draw mode F1 to F10 are taken before Command sees them,
  // so import, abort and save by function key are not available then; Esc, Ctrl-X and Ctrl-Z still
  // work.
  void Act(Key key) {
    if (IsPrintable(key)) return text_.Type(CodeOf(key), Typing());
    if (drawMode_ != 0 && key >= Key::F1 && key <= Key::F10) {
      // F3 is 2 past F1, so in mode 1 it puts the third character of that set, └.
      return text_.Put(kDrawCharacters[drawMode_].substr(CodeOf(key) - CodeOf(Key::F1), 1), 1, Typing());
    }
    for (const auto& [trigger, act] : kPlainKeys) {
      if (key == trigger) return (text_.*act)();
    }
    for (const auto& [trigger, act] : kJoiningKeys) {
      if (key == trigger && !(text_.*act)()) Warn("A line can not be longer than 255 characters");
    }
    Command(key);
  }

  void Command(Key key) {
    if (key == Key::Tab) text_.Tab(Typing());
    // Kept in the session and not in the editor, so the next file opens in the same mode.
    if (key == Key::Ins) session_.InsertMode = !session_.InsertMode;
    // Mode 5 is the last: (5 + 1) % 6 is 0 again, the mode in which the function keys are
    // commands.
    if (key == Key::AltD) drawMode_ = (drawMode_ + 1) % std::size(kDrawCharacters);
    if (key == Key::F1) kit_.ShowHelpTopic();
    if (key == Key::F2) InsertKeyword();
    if (key == Key::F3) InsertFile();
    // Ends without a question, even when the text was changed.
    if (key == Key::F9 || key == CtrlKey('X')) done_ = true;
    if (key == Key::F10 || key == CtrlKey('Z')) done_ = Save();
    if (key == Key::Esc) done_ = !text_.Modified() || AskToSave();
  }

  void InsertKeyword() {
    kit_.HideCursor();
    if (const TemplateKeyword* keyword = PickTemplateKeyword(kit_)) {
      text_.Put(keyword->Name, keyword->CursorOffset(), Typing());
    }
  }

  void InsertFile() {
    std::vector<std::string> lines;
    if (const std::string name = AskFileName(); !name.empty()) {
      auto read = ReadLines(session_.Configuration.HostPath(name));
      read ? lines.swap(*read) : Warn("Unable to open file");
    }
    // Also reached after an empty name or a failed read, so InsertLines has to accept an empty
    // list.
    text_.InsertLines(lines);
  }

  std::string AskFileName() {
    constexpr int kNameLength = 64;
    const auto offsets = kit_.SetScreenOffsets(kCentredLayout);
    WindowBox window(kit_, {7, 11, 74, 15}, "Insert file");
    window.Open();
    StrOBJ name(kit_, "", 9, 13, kNameLength, Replicate('A', kNameLength));
    name.Edit();
    return name.GetValue();
  }

  // True when the editor is to end.
  bool AskToSave() {
    kit_.HideCursor();
    MSGboxOBJ box(kit_);
    box.AddLine("       Save changes ?       ").AddButton("Yes").AddButton("No").AddButton("Abort");
    const char answer = box.Run();
    // The answer is the first letter of a button. Anything but Y or N, and a save that failed,
    // returns to the text.
    return answer == 'Y' ? Save() : answer == 'N';
  }

  bool Save() {
    const IoResult result = WriteLines(file_, text_.Lines());
    if (!result) Warn(Concat("Unable to save changes to ", file_.Text(), "//Error ", result.CodeText()));
    return static_cast<bool>(result);
  }

  void Warn(std::string_view text) {
    kit_.HideCursor();
    WarningBox(kit_, text);
  }

  SetupSession& session_;
  DialogKit& kit_;
  // Only a reference: the caller's path must outlive the editor.
  const Path& file_;
  BoxOBJ box_;
  EditedText text_;
  // 0 is off; other values index kDrawCharacters.
  std::size_t drawMode_ = 0;
  bool done_ = false;
};

// False when the operator wants the internal editor instead. One that is back within the second has not edited
// anything.
bool RunExternalEditor(SetupSession& session, std::string_view editor, const Path& file) {
  constexpr int kPerExitCode = 128;
  constexpr int kReturnedAtOnce = 32768;
  const Clock& clock = session.Logger.GetClock();
  const FileTime started = clock.NowPacked();
  const int exitCode = session.Kit.RunProgramWaiting(
      CommandBuilder("", session.Configuration.TranslatedPath(editor)).AppendFileName(file.Text()).BuildScript());
  // Exit code 1 after a minute gives 128, exit code 0 at once gives 32768, and exit code 2 at once
  // gives 256 + 32768 = 33024. A result other than 0 leads to the question below and is shown in
  // it.
  const int result = exitCode * kPerExitCode + (clock.NowPacked() == started ? kReturnedAtOnce : 0);
  if (result == 0) return true;

  MSGboxOBJ box(session.Kit);
  box.AddText("Unable to execute external editor/").AddLine(Concat(editor, " (", result, ")"));
  return box.AddText("/Use internal editor?").AddButton("Yes").AddButton("No").Run() != 'Y';
}

}  // namespace

void EditFile(SetupSession& session, const Path& file, EditorChoice choice) {
  const std::string_view external = session.Setup().ExternalPrograms.EditorProgram;
  if (choice == EditorChoice::Configured && !external.empty() && RunExternalEditor(session, external, file)) return;

  auto lines = ReadLines(file);
  // An empty text in place of one that cannot be read would be saved over it.
  if (!lines && !lines.Error().IsMissing()) return WarningBox(session.Kit, "Unable to open file");
  // The only error left here is a missing file. It gives no lines, so the editor starts with one
  // empty line, and the file comes into being when it is saved.
  Editor(session, file, std::move(lines).ValueOr({})).Run();
}

}  // namespace gorvan
