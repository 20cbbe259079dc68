/*
 * Opens small windows in which the operator picks an address, archiver, uplink or origin line from
 * the setup. Each function fills a Picker with rows, opens it and lets it run; a row carries the
 * value to return, so its position is free to differ from that value. Picker keeps its rows in
 * step with the items of the window and refuses rows that are not defined. PickSeenByAkas runs the
 * window repeatedly and flips marks, while the other pickers end with the first valid choice.
 */
#include "setup/pickers/setup_pickers.h"

#include <optional>
#include <vector>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "ui/editors/field_editors.h"
#include "ui/frame.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

constexpr int kLeftColumn = 2;
constexpr int kUplinkHelpTopic = 27;

struct PickerRow {
  int Value = 0;
  // An undefined row is still shown, but RunToDefined does not accept it.
  bool Defined = true;
  // From the top-left corner.
  int Dx = kLeftColumn;
  int Dy = 0;
  std::string Caption;
  // Stands beside the caption.
  std::string Text;
  std::string_view HelpLine;
};

class Picker : public WindowBox {
 public:
  Picker(DialogKit& kit, const ScreenRect& corners, std::string_view title, int helpTopic)
      : WindowBox(kit, corners, title) {
    SetHelpTopic(helpTopic);
  }

  // Rows must be added through here and not by AddItem alone, because item n is looked up as
  // rows_[n - 1].
  void AddRow(PickerRow row) {
    AddItem(row.Dx, row.Dy, row.Caption, row.HelpLine);
    rows_.push_back(std::move(row));
  }

  // The texts are written that wide.
  void OpenWithTexts(int width) {
    Open();
    for (int item = 1; item <= ItemCount(); ++item) {
      // One column is left free after the caption, which is where ShowMark puts its mark.
      Kit().WriteAt(ColumnAfterCaption(item) + 1, Items[item - 1].Y, Colours.FieldColour, RowOf(item).Text, width);
    }
  }

  void ShowMark(int item, bool marked) {
    Kit().WriteAt(ColumnAfterCaption(item), Items[item - 1].Y, Colours.PickerColour,
                  std::string(1, marked ? kSelectedMark : ' '));
  }

  // The next defined row on which Enter is pressed; nothing after Esc.
  std::optional<int> RunToDefined(int item) {
    // Enter on an undefined row runs the window again from that same row. Esc is tested first, as
    // it has no row to look up.
    do {
      item = Run(item);
    } while (item != kEscaped && !RowOf(item).Defined);
    return item != kEscaped ? std::optional(item) : std::nullopt;
  }

  int Choose(int current) { return Choose(current, ItemWith(current)); }

  // The start may differ from the row of `current`, yet Esc still returns `current`.
  int Choose(int current, int startItem) {
    const std::optional<int> item = RunToDefined(startItem);
    return item ? RowOf(*item).Value : current;
  }

  const PickerRow& RowOf(int item) const { return rows_[item - 1]; }

  // The first when none has that value.
  int ItemWith(int value) const {
    for (int item = 1; item <= ItemCount(); ++item) {
      if (RowOf(item).Value == value) return item;
    }
    return 1;
  }

 private:
  int ColumnAfterCaption(int item) const { return Items[item - 1].X + ItemWidth; }

  std::vector<PickerRow> rows_;
};

