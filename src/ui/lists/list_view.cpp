#include "ui/lists/list_view.h"

#include <algorithm>
#include <utility>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/editors/line_editor.h"
#include "ui/frame.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr std::size_t kLongestLine = 80;
constexpr int kWidestText = 76;
constexpr int kNumberDigits = 5;
constexpr int kNumberColumnWidth = 7;
constexpr int kLeastBottomMargin = 4;
// The top frame, the column header and the rule.
constexpr int kRowsAboveEntries = 3;
constexpr int kLongestSearch = 30;
constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';

bool GoesToEveryScreen(Key key) { return key == Key::Enter || key == Key::Ins || key == Key::Del || key == Key::F2; }

}  // namespace

ViewMgrOBJ::ViewMgrOBJ(DialogKit& kit, std::string_view title, int width) : BoxOBJ(kit, {}, title) {
  ItemWidth = width;
}

void ViewMgrOBJ::AddLine(std::string_view text) {
  if (EntryCount() >= MaxEntries) return;
  const std::string& line = lines_.emplace_back(text.substr(0, kLongestLine));
  ItemWidth = std::min(std::max(ItemWidth, static_cast<int>(line.size())), kWidestText);
}

void ViewMgrOBJ::SetLine(int entry, std::string_view text) { lines_.at(entry - 1) = text.substr(0, kLongestLine); }

void ViewMgrOBJ::InsertLine(std::string_view text) {
  if (EntryCount() >= MaxEntries) return;
  const int entry = Current() + 1;
  lines_.emplace(lines_.begin() + Current(), text.substr(0, kLongestLine));
  FitCursor();
  Cursor.Place(Cursor.Top() + (entry > Cursor.PageRows() ? 1 : 0), entry);
}

void ViewMgrOBJ::DeleteLine() {
  if (lines_.empty()) return;
  lines_.erase(lines_.begin() + (Current() - 1));
  FitCursor();
}

int ViewMgrOBJ::Run(int entry) {
  const auto offsets = Kit().SetScreenOffsets(kRealScreen);
  const int unchosen = EscReturnsZero ? 0 : entry;
  if (!HasEntries()) {
    ShowEmptyMessage();
    return unchosen;
  }
  // The list takes the rows that the screen has, and keeps its current entry.
  const SavedScreen saved(Kit(), {.Draw = [&] {
                            LayOut();
                            ClearArea();
                            DrawBox();
                            DrawPage();
                          }});
  LayOut();
  Cursor.StartOn(entry);
  ClearArea();
  DrawBox();

  for (;;) {
    DrawPage();
    const Outcome outcome = Act(Kit().ReadKey());
    if (outcome != Outcome::GoOn) return outcome == Outcome::Chosen ? Current() : unchosen;
  }
}

ViewMgrOBJ::Outcome ViewMgrOBJ::Act(Key key) {
  if (GoesToEveryScreen(key) || HandledKeys.Has(UpperKey(key))) return Delegate(UpperKey(key));
  if (key == Key::Esc || key == Key::F9 || key == Key::F10) return Outcome::Escaped;

  if (key == Key::F1) {
    Kit().ShowHelpTopic(HelpTopic);
  } else if (key == Key::AltZ) {
    Kit().ShellIfAllowed();
  } else if (key == Key::F4) {
    Search("");
  } else if (IsExtended(key)) {
    ScrollOnly ? Cursor.Scroll(key) : Cursor.Navigate(key);
  } else if (key > Key::Space) {
    Search(std::string(1, CodeOf(key)));
  }
  return Outcome::GoOn;
}

ViewMgrOBJ::Outcome ViewMgrOBJ::Delegate(Key key) {
  const int rowsBefore = Cursor.PageRows();
  const ListAction action = HandleKey(key);
  if (action == ListAction::Choose && !HandledKeys.Has(Key::Enter) && !lines_.empty()) return Outcome::Chosen;
  if (action == ListAction::Quit && HandledKeys.Has(key)) return Outcome::Escaped;
  if (action == ListAction::MoveOn && IsPrintable(key)) Cursor.MoveOn();

  LayOut();
  if (Cursor.PageRows() != rowsBefore) {
    Kit().ShowSavedScreen();
    ClearArea();
  }
  DrawBox();
  return Outcome::GoOn;
}

ListAction ViewMgrOBJ::HandleKey(Key key) { return key == Key::Enter ? ListAction::Choose : ListAction::Stay; }

