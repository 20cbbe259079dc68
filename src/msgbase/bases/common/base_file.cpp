/*
 * Opens, locks and reads one file of a base. Open replaces file_ only once the lock is held, so a
 * failed Open leaves the object as it was. ReadUpTo gives an empty string for a read error too.
 */
#include "msgbase/bases/common/base_file.h"

#include <utility>

namespace gorvan {

IoResult BaseFile::Open(const Path& name, BaseAccess access) {
  auto opened = File::Open(name, access == BaseAccess::Read ? OpenMode::Read : OpenMode::ReadWrite);
  if (!opened) return opened.Error();
  if (access == BaseAccess::ReadWrite) {
    if (const IoResult locked = opened->LockRecords(); !locked) return locked;
  }
  file_ = *std::move(opened);
  name_ = name;
  return {};
}

IoResult BaseFile::Close() { return file_.IsOpen() ? file_.Close() : IoResult(); }

std::string BaseFile::ReadUpTo(std::int64_t offset, std::int64_t count) const {
  if (!file_.IsOpen() || offset < 0 || count <= 0) return {};
  return file_.ReadUpTo(offset, count).ValueOr({});
}

}  // namespace gorvan
