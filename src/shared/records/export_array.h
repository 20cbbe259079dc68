// The systems connected to a file echo, a message area, a magic name or a report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "shared/address.h"
#include "shared/fields.h"

namespace gorvan {

enum class LinkFlag : std::uint8_t {
  SendFiles = 1,     // the area's files or echomail are sent to the system
  ReceiveFiles = 2,  // the system may send into the area
  PreRelease = 4,    // it gets files before their release date, and so not again at release
  Pause = 8,         // nothing is sent for now, and it shares no costs
  // The flavour of messages to the system. At most one is set; with none, the node's own status holds.
  StatusNone = 16,
  StatusHold = 32,
  StatusCrash = 64,
  Mandatory = 128,  // AreaMgr does not let it disconnect
};
using LinkFlags = OptionBits<LinkFlag>;

struct ExportEntry {
  netaddress Address;  // zone 0: unused
  LinkFlags Flags;

  constexpr bool Has(LinkFlag flag) const { return Flags.Has(flag); }
};
static_assert(sizeof(ExportEntry) == 9);

// The used entries come first, in address order; the first entry with zone 0 ends the list, whatever follows it.
struct ExportArray {
  static constexpr std::size_t kCapacity = 255;

  std::array<ExportEntry, kCapacity> Entries{};

  std::span<const ExportEntry> Used() const;
  std::span<ExportEntry> Used();
};
static_assert(sizeof(ExportArray) == 2295);

// The flags of a connected system; nothing when it is not connected.
std::optional<LinkFlags> FindExport(const ExportArray& list, const netaddress& address);

// The number of entries that have every flag of the mask.
std::size_t CountExports(const ExportArray& list, LinkFlags mask = {});

// True when a new entry was made. A system that is already there only gets the flags; a full list and an address with
// zone 0 change nothing.
bool AddExport(ExportArray& list, netaddress address, LinkFlags flags);

// These three are false, and change nothing, when the system is not in the list; the last also for a new address with
// zone 0.
bool RemoveExport(ExportArray& list, netaddress address);
bool SetExportFlags(ExportArray& list, const netaddress& address, LinkFlags flags);
bool ChangeExportAddress(ExportArray& list, const netaddress& oldAddress, const netaddress& newAddress);

// Puts the used entries into address order.
void SortExports(ExportArray& list);

}  // namespace gorvan