// The right column has no address on the row of "Main", and another row may stand there.
void AddAkaRows(Picker& picker, const GORVANcfg& setup, const std::optional<PickerRow>& besideMain = std::nullopt) {
  constexpr int kAkasPerColumn = 20;
  constexpr int kRightColumn = 32;
  // An extra row added beforehand moves "Main" from row 1 to row 2, and all the addresses with it.
  const int mainRow = picker.ItemCount() + 1;
  for (int aka = 0; aka < std::ssize(setup.Addresses); ++aka) {
    // "Main" and Aka 1 to 20 fill the left column. Aka 21 begins the right one at mainRow + 1,
    // level with Aka 1.
    const bool right = aka > kAkasPerColumn;
    picker.AddRow({.Value = aka,
                   .Defined = setup.Addresses[aka].Zone != 0,
                   .Dx = right ? kRightColumn : kLeftColumn,
                   .Dy = mainRow + (right ? aka - kAkasPerColumn : aka),
                   .Caption = aka == 0 ? "Main" : Concat("Aka ", aka),
                   .Text = AddressToStr(setup.Addresses[aka])});
    // The row beside "Main" becomes the second item, so that the bar reaches it before Aka 1. From
    // there on item numbers are one higher than usual, which is why rows are found by value.
    if (aka == 0 && besideMain) {
      PickerRow row = *besideMain;
      row.Dx = kRightColumn;
      row.Dy = mainRow;
      picker.AddRow(std::move(row));
    }
  }
}

std::string NumberCaption(int number) { return PadLeft(IntStr(number), 2); }

}  // namespace

int PickAkaAddress(SetupSession& session, int current, ExtraAkaRow extraRow, int helpTopic) {
  constexpr int kBottom = 23;
  const bool extra = extraRow != ExtraAkaRow::None;
  // Where a row more would put the bottom of the window on the key line, the extra row goes beside "Main".
  const bool extraBeside = extra && kBottom + 1 + session.Kit.RowOffset() >= session.Kit.ScreenRows();
  // On a screen of 25 rows without an offset, 24 is below 25 and the window grows to row 24. With
  // an offset of 1 the sum reaches 25, and the extra row goes beside "Main".
  Picker picker(session.Kit, {10, 1, 71, extra && !extraBeside ? kBottom + 1 : kBottom}, "Addresses", helpTopic);
  const PickerRow extraItem{
      .Value = kNoPreferredAka, .Dy = 1, .Caption = extraRow == ExtraAkaRow::Match ? "Match" : "Setup"};
  // Has to come before AddAkaRows, which counts the items to place "Main".
  if (extra && !extraBeside) picker.AddRow(extraItem);
  AddAkaRows(picker, session.Setup(), extraBeside ? std::optional(extraItem) : std::nullopt);
  picker.OpenWithTexts(AOBJ::kWidth);
  const int item = picker.ItemWith(current);
  // When the current address is no longer defined, the bar starts on the extra row, or on "Main"
  // if there is none.
  return picker.Choose(current, picker.RowOf(item).Defined ? item : picker.ItemWith(extra ? kNoPreferredAka : 0));
}

void PickSeenByAkas(SetupSession& session, SeenByList& akas, int helpTopic) {
  Picker picker(session.Kit, {10, 1, 71, 23}, "Seen-By", helpTopic);
  AddAkaRows(picker, session.Setup());
  picker.OpenWithTexts(AOBJ::kWidth);
  const auto showMark = [&](int item) {
    // An undefined address in the set shows no mark, and since Enter does not work on it, it stays
    // in the set.
    picker.ShowMark(item, picker.RowOf(item).Defined && akas.Contains(picker.RowOf(item).Value));
  };
  for (int item = 1; item <= picker.ItemCount(); ++item) showMark(item);
  for (auto item = picker.RunToDefined(1); item; item = picker.RunToDefined(*item)) {
    // Flips the caller's list at once; the mark is drawn afterwards because it is read from that
    // list.
    akas.Flip(picker.RowOf(*item).Value);
    showMark(*item);
  }
}

