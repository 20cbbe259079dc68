#include "fileecho/forward/side_roads.h"

#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan::forward {
namespace {

// Enough for every TIC that a system could leave waiting.
constexpr int kMostTicNames = 1000;

// A TIC of that name waiting there says the same of another file; the new one counts on, as the names of a run's TICs
// do.
std::string NextTicName(std::string_view name) {
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  return HexLong(HexToLong(name.substr(0, dot)) + 1) + std::string(name.substr(dot));
}

IoResult MoveTicInto(const Path& tic, const std::string& directory) {
  std::string name = tic.Name();
  for (int tries = 0; tries < kMostTicNames; ++tries, name = NextTicName(name)) {
    const Path target = Path::Exact(directory, name);
    if (NameExists(target)) continue;
    IoResult moved = MoveFileTo(tic, target, IfTaken::Fail);
    // Across file systems a copy may be left behind, beside the TIC that could not make way for it.
    if (!moved && !moved.IsNameTaken()) DiscardFile(target);
    if (!moved.IsNameTaken()) return moved;
  }
  return IoResult::NameTaken();
}

struct Placed {
  IoResult Result;
  // Why, when it is not what the result says.
  std::string Reason;
};

// A file of that name waiting there is another one, or the same one under a TIC of its own: neither may change. One
// with the same contents, as a run that was stopped after the copy leaves, takes this TIC too and stays in any case.
// The TIC comes last, since to the system it says that the file is there.
Placed PutInDirectory(const Parcel& parcel, const std::string& directory) {
  const Path copy = JoinPath(directory, parcel.File.Name());
  const IoResult copied = CopyFileTo(parcel.File, copy, IfTaken::Fail);
  const bool waiting = copied.IsNameTaken() && HaveSameContents(parcel.File, copy);
  if (!copied && !waiting) return {copied, copied.IsNameTaken() ? copy.Name() + " waits there already" : ""};
  if (!parcel.HasTic()) return {};
  const IoResult moved = MoveTicInto(parcel.Tic, directory);
  if (!moved && !waiting) DiscardFile(copy);
  return {moved, moved.IsNameTaken() ? "no free name for the TIC" : ""};
}

// A temporary directory that could not be made has been named with its reason already.
bool CopyInto(const std::optional<WorkDirectory>& work, const Path& file, std::string_view what, Log& log) {
  const std::string failed = Concat("Msg  Error moving ", what, " to temporary directory");
  if (!work) {
    log.WriteLog(kOutboundLevel, LogSet::Main, '?', Concat(failed, " (", file.Text(), "): none could be made"));
    return false;
  }
  const IoResult copied = CopyFileTo(file, Path::Exact(work->Location(), file.Name()), IfTaken::Fail);
  if (!copied) {
    log.WriteLog(kOutboundLevel, LogSet::Main, '?',
                 Concat(failed, ' ', work->Location(), " (", file.Text(), "): ", MoveErrorText(copied)));
  }
  return static_cast<bool>(copied);
}

}  // namespace

bool CopyToHoldingDir(const Destination& to, const Parcel& parcel, const Config& config, Log& log) {
  const std::string directory = config.HostDirectory(to.Node.HoldingDir);
  if (!DirExists(Path::Exact(directory)) && MakeDirPath(Path::Exact(directory))) {
    log.WriteLog(kOutboundLevel, LogSet::Main, '#', "Msg  Created new holding directory for " + to.Name());
  }
  if (const Placed put = PutInDirectory(parcel, directory); !put.Result) {
    const std::string reason = put.Reason.empty() ? MoveErrorText(put.Result) : put.Reason;
    log.WriteLog(kOutboundLevel, LogSet::Main, '?',
                 Concat("Msg  Error copying files to holding dir for ", to.Name(), '(', directory, ") : ", reason));
    return false;
  }
  log.WriteLog(kOutboundLevel, LogSet::Main, '#',
               Concat("Msg  Copying files to holding dir for ", to.Name(), " (", directory, ')', to.Note));
  return true;
}

std::optional<Path> MakeTicFileArchive(const Destination& to, const Parcel& parcel, Archives& archives, Log& log) {
  const Path archive = Path::Exact(WithExtension(parcel.Tic.Text(), ".ZIC"));
  const std::optional<WorkDirectory> work = archives.MakeTempDir();
  // An archive of that name is one from an earlier day that has not been sent yet.
  const bool made = CopyInto(work, parcel.File, "file", log) && CopyInto(work, parcel.Tic, "TIC file", log) &&
                    !NameExists(archive) &&
                    archives.PackDirectory(archive, *work, to.Node.ArchiverNumber(), PackMode::Replace);
  if (!made) {
    log.WriteLog(kOutboundLevel, LogSet::Main, '?',
                 Concat("Msg  Error creating TIC+File archive for ", to.Name(), " (", archive.Text(), ')'));
    return std::nullopt;
  }
  DiscardFile(parcel.Tic);
  log.WriteLog(kOutboundLevel, LogSet::Main, '#', "Msg  Created TIC+File archive for " + to.Name());
  return archive;
}

}  // namespace gorvan::forward
