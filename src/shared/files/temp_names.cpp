/*
 * Makes temporary files and directories under counted names, and erases them when their owners go.
 */
#include "shared/files/temp_names.h"

#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

constexpr std::int64_t kCounterRange = 100'000'000;

}  // namespace

TempFile::~TempFile() {
  // An empty path marks an object that was moved from, whose file now belongs to another.
  if (!path_.Text().empty()) DiscardFile(path_);
}

WorkDirectory::~WorkDirectory() {
  if (!directory_.empty()) RemoveDirTree(Path::Exact(directory_));
}

TempNames::TempNames(const Clock& clock) : counter_(DateToUnixSeconds(NowDateTime(clock), 0) % kCounterRange) {}

Path TempNames::Next(std::string_view directory) {
  // A clock at 1700000005 seconds gives "5.TMP", then "6.TMP"; after 99999999 the count goes on
  // from 0.
  const std::int64_t number = std::exchange(counter_, (counter_ + 1) % kCounterRange);
  return Path::Exact(directory, Concat(number, ".TMP"));
}

Result<TempFile> TempNames::MakeTempFile(std::string_view directory) {
  for (;;) {
    // Creating the file is itself the test for a free name, so no other program can take it in
    // between. A taken name costs one more turn, and another failure ends the loop.
    Result<File> file = File::CreateExclusive(Next(directory), Readers::OwnerOnly);
    if (file) return TempFile(std::move(*file));
    if (!file.Error().IsNameTaken()) return file.Error();
  }
}

Result<WorkDirectory> TempNames::MakeTempDir(std::string_view directory) {
  for (;;) {
    const Path name = Next(directory);
    const IoResult made = MakePrivateDirectory(name);
    if (made) return WorkDirectory(AbsolutePath(name.Text()) + '/');
    if (!made.IsNameTaken()) return made;
  }
}

}  // namespace gorvan
