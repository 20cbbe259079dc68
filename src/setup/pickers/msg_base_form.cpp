/*
 * Lets the operator edit the format of a message area and the place where it is stored, and writes
 * both as one line of text. EditMsgBaseArea builds a form from the record, runs it and stores the
 * record that comes back. In the form, the chosen format decides which rows exist and which field
 * stands in the second one, so the rows are built again after an edit of the format. The fields
 * all start from the same record, and the result takes its values from those that belong to the
 * format chosen last.
 */
#include "setup/pickers/msg_base_form.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "filebase/bbs_package.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

// An empty Caption, as for Netmail, means that there is no place to fill in; ShowRows then leaves
// the second row out.
struct Format {
  MsgBaseType Type;
  std::string_view Name;
  // Of the row that says where the area is.
  std::string_view Caption;
  std::string_view HelpLine;
};

// "None" must stay last, because ChoiceFor stops there and would miss a format below it. Hudson
// must stay first, as it is the fallback when "None" is not offered.
constexpr Format kFormats[] = {
    {MsgBaseType::Hudson, "Hudson", "Board", "Hudson message base board number"},
    {MsgBaseType::Pkt, "Pkt", "EchoTag", "Name of echomail area"},
    {MsgBaseType::Msg, "*.MSG", "Path", "Path where messages in this area should be stored"},
    {MsgBaseType::EzyCom, "EzyCom", "Board", "EzyCom message board number"},
    {MsgBaseType::Squish, "Squish", "Name", "Path and Squish message base name (no extension)"},
    {MsgBaseType::Jam, "JAM", "Name", "Path and JAM message base name (no extension)"},
    {MsgBaseType::PCBoard, "PCBoard", "Name", "Path and PCBoard 15.x message base name (no extension)"},
    {MsgBaseType::GoldBase, "GoldBase", "Board", "GoldBase board number"},
    {MsgBaseType::Internet, "Internet", "Addrs", "Internet address (of list server) to send message to"},
    {MsgBaseType::Netmail, "Netmail"},
    {MsgBaseType::Null, "None"},
};

// The numbers that Run takes and returns, so they must follow the order in which ShowRows adds the
// items.
enum Item { kFormatItem = 1, kPlaceItem, kEchoTagItem };

constexpr int kValueColumn = 15;
// Fields are placed by screen row, captions by their distance from the top of the window. The top
// is 10, so the caption at 2 belongs to the field on row 12; moving the window means changing
// these rows too.
constexpr int kFormatRow = 12;
constexpr int kPlaceRow = 13;
constexpr int kEchoTagRow = 14;
constexpr int kTagLength = FileEchoTagStr::kCapacity;
constexpr int kPathLength = POBJ::kLongestPath;

constexpr int kHudsonBoards = 200;
constexpr int kGoldBaseBoards = 500;
constexpr int kEzyComBoards = 1024;
constexpr int kEzyCom110Boards = 1536;

std::vector<Format> OfferedFormats(const MsgBaseFormOptions& options) {
  std::vector<Format> formats(std::begin(kFormats), std::end(kFormats));
  std::erase_if(formats, [&](const Format& format) {
    return (format.Type == MsgBaseType::Netmail && !options.AllowNetmail) ||
           (format.Type == MsgBaseType::Null && !options.AllowNone);
  });
  return formats;
}

// Gives the position in the offered list, from 1. With "None" offered but not Netmail, a Netmail
// area gets 10, the place of "None"; with neither offered it gets 1, which is Hudson.
int ChoiceFor(const std::vector<Format>& formats, MsgBaseType type) {
  for (int choice = 1; choice <= std::ssize(formats); ++choice) {
    if (formats[choice - 1].Type == type || formats[choice - 1].Type == MsgBaseType::Null) return choice;
  }
  return 1;
}

// The upper limit of the board field depends on the BBS package named in the header of the file
// area list: 1536 for EzyCom110, 1024 for any other.
int EzyComBoards(SetupSession& session) {
  const auto package = static_cast<BbsPackage>(session.Configuration.UnopenedFileAreas().Header().BbsType);
  return package == BbsPackage::EzyCom110 ? kEzyCom110Boards : kEzyComBoards;
}

