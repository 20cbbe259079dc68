#include "setup/links/area_links.h"

#include <algorithm>
#include <array>
#include <vector>

#include "setup/links/list_screens.h"
#include "setup/nodes/node_manager.h"
#include "shared/text/concat.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

char StatusLetter(LinkFlags flags) {
  if (flags.Has(LinkFlag::StatusNone)) return 'N';
  if (flags.Has(LinkFlag::StatusHold)) return 'H';
  return flags.Has(LinkFlag::StatusCrash) ? 'C' : 'S';
}

std::string FlagLetters(LinkFlags flags, LinkKind kind) {
  const auto letter = [&](LinkFlag flag, char shown) {
    return kind != LinkKind::StatusOnly && flags.Has(flag) ? shown : '-';
  };
  return {letter(LinkFlag::SendFiles, 'S'),  letter(LinkFlag::ReceiveFiles, 'R'),
          letter(LinkFlag::Pause, 'P'),      StatusLetter(flags),
          letter(LinkFlag::PreRelease, 'P'), letter(LinkFlag::Mandatory, 'M')};
}

ScreenRect FormCorners(LinkKind kind) {
  if (kind == LinkKind::StatusOnly) return {15, 9, 67, 15};
  return {15, 7, 67, kind == LinkKind::FileEcho ? 18 : 17};
}

class AreaLinkView : public EditingList {
 public:
  AreaLinkView(SetupSession& session, const ExportArray& links, std::string_view title, int maxSystems, LinkKind kind)
      : EditingList(session.Kit, title, 60),
        session_(session),
        kind_(kind),
        links_(links.Used().begin(), links.Used().end()) {
    ColumnHeader = "   #  Status   Node address        SysOp";
    MaxEntries = std::min<int>(maxSystems, ExportArray::kCapacity);
    for (std::size_t line = 0; line < links_.size(); ++line) AddLine("");
  }

  ExportArray Links() const {
    ExportArray links;
    std::copy(links_.begin(), links_.end(), links.Entries.begin());
    SortExports(links);
    return links;
  }

 private:
  std::string NameOf(const netaddress& address) const { return session_.Nodes.FindNodeName(address).value_or(""); }

  std::string EntryText(int entry) const override {
    const ExportEntry& link = links_[entry - 1];
    return Concat(NumberPrefix(entry), FlagLetters(link.Flags, kind_), "   ", PadRight(AddressToStr(link.Address), 20),
                  NameOf(link.Address));
  }

  EditResult EditEntry(int entry, bool isNew) override {
    if (isNew) links_.insert(links_.begin() + (entry - 1), {{}, {LinkFlag::SendFiles, LinkFlag::ReceiveFiles}});
    ExportEntry& link = links_[entry - 1];
    RunForm(entry, link);

    if (link.Address.Zone == 0) return EditResult::Dropped;
    const auto isTwin = [&](const ExportEntry& other) { return &other != &link && other.Address == link.Address; };
    if (std::any_of(links_.begin(), links_.end(), isTwin)) return EditResult::Redundant;
    if (!session_.Nodes.FindNodeName(link.Address)) OfferToAddNode(link);
    return EditResult::Kept;
  }

  void RemoveEntry(int entry) override { links_.erase(links_.begin() + (entry - 1)); }
  void RefuseEntry() override { WarnTooManySystems(Kit(), MaxEntries); }

  void RunForm(int entry, ExportEntry& link) {
    SettingsForm form(Kit(), FormCorners(kind_), Concat("Edit Address ", entry), 16);
    form.SetHelpTopic(HelpTopic);
    form.AddAddress({"Node Address", "The Address of for this system"}, link.Address);
    form.AddPicked(
        {"SysOp", "Select the node for the list of configured nodes"}, 35, [&] { return NameOf(link.Address); },
        [&] { link.Address = session_.Nodes.PickNode(Kit(), link.Address).value_or(link.Address); });
    const LinkFlagRows rows(form, kind_, link.Flags);
    form.Edit();
    link.Flags = rows.Flags();
  }

  void OfferToAddNode(const ExportEntry& link) {
    const std::string_view question = link.Has(LinkFlag::ReceiveFiles)
                                          ? "GORVAN will not accept anything from systems not//listed in the node "
                                            "manager.//Add this system to the Node manager now?"
                                          : "Add new node to Node manager?";
    if (!AskYesNo(Kit(), question)) return;
    EditNodeManager(session_, NodeManagerStart::AddOne, "AKA;" + AddressToStr(link.Address));
    session_.Nodes.BuildNodePickList(session_.SystemDir());
  }

  SetupSession& session_;
  LinkKind kind_;
  std::vector<ExportEntry> links_;
};

Colour ColourOf(const ExportEntry& link, const LinkColours& colours) {
  if (link.Has(LinkFlag::Pause)) return colours.Paused;
  if (link.Has(LinkFlag::SendFiles))
    return link.Has(LinkFlag::ReceiveFiles) ? colours.SendAndReceive : colours.SendOnly;
  return link.Has(LinkFlag::ReceiveFiles) ? colours.ReceiveOnly : colours.Neither;
}

}  // namespace

void EditAreaLinks(SetupSession& session, ExportArray& links, std::string_view title, int maxSystems, LinkKind kind,
                   int helpTopic) {
  session.Nodes.BuildNodePickList(session.SystemDir());
  AreaLinkView view(session, links, title, maxSystems, kind);
  view.SetHelpTopic(helpTopic);
  view.Run(1);
  links = view.Links();
}

void ShowLinkSummary(SetupSession& session, const ExportArray& links, int column, int row, std::size_t count,
                     bool coloured) {
  constexpr int kTextWidth = 60;
  std::array<std::string, 4> lines;
  auto line = lines.begin();
  netaddress previous;
  for (const ExportEntry& link : std::span(links.Entries).first(std::min(count, ExportArray::kCapacity))) {
    if (link.Address.Zone == 0) continue;
    const std::string text = AddressToShortStr(link.Address, previous);
    if (VisibleLength(*line + text) > kTextWidth && ++line == lines.end()) break;
    const bool byFlags = coloured && session.Kit.ColourScreen();
    *line +=
        Concat(ColourEscape(byFlags ? ColourOf(link, session.LinkColour) : session.LinkColour.SendOnly), text, ' ');
    previous = link.Address;
  }

  const Colour blank = session.Kit.Colours().Window.FieldColour;
  for (const std::string& text : lines)
    session.Kit.WriteAt(column, row++, blank, text + ColourEscape(blank), kTextWidth + 1);
}

}  // namespace gorvan
