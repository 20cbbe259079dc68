// The file of one import, as it moves into its echo and changes on the way.
#pragma once

#include <cstdint>
#include <string_view>

#include "fileecho/import/importer.h"

namespace gorvan {

// What was found is never changed or moved, unless it lies in the destination itself. So it still fits its TIC when the
// import has to be done again.
class ImportFile {
 public:
  ImportFile(TicContext& context, const Arrival& arrival, const ImportOptions& options);

  // At first the file that was found.
  const DirEntry& Entry() const { return entry_; }
  const Path& Location() const { return entry_.Location; }
  std::uint32_t Crc() const { return crc_; }

  // Where a new version of that name goes. Nothing when that would destroy a file that has to stay as it is.
  std::optional<Path> PlaceForVersion(std::string_view name) const;

  // Gives it a second name, or a copy, in the destination, unless it is there.
  IoResult Place();
  // Place, for a change that replaces the file there. False when it cannot or may not be changed.
  [[nodiscard]] bool PlaceForChange();

  // A new version has been written.
  void RefreshImportInfo(const Path& version);

 private:
  TicContext& context_;
  const ImportOptions& options_;
  const Path source_;
  DirEntry entry_;
  std::uint32_t crc_;
  bool placed_ = false;
};

}  // namespace gorvan