// Each format has a field of its own, so that what was typed for one is still there when the operator comes back to it.
class MsgBaseForm : public WindowBox {
 public:
  // All board fields start from Board and all path fields from BasePath, so a change of format
  // first shows the stored value. JAM and PCBoard share baseName_, which starts as a copy of
  // squishName_. The compact window is one row shorter, as it has no echo tag.
  MsgBaseForm(SetupSession& session, const MsgAreaRec& area, const MsgBaseFormOptions& options)
      : WindowBox(session.Kit, options.Compact ? ScreenRect{3, 10, 76, 15} : ScreenRect{4, 10, 76, 16}, "Msg base"),
        setup_(session.Setup()),
        area_(area),
        compact_(options.Compact),
        formats_(OfferedFormats(options)),
        format_(Kit(), ChoiceFor(formats_, area.BaseType), kValueColumn, kFormatRow),
        hudsonBoard_(Kit(), area.Board, kValueColumn, kPlaceRow, 0, kHudsonBoards),
        ezyComBoard_(Kit(), area.Board, kValueColumn, kPlaceRow, 0, EzyComBoards(session)),
        goldBaseBoard_(Kit(), area.Board, kValueColumn, kPlaceRow, 0, kGoldBaseBoards),
        packetTag_(Kit(), area.BaseName, kValueColumn, kPlaceRow, kTagLength, Replicate('L', kTagLength)),
        squishTag_(Kit(), area.BaseName, kValueColumn, kEchoTagRow, kTagLength, Replicate('L', kTagLength)),
        directory_(Kit(), area.BasePath, kValueColumn, kPlaceRow),
        squishName_(Kit(), area.BasePath, kValueColumn, kPlaceRow, kPathLength, Replicate('A', kPathLength)),
        baseName_(squishName_),
        address_(Kit(), area.BasePath, kValueColumn, kPlaceRow, kPathLength) {
    SetHelpTopic(options.HelpTopic);
    FKeysOn = true;
    // Added in the order of formats_, so that choice n is formats_[n - 1], as Chosen expects.
    for (const Format& format : formats_) format_.AddChoice(format.Name);
  }

  MsgAreaRec Edit() {
    Open();
    ShowRows();
    // Run returns the item on which a key was pressed, and any number outside the three items
    // means that the operator wants to leave.
    for (int item = kFormatItem;;) {
      item = Run(item);
      if (item >= kFormatItem && item <= kEchoTagItem) {
        EditItem(item);
      } else if (IsNetmailDirectory()) {
        ShowMessageBox(Kit(),
                       "This message base type must be an echomail area//Netmail directories can not be entered");
        // The form stays open with the bar on the path, until the path or the format is changed.
        item = kPlaceItem;
      } else {
        return Result();
      }
    }
  }

 private:
  const Format& Chosen() const { return formats_[format_.GetValue() - 1]; }

  // Calls `use` with the field of the second row, when the format has one.
  template <typename Use>
  void WithPlaceField(Use use) {
    // The fields differ in type, so `use` has to be a generic lambda. Netmail and "None" have no
    // such field, and `use` is not called for them.
    switch (Chosen().Type) {
      case MsgBaseType::Hudson:
        return use(hudsonBoard_);
      case MsgBaseType::EzyCom:
        return use(ezyComBoard_);
      case MsgBaseType::GoldBase:
        return use(goldBaseBoard_);
      case MsgBaseType::Pkt:
        return use(packetTag_);
      case MsgBaseType::Msg:
        return use(directory_);
      case MsgBaseType::Squish:
        return use(squishName_);
      case MsgBaseType::Jam:
      case MsgBaseType::PCBoard:
        return use(baseName_);
      case MsgBaseType::Internet:
        return use(address_);
      default:
        return;
    }
  }

  // Must run after each change of format, since both the items and the field on the second row
  // depend on it. Squish has three rows, or two when compact; Netmail has just the first.
  void ShowRows() {
    const bool hasEchoTag = Chosen().Type == MsgBaseType::Squish && !compact_;
    Items.clear();
    AddItem(2, 2, "Format  ", "Message area format");
    if (!Chosen().Caption.empty()) AddItem(2, 3, Chosen().Caption, Chosen().HelpLine);
    if (hasEchoTag) AddItem(2, 4, "Echo tag", " ");
    // Clears what the previous format showed, as the new one may have fewer rows.
    ClearArea();
    DrawActive();

    format_.Show();
    WithPlaceField([](const auto& field) { field.Show(); });
    if (hasEchoTag) squishTag_.Show();
  }

  void EditItem(int item) {
    if (item == kFormatItem) {
      format_.Edit();
      ShowRows();
    } else if (item == kPlaceItem) {
      WithPlaceField([](auto& field) { field.Edit(); });
    } else {
      // Reached only for Squish in the full window, the one case in which ShowRows adds a third
      // item.
      squishTag_.Edit();
    }
  }

  bool IsNetmailDirectory() const {
    const std::string& path = directory_.GetValue();
    // The test for an empty path keeps an area without a path from matching a netmail directory
    // that is not set up.
    return Chosen().Type == MsgBaseType::Msg && !path.empty() &&
           (setup_.NetmailPath == path || setup_.NetmailOutPath == path);
  }

