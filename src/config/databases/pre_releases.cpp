#include "config/databases/pre_releases.h"

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

constexpr std::int64_t kRecordSize = sizeof(PreReleaseRecord);
constexpr std::int64_t kMaxFileSize = kRecordSize * std::int64_t{PreReleases::kMaxEntries};
constexpr std::int64_t kOverdueLimit = 2 * kSecondsPerDay;
// Too long to be kept as it is, so that MakeShortName looks for a free name.
constexpr std::string_view kSpareTicName = "PRERELEASE.TIC";

void AddCostLine(const Path& tic, double cost) {
  Result<File> file = File::Open(tic, OpenMode::ReadWrite);
  if (!file) return;
  const std::string last = file->Size() == 0 ? "\n" : *file->ReadUpTo(file->Size() - 1, 1);
  file->Append(Concat(last == "\n" || last == "\r" ? "" : "\n", "Cost ", RealStr(cost * 100), "\n")).OrThrow();
  file->Close().OrThrow();
}

// The file goes last, since it may replace an older one of its name, which could not be undone.
bool CopyIntoQueue(const PreReleaseArrival& arrival, const Path& queuedFile, const Path& queuedTic) {
  if (!CopyFileTo(arrival.Tic, queuedTic, IfTaken::Fail)) return false;
  if (LinkOrCopyFileTo(arrival.File, queuedFile, IfTaken::Replace)) return true;
  DiscardFile(queuedTic);
  return false;
}

}  // namespace

PreReleases::PreReleases(std::string_view systemDir, std::string_view queueDir, Log& log, int utcOffset)
    : fileName_(JoinPath(systemDir, "RELEASE.GVN")), queueDir_(queueDir), log_(log), utcOffset_(utcOffset) {}

std::optional<PreReleaseRecord> PreReleases::AddPreRelease(const PreReleaseArrival& arrival) {
  if (queueDir_.empty()) return std::nullopt;
  Result<File> file = ResetFileEx(fileName_, OpenMode::ReadWrite, IfMissing::Create);
  if (!file) return std::nullopt;
  const std::int64_t end = file->Size() / kRecordSize * kRecordSize;
  if (end >= kMaxFileSize) {
    log_.WriteLog(1, LogSet::Main, '?', "Msg  PreRelease database full");
    return std::nullopt;
  }

  const Path queuedFile = JoinPath(queueDir_, arrival.File.Name());
  PreReleaseRecord entry;
  entry.FileName = queuedFile.Name();
  entry.Tag = arrival.Tag;
  entry.TicName = QueueNameFor(arrival.Tic);
  entry.ReleaseTime = arrival.ReleaseTime;
  const Path queuedTic = JoinPath(queueDir_, entry.TicName);

  // The entry comes first: the clean-up erases what lies in the queue without one.
  file->WriteRecordAt(end, entry).OrThrow();
  if (!CopyIntoQueue(arrival, queuedFile, queuedTic)) {
    file->Truncate(end).OrThrow();
    return std::nullopt;
  }
  if (loaded_) entries_.push_back(entry);
  file->Close().OrThrow();
  if (arrival.Cost != 0) AddCostLine(queuedTic, arrival.Cost);
  return entry;
}

bool PreReleases::LoadPreReleases() {
  entries_.clear();
  loaded_ = false;
  const Result<File> file = File::Open(fileName_, OpenMode::Read);
  if (!file && !file.Error().IsMissing()) return false;

  const std::string bytes = file ? *file->ReadUpTo(0, kMaxFileSize) : std::string();
  for (std::size_t offset = 0; offset + kRecordSize <= bytes.size(); offset += kRecordSize) {
    entries_.push_back(RecordFrom<PreReleaseRecord>(bytes, offset));
  }
  loaded_ = true;
  return true;
}

std::deque<PreReleaseRecord>& PreReleases::Entries() {
  if (!loaded_) LoadPreReleases();
  return entries_;
}

bool PreReleases::SavePreReleases() {
  if (!loaded_ && !LoadPreReleases()) return false;
  const std::int64_t cutOff = NowUnixSeconds() - kOverdueLimit;
  std::string bytes;
  for (const PreReleaseRecord& entry : entries_) {
    if (!entry.Deleted && entry.ReleaseTime >= cutOff) bytes += BytesOf(entry);
  }
  if (!ReplaceFile(fileName_, bytes, Durability::Synced)) return false;
  entries_.clear();
  loaded_ = false;
  return true;
}

std::int64_t PreReleases::NowUnixSeconds() const {
  const GVDateTime now = NowDateTime(log_.GetClock());
  return DateToUnixSeconds({now.Year, now.Month, now.Day}, utcOffset_);
}

std::string PreReleases::QueueNameFor(const Path& tic) const {
  std::string name = tic.Name();
  if (name.size() > decltype(PreReleaseRecord::TicName)::kCapacity) name = MakeShortName(queueDir_, name);
  return NameExists(JoinPath(queueDir_, name)) ? MakeShortName(queueDir_, kSpareTicName) : name;
}

}  // namespace gorvan
