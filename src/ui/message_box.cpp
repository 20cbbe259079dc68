#include "ui/message_box.h"

#include <algorithm>

#include "shared/run_error.h"
#include "shared/text/concat.h"
#include "ui/frame.h"
#include "ui/screen_reader_fields.h"

namespace gorvan {
namespace {

constexpr std::size_t kMostLines = 15;
constexpr std::size_t kLongestLine = 70;
constexpr std::size_t kMostButtons = 5;
constexpr std::size_t kLongestCaption = 25;
constexpr int kTextMargin = 5;
constexpr int kButtonMargin = 2;
constexpr char kLowerHalfBlock = '\xDC';
constexpr char kUpperHalfBlock = '\xDF';

int Indent(TextJustifyType justify, int spare) {
  if (justify == TextJustifyType::LeftJustify) return 0;
  return justify == TextJustifyType::RightJustify ? spare : spare / 2;
}

}  // namespace

MSGboxOBJ& MSGboxOBJ::Justify(TextJustifyType justify) {
  justify_ = justify;
  return *this;
}

MSGboxOBJ& MSGboxOBJ::AddLine(std::string_view text) {
  if (lines_.size() < kMostLines) {
    widest_ = std::max(widest_, VisibleLength(lines_.emplace_back(text.substr(0, kLongestLine))));
  }
  return *this;
}

MSGboxOBJ& MSGboxOBJ::AddPathLine(std::string_view text) { return AddLine(PathCutTo(text, kLongestLine)); }

MSGboxOBJ& MSGboxOBJ::AddText(std::string_view text) {
  for (std::string_view line : SplitAtSlashes(text)) AddLine(line);
  return *this;
}

MSGboxOBJ& MSGboxOBJ::AddButton(std::string_view caption) {
  if (buttons_.size() < kMostButtons && !caption.empty()) {
    widestButton_ = std::max(widestButton_, VisibleLength(buttons_.emplace_back(caption.substr(0, kLongestCaption))));
    keys_.Add(TypedKey(caption.front()));
  }
  return *this;
}

char MSGboxOBJ::Run() {
  const auto offsets = kit_.SetScreenOffsets(kRealRows);
  FlushTypeAhead(kit_);
  std::size_t current = 0;
  ScreenRect box = Corners();
  // In the middle of the rows that the screen has.
  const SavedScreen saved(kit_, {.Draw = [&] {
                            box = Corners();
                            Draw(box);
                            if (!buttons_.empty()) DrawButton(box, current, true);
                          }});
  Draw(box);

  for (;;) {
    if (!buttons_.empty()) DrawButton(box, current, true);
    const Key key = UpperKey(kit_.ReadKey());
    if (key == Key::Enter && !buttons_.empty()) return buttons_[current].front();
    // An extended key answers through its scan code: End is "O", F9 "C" and F7 "A".
    if (key == Key::Enter || keys_.Has(TypedKey(CodeOf(key)))) return CodeOf(key);

    if (key == Key::AltZ) kit_.ShellIfAllowed();
    if (key == Key::F1) kit_.ShowHelpTopic();
    if (const std::size_t next = ButtonAfter(key, current); next != current) {
      DrawButton(box, current, false);
      current = next;
    }
  }
}

std::size_t MSGboxOBJ::ButtonAfter(Key key, std::size_t current) const {
  const std::size_t count = std::max<std::size_t>(buttons_.size(), 1);
  if (key == Key::Tab || key == Key::Right) return (current + 1) % count;
  if (key == Key::ShiftTab || key == Key::Left) return (current + count - 1) % count;
  return current;
}

ScreenRect MSGboxOBJ::Corners() const {
  const int span = widest_ + 2 * kTextMargin;
  const int height = static_cast<int>(lines_.size()) + (buttons_.empty() ? 4 : 6);
  const int left = std::max(1, (kLayoutSize.Columns - span) / 2);
  const int top = std::max(1, (kit_.ScreenRows() - height) / 2);
  return {left, top, std::min(left + span, kLayoutSize.Columns), top + height - 1};
}

void MSGboxOBJ::Draw(const ScreenRect& box) {
  kit_.FillArea(box, ' ', colours_.MsgBoxColour);
  DrawShadowFrame(kit_, box, colours_.MsgBoxColour);
  int row = box.Y1 + 2;
  for (const std::string& line : lines_) {
    const int column = box.X1 + kTextMargin + Indent(justify_, widest_ - VisibleLength(line));
    kit_.WriteFocused(column, row++, colours_.MsgTextColour, line);
  }
  for (std::size_t index = 0; index < buttons_.size(); ++index) DrawButton(box, index, false);
}

void MSGboxOBJ::DrawButton(const ScreenRect& box, std::size_t index, bool current) {
  const int count = static_cast<int>(buttons_.size());
  const int width = widestButton_ + 2 * kButtonMargin;
  const int gap = (widest_ + 2 * kTextMargin - width * count) / (count + 1);
  const int column = box.X1 + 1 + gap + static_cast<int>(index) * (width + gap);
  const int row = box.Y2 - 2;

  const std::string& caption = buttons_[index];
  const std::string face = std::string((width - VisibleLength(caption)) / 2, ' ') + caption;
  if (current) {
    kit_.WriteFocused(column, row, colours_.MsgButtonHighlight, face, width);
  } else {
    kit_.WriteAt(column, row, colours_.MsgButtonColour, face, width);
  }
  const Colour shadow = BackgroundOf(colours_.MsgBoxColour);
  kit_.FillArea({column + width, row, column + width, row}, kLowerHalfBlock, shadow);
  kit_.FillArea({column + 1, row + 1, column + width, row + 1}, kUpperHalfBlock, shadow);
}

std::vector<std::string_view> SplitAtSlashes(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t slash; (slash = text.find('/')) != text.npos; text.remove_prefix(slash + 1)) {
    parts.push_back(text.substr(0, slash));
  }
  parts.push_back(text);
  return parts;
}

void ShowMessageBox(DialogKit& kit, std::string_view text) {
  if (text.starts_with('/')) return OkBox(kit, text.substr(1));
  MSGboxOBJ(kit).AddText(text).AddButton("Ok").Run();
}

void WarningBox(DialogKit& kit, std::string_view text) { ShowMessageBox(kit, Concat("WARNING!//", text)); }

void ErrorBox(DialogKit& kit, std::string_view text) { ShowMessageBox(kit, Concat("ERROR!//", text)); }

void FileErrorBox(DialogKit& kit, std::string_view failure, const Path& file, const IoResult& reason) {
  const std::string why = reason.IsInUse() ? "It is in use by another program" : RunErrorText(reason);
  MSGboxOBJ(kit).AddText("ERROR!/").AddLine(Concat(failure, ' ', file.Name())).AddLine(why).AddButton("Ok").Run();
}

bool AskYesNo(DialogKit& kit, std::string_view text) {
  return MSGboxOBJ(kit).AddText(text).AddButton("Yes").AddButton("No").Run() == 'Y';
}

void OkBox(DialogKit& kit, std::string_view line) { MSGboxOBJ(kit).AddLine(line).AddButton("Ok").Run(); }

void ShowContinueBox(DialogKit& kit, std::string_view line) {
  MSGboxOBJ(kit).AddLine(line).AddButton("Continue").Run();
}

}  // namespace gorvan
