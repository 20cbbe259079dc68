#include "ui/dialog_kit.h"

#include <algorithm>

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
  const KeyLine line{std::string(text), first, second, ++lastId_};
  // A screen that shows its key line as it is laid out again shows it where it was shown before.
  if (!layingOut_) keyLine_ = line;
  DrawKeyLine(line);
}

void DialogKit::DrawKeyLine(const KeyLine& keyLine) {
  std::string line;
  bool highlighted = false;
  for (char character : keyLine.Text) {
    if (character == '~') {
      highlighted = !highlighted;
      line += ColourEscape(highlighted ? keyLine.Second : keyLine.First);
    } else {
      line += character;
    }
  }
  const auto offsets = SetScreenOffsets(kRealScreen);
  WriteAt(1, ScreenRows(), keyLine.First, line, ScreenColumns());
}

void DialogKit::ShowKeyLine(std::string_view text) {
  ShowKeyLine(text, colours_.Window.KeyLineColour, colours_.Window.KeyLineHighlight);
}

void DialogKit::WriteFocused(int column, int row, Colour colour, std::string_view text, int width) {
  ScreenReaderMode ? WriteColoured(column, row, colour, text, width) : WriteAt(column, row, colour, text, width);
}

void DialogKit::PushScreen(ScreenLayout layout) {
  layers_.push_back({Image(), std::move(layout), Offsets(), ++lastId_, keyLine_});
  FitToTerminal();
}

// As it was laid out: the screen under it goes on drawing for that size. One that was only fitted is laid out now.
void DialogKit::PopScreen() {
  const auto top = TopSaved();
  if (top == layers_.end()) return;
  const bool fitted = top->Fitted;
  ShowImage(*top->Under);
  keyLine_ = top->KeyLineUnder;
  layers_.erase(top);
  if (fitted) LayOutAgain();
}

void DialogKit::DropScreen() {
  if (const auto top = TopSaved(); top != layers_.end()) layers_.erase(top);
}

void DialogKit::ShowSavedScreen() {
  if (const auto top = TopSaved(); top != layers_.end()) ShowImage(Fitted(*top->Under, Image().Size()));
}

std::vector<DialogKit::Layer>::iterator DialogKit::TopSaved() {
  const auto top = std::find_if(layers_.rbegin(), layers_.rend(), [](const Layer& layer) { return layer.Under; });
  return top == layers_.rend() ? layers_.end() : std::prev(top.base());
}

std::uint64_t DialogKit::AddLayout(std::function<void()> draw) {
  layers_.push_back({std::nullopt, {std::move(draw)}, Offsets(), ++lastId_, keyLine_});
  layers_.back().Layout.Draw();
  return lastId_;
}

void DialogKit::RemoveLayout(std::uint64_t id) {
  std::erase_if(layers_, [&](const Layer& layer) { return layer.Id == id; });
}

