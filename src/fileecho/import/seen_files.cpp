#include "fileecho/import/seen_files.h"

#include "config/databases/btree.h"
#include "reports/newfiles/area_scan.h"
#include "shared/crc32.h"

namespace gorvan {

void MarkAsSeen(Folders& folders, const std::string& directory, std::string_view fileName) {
  const std::optional<DirEntry> database = folders.Find(directory, kSeenFilesName);
  gvDataBase seen;
  if (database && seen.Open(database->Location)) seen.Insert(StrCrc32(fileName));
}

}  // namespace gorvan
