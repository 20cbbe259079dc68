/*
 * Holds what one pass over the TICs shares: the directories of the setup, the names dealt with so
 * far, and helpers that log their own failures. The directories are worked out once, when the
 * context is built, while TakenNames grows as files are handled. Names are compared by the CRC of
 * their upper-case form, so their case does not count.
 */
#include "fileecho/tic/tic_context.h"

#include "fileecho/tic/file_names.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

std::uint32_t NameKey(std::string_view name) { return StrCrc32(UpperStr(name)); }

// A path written as a directory, or that of a directory on disk, is searched; another is a log
// file. So "/aux/" becomes the search path even when it is missing, and "/bad.log" the log name
// unless a directory is called that. An empty path leaves both strings empty.
void SortAuxPath(const Config& config, std::string_view configured, std::string& searchPath, std::string& logName) {
  const std::string path = config.HostPath(configured);
  if (path.empty()) return;
  if (AsDirectory(configured) == configured || DirExists(Path::Exact(path))) {
    searchPath = config.HostDirectory(configured);
  } else {
    logName = path;
  }
}

}  // namespace

// Only asks and records nothing: the name stays free until Add is called with it.
bool TakenNames::Take(std::string_view name) { return !IsAreaListName(name) && !names_.Contains(NameKey(name)); }

void TakenNames::Add(std::string_view name) { names_.Add(NameKey(name)); }

void TakenNames::NoteImported(const DirEntry& file) { imported_.emplace(NameKey(file.Name), file.Size); }

bool TakenNames::WasImported(const DirEntry& file) const { return imported_.contains({NameKey(file.Name), file.Size}); }

TicDirectories::TicDirectories(const Config& config)
    : Inbound(config.HostDirectory(config.Setup().InboundPath)),
      SecondInbound(config.HostDirectory(config.Setup().SecondInboundPath)),
      Rcvd(config.HostDirectory(config.Setup().RcvdPath)),
      Queue(config.HostDirectory(config.Setup().QueuePath)),
      BadTics(config.HostDirectory(config.Setup().BadTicPath)),
      DupeTics(config.HostDirectory(config.Setup().DupeTicPath)) {
  SortAuxPath(config, config.Setup().TicAuxPath1, AuxSearch1, BadTicsLog);
  SortAuxPath(config, config.Setup().TicAuxPath2, AuxSearch2, DupeTicsLog);
}

// The TicServices base is built first, so Station, Logger and Links are ready for the members that
// take them.
TicContext::TicContext(const TicServices& services)
    : TicServices(services),
      Dirs(Station),
      Dupes(Station, Logger),
      Record(Station, Logger, Links),
      Archivers(Station, Logger) {}

void TicContext::MarkHandled(const Path& file) const {
  const IoResult marked = Station.Marks().ClearFileAttr(file);
  if (!marked) Say('?', Concat("Msg  Unable to mark ", file.Text(), " as handled. IO error ", marked.CodeText()));
}

void TicContext::SaveAreaCounters() {
  for (const std::string& unsaved : EchoCounts.Save(Station, Time())) Say('?', "Msg  " + unsaved, 0);
}

bool TicContext::EraseFile(const Path& file) {
  const IoResult erased = Files.Erase(file);
  if (!erased) Say('?', Concat("Msg  Unable to erase ", file.Text(), ". IO error ", erased.CodeText()));
  return static_cast<bool>(erased);
}

}  // namespace gorvan
