#include "fileecho/run/run_start.h"

#include "outbound/outbound.h"
#include "shared/fatal_error.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr std::string_view kBusyFileName = "GORVAN.BSY";

struct CheckedDirectory {
  std::string_view Name;
  ShortString<60> GORVANcfg::*Setting;
  bool MayBeEmpty;
};

constexpr CheckedDirectory kCheckedDirectories[] = {
    {"MSG path", &GORVANcfg::MsgBasePath, true},        {"Netmail", &GORVANcfg::NetmailPath, false},
    {"Netmail out", &GORVANcfg::NetmailOutPath, true},  {"Inbound", &GORVANcfg::InboundPath, false},
    {"Outbound mail", &GORVANcfg::OutboundPath, false}, {"Tic path", &GORVANcfg::TicPath, false},
    {"Queue path", &GORVANcfg::QueuePath, false},       {"Rcvd path", &GORVANcfg::RcvdPath, true},
    {"Bad tics", &GORVANcfg::BadTicPath, true},
};

// The flow files are written there, so without it no bundle or file would ever reach the mailer.
constexpr CheckedDirectory kFlowFileOutbound = {"Mailer outbound", &GORVANcfg::MailerQueuePath, false};

}  // namespace

void CheckDirectories(const Config& config, Log& log) {
  bool sound = true;
  bool relativeMissing = false;
  const auto check = [&](const CheckedDirectory& directory) {
    const std::string_view path = config.Setup().*directory.Setting;
    if (path.empty()) {
      if (directory.MayBeEmpty) return;
      log.WriteLog(0, LogSet::Main, '!', Concat("'", directory.Name, "' directory not defined: ''"));
    } else {
      // The operator mends what was looked for, by ftrans.cfg or on the disk, so that comes first.
      const std::string sought = config.HostDirectory(path);
      if (DirExists(Path::Exact(sought))) return;
      const std::string setting = sought == path ? "" : Concat(" (set as '", path, "')");
      log.WriteLog(0, LogSet::Main, '!', Concat("'", directory.Name, "' directory not found: '", sought, "'", setting));
      if (!config.TranslatedPath(path).starts_with('/')) relativeMissing = true;
    }
    sound = false;
  };
  for (const CheckedDirectory& directory : kCheckedDirectories) check(directory);
  if (UsesFlowFiles(config.Setup().MailerMode)) check(kFlowFileOutbound);
  // Started elsewhere, the run finds none of them, or worse, one that happens to be there.
  if (const std::string current = CurrentDirectory(); relativeMissing && current != config.SystemDir()) {
    log.WriteLog(0, LogSet::Main, '!',
                 Concat("A relative directory is taken from the current directory '", current,
                        "': start the program in the station's directory '", config.SystemDir(), "'"));
  }
  if (!sound) throw FatalError();
}

BusyFile OccupyStation(const Config& config, Log& log, int patience) {
  const Path name = Path::Exact(config.SystemDir(), kBusyFileName);
  for (int waited = 0;; ++waited) {
    if (std::optional<BusyFile> busy = BusyFile::CreateBusyFile(name, log)) return std::move(*busy);
    if (waited >= patience) break;
    log.GetClock().WaitSeconds(1);
  }
  // When it was made tells a run at work from one that hangs, or from one killed where files cannot be locked.
  const FileTime made = FileTimeOf(name);
  const std::string since = made == 0 ? ""
                                      : Concat(" (there since ", FormatPackedDateStyle(config.Setup().DateFormat, made),
                                               ' ', FormatPackedTime(made, "%hh%:%mm%:%ss%"), ")");
  log.WriteLog(0, LogSet::Main, '!', Concat("Another run is busy: '", name.Text(), "'", since));
  throw FatalError();
}

}  // namespace gorvan
