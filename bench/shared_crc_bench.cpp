// The CRC of a large cached file against a plain read of it.
#include <memory>
#include <vector>

#include "ratio.h"
#include "shared/files/file.h"
#include "shared/files/file_crc.h"
#include "support/temp_dir.h"

namespace gorvan::bench {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;
constexpr int kFileMegabytes = 256;
constexpr std::size_t kReadSize = 64 * 1024;

// Writes its file once, in the constructor, as 256 appended blocks of one megabyte; after that Sum
// and Read only read it.
class LargeFile {
 public:
  LargeFile() {
    std::string block(kMegabyte, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * i >> 7);
    for (int i = 0; i < kFileMegabytes; ++i) AppendToFile(path_, block).OrThrow();
  }

  void Sum() const {
    SystemClock clock;
    if (FileCrc32(path_, clock) == kUnreadableFileCrc) throw IoError(IoResult(IoResult::kFileNotFound));
  }

  void Read() const {
    const File file = *File::Open(path_, OpenMode::Read);
    std::vector<char> buffer(kReadSize);
    for (std::int64_t offset = 0; *file.ReadSomeAt(offset, buffer) > 0;) offset += kReadSize;
  }

 private:
  // Has to stay above path_, whose initializer uses it.
  test::TempDir dir_;
  Path path_ = Path::Exact(dir_ / "large");
};

}  // namespace

void RegisterRatios() {
  // Made before the benchmarks run, so the forked children share one file and its writing is never
  // timed. The lambdas keep it alive; a child leaves through _exit and so does not run the
  // destructors that belong to the parent.
  const auto file = std::make_shared<LargeFile>();
  Compare({.Name = "CRC-32 of a cached 256 MB file / reading it",
           .Subject = [file](Stopwatch& watch) { watch.Time([&] { file->Sum(); }); },
           .Baseline = [file](Stopwatch& watch) { watch.Time([&] { file->Read(); }); },
           .AtMost = 3,
           .MegabytesAtMost = 4});
}

}  // namespace gorvan::bench