std::uint8_t PickArchiver(SetupSession& session, std::uint8_t current, ArchiverRows rows, int helpTopic) {
  const ExternalProgramRec& programs = session.Setup().ExternalPrograms;
  Picker picker(session.Kit, {36, 6, 43, 0}, "", helpTopic);
  const auto add = [&](int number, bool defined, std::string caption) {
    // The count is taken before the row is added, so the first row stands 2 below the top.
    picker.AddRow({.Value = number, .Defined = defined, .Dy = picker.ItemCount() + 2, .Caption = std::move(caption)});
  };

  if (rows != ArchiverRows::Archivers) add(0, true, "NONE");
  // The loop ends at the first number for which the setup has no archiver. One without a pack
  // program is listed but cannot be chosen, and one without an extension is shown by its number.
  for (int number = 1; const ArcRecord* archiver = session.Setup().Archiver(number); ++number) {
    add(number, !archiver->PackProgram.empty(),
        archiver->Extension.empty() ? IntStr(number) : archiver->Extension.Str());
  }
  if (rows == ArchiverRows::WithNoneAndProgram) {
    add(FileMGRrec::kConvertByProgram, !programs.NonArchiveProgram.Program.empty(), "EAC");
  }
  // The height depends on the number of rows, so the bottom is set after the last row and before
  // Open. With five rows the last is on 12 and the bottom on 14.
  picker.Corners.Y2 = picker.Items.back().Y + 2;
  picker.Open();
  return static_cast<std::uint8_t>(picker.Choose(current));
}

void ShowArchiverName(SetupSession& session, int column, int row, Colour colour, std::uint8_t number) {
  const auto show = [&](std::string_view name) { session.Kit.WriteAt(column, row, colour, name, 4); };
  // Uses the names that PickArchiver shows for 0 and kConvertByProgram; only other numbers are
  // looked up as archivers.
  if (number == 0) {
    show("NONE");
  } else if (number == FileMGRrec::kConvertByProgram) {
    show("EAC ");
  } else if (const ArcRecord* archiver = session.Setup().Archiver(number)) {
    show(archiver->Extension);
  }
}

std::uint8_t PickUplink(SetupSession& session, std::uint8_t current) {
  constexpr int kUplinksPerColumn = 10;
  constexpr int kRightColumn = 29;
  Picker picker(session.Kit, {12, 6, 68, 20}, "AreaMgr uplinks", kUplinkHelpTopic);
  // Value keeps its default of 0, which stands for anyone.
  picker.AddRow({.Dy = 2, .Caption = " -", .Text = "Anyone", .HelpLine = "Anyone"});
  for (int number = 1; const UplinkRec* uplink = session.Setup().Uplink(number); ++number) {
    // Uplinks 1 to 10 stand on the left; 11 starts the right column at 2 + 1, level with uplink 1.
    const bool right = number > kUplinksPerColumn;
    picker.AddRow({.Value = number,
                   .Defined = uplink->Address.Zone != 0,
                   .Dx = right ? kRightColumn : kLeftColumn,
                   .Dy = 2 + (right ? number - kUplinksPerColumn : number),
                   .Caption = NumberCaption(number),
                   .Text = AddressToStr(uplink->Address),
                   .HelpLine = "Uplinks"});
  }
  picker.OpenWithTexts(AOBJ::kWidth);
  return static_cast<std::uint8_t>(picker.Choose(current));
}

std::uint8_t PickOriginLine(SetupSession& session, std::uint8_t current, int helpTopic) {
  constexpr int kLineWidth = 60;
  Picker picker(session.Kit, {7, 1, 73, 23}, "Origin lines", helpTopic);
  picker.AddRow({.Dy = 1, .Caption = " -", .Text = "Random origin lines"});
  for (const auto& line : session.Setup().OriginLines) {
    // The row for a random line is already counted, so the first origin line gets 1. Empty lines
    // keep their number but cannot be chosen.
    const int number = picker.ItemCount();
    picker.AddRow({.Value = number,
                   .Defined = !line.empty(),
                   .Dy = number + 1,
                   .Caption = NumberCaption(number),
                   .Text = line.Str()});
  }
  picker.OpenWithTexts(kLineWidth);
  return static_cast<std::uint8_t>(picker.Choose(current));
}

}  // namespace gorvan
