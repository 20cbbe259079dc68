// The run's archivers, virus scanner and conversion program.
//
// Every archive is a stranger's. It is unpacked only into a fresh work directory, in which nothing but regular files
// and directories is left; work_files.h and file_id_diz.h work on the result. An archive is changed only by building
// the new one beside it and renaming, so a failure leaves it as it was and other links to it never change.
//
// This library knows neither TICs nor templates. The import expands a banner template, with the file's report record,
// logs a template that does not open, and hands the lines to AddBanner; descriptions go in and out as plain text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_type.h"
#include "shared/files/file_operations.h"
#include "shared/files/temp_names.h"
#include "shared/log.h"
#include "shared/programs/program_runner.h"

namespace gorvan {

class Config;

struct UnpackOptions {
  // Only files whose name matches one of these, in any case and at any depth, are kept, and it is a failure when there
  // is none. Empty: every file.
  std::vector<std::string> Masks;
  // The archive is a mail bundle or a TIC archive, for which an archiver may have other switches.
  bool Bundle = false;
  // A failure of the unpacker for unknown types is logged twice.
  bool ReportErrors = false;
};

// What becomes of an archive that is there already.
enum class PackMode { Replace, Append };

enum class [[nodiscard]] PackResult{
    Packed,
    NoProgram,  // the archiver is not one of 1 to 10, is not defined or is not found
    Failed,
    Overtaken,  // another program changed the archive meanwhile, and it was left as that made it
};

// For adding to an archive that another program may take or change meanwhile, as a mailer may a bundle that waits for
// it. The new archive takes the old one's place only when, just before, the old one is still as it was when the caller
// chose it and `StillWanted` still says so.
struct AppendGuard {
  FileState Was;
  std::function<bool()> StillWanted;
};

// Every result but Clean keeps a file out.
enum class ScanResult : std::uint8_t { Clean = 0, Infected = 1, NoDirectory = 254, NoScanner = 255 };

struct Banner {
  std::string Name;  // of its template, for the log
  // As the template gives them: one that ends in CR gets an LF after it, any other runs on into the next.
  std::vector<std::string> Lines;
  // It is also added to an AV-protected archive.
  bool OverridesAv = false;
};

struct ChangedArchive {
  std::int64_t Size = 0;
  std::uint32_t Crc = 0;
};

struct NestedConversion {
  int Archiver = 0;  // 1 to 10
  bool RepackSameType = false;
  bool ConvertAvProtected = false;
};

// Its members lie in four files: archives.cpp detects and unpacks, packing.cpp makes and changes archives,
// contents.cpp changes what an unpacked archive holds (conversion, FILE_ID.DIZ, unwanted files), and
// operator_programs.cpp runs the virus scanner, the conversion program and the commands of magic names.
class Archives {
 public:
  Archives(Config& config, Log& log) : config_(config), log_(log) {}

  // The functions of archive_type.h for this setup.
  ArchiveType DetectArchiveType(const Path& file) const;
  std::string ConvertedArchiveName(std::string_view fileName, int fromArchiver, int toArchiver) const;

  // An empty directory below the setup's temporary directory.
  std::optional<WorkDirectory> MakeTempDir();

  // Unpacks an archive into a fresh work directory. Nothing when the type is unknown, or the unpacker is not found or
  // does not end with 0.
  std::optional<WorkDirectory> RunArchiver(ArchiveType type, const Path& archive, const UnpackOptions& options = {});

  // Packs every file below the work directory under its relative path. False also when there is none.
  [[nodiscard]] bool PackDirectory(const Path& archive, const WorkDirectory& work, int archiver, PackMode mode);
  // Packs some files, whose names the archiver gets as they are given while it runs in `directory`. A guard is for
  // PackMode::Append.
  PackResult PackFiles(const Path& archive, std::string_view directory, std::span<const std::string> names,
                       int archiver, PackMode mode, const AppendGuard* guard = nullptr);
  // Adds the files that a list file names, one full path a line, to an archive that is made when missing.
  PackResult PackListedFiles(const Path& archive, const Path& list, int archiver, const AppendGuard* guard = nullptr);

  // Makes the banner the archive's comment and gives the archive the time `time`. Nothing when it stays as it was.
  std::optional<ChangedArchive> AddBanner(ArchiveType type, const Path& archive, FileTime time, const Banner& banner);

  // A scanner is configured, whether or not it can be found.
  bool HasVirusScanner() const;
  // Files without a program among them are clean, unless the setup has everything scanned.
  ScanResult VirusScan(const WorkDirectory& work);

  // These two apply the setup's lists to the top of the work directory. True when they changed something.
  bool RemoveUnwantedFiles(const WorkDirectory& work);
  bool AddListedFiles(const WorkDirectory& work);

  // The functions of file_id_diz.h with the setup's width and line limit. An import is logged, and so is a failed
  // write; an empty description writes nothing.
  std::optional<std::string> ImportFileIdDiz(const WorkDirectory& work);
  [[nodiscard]] bool WriteFileIdDiz(const WorkDirectory& work, std::string_view longDescription,
                                    std::string_view shortDescription) const;

  // Repacks the archives among the files, innermost first and down to eight levels. One that cannot be converted, or
  // whose new name another file has, stays as it is.
  void ConvertNestedArchives(const WorkDirectory& work, const NestedConversion& conversion);

  // A conversion program is configured and found.
  bool HasConverter();
  // Runs it on a file of the work directory, and leaves only regular files and directories there. The result is its
  // exit code, or kProgramFailed.
  int RunConverter(std::string_view fileName, const WorkDirectory& work);

  // Runs an operator's command for a file through the shell; ";" separates its parts. %P is the directory, %N the name,
  // %E the extension, %F the whole path, %D the day of the year and %A the tag. No value is ever read as command text.
  void RunMagicCommand(const Path& file, std::string_view command, std::string_view areaTag);

 private:
  using ArchiveChange = std::function<bool(const std::string& draft)>;

  // Log levels.
  static constexpr int kImportLevel = 1;
  static constexpr int kProgramLevel = 4;

  const GORVANcfg& Setup() const;
  std::optional<std::string> FindProgram(std::string_view configured);
  std::optional<std::string> FindPacker(int archiver);
  int Run(const Command& command, std::string_view directory, bool repeat = false);
  std::optional<Command> UnpackCommand(int archiver, const std::string& archive, std::string_view member, bool bundle);
  std::optional<WorkDirectory> Unpack(int archiver, const std::string& archive, std::string_view member,
                                      const UnpackOptions& options);
  PackResult ChangeArchive(const Path& archive, PackMode mode, const ArchiveChange& change,
                           const AppendGuard* guard = nullptr);
  // A failure to make a work directory in that one is logged.
  std::optional<WorkDirectory> Made(Result<WorkDirectory> work, std::string_view directory);
  // Logs a failed operation on a file with its reason. True for a success.
  bool Checked(const IoResult& result, std::string_view action, const Path& path) const;
  std::vector<std::string> ConfiguredList(std::string_view configured) const;
  void ConvertArchivesIn(const WorkDirectory& work, const NestedConversion& conversion, int depth);
  void ConvertArchive(const Path& archive, const NestedConversion& conversion, int depth);

  Config& config_;
  Log& log_;
};

}  // namespace gorvan
