// NODEFILE: the connected systems, in the order of their addresses.
#pragma once

#include "config/keyed/keyed_file.h"
#include "shared/records/node.h"

namespace gorvan {

struct NodeMGRidx {
  netaddress Address;
  Le<RecordNumber> RecNo;
};
// The address takes 8 bytes and the record number 2, with no padding, since index files hold these
// structs as raw bytes.
static_assert(sizeof(NodeMGRidx) == 10);

struct NodeTraits : KeyedTraits {
  using Record = NodeMGRrec;
  using Entry = NodeMGRidx;
  using Key = netaddress;
  static constexpr std::string_view kBaseName = "NODEFILE";

  static Entry MakeEntry(const Record& node) { return {node.Address}; }
  static Key KeyOf(const Entry& entry) { return entry.Address; }
  // The second comparison turns into 1 or 0, so the result is -1, 0 or 1.
  static int CompareKey(const Key& a, const Key& b) { return a < b ? -1 : b < a; }
  static int CompareEntry(const Entry& a, const Entry& b) { return CompareKey(a.Address, b.Address); }
  // A record with a default address counts as having no key, and Reindex gives it no entry.
  static bool IsKeyEmpty(const Entry& entry) { return entry.Address == Key{}; }
};

using TNodeFile = KeyedFile<NodeTraits>;

}  // namespace gorvan
