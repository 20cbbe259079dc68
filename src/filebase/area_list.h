// What FilesBBSobj works through: one implementation for text lists, and one for each family of BBS file bases.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "config/file_area_list.h"
#include "filebase/bbs_package.h"
#include "filebase/fdb_handler.h"
#include "shared/files/file.h"
#include "shared/log.h"

namespace gorvan {

// What a list is opened for.
struct ListContext {
  Config& Station;
  Log& Logger;
  // On this machine.
  std::string AreaDir;
  FileAreaHeader Header;
  // All zero when the directory is no area of the BBS.
  FileAreaRecord Area;
  IfMissing Missing = IfMissing::Fail;

  BbsPackage Package() const { return BbsPackage{Header.BbsType}; }
  // Finds a file that the BBS names.
  Path HostFile(std::string_view configured) const { return Path::Exact(Station.HostPath(configured)); }
};

class AreaList {
 public:
  virtual ~AreaList() = default;

  // The next matching entry; the first one after opening and after Rewind.
  virtual std::optional<filerecord> Next(const NameMask& mask) = 0;
  virtual void Rewind() = 0;
  virtual ListWrite Write(const ListChange& change) = 0;
};

}  // namespace gorvan
