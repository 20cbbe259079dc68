#include "shared/files/busy_file.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <climits>

#include "shared/files/file_operations.h"
#include "shared/interruptions.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// What the signal handler erases. Like the handler, it belongs to the process.
std::array<char, PATH_MAX + 1> busyName;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void OnInterruption(int number) {
  ::unlink(busyName.data());
  ::signal(number, SIG_DFL);
  ::raise(number);
}

// A signal that is ignored, as under nohup, stays so.
void HandleInterruptions(void (*handler)(int)) {
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    if (::signal(number, handler) == SIG_IGN) ::signal(number, SIG_IGN);
  }
}

}  // namespace

std::optional<BusyFile> BusyFile::CreateBusyFile(const Path& path, Log& log) {
  const DeferredInterruptions untilTheHandlerIsSet;
  for (;;) {
    Result<File> created = File::CreateExclusive(path);
    if (!created && !NameExists(path) && !created.Error().IsNameTaken()) {
      log.WriteLog(0, LogSet::Main, '?', UnableText("create", path, created.Error()));
      return BusyFile(File(), log);
    }

    Result<File> locked = File::Open(path, OpenMode::Exclusive);
    if (locked) return BusyFile(*std::move(locked), log);
    // Where files cannot be locked, having made it must do.
    if (created && !locked.Error().IsInUse() && !locked.Error().IsMissing()) return BusyFile(*std::move(created), log);
    // A name that is gone was that of a run which has just ended.
    if (!locked.Error().IsMissing() || NameExists(path)) return std::nullopt;
  }
}

BusyFile::BusyFile(File file, Log& log) : file_(std::move(file)), log_(&log) {
  if (!file_.IsOpen()) return;
  StrToFixedField(file_.Location().Text(), busyName);
  HandleInterruptions(OnInterruption);
}

// The name goes before the lock does, or it might by then be another run's.
void BusyFile::EraseBusyFile() {
  if (!file_.IsOpen()) return;
  const DeferredInterruptions untilTheHandlerIsGone;
  if (const IoResult erased = EraseFileEx(file_.Location()); !erased && !erased.IsMissing()) {
    log_->WriteLog(0, LogSet::Main, '?', UnableText("erase", file_.Location(), erased));
  }
  HandleInterruptions(SIG_DFL);
}

}  // namespace gorvan
