#include "setup/lists/pack_manager.h"

#include <algorithm>

#include "setup/lists/routed_nodes.h"
#include "setup/settings_form.h"
#include "shared/text/concat.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr int kSysOpWidth = 35;

std::string RoutedNodesText(const RouteTable& table, std::uint8_t via) {
  std::vector<std::string> texts;
  netaddressspec previous;
  for (const netaddressspec& pattern : RoutedNodes(table, via)) {
    texts.push_back(AddressSpecToShortStr(pattern, previous));
    previous = pattern;
  }
  return Join(texts, " ");
}

class PackManagerView : public RoutingList {
 public:
  PackManagerView(SetupSession& session, RouteTable& table)
      : RoutingList(session.Kit, "Pack manager", 67), session_(session), table_(table) {
    ColumnHeader = "   #  Pack Via            Routed nodes";
    for (std::size_t count = PackViaCount(table); count > 0; --count) AddLine("");
  }

 private:
  std::string EntryText(int entry) const override {
    return Concat(NumberPrefix(entry), PadRight(AddressToStr(table_.PackVia[entry - 1]), kAddressWidth),
                  RoutedNodesText(table_, entry));
  }

  EditResult EditEntry(int entry, bool isNew) override {
    const auto vias = table_.PackVia.begin();
    // What lies behind the end of the list must not become part of it.
    if (isNew) std::fill(vias + entry - 1, table_.PackVia.end(), netaddress{});

    netaddress& via = vias[entry - 1];
    const bool abandoned = !AskAddress(via, FormTitle(entry, isNew));
    if (via.Zone == 0 || (isNew && abandoned)) return EditResult::Dropped;
    if (!abandoned) EditRoutedNodes(session_, table_, entry);
    return std::count(vias, vias + EntryCount(), via) > 1 ? EditResult::Redundant : EditResult::Kept;
  }

  // False when the last thing done was to leave the address field with Esc.
  bool AskAddress(netaddress& via, std::string_view title) {
    bool abandoned = false;
    SettingsForm form(Kit(), {13, 8, 66, 13}, title, 15);
    form.Add({"Node Address", "The Address of for this system"}, {[&] { return AddressToStr(via); }, AOBJ::kWidth,
                                                                  [&](int column, int row) {
                                                                    AOBJ field(Kit(), via, column, row);
                                                                    field.Edit();
                                                                    via = field.GetValue();
                                                                    abandoned = field.LastKey == Key::Esc;
                                                                  }});
    form.AddPicked(
        {"SysOp", "Select the node for the list of configured nodes"}, kSysOpWidth,
        [&] { return session_.Nodes.FindNodeName(via).value_or(""); },
        [&] {
          if (const auto node = session_.Nodes.PickNode(Kit(), via)) {
            via = *node;
            abandoned = false;
          }
        });
    form.Edit();
    return !abandoned;
  }

  void RemoveEntry(int entry) override { RemovePackVia(table_, entry); }

  SetupSession& session_;
  RouteTable& table_;
};

}  // namespace

void EditPackManager(SetupSession& session) {
  const Path path = JoinPath(session.SystemDir(), kRouteTableName);
  const Result<File> held = File::Open(path, OpenMode::Exclusive);
  if (!held && !held.Error().IsMissing()) return FileErrorBox(session.Kit, "Unable to open", path, held.Error());

  session.Nodes.BuildNodePickList(session.SystemDir());
  RouteTable table = LoadRouteTable(path).value_or(RouteTable{});
  PackManagerView(session, table).Run(1);
  if (!SaveRouteTable(path, table)) ErrorBox(session.Kit, Concat("Unable to save ", path.Name()));
}

}  // namespace gorvan
