/*
 * Stores the charged files of each system in a file of its own, named by the hexadecimal address
 * key, as an array of fixed-size records. Appending and reading both reckon in whole records, so
 * they agree on where each entry starts.
 */
#include "reports/notify/bill_file.h"

#include "config/config.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr std::int64_t kEntrySize = sizeof(ToBeRepRec);

}  // namespace

Path BillFileOf(Config& config, const netaddress& system) {
  return Concat(config.HostDirectoryOrSystemDir(config.Setup().BillPath), HexLong(config.AddressKey(system)), ".BIL");
}

IoResult AppendBillEntry(Config& config, const netaddress& system, const ToBeRepRec& entry) {
  auto file = ResetFileEx(BillFileOf(config, system), OpenMode::ReadWrite, IfMissing::Create);
  if (!file) return file.Error();
  // Half an entry, left by a crash, would put all later ones out of step.
  if (const std::int64_t size = file->Size(); size % kEntrySize != 0) {
    if (const IoResult cut = file->Truncate(size - size % kEntrySize); !cut) return cut;
  }
  const IoResult written = file->Append(BytesOf(entry));
  return written ? file->Close() : written;
}

Result<std::vector<ToBeRepRec>> ReadBillEntries(Config& config, const netaddress& system) {
  std::vector<ToBeRepRec> entries;
  const auto file = File::Open(BillFileOf(config, system), OpenMode::Read);
  // Only a missing file passes for an empty one. Other errors go to the caller, who could
  // otherwise take unread charges for none.
  if (!file && !file.Error().IsMissing()) return file.Error();
  if (file) {
    // The division leaves out a partial entry at the end.
    entries.resize(file->Size() / kEntrySize);
    if (const IoResult read = file->ReadAt(0, WritableBytesOfAll(entries)); !read) return read;
  }
  return entries;
}

}  // namespace gorvan
