#include "fileecho/import/seen_files.h"

#include "config/databases/btree.h"
#include "reports/newfiles/area_scan.h"
#include "shared/crc32.h"

namespace gorvan {

void MarkAsSeen(TicContext& context, const std::string& directory, std::string_view fileName) {
  const std::optional<DirEntry> database = context.Files.Find(directory, kSeenFilesName);
  if (!database) return;
  gvDataBase seen;
  if (seen.Open(database->Location)) {
    seen.Insert(StrCrc32(fileName));
  } else {
    context.Say('?', "Msg  Unable to update " + database->Location.Text());
  }
}

}  // namespace gorvan
