/*
 * Shows a text in a framed window, a page at a time, with a search and a way to print.
 * ViewTextFile reads the whole file into memory as display lines, turns away a text with nothing
 * from the start offset on, and hands the rest to a loop that draws, waits for a key and acts on
 * it. Key handlers may leave the top line out of range, as it is clamped before the next drawing.
 */
#include "ui/text_viewer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/text/strings.h"
#include "ui/box.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr std::size_t kLongestLine = 80;
constexpr int kTextWidth = 78;
constexpr int kLongestSearchText = 30;
constexpr std::string_view kHelpIndent = "    ";
constexpr char kDarkShade = '\xB2';  // ▓, of which the pictures in a help text are made
constexpr std::string_view kPrinter = "LPT1";
constexpr std::string_view kKeyLine = "~F~-find ~F3~-again ~P~-print document ~Esc~-exit";
constexpr std::string_view kSearchPrompt = "Search for: ";

struct ViewedText {
  std::vector<std::string> Lines;
  int FirstShown = 0;

  int LineCount() const { return static_cast<int>(Lines.size()); }
};

std::string AsShown(std::string line, ViewMode mode) {
  if (Contains(line, '\f')) return Replicate('=', kTextWidth);
  if (mode == ViewMode::Help && line.starts_with(kHelpIndent) && !Contains(line, kDarkShade)) {
    line.erase(0, kHelpIndent.size());
  }
  return line;
}

ViewedText Load(TextReader& file, std::int64_t start, ViewMode mode) {
  ViewedText text;
  file.TextSeek(0);
  while (auto line = file.TextReadLine(kLongestLine)) {
    text.Lines.push_back(AsShown(std::move(*line), mode));
    // After a read the position is where the next line begins, so this counts the lines that end
    // at or before `start`. With lines beginning at 0, 10 and 25 and a start of 12, only the first
    // is counted, and index 1 is shown first.
    if (file.TextFilePos() <= start) ++text.FirstShown;
  }
  return text;
}

// The whole screen above the key line, or less for a short text.
ScreenRect WindowFor(int lines, int screenRows) {
  // Three rows are kept for the frame and the key line. On 25 rows, 10 lines give a frame on rows
  // 6 and 17, and 100 lines a page of 22 with the frame on rows 1 and 24.
  const int page = std::max(1, std::min(lines, screenRows - 3));
  const int top = std::max(1, (screenRows - 3 - page) / 2);
  return {1, top, kLayoutSize.Columns, top + page + 1};
}

class TextViewer {
 public:
  TextViewer(DialogKit& kit, TextReader& file, ViewedText text, std::string_view title)
      : kit_(kit), file_(file), text_(std::move(text)), box_(kit, {}, title), top_(text_.FirstShown) {
    box_.Colours.ActiveFrameColour = kit.Colours().Viewer.Frame;
    box_.Colours.TitleColour = kit.Colours().Viewer.Title;
  }

  void Run() {
    // The window takes the rows that the screen has, from the same line.
    const SavedScreen saved(kit_, {.Draw = [this] {
                              LayOut();
                              Draw();
                            }});
    LayOut();
    for (;;) {
      Draw();
      const Key key = UpperKey(kit_.ReadKey());
      if (key == Key::Esc) return;
      Act(key);
      top_ = std::clamp(top_, 0, text_.LineCount() - pageLines_);
      if (found_ && (*found_ < top_ || *found_ >= top_ + pageLines_)) found_.reset();
    }
  }

 private:
  void LayOut() {
    box_.Corners = WindowFor(text_.LineCount() - text_.FirstShown, kit_.ScreenRows());
    pageLines_ = box_.Corners.Y2 - box_.Corners.Y1 - 1;
    // The page is never longer than the lines from FirstShown on, of which there is at least one,
    // so the upper bound cannot fall below 0.
    top_ = std::clamp(top_, 0, text_.LineCount() - pageLines_);
    box_.ClearArea();
    box_.DrawActive();
  }

  void Draw() {
    const ViewerColours& colours = kit_.Colours().Viewer;
    for (int line = top_; line < top_ + pageLines_; ++line) {
      kit_.WriteAt(box_.Corners.X1 + 1, box_.Corners.Y1 + 1 + line - top_,
                   found_ == line ? colours.FoundLine : colours.Text, text_.Lines[line], kTextWidth);
    }
    kit_.ShowKeyLine(kKeyLine);
  }

  void Act(Key key) {
    if (key == Key::Enter || key == Key::Space) top_ += pageLines_;
    if (key == Key::Up) --top_;
    if (key == Key::Down) ++top_;
    if (key == Key::PgUp) JumpTo(top_ - pageLines_);
    if (key == Key::PgDn) JumpTo(top_ + pageLines_);
    if (key == Key::Home) JumpTo(0);
    if (key == Key::End) JumpTo(text_.LineCount());
    if (key == Key::F3 || (key == TypedKey('F') && AskSearchText())) Find();
    if (key == TypedKey('P')) Print();
    if (key == Key::AltZ) kit_.ShellIfAllowed();
  }

  // Unlike a step with the arrows, a jump drops the mark even if its line stays in view, so the
  // next search starts at the new top line.
  void JumpTo(int line) {
    top_ = line;
    found_.reset();
  }

  bool AskSearchText() {
    const auto offsets = kit_.SetScreenOffsets(kRealScreen);
    kit_.ShowKeyLine(kSearchPrompt);
    StrOBJ field(kit_, searchText_, VisibleLength(kSearchPrompt) + 1, kit_.ScreenRows(), kLongestSearchText);
    field.Edit();
    searchText_ = UpperStr(field.GetValue());
    return field.LastKey != Key::Esc;
  }

  void Find() {
    if (searchText_.empty()) return;
    kit_.ShowKeyLine("Searching...");
    // Goes on below the marked line, so that repeated searches move from hit to hit; without a
    // mark the top line is searched too. It does not wrap round at the end.
    for (int line = found_ ? *found_ + 1 : top_; line < text_.LineCount(); ++line) {
      if (!ContainsNoCase(text_.Lines[line], searchText_)) continue;
      if (line >= top_ + pageLines_ - 1) top_ = line - pageLines_ / 2;
      found_ = line;
      return;
    }
    found_.reset();
    ShowContinueBox(kit_, "Text not found");
  }

  void Print() {
    auto printer = RewriteTextEx(Path::Exact(std::string(kPrinter)));
    if (!printer) return;
    // Printed from the file and not from the loaded lines, in which form feeds are replaced and
    // help indents are gone.
    file_.TextSeek(0);
    while (const auto line = file_.TextReadLine(TextReader::kWholeLine)) printer->WriteLine(*line);
    printer->Close().OrThrow();
  }

  DialogKit& kit_;
  TextReader& file_;
  ViewedText text_;
  BoxOBJ box_;
  int pageLines_ = 0;
  int top_;
  std::optional<int> found_;
  std::string searchText_;
};

}  // namespace

void ViewTextFile(DialogKit& kit, TextReader& file, std::int64_t start, std::string_view title, ViewMode mode) {
  ViewedText text = Load(file, start, mode);
  if (text.FirstShown == text.LineCount()) return OkBox(kit, "There is nothing to display");

  const auto offsets = kit.SetScreenOffsets(kRealRows);
  TextViewer(kit, file, std::move(text), title).Run();
}

}  // namespace gorvan
