/*
 * Feeds incoming mail to the tosser: loose packets first, then those unpacked from bundles. A
 * bundle is unpacked in a work directory, its members are moved into the inbound where it lay, and
 * only then is it erased, so one that cannot be unpacked or moved stays. The tosser runs once for
 * a directory, after its bundles have been tried.
 */
#include "outbound/echomail/arcmail.h"

#include <algorithm>
#include <array>
#include <utility>

#include "archive/work_files.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

bool IsPacketName(std::string_view name) { return EndsWithNoCase(name, ".pkt"); }

}  // namespace

bool IsArcMailName(std::string_view name) {
  // The last dot counts, and four characters from it on are required: "x.MO0" passes, "x.MO" and
  // "x.MO10" do not.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot != 4) return false;
  const std::string_view day = name.substr(dot + 1, 2);
  return std::any_of(kWeekdays.begin(), kWeekdays.end(),
                     [&](std::string_view weekday) { return EqualsNoCase(day, weekday); });
}

void ArcMail::TossEchomail() {
  tosser_.TossPacketDir();
  ProcessArcMail();
}

void ArcMail::ProcessArcMail() {
  log_.Show("Processing ArcMail packages");
  const GORVANcfg& setup = config_.Setup();
  std::string previous;
  for (const std::string_view inbound : {setup.InboundPath.View(), setup.SecondInboundPath.View()}) {
    if (inbound.empty()) continue;
    const std::string directory = config_.HostDirectory(inbound);
    // When both settings lead to the same directory, the second pass is skipped.
    if (std::exchange(previous, directory) == directory) continue;
    bool unpacked = false;
    for (const DirEntry& entry : ListDirectory(Path::Exact(directory)).ValueOr({})) {
      // UnpackBundle stands first, for with the operands swapped the first success would keep
      // later bundles from being unpacked.
      if (IsArcMailName(entry.Name)) unpacked = UnpackBundle(directory, entry) || unpacked;
    }
    if (unpacked) tosser_.TossPackets(directory, tosser_.IsSecondInbound(directory));
  }
}

// The members go into the bundle's own inbound under their base names, never in place of a file there.
bool ArcMail::UnpackBundle(const std::string& directory, const DirEntry& bundle) {
  log_.WriteLog(1, LogSet::Main, '#', Concat("Unpacking ArcMail package: ", directory, bundle.Name));
  const std::optional<WorkDirectory> work = archives_.RunArchiver(
      archives_.DetectArchiveType(bundle.Location), bundle.Location, {.Bundle = true, .ReportErrors = true});
  if (!work) return false;
  const std::vector<DirEntry> members = ListWorkFiles(*work).ValueOr({});
  // An archive without packets is no mail bundle, whatever its name: nothing is moved and it
  // stays.
  if (std::none_of(members.begin(), members.end(), [](const DirEntry& file) { return IsPacketName(file.Name); })) {
    return false;
  }
  if (!MoveWorkFiles(*work, directory, OnClash::TakeFreeName, log_)) return false;
  // A failed erase is only logged: the packets are in the inbound by now and still have to be
  // tossed.
  if (const IoResult erased = EraseFileEx(bundle.Location); !erased) {
    log_.WriteLog(1, LogSet::Main, '?', Concat("Err  ", UnableText("erase", bundle.Location, erased)));
  }
  return true;
}

}  // namespace gorvan
