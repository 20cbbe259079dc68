#include "fileecho/forward/side_roads.h"

#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan::forward {
namespace {

// The TIC comes last, since to the system it says that the file is there.
IoResult PutInDirectory(const Parcel& parcel, const std::string& directory) {
  const Path copy = JoinPath(directory, parcel.File.Name());
  const bool wasThere = NameExists(copy);
  if (const IoResult copied = CopyFileTo(parcel.File, copy, IfTaken::Replace); !copied) return copied;
  if (!parcel.HasTic()) return {};
  const IoResult moved = MoveFileTo(parcel.Tic, Path::Exact(directory, parcel.Tic.Name()), IfTaken::Fail);
  if (!moved && !wasThere) DiscardFile(copy);
  return moved;
}

bool CopyInto(const std::optional<WorkDirectory>& work, const Path& file, std::string_view what, Log& log) {
  if (work && CopyFileTo(file, Path::Exact(work->Location(), file.Name()), IfTaken::Fail)) return true;
  log.WriteLog(kOutboundLevel, LogSet::Main, '?', Concat("Msg  Error moving ", what, " to temporary directory"));
  return false;
}

}  // namespace

bool CopyToHoldingDir(const Destination& to, const Parcel& parcel, const Config& config, Log& log) {
  const std::string directory = config.HostDirectory(to.Node.HoldingDir);
  if (!DirExists(Path::Exact(directory)) && MakeDirPath(Path::Exact(directory))) {
    log.WriteLog(kOutboundLevel, LogSet::Main, '#', "Msg  Created new holding directory for " + to.Name());
  }
  if (const IoResult put = PutInDirectory(parcel, directory); !put) {
    log.WriteLog(
        kOutboundLevel, LogSet::Main, '?',
        Concat("Msg  Error copying files to holding dir for ", to.Name(), '(', directory, ") : ", MoveErrorText(put)));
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
    log.WriteLog(kOutboundLevel, LogSet::Main, '?', "Msg  Error creating TIC+File archive for " + to.Name());
    return std::nullopt;
  }
  DiscardFile(parcel.Tic);
  log.WriteLog(kOutboundLevel, LogSet::Main, '#', "Msg  Created TIC+File archive for " + to.Name());
  return archive;
}

}  // namespace gorvan::forward
