#include "setup/links/node_pick_list.h"

#include "config/keyed/gvn_nodes.h"
#include "config/keyed/peek_records.h"
#include "shared/text/concat.h"
#include "ui/lists/list_view.h"
#include "ui/message_box.h"

namespace gorvan {

// The files are read without their lock, so that names are shown during a processing run too.
void NodePickList::BuildNodePickList(std::string_view systemDir) {
  if (built_) return;
  built_ = PeekRecords<NodeTraits>(systemDir, [this](const NodeMGRrec& node) {
    if (node.Address.Zone == 0) return;
    nodes_.push_back({node.Address, Trimmed(WithoutColours(node.SysOp))});
    lines_.try_emplace(node.Address, static_cast<int>(nodes_.size()));
  });
}

std::optional<std::string> NodePickList::FindNodeName(const netaddress& address) const {
  if (!lines_.contains(address)) return std::nullopt;
  return nodes_[FindNodeLine(address) - 1].SysOp;
}

int NodePickList::FindNodeLine(const netaddress& address) const {
  const auto found = lines_.find(address);
  return found != lines_.end() ? found->second : 1;
}

std::string NodePickList::ReadNodeLine(int line) const {
  constexpr std::size_t kAddressWidth = 23;
  const Node& node = nodes_[line - 1];
  return Concat("  ", PadRightBlanks(AddressToStr(node.Address), kAddressWidth), node.SysOp);
}

std::optional<netaddress> NodePickList::PickNode(DialogKit& kit, const netaddress& start) const {
  if (!built_) ErrorBox(kit, "Unable to read the list of nodes//Systems are entered in the Node manager");
  if (nodes_.empty()) return std::nullopt;
  ViewMgrOBJ list(kit, "Select", 60);
  list.ColumnHeader = "     #  System                 SysOp";
  list.EscReturnsZero = true;
  for (int line = 1; line <= std::ssize(nodes_); ++line) list.AddLine(ReadNodeLine(line));

  const int chosen = list.Run(FindNodeLine(start));
  if (chosen == 0) return std::nullopt;
  return nodes_[chosen - 1].Address;
}

}  // namespace gorvan
