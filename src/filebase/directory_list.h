#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "filebase/fdb_handler.h"
#include "filebase/file_lists.h"

namespace gorvan {

class AreaList;
struct ListContext;

// The file list of one area directory: a text list like FILES.BBS, or the area's records in the file base of the BBS
// package. The BBS type and the areas of the compiled file-area list decide which. See TFDBHandler for the operations.
//
//   FilesBBSobj list(fileLists, directory, {.UseBase = true, .CreateMissing = true});
//   if (list.Open()) written = list.AddFile(mask, Placement::ByMask, entry, echo.Tag);
class FilesBBSobj final : public TFDBHandler {
 public:
  // Opens nothing yet. The directory is a host directory, as Config::HostDirectory gives it.
  FilesBBSobj(FileLists& lists, std::string_view areaDir, ListOptions options);
  ~FilesBBSobj() override;

  // Where the package's base or list cannot be opened, the directory's FILES.BBS is tried. False when that fails too.
  bool Open() override;
  void Close() override;

  std::optional<filerecord> Find(const NameMask& mask, Removal removal) override;

 private:
  void Rewind() override;
  ListWrite WriteEntries(ListChange change) override;

  std::unique_ptr<AreaList> OpenListOfBbs(const ListContext& context);

  FileLists& lists_;
  std::string areaDir_;
  ListOptions options_;
  std::unique_ptr<AreaList> list_;
};

// Registers FilesBBSobj as the handler of every BBS type.
void RegisterFileListHandler(FDBRegistry& registry, FileLists& lists);

}  // namespace gorvan
