// The setup file, setup.gvn: reading and writing it, and the record as a processing run uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/records/setup_record.h"
#include "shared/time/clock.h"

namespace gorvan {

enum class TSetupLoadResult : std::uint8_t { slOK, slFileNotFound, slFileError, slCorrupt, slVersionTooNew };

// The record just as it is stored, for the setup screens, which alone create and upgrade it.
class TSetupFile {
 public:
  GORVANcfg Setup;

  // After a failure Setup is zero, except that a record that is too new stays in it. A read error throws IoError.
  [[nodiscard]] TSetupLoadResult Load(const Path& file);
  // Makes missing directories. After a failure the old file is untouched.
  IoResult Save(const Path& file);

  bool NeedsUpgrade() const { return loaded_ && Setup.Version < GORVANcfg::kCurrentVersion; }
  // Brings a loaded record to the current version, and stamps it as written by this program.
  void Upgrade();

  bool Loaded() const { return loaded_; }
  // The file last loaded or saved, spelled as on disk.
  const std::string& FileName() const { return fileName_; }
  // Why the last Load could not open the file.
  const IoResult& OpenError() const { return openError_; }
  // The size of the file last loaded, when it could be opened.
  std::int64_t FileSize() const { return fileSize_; }

 private:
  bool loaded_ = false;
  std::string fileName_;
  IoResult openError_;
  std::int64_t fileSize_ = 0;
};

// The setup file of a system directory, in whatever case it has there.
Path SetupFileIn(std::string_view systemDir);
// What a program says of a setup file in the system directory that is missing, with where it was looked for, that
// cannot be opened, or that is not of a record's size; nothing for another outcome of Load.
std::optional<std::string> SetupFileRefusal(std::string_view systemDir, const TSetupFile& file,
                                            TSetupLoadResult result);

// The record for a processing run: directories have forward slashes, unused AKAs repeat the main address, empty
// settings have their defaults, and UtcOffset and PointAddress are up to date. UplinkListPath stays empty when the
// system directory is too long for it. Throws FatalError when the file is missing, damaged or of another version.
GORVANcfg LoadSetupRecord(std::string_view systemDir, const Clock& clock);

// Stores a run's record, with its unused AKAs cleared again. After a failure the old file is untouched.
IoResult SaveSetupRecord(std::string_view systemDir, const GORVANcfg& setup);

// The width of description lines.
int DescriptionWidth(const GORVANcfg& setup);

// The archive type that follows the ten archivers.
inline constexpr int kSelfExtractingArchive = ExternalProgramRec::kArchiverCount + 1;

// The extension, without its dot, of archive type 1 to kSelfExtractingArchive; empty for any other number.
std::string_view ArchiveExtension(const GORVANcfg& setup, int archiveType);

// The archiver whose files go by both "LZH" and "LHA", and the one of the two that is not its configured extension.
inline constexpr int kLhaArchiver = 3;
std::string_view AlternateExtension(const GORVANcfg& setup);

}  // namespace gorvan
