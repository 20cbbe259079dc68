#include "robots/maintenance/received_files.h"

#include <algorithm>

#include "config/config.h"
#include "fileecho/tic/left_behind.h"
#include "fileecho/tic/tic_batch.h"
#include "fileecho/tic/tic_record.h"
#include "outbound/echomail/packet_marks.h"
#include "robots/maintenance/outgoing_names.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::int32_t kOrphanLevel = 64;

// Mail, TICs and the mailer's own files are some other pass's or program's business. Packets that the tosser refused or
// found damaged, and TICs refused in place, wait there for the operator; so do the marks of what the tosser had done of
// a packet that a former release kept beside it, until the tosser takes them. A temporary file of a run is no arrival,
// and the next File run clears away one whose run has ended.
bool BelongsInInbound(std::string_view name) {
  constexpr std::string_view kExtensions[] = {".PKT", ".TIC", ".PTF", ".REQ", ".UKN", ".PWD", ".DST", ".BAD", ".TI$"};
  const std::string extension = UpperStr(SplitFileName(name).Extension);
  return WeekdayOfExtension(extension) || IsPackageExtension(extension) || EqualsNoCase(name, ")(.ID") ||
         IsOwnTemporary(name) || std::count(std::begin(kExtensions), std::end(kExtensions), extension) > 0 ||
         IsPacketMarksName(name);
}

// "NEWS.TXT", else "NEWS.1.TXT" and so on.
std::string FreeName(const std::string& wanted, const NameIndex& taken) {
  std::string name = wanted;
  for (int number = 1; taken.Find(name); ++number) {
    name = WithExtension(wanted, Concat('.', number, SplitFileName(wanted).Extension));
  }
  return name;
}

// A TIC refused in place waits there with its file, which is no orphan then.
void KeepFilesOfRefusedTics(const std::vector<DirEntry>& files, const netaddress& mainAddress,
                            PendingTicFiles& pending) {
  for (const DirEntry& file : files) {
    if (!EqualsNoCase(SplitFileName(file.Name).Extension, ".BAD")) continue;
    const std::optional<TICrec> tic = ReadTicFile(file.Location, mainAddress);
    if (tic && !tic->File.empty()) pending.AddPendingTicFile(tic->File);
  }
}

// A run cut short while it gave up a TIC and its file leaves a note, and the next File run erases the file.
void KeepFilesOfSettlingTics(const std::vector<DirEntry>& files, PendingTicFiles& pending) {
  for (const DirEntry& file : files) {
    if (!MatchSearchMask(kSpentNoteMask, file.Name)) continue;
    if (const std::optional<Path> spent = SpentFileOf(file.Location)) pending.AddPendingTicFile(spent->Name());
  }
}

void MoveOrphans(const Path& inbound, const Path& received, const netaddress& mainAddress, PendingTicFiles& pending,
                 Log& log) {
  if (IsSameFile(inbound, received)) return;
  NameIndex taken(received);
  const std::vector<DirEntry> files = ListDirectory(inbound).ValueOr({});
  KeepFilesOfRefusedTics(files, mainAddress, pending);
  KeepFilesOfSettlingTics(files, pending);
  for (const DirEntry& file : files) {
    if (!pending.NotInPendingList(file.Name) || BelongsInInbound(file.Name)) continue;
    const std::string name = FreeName(file.Name, taken);
    const IoResult moved = MoveFileTo(file.Location, Path::Exact(received.Text(), name), IfTaken::Fail);
    if (moved) {
      taken.Add(name);
      log.WriteLog(kOrphanLevel, LogSet::Main, '#',
                   Concat("Moved Orphan '", file.Location.Text(), "' to Rcvd '", name, '\''));
    } else {
      log.WriteLog(kOrphanLevel, LogSet::Main, '!',
                   Concat("Error moving '", file.Location.Text(), "' to Rcvd: ", MoveErrorText(moved)));
    }
  }
}

}  // namespace

void MoveOrphanedInboundFiles(Config& config, Log& log) {
  const GORVANcfg& setup = config.Setup();
  if (setup.RcvdPath.empty()) return;
  const Path received = Path::Exact(config.HostDirectory(setup.RcvdPath));
  for (const std::string_view inbound : {setup.InboundPath.View(), setup.SecondInboundPath.View()}) {
    if (!inbound.empty()) {
      MoveOrphans(Path::Exact(config.HostDirectory(inbound)), received, setup.MainAddress(), config.PendingFiles(),
                  log);
    }
  }
  config.PendingFiles().FreePendingTicFiles();
}

}  // namespace gorvan
