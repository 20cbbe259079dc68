/*
 * Tracks where the current version of an imported file lies, from the found file to its copy or
 * converted form in the destination. Entry, CRC and placed_ change together, so that later steps
 * see one consistent file.
 */
#include "fileecho/import/import_file.h"

#include "fileecho/tic/file_names.h"
#include "shared/files/file_crc.h"
#include "shared/files/file_operations.h"
#include "shared/text/numbers.h"

namespace gorvan {

ImportFile::ImportFile(TicContext& context, const Arrival& arrival, const ImportOptions& options)
    : context_(context),
      options_(options),
      source_(arrival.Found.Location),
      entry_(arrival.Found),
      crc_(HexToLong(arrival.Tic.Crc)) {}

std::optional<Path> ImportFile::PlaceForVersion(std::string_view name) const {
  if (!IsEchoFileName(name) || IsAreaListName(name)) return std::nullopt;
  Path place = context_.Files.PlaceFor(options_.DestDir, name);
  // Writing to this place would overwrite the source, which the options say must stay.
  if (options_.KeepsSource() && IsSameEntry(place, source_)) return std::nullopt;
  return place;
}

// A link will do for a file that is about to be erased, since archives are changed by renaming a new one over them.
IoResult ImportFile::Place() {
  if (placed_) return {};
  Path place = context_.Files.PlaceFor(options_.DestDir, entry_.Name);
  const IoResult result = options_.KeepsSource() ? CopyFileTo(source_, place, IfTaken::Replace)
                                                 : LinkOrCopyFileTo(source_, place, IfTaken::Replace);
  if (!result) return result;
  // The name is taken from the place, which may spell it differently.
  entry_.Name = place.Name();
  entry_.Location = std::move(place);
  placed_ = true;
  return result;
}

bool ImportFile::PlaceForChange() { return PlaceForVersion(entry_.Name) && Place(); }

void ImportFile::RefreshImportInfo(const Path& version) {
  entry_ = FindEntry(version).value_or(DirEntry{.Name = version.Name(), .Location = version});
  crc_ = FileCrc32(entry_.Location, context_.Time());
  // Keeps a later Place from putting the found file over the new version.
  placed_ = true;
}

}  // namespace gorvan