// Each screen is drawn again in its turn, on what those under it have drawn for the new size. Above the highest one
// that cannot be laid out, that is, on it and those under it fitted to the new size.
void DialogKit::LayOutAgain() {
  const ScreenImage before = Image();
  const ScreenSize size = OpeningSize();
  const int count = static_cast<int>(layers_.size());

  // What was shown up to each screen, those above it left out: what the next one up saved, else the screen itself.
  std::vector<ScreenImage> shownUpTo;
  shownUpTo.reserve(count + 1);
  for (int index = count - 1; index >= -1; --index) {
    const auto above =
        std::find_if(layers_.begin() + (index + 1), layers_.end(), [](const Layer& layer) { return layer.Under; });
    shownUpTo.push_back(above == layers_.end() ? before : *above->Under);
  }
  std::reverse(shownUpTo.begin(), shownUpTo.end());
  const auto upTo = [&](int index) -> const ScreenImage& { return shownUpTo[index + 1]; };

  int fitted = count - 1;
  while (fitted >= 0 && layers_[fitted].Layout.CanLayOut()) --fitted;
  for (int index = 0; index <= fitted; ++index) {
    Layer& layer = layers_[index];
    if (layer.Under) layer.Under = Fitted(*layer.Under, size);
    layer.Fitted = true;
  }

  // The cursor stays where it was in the screen on top.
  ScreenCursor& cursor = Cursor();
  if (count > 0) {
    const ScreenOffsets top = layers_.back().Offsets;
    cursor.Column += ColumnOffsetFor(size, top) - ColumnOffsetFor(before.Size(), top);
    cursor.Row += RowOffsetFor(size, top) - RowOffsetFor(before.Size(), top);
  }
  cursor.Column = std::clamp(cursor.Column, 1, size.Columns);
  cursor.Row = std::clamp(cursor.Row, 1, size.Rows);
  const ScreenCursor kept = cursor;
  const Colour attribute = TextAttribute();

  HoldChanges(true);
  layingOut_ = true;
  SetImage(Fitted(upTo(fitted), size));
  // Each key line goes under the screens opened after it was shown, as a prompt's field goes over its own.
  const auto drawnKeyLine = [&](const std::optional<KeyLine>& line) {
    if (line) DrawKeyLine(*line);
    return line ? line->Id : 0;
  };
  std::uint64_t keyLineDrawn = 0;
  for (int index = fitted + 1; index < count; ++index) {
    Layer& layer = layers_[index];
    keyLineDrawn = drawnKeyLine(layer.KeyLineUnder);
    if (layer.Under) layer.Under = Image();
    layer.Fitted = false;
    const auto offsets = SetScreenOffsets(layer.Offsets);
    if (layer.Layout.Area) MoveArea(layer, upTo(index), before.Size());
    if (layer.Layout.Draw) layer.Layout.Draw();
  }
  if (keyLine_ && keyLine_->Id != keyLineDrawn) DrawKeyLine(*keyLine_);
  layingOut_ = false;
  SetTextAttribute(attribute);
  // A screen that draws itself whole places the cursor itself.
  if (count == 0 || !layers_.back().Layout.Draw || layers_.back().Layout.Area) {
    Cursor() = kept;
  } else {
    Cursor().Shape = kept.Shape;
  }
  HoldChanges(false);
}

// The box's cells, and the shadow that it casts one column to the right and one row below. The key line is not the
// box's.
void DialogKit::MoveArea(const Layer& layer, const ScreenImage& before, ScreenSize sizeBefore) {
  const ScreenRect area = *layer.Layout.Area;
  ScreenImage image = Image();
  const int fromColumn = ColumnOffsetFor(sizeBefore, layer.Offsets);
  const int fromRow = RowOffsetFor(sizeBefore, layer.Offsets);
  const int toColumn = ColumnOffsetFor(image.Size(), layer.Offsets);
  const int toRow = RowOffsetFor(image.Size(), layer.Offsets);
  for (int row = area.Y1; row <= area.Y2 + 1; ++row) {
    for (int column = area.X1; column <= area.X2 + 1; ++column) {
      const bool onKeyLine = row + fromRow == sizeBefore.Rows;
      if (onKeyLine || !before.Holds(column + fromColumn, row + fromRow) ||
          !image.Holds(column + toColumn, row + toRow)) {
        continue;
      }
      const ScreenCell cell = before.At(column + fromColumn, row + fromRow);
      ScreenCell& moved = image.At(column + toColumn, row + toRow);
      if (row <= area.Y2 && column <= area.X2) {
        moved = cell;
      } else if (cell.Attribute == kShadowColour) {
        moved.Attribute = kShadowColour;
      }
    }
  }
  SetImage(std::move(image));
}

void DialogKit::ShowHelpTopic(int topic) {
  if (HelpHook) HelpHook(topic == 0 ? CurrentHelpTopic : topic);
}

void DialogKit::ShellIfAllowed() {
  if (ShellAllowed) DosShell();
}

ScreenPart::ScreenPart(DialogKit& kit, std::function<void()> draw) : kit_(kit), id_(kit.AddLayout(std::move(draw))) {}

}  // namespace gorvan
