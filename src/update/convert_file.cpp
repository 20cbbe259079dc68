#include "update/convert_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/run_error.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::size_t kRecordsPerRead = 64;

// For a file of whole records.
void ForEachRecord(const File& file, std::size_t recordSize, const std::function<void(std::string_view)>& visit) {
  const std::int64_t size = file.Size();
  std::string block;
  for (std::int64_t offset = 0; offset < size; offset += std::ssize(block)) {
    block.resize(std::min<std::int64_t>(size - offset, recordSize * kRecordsPerRead));
    file.ReadAt(offset, block).OrThrow();
    for (std::string_view rest = block; rest.size() >= recordSize; rest.remove_prefix(recordSize)) {
      visit(rest.substr(0, recordSize));
    }
  }
}

bool AllLengthsFit(const File& file, const RecordMap& map, RecordLayout layout) {
  bool fit = true;
  ForEachRecord(file, layout == RecordLayout::Old ? map.OldSize : map.NewSize,
                [&](std::string_view record) { fit = fit && TextLengthsFit(map, layout, record); });
  return fit;
}

// Nothing for a file of neither. Some sizes suit both (199 old nodes are as long as 194 new ones): then the file counts
// as new unless its texts say otherwise.
std::optional<RecordLayout> LayoutOf(const File& file, const RecordMap& map) {
  const auto size = static_cast<std::uint64_t>(file.Size());
  const bool mayBeOld = size % map.OldSize == 0;
  if (size % map.NewSize != 0) return mayBeOld ? std::optional(RecordLayout::Old) : std::nullopt;
  const bool isOld =
      mayBeOld && AllLengthsFit(file, map, RecordLayout::Old) && !AllLengthsFit(file, map, RecordLayout::New);
  return isOld ? RecordLayout::Old : RecordLayout::New;
}

std::optional<Path> FreeBackupName(const Conversion& conversion, std::string_view configDir) {
  Path name = Concat(configDir, conversion.FirstBackup);
  for (char digit = '1'; NameExists(name); ++digit) {
    if (digit > '9') return std::nullopt;
    name = Concat(configDir, conversion.NumberedBackup, digit);
  }
  return name;
}

void WriteNewRecords(const File& oldFile, const RecordMap& map, TextWriter& out) {
  std::string record;
  ForEachRecord(oldFile, map.OldSize, [&](std::string_view oldRecord) {
    record.assign(map.NewSize, '\0');
    ConvertRecord(map, oldRecord, record);
    out.Write(record);
  });
}

// The backup is a second name and not a new one, so that there is no moment without the record file.
void SwapIn(Replacement& replacement, const Path& old, const Path& backup) {
  LinkOrCopyFileTo(old, backup, IfTaken::Fail).OrThrow();
  auto kept = File::Open(backup, OpenMode::Read);
  // Where it had to be a copy, it is not yet as private and as safe as the old file.
  IoResult result = kept ? kept->CopyModeOf(old) : kept.Error();
  if (result) result = kept->Sync();
  if (result) result = replacement.Commit();
  if (!result) DiscardFile(backup);
  result.OrThrow();
}

// The steps of ConvertRecordFile from a file that is there.
ConversionOutcome ConvertEntry(const Conversion& conversion, std::string_view configDir, const DirEntry& entry,
                               const std::function<void()>& onWriting) {
  // The lock is the one that a processing run holds. It is only missed when there is something to convert.
  const Result<File> held = File::Open(entry.Location, OpenMode::Exclusive);
  const auto layout =
      held ? LayoutOf(*held, conversion.Map) : LayoutOf(*File::Open(entry.Location, OpenMode::Read), conversion.Map);
  if (layout == RecordLayout::New) return ConversionOutcome::AlreadyUpdated;
  if (!layout) return ConversionOutcome::Corrupt;
  if (held.Error().IsInUse()) return ConversionOutcome::ShareViolation;
  const std::optional<Path> backup = FreeBackupName(conversion, configDir);
  if (!backup) return ConversionOutcome::TooManyBackups;

  if (onWriting) onWriting();
  Replacement replacement = *Replacement::Begin(entry.Location, Durability::Synced);
  WriteNewRecords(*held, conversion.Map, replacement.Out());
  replacement.Finish().OrThrow();
  SwapIn(replacement, entry.Location, *backup);
  return ConversionOutcome::Completed;
}

}  // namespace

ConversionError::ConversionError(const IoError& cause, const Path& recordFile)
    : IoError(cause.Result()),
      text_(Concat(RunErrorText(cause.Result()), " in ", AbsolutePath(recordFile.Directory()), " while converting ",
                   recordFile.Name())) {}

ConversionOutcome ConvertRecordFile(const Conversion& conversion, std::string_view configDir,
                                    const std::function<void()>& onWriting) {
  const std::optional<DirEntry> entry = FindEntry(Concat(configDir, conversion.FileName));
  if (!entry || !entry->IsRegularFile()) return ConversionOutcome::NotFound;
  try {
    return ConvertEntry(conversion, configDir, *entry, onWriting);
  } catch (const IoError& error) {
    throw ConversionError(error, entry->Location);
  }
}

}  // namespace gorvan
