/*
 * Keeps a queue in two files: a data file of entries that vary in length, and an index of
 * five-byte records that give each entry's group and offset. Adding writes the entry first and its
 * index record second; reading starts from the index and goes to the entry at its offset. The
 * constructor opens both files or keeps neither, and what counts as queued is the number of whole
 * index records. Closing erases the files when the index holds no such record.
 */
#include "reports/newfiles/report_queue.h"

#include <algorithm>
#include <tuple>

#include "config/config.h"
#include "shared/files/file_operations.h"
#include "shared/text/file_mask.h"

namespace gorvan {
namespace {

// An entry is the record up to and including the first byte of its description, then the whole description with a NUL.
constexpr std::size_t kFixedPart = offsetof(ToBeRepRec, FileDesc) + 1;

// DescLength counts the NUL, so 10 characters are stored as 11 and an empty description as 1. That
// leaves 0 free for ReadEntry to take as damage.
std::string StoredForm(ToBeRepRec entry) {
  const std::string description = entry.FileDesc.Str().substr(0, kDescriptionLimit);
  entry.DescLength = description.size() + 1;
  return std::string(BytesOf(entry).substr(0, kFixedPart)) + description + '\0';
}

}  // namespace

bool IsReportableName(const GORVANcfg& setup, std::string_view name) {
  return std::none_of(setup.ReportExcludeMasks.begin(), setup.ReportExcludeMasks.end(),
                      [&](const auto& mask) { return !mask.empty() && MatchFileMaskNoCase(mask, name); });
}

bool AddToBeReported(const Config& config, Log& log, const ToBeRepRec& entry) {
  ReportQueue queue(config, log);
  // A failed close counts as well: the result is then false although the entry was written.
  return queue.AddToBeReported(entry) == Queueing::Queued && queue.CloseToBeRep();
}

ReportQueue::ReportQueue(const Config& config, Log& log)
    : setup_(config.Setup()),
      log_(log),
      dataPath_(config.SystemDir() + "toberep.gvn"),
      indexPath_(config.SystemDir() + "toberep.idx") {
  // When only the second file fails, the first is already open and must be let go too. With both
  // closed, Count() is 0 and AddToBeReported refuses.
  if (OpenToBeRep()) return;
  data_ = File();
  index_ = File();
}

ReportQueue::~ReportQueue() { std::ignore = CloseToBeRep(); }

bool ReportQueue::OpenToBeRep() {
  for (auto [file, path] : {std::pair{&index_, &indexPath_}, std::pair{&data_, &dataPath_}}) {
    Result<File> opened = ResetFileEx(*path, OpenMode::ReadWrite, IfMissing::Create);
    if (!Checked(opened.Error(), "open", *path)) return false;
    *file = *std::move(opened);
  }
  // Either file is worthless without the other.
  return (Count() > 0 && data_.Size() > 0) ||
         (Checked(index_.Truncate(0), "update", indexPath_) && Checked(data_.Truncate(0), "update", dataPath_));
}

IoResult ReportQueue::Checked(IoResult result, std::string_view action, const Path& path) {
  if (!result) log_.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText(action, path, result));
  return result;
}

// Only whole records count. An index of 12 bytes holds 2, so the next record goes to byte 10, over
// the odd tail.
std::size_t ReportQueue::Count() const {
  return index_.IsOpen() ? static_cast<std::size_t>(index_.Size()) / sizeof(ToBeRepIDX) : 0;
}

Queueing ReportQueue::AddToBeReported(const ToBeRepRec& entry) {
  if (!IsReportableName(setup_, entry.FileName)) return Queueing::Excluded;
  const std::size_t count = Count();
  if (!data_.IsOpen() || count >= kCapacity) return Queueing::Refused;

  // The index comes last, so that it never points at an entry that is not whole.
  const ToBeRepIDX place{entry.Group, static_cast<std::uint32_t>(data_.Size())};
  // A failed append skips the index. If the index write fails instead, the entry's bytes stay
  // behind unreferenced, and later offsets still hold because they come from the data file's size.
  const bool stored =
      Checked(data_.Append(StoredForm(entry)), "update", dataPath_) &&
      Checked(index_.WriteRecordAt(static_cast<std::int64_t>(count * sizeof place), place), "update", indexPath_);
  return stored ? Queueing::Queued : Queueing::Refused;
}

std::vector<ToBeRepIDX> ReportQueue::LoadToBeRepIndex() const {
  std::vector<ToBeRepIDX> places(std::min(Count(), kCapacity));
  if (!places.empty() && !index_.ReadAt(0, WritableBytesOfAll(places))) places.clear();
  return places;
}

std::optional<ToBeRepRec> ReportQueue::ReadEntry(const ToBeRepIDX& place) const {
  const std::string stored = data_.ReadUpTo(place.Offset, kFixedPart + sizeof(StringRecord)).ValueOr("");
  auto entry = RecordFrom<ToBeRepRec>(std::string_view(stored).substr(0, kFixedPart));
  // The read asks for the longest possible description, so it may take in the next entry or stop
  // at the end of the file. DescLength decides how much belongs here.
  if (entry.DescLength == 0 || stored.size() < kFixedPart + entry.DescLength) return std::nullopt;
  entry.FileDesc = std::string_view(stored).substr(kFixedPart, entry.DescLength - 1);
  return entry;
}

IoResult ReportQueue::CloseToBeRep() {
  if (!index_.IsOpen()) return {};
  if (const auto index = FindEntry(indexPath_); index && index->Size < std::int64_t{sizeof(ToBeRepIDX)}) {
    return EraseToBeRep();
  }
  // Both files are closed before either result is looked at; when both fail, the data file's error
  // is returned.
  const IoResult data = Checked(data_.Close(), "close", dataPath_);
  const IoResult index = Checked(index_.Close(), "close", indexPath_);
  return data ? index : data;
}

IoResult ReportQueue::EraseToBeRep() {
  data_ = File();
  index_ = File();
  // The data file goes only after the index has gone, so no index is left pointing into a missing
  // file.
  const IoResult erased = Checked(EraseFileEx(indexPath_), "erase", indexPath_);
  if (erased) DiscardFile(dataPath_);
  return erased;
}

}  // namespace gorvan
