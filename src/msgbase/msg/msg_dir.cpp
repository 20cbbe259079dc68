#include "msgbase/msg/msg_dir.h"

#include <optional>
#include <utility>
#include <vector>

#include "msgbase/fts_date.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

bool WasReceivedTooLongAgo(const NetMail& header, const GVDateTime& today, const MsgPurgeRules& rules) {
  if (rules.MaxRcvdAgeDays == 0 || !rules.RcvdAge || !header.Attribute.Has(MsgAttribute::Received)) return false;
  const std::optional<GVDateTime> arrival = DosToDate(DosStamp(DosDateWord(header.ArrivedStamp())));
  return arrival && DaysBetween(today, *arrival) > rules.MaxRcvdAgeDays;
}

bool HasExpired(const Path& path, const GVDateTime& today, const MsgPurgeRules& rules) {
  if (rules.MaxAgeDays == 0 && rules.MaxRcvdAgeDays == 0) return false;
  const Result<TMsgFile> file = TMsgFile::CreateReadOnly(path);
  if (!file) return false;
  const NetMail& header = file->Msg().Header;
  const std::optional<GVDateTime> written = FtsDateToDateTime(header.DateTime);
  const bool tooOld = rules.MaxAgeDays != 0 && written && DaysBetween(today, *written) > rules.MaxAgeDays;
  return !file->Loaded() || tooOld || WasReceivedTooLongAgo(header, today, rules);
}

// A message that cannot be renamed keeps its number, and the later ones follow it.
void CloseGaps(std::string_view directory, const std::vector<MsgFileEntry>& messages) {
  int next = 1;
  for (const MsgFileEntry& message : messages) {
    const std::string newName = Concat(next, SplitFileName(message.Name).Extension);
    const bool moved =
        next < message.Number && RenameFileIO(Path::Exact(directory, message.Name), Path::Exact(directory, newName));
    next = (moved ? next : message.Number) + 1;
  }
}

}  // namespace

std::uint16_t TMsgDir::HighestNumber() { return numbers_.Scan() ? numbers_.Highest() : 0; }

Result<std::uint16_t> TMsgDir::WriteNewMessage(const TMsgMessage& message) {
  const std::string bytes = EncodeMsgFile(message);
  return numbers_.ClaimNext([&](std::uint16_t number) { return CreateFileWith(MsgFileName(number), bytes); });
}

TMsgPackStats TMsgDir::Purge(FileTime now, const MsgPurgeRules& rules) {
  const std::vector<MsgFileEntry> messages = ListMsgFiles(Path::Exact(Dir())).ValueOr({});
  if (messages.empty()) return {};

  const GVDateTime today = UnpackFileTime(now);
  TMsgPackStats stats;
  stats.MsgsBefore = static_cast<int>(messages.size());
  // One that cannot be erased must not cost a newer message its place.
  int remaining = stats.MsgsBefore;
  std::vector<MsgFileEntry> kept;
  for (const MsgFileEntry& message : messages) {
    const Path path = Path::Exact(Dir(), message.Name);
    const std::int64_t size = FindEntry(path).value_or(DirEntry()).Size;
    stats.BytesBefore += size;
    if (message.Number == 0) continue;

    const bool goes = (rules.MaxMsgs > 0 && remaining > rules.MaxMsgs) || HasExpired(path, today, rules);
    if (goes) --remaining;
    if (goes && EraseFileEx(path)) {
      ++stats.DeletedCount;
    } else {
      ++stats.KeptCount;
      stats.BytesAfter += size;
      kept.push_back(message);
    }
  }
  if (rules.Renumber) CloseGaps(Dir(), kept);
  HighestNumber();
  return stats;
}

}  // namespace gorvan
