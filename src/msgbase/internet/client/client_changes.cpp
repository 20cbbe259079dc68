#include "msgbase/internet/client/client_changes.h"

#include <algorithm>
#include <tuple>

#include "shared/files/file_operations.h"

namespace gorvan::internet {
namespace {

// More than any client's file has.
constexpr std::int64_t kLongestHeader = 128;

}  // namespace

ClientChanges::~ClientChanges() { std::for_each(changes_.rbegin(), changes_.rend(), Undo); }

Result<File> ClientChanges::Create(const Path& path) {
  Result<File> file = File::CreateExclusive(path);
  if (file) changes_.push_back({.Location = path});
  return file;
}

IoResult ClientChanges::CreateWith(const Path& path, std::string_view bytes) {
  const IoResult created = CreateFileWith(path, bytes);
  if (created) changes_.push_back({.Location = path});
  return created;
}

Result<File> ClientChanges::Extend(const Path& path) {
  Result<File> file = ResetFileEx(path, OpenMode::Exclusive, IfMissing::Create);
  if (!file) return file;
  const Result<std::string> header = file->ReadUpTo(0, kLongestHeader);
  if (!header) return header.Error();
  changes_.push_back({path, file->Size(), *header});
  return file;
}

// The failure that led here is the one that is reported.
void ClientChanges::Undo(const Change& change) {
  if (!change.OldSize) {
    DiscardFile(change.Location);
  } else if (Result<File> file = File::Open(change.Location, OpenMode::Exclusive)) {
    if (file->Truncate(*change.OldSize)) std::ignore = file->WriteAt(0, change.OldHeader);
  }
}

}  // namespace gorvan::internet
