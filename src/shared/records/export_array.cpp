#include "shared/records/export_array.h"

#include <algorithm>

namespace gorvan {
namespace {

std::size_t UsedCount(const ExportArray& list) {
  const auto unused = [](const ExportEntry& entry) { return entry.Address.Zone == 0; };
  return std::find_if(list.Entries.begin(), list.Entries.end(), unused) - list.Entries.begin();
}

// The entry of an address, or null; const when the list is.
template <typename List>
auto EntryOf(List& list, const netaddress& address) -> decltype(list.Entries.data()) {
  for (auto& entry : list.Entries) {
    if (entry.Address.Zone == 0) break;
    if (entry.Address == address) return &entry;
  }
  return nullptr;
}

}  // namespace

std::span<const ExportEntry> ExportArray::Used() const { return {Entries.data(), UsedCount(*this)}; }

std::span<ExportEntry> ExportArray::Used() { return {Entries.data(), UsedCount(*this)}; }

std::optional<LinkFlags> FindExport(const ExportArray& list, const netaddress& address) {
  const ExportEntry* entry = EntryOf(list, address);
  if (entry == nullptr) return std::nullopt;
  return entry->Flags;
}

std::size_t CountExports(const ExportArray& list, LinkFlags mask) {
  const auto used = list.Used();
  return std::count_if(used.begin(), used.end(), [&](const ExportEntry& entry) {
    return (entry.Flags.ToWord() & mask.ToWord()) == mask.ToWord();
  });
}

bool AddExport(ExportArray& list, netaddress address, LinkFlags flags) {
  if (address.Zone == 0 || SetExportFlags(list, address, flags)) return false;
  const std::size_t count = UsedCount(list);
  if (count == ExportArray::kCapacity) return false;

  list.Entries[count] = {address, flags};
  // The new entry took the place of the end mark; stale entries behind it must not become connected systems.
  std::fill(list.Entries.begin() + count + 1, list.Entries.end(), ExportEntry{});
  SortExports(list);
  return true;
}

bool RemoveExport(ExportArray& list, netaddress address) {
  ExportEntry* entry = EntryOf(list, address);
  if (entry == nullptr) return false;
  const auto used = list.Used();
  std::copy(entry + 1, used.data() + used.size(), entry);
  used.back() = {};
  return true;
}

bool SetExportFlags(ExportArray& list, const netaddress& address, LinkFlags flags) {
  ExportEntry* entry = EntryOf(list, address);
  if (entry == nullptr) return false;
  entry->Flags = flags;
  return true;
}

bool ChangeExportAddress(ExportArray& list, const netaddress& oldAddress, const netaddress& newAddress) {
  ExportEntry* entry = EntryOf(list, oldAddress);
  if (entry == nullptr || newAddress.Zone == 0) return false;
  entry->Address = newAddress;
  SortExports(list);
  return true;
}

void SortExports(ExportArray& list) {
  const auto used = list.Used();
  std::sort(used.begin(), used.end(), [](const ExportEntry& a, const ExportEntry& b) { return a.Address < b.Address; });
}

}  // namespace gorvan
