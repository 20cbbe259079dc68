#include "reports/today_md.h"

#include "shared/environment.h"
#include "shared/files/file.h"

namespace gorvan {
namespace {

struct TodayRecord {
  Bytes<14> MailersOwn{};
  Le<std::uint32_t> BytesSent;
};
static_assert(sizeof(TodayRecord) == 18);

}  // namespace

bool AddToTodayMd(std::int64_t amount) {
  const std::string directory = GetEnv("MD");
  if (directory.empty()) return false;
  auto file = File::Open(JoinPath(directory, "TODAY.MD"), OpenMode::ReadWrite);
  auto today = file ? file->ReadRecordAt<TodayRecord>(0) : std::nullopt;
  if (!today) return false;
  today->BytesSent += static_cast<std::uint32_t>(amount);
  return file->WriteRecordAt(0, *today) && file->Close();
}

}  // namespace gorvan
