#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/keyed/gvn_nodes.h"
#include "config/stored.h"
#include "shared/log.h"
#include "shared/records/setup_record.h"

namespace gorvan {

// What stands in for a system without a record. It has the setup's defaults for new nodes, but never the rights to
// forward requests or to add echoes.
NodeMGRrec DefaultNodeRecord(const GORVANcfg& setup, const netaddress& address);

// The configured systems in address order. Of several records for one address only the first counts.
class NodeTable {
 public:
  // The file must be open.
  NodeTable(TNodeFile file, Log& log);

  const std::vector<NodeMGRidx>& Items() const { return items_; }
  IoResult Close() { return file_.Close(); }

  StoredNode Load(std::size_t index) const;
  std::optional<StoredNode> Find(const netaddress& address) const;
  Result<StoredNode> Add(NodeMGRrec record);
  // A node that is no longer in the file, or whose address has been changed, fails as a read of the index would.
  IoResult Save(const StoredNode& node);

 private:
  void Collect();

  TNodeFile file_;
  Log& log_;
  std::vector<NodeMGRidx> items_;
  // Forwarding asks for the same few records for every file, and nobody else can change them.
  mutable std::unordered_map<RecordNumber, NodeMGRrec> read_;
};

}  // namespace gorvan