void ViewMgrOBJ::Search(std::string_view start) {
  if (!TypeToSearch || ScrollOnly) return;
  constexpr std::string_view kPrompt = "Enter string to search for : ";
  Kit().ShowKeyLine(kPrompt);
  const EditPlace place{VisibleLength(kPrompt) + 1, Kit().ScreenRows(), {Key::Enter, Key::CtrlEnter}, false};
  const bool announced = std::exchange(Kit().AnnounceFields, false);
  const auto edited = EditPicture(Kit(), start, place, {kLongestSearch});
  Kit().AnnounceFields = announced;
  ShowKeyHint();

  for (int ahead = 0; ahead < EntryCount() && !edited.Value.empty(); ++ahead) {
    const int entry = (Current() + ahead) % EntryCount() + 1;
    if (Match(entry, edited.Value, edited.LastKey == Key::CtrlEnter)) return Cursor.MoveTo(entry);
  }
}

bool ViewMgrOBJ::Match(int entry, std::string_view text, bool prefix) const {
  const std::string line = Trimmed(EntryText(entry));
  return prefix ? StartsWithNoCase(line, text) : ContainsNoCase(line, text);
}

void ViewMgrOBJ::ShowEmptyMessage() { OkBox(Kit(), "There are no entries to display"); }

void ViewMgrOBJ::FitCursor() {
  Cursor.Resize(EntryCount(), Kit().ScreenRows() - std::max(BottomMargin, kLeastBottomMargin));
}

void ViewMgrOBJ::LayOut() {
  FitCursor();
  int width = ItemWidth + (HideNumbers ? 0 : kNumberColumnWidth);
  if (const int header = VisibleLength(ColumnHeader); width < header) width = header - 1;
  const int left = std::max(1, (Kit().ScreenColumns() - 3 - width) / 2 + 1);

  const int rows = Cursor.PageRows();
  const bool fullHeight = rows >= Kit().ScreenRows() - BottomMargin;
  const int top = fullHeight ? 1 : (Kit().ScreenRows() - rows - 2) / 2;
  Corners = {left, top, left + width + 3, top + kRowsAboveEntries + rows};
}

void ViewMgrOBJ::DrawBox() {
  DrawActive();
  Kit().WriteAt(Corners.X1 + 1, Corners.Y1 + 1, Colours.ItemColour, ColumnHeader);
  Kit().FillArea({Corners.X1 + 1, Corners.Y1 + 2, Corners.X2 - 1, Corners.Y1 + 2}, kSingleFrame.Horizontal,
                 Colours.InactiveFrameColour);
  ShowKeyHint();
}

void ViewMgrOBJ::ShowKeyHint() {
  Kit().ShowKeyLine(Concat(KeyHint, " ~", kUpArrow, kDownArrow, '~'), Colours.KeyLineColour, Colours.KeyLineHighlight);
}

void ViewMgrOBJ::DrawPage() {
  const auto mark = [&](bool more, char arrow) {
    return more ? ColourEscape(Colours.KeyLineHighlight) + arrow
                : ColourEscape(Colours.ActiveFrameColour) + kSingleFrame.Horizontal;
  };
  Kit().WriteAt(Corners.X2 - 2, Corners.Y2, Colours.ActiveFrameColour,
                mark(Cursor.Top() > 1, kUpArrow) + mark(Cursor.Bottom() < EntryCount(), kDownArrow));
  for (int entry = Cursor.Top(); entry <= Cursor.Bottom(); ++entry) DrawLine(entry, entry == Current() && !ScrollOnly);
}

void ViewMgrOBJ::DrawLine(int entry, bool current) {
  WriteLine(entry, current, Concat(' ', NumberText(entry), EntryText(entry)));
}

void ViewMgrOBJ::WriteLine(int entry, bool current, std::string_view text) {
  const int row = Corners.Y1 + kRowsAboveEntries + entry - Cursor.Top();
  const int width = Corners.X2 - Corners.X1 - 1;
  if (current) {
    Kit().WriteFocused(Corners.X1 + 1, row, LineColour(true), text, width);
  } else {
    Kit().WriteAt(Corners.X1 + 1, row, LineColour(false), text, width);
  }
}

Colour ViewMgrOBJ::LineColour(bool current) const {
  return current ? Kit().Colours().CurrentLineColour : Kit().Colours().FieldValueColour;
}

std::string ViewMgrOBJ::NumberText(int entry) const { return HideNumbers ? "" : PadLeft(IntStr(entry), kNumberDigits); }

}  // namespace gorvan
