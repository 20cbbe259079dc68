#include "fileecho/import/seen_files.h"

#include "config/databases/btree.h"
#include "reports/newfiles/area_scan.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"

namespace gorvan {

void MarkAsSeen(TicContext& context, const std::string& directory, std::string_view fileName) {
  const std::optional<DirEntry> database = context.Files.Find(directory, kSeenFilesName);
  if (!database) return;
  gvDataBase seen;
  if (const IoResult opened = seen.Open(database->Location); opened) {
    seen.Insert(StrCrc32(fileName));
  } else {
    context.Say('?', "Msg  " + UnableText("update", database->Location, opened));
  }
}

}  // namespace gorvan
