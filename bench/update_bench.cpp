/*
 * Compares converting a file of 32,000 old echo records with copying the same bytes to a new file.
 * WriteOldEchoes prepares the input for both workloads outside the timed part. Each workload has a
 * temporary directory of its own.
 */
#include <stdexcept>
#include <string>

#include "ratio.h"
#include "shared/files/file.h"
#include "shared/files/text_file.h"
#include "support/old_records.h"
#include "support/temp_dir.h"
#include "update/convert_file.h"

namespace gorvan::bench {
namespace {

constexpr int kEchoes = 32000;

std::string WriteOldEchoes(const test::TempDir& dir) {
  const std::string name = dir / "FAREAS.GVN";
  const std::string record = test::OldEcho().Old;
  TextWriter out(*File::CreateExclusive(name));
  for (int echo = 0; echo < kEchoes; ++echo) out.Write(record);
  // Buffered text has to reach the file before the sync can cover it, and the sync has to come
  // before the close.
  out.Flushed().Sync().OrThrow();
  out.Close().OrThrow();
  return name;
}

void Convert(Stopwatch& stopwatch) {
  const test::TempDir dir;
  WriteOldEchoes(dir);
  stopwatch.Time([&] {
    if (ConvertRecordFile(kConvertFileAreas, dir.Root()) != ConversionOutcome::Completed) {
      throw std::logic_error("the file echoes were not converted");
    }
  });
}

void CopySynced(Stopwatch& stopwatch) {
  const test::TempDir dir;
  const File source = *File::Open(WriteOldEchoes(dir), OpenMode::Read);
  stopwatch.Time([&] {
    File copy = *File::CreateExclusive(dir / "copy");
    std::string block(256 * 1024, '\0');
    for (std::int64_t offset = 0; const std::size_t count = *source.ReadSomeAt(offset, block); offset += count) {
      // The last block is usually shorter than the buffer, so only the count bytes just read are
      // written.
      copy.WriteAt(offset, std::string_view(block).substr(0, count)).OrThrow();
    }
    // Timed on purpose within the lambda: the baseline includes the wait for the disk.
    copy.Sync().OrThrow();
    copy.Close().OrThrow();
  });
}

}  // namespace

void RegisterRatios() {
  Compare({.Name = "converting 32,000 file echoes / a synced copy",
           .Subject = Convert,
           .Baseline = CopySynced,
           .AtMost = 2,
           .MegabytesAtMost = 16});
}

}  // namespace gorvan::bench
