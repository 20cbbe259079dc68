/*
 * Computes the CRC-32 of a file block by block through one reused buffer, after an open that waits
 * on the given clock while the file is in use.
 */
#include "shared/files/file_crc.h"

#include <array>

#include "shared/crc32.h"
#include "shared/files/file.h"

namespace gorvan {
namespace {

constexpr int kRetries = 10;
constexpr int kSecondsBetweenTries = 10;
// Small enough to stay in the processor's cache between the read and the sum.
constexpr std::size_t kBlockSize = 64 * 1024;

Result<File> OpenPatiently(const Path& path, Clock& clock) {
  for (int retries = 0;; ++retries) {
    Result<File> file = File::Open(path, OpenMode::Read);
    // At most eleven opens with ten waits between them, 100 seconds in all.
    if (!file.Error().IsInUse() || retries == kRetries) return file;
    clock.WaitSeconds(kSecondsBetweenTries);
  }
}

}  // namespace

std::uint32_t FileCrc32(const Path& path, Clock& clock) {
  const Result<File> file = OpenPatiently(path, clock);
  if (!file) return kUnreadableFileCrc;

  Crc32 crc;
  std::array<char, kBlockSize> block;
  for (std::int64_t offset = 0;; offset += kBlockSize) {
    const std::size_t count = *file->ReadSomeAt(offset, block);
    crc.Add({block.data(), count});
    // A short count marks the end; a file of exactly 65536 bytes takes a second read, which gives
    // 0.
    if (count < kBlockSize) return crc.Value();
  }
}

}  // namespace gorvan
