// The procedure that the auto-adders of all packages follow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/config.h"
#include "filebase/adders/registry.h"
#include "filebase/bbs_file.h"
#include "shared/records/file_echo.h"

namespace gorvan {

// The package's operations may throw BbsFileError. Its files are closed with the adder.
class TBBSAutoAdderBase : public TBBSAutoAdder {
 public:
  // The area file is the one that lists the package's areas, in the BBS's configuration directory.
  TBBSAutoAdderBase(Config& config, Log& log, std::string_view areaFileName, std::size_t recordSize);

  void AddArea(const FileMGRrec& area) final;

 protected:
  virtual void OpenFiles() { areaFile_.OpenForWriting(); }
  // Reads the configuration for an area with the echo's directory, and on the way for the template.
  virtual bool PathExists() = 0;
  // False, before anything is written, when the package has no room for the area.
  virtual bool WriteArea(BbsUpdate& update) = 0;
  // For files without which the area is added all the same.
  virtual void AfterWrite() {}
  // For the log.
  virtual std::string ConfigFileName() const { return ConfiguredName(areaFileName_); }

  // What the compiled list records of the new area. The file list's name is asked for before WriteArea.
  virtual std::string FileListName() const;
  virtual std::uint16_t AreaNumber() const;
  virtual std::uint16_t NumberInFileBase() const { return 0; }
  virtual std::int32_t RecordIndex() const { return 0; }
  virtual std::int32_t ExtraRecordIndex() const { return 0; }

  // The echo. Its tag and description hold no control characters.
  const FileMGRrec& Area() const { return area_; }
  // The echo's directory as the BBS is to name it, ending in a separator.
  const std::string& Directory() const { return directory_; }
  // The start of the tag, made fit for a file name.
  std::string FileNameFromTag(std::size_t length) const;
  bool IsTemplate(std::int64_t number) const { return number != 0 && number == area_.TemplateBbsArea; }

  const FileAreaHeader& Header() const { return config_.FileAreas().Header(); }
  BbsFile& AreaFile() { return areaFile_; }
  // A file in the BBS's configuration directory: as the BBS names it, and on this machine.
  std::string ConfiguredName(std::string_view name) const { return JoinPath(Header().BbsConfigDir, name); }
  Path ConfigFile(std::string_view name) const { return HostFile(ConfiguredName(name)); }
  Path HostFile(std::string_view configured) const { return Path::Exact(config_.HostPath(configured)); }

  Log& Logger() const { return log_; }

 private:
  // Gives the outcome as a line for the log.
  std::string Add();
  bool TryToOpenFiles();
  bool NameFileList(FileAreaRecord& record) const;
  void AddFileAreaRecord(FileAreaRecord record);

  Config& config_;
  Log& log_;
  std::string areaFileName_;
  BbsFile areaFile_;
  FileMGRrec area_;
  std::string directory_;
};

// Directories are equal when these are: the separators, and how many end them, make no difference.
std::string ComparableDirectory(std::string_view directory);

// A path that is cut names something else, so one that does not fit is refused.
template <typename Field>
[[nodiscard]] bool PutPath(Field& field, std::string_view path) {
  field = path;
  return path.size() <= Field::kCapacity;
}

std::unique_ptr<TBBSAutoAdder> MakeConcordAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeMaximusAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakePCBoardAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeProBoardAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeQuickBbsAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeRemoteAccessAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeRenegadeAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeShotGunAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeSpitFireAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeTagAdder(Config& config, Log& log);
std::unique_ptr<TBBSAutoAdder> MakeTriBbsAdder(Config& config, Log& log);

}  // namespace gorvan