  // "None" drops the whole record. Netmail changes just the type and keeps the old board, path and
  // name. The other formats write all three, including those without a row on the screen: a Hudson
  // area on board 12 that becomes JAM keeps 12 in Board and gets the JAM name in BasePath.
  MsgAreaRec Result() const {
    const MsgBaseType type = Chosen().Type;
    if (type == MsgBaseType::Null) return {};
    MsgAreaRec area = area_;
    area.BaseType = type;
    if (type == MsgBaseType::Netmail) return area;

    // The cast loses nothing, as the highest limit of a board field is 1536.
    area.Board = static_cast<std::uint16_t>(BoardField(type).GetValue());
    area.BasePath = PathFor(type);
    area.BaseName = (type == MsgBaseType::Squish ? squishTag_ : packetTag_).GetValue();
    return area;
  }

  // Formats without a board number get the value of the Hudson field, which is the stored one
  // unless it was edited.
  const ItOBJ& BoardField(MsgBaseType type) const {
    if (type == MsgBaseType::EzyCom) return ezyComBoard_;
    return type == MsgBaseType::GoldBase ? goldBaseBoard_ : hudsonBoard_;
  }

  // Formats without a path get the value of the *.MSG field.
  const std::string& PathFor(MsgBaseType type) const {
    if (type == MsgBaseType::Squish) return squishName_.GetValue();
    if (type == MsgBaseType::Internet) return address_.GetValue();
    return type == MsgBaseType::Jam || type == MsgBaseType::PCBoard ? baseName_.GetValue() : directory_.GetValue();
  }

  const GORVANcfg& setup_;
  // The record as it came in; it supplies whatever the form does not edit.
  MsgAreaRec area_;
  bool compact_;
  // Must be declared before format_, whose first choice is looked up in this list during
  // construction.
  std::vector<Format> formats_;
  IcOBJ format_;
  ItOBJ hudsonBoard_;
  ItOBJ ezyComBoard_;
  ItOBJ goldBaseBoard_;
  StrOBJ packetTag_;
  // Starts from the same BaseName as packetTag_ but stands one row lower, so it needs a field of
  // its own.
  StrOBJ squishTag_;
  POBJ directory_;
  StrOBJ squishName_;
  StrOBJ baseName_;
  StrOBJ address_;
};

// Nothing for the kinds that leave the screen as it is.
std::optional<std::string> Summary(const MsgAreaRec& area, int width) {
  // A place that is not filled in gives an empty text instead of a label with nothing behind it.
  const auto labelled = [](std::string_view label, std::string_view value) {
    return value.empty() ? "" : Concat(label, value);
  };
  // Board 0 counts as not filled in.
  const std::string board = area.Board == 0 ? "" : IntStr(area.Board);
  const std::string_view path = area.BasePath;
  // With a width of 30, a name of up to 22 characters stays whole and a longer one is cut to 21.
  // Below a width of 9 the lower bound of 0 keeps the length from turning negative, which substr
  // would take as a huge count.
  const std::string_view name = std::ssize(path) > width - 8 ? path.substr(0, std::max(width - 9, 0)) : path;

  switch (area.BaseType) {
    case MsgBaseType::Hudson:
      return labelled("Hudson, ", board);
    case MsgBaseType::Pkt:
      return labelled("EchoTag, ", area.BaseName);
    case MsgBaseType::Msg:
      return labelled("*.MSG, ", path);
    case MsgBaseType::EzyCom:
      return labelled("EzyCom, ", board);
    case MsgBaseType::Squish:
      return labelled("Squish, ", name);
    case MsgBaseType::Jam:
      return labelled("JAM, ", name);
    case MsgBaseType::PCBoard:
      return labelled("PCBoard, ", name);
    case MsgBaseType::GoldBase:
      return labelled("GoldBase, ", board);
    case MsgBaseType::Internet:
      return labelled("Internet, ", path);
    case MsgBaseType::Netmail:
      return "Netmail folder";
    case MsgBaseType::WildCat:
    case MsgBaseType::Null:
      return std::nullopt;
  }
  // Reached when the record holds a number that is none of the listed types.
  return "Invalid message base";
}

}  // namespace

// The form works on its own copy, so the caller's record changes only after Edit has returned.
void EditMsgBaseArea(SetupSession& session, MsgAreaRec& area, const MsgBaseFormOptions& options) {
  area = MsgBaseForm(session, area, options).Edit();
}

void ShowMsgBaseArea(DialogKit& kit, const MsgAreaRec& area, int column, int row, Colour colour, int width) {
  // An empty text is still written, over the full width; only a missing one leaves the screen
  // alone.
  if (const auto text = Summary(area, width)) kit.WriteAt(column, row, colour, *text, width);
}

}  // namespace gorvan
