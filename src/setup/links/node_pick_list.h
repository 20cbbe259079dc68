#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/address.h"
#include "ui/dialog_kit.h"

namespace gorvan {

// The configured systems with their SysOps, offered wherever an address is entered. It is read once and kept until the
// node manager has run.
class NodePickList {
 public:
  // Does nothing when the list is built already. It stays unbuilt when the node files cannot be read.
  void BuildNodePickList(std::string_view systemDir);
  void FreeNodePickList() { *this = {}; }

  // Nothing for a system that is not in the list.
  std::optional<std::string> FindNodeName(const netaddress& address) const;
  // Shows the list, starting on an address. Nothing after Esc or for an empty list; an unbuilt one is an error box.
  std::optional<netaddress> PickNode(DialogKit& kit, const netaddress& start) const;

 private:
  struct Node {
    netaddress Address;
    std::string SysOp;
  };

  // Lines are numbered from 1, in index order.
  int FindNodeLine(const netaddress& address) const;
  std::string ReadNodeLine(int line) const;

  bool built_ = false;
  std::vector<Node> nodes_;
  std::unordered_map<netaddress, int> lines_;
};

}  // namespace gorvan
