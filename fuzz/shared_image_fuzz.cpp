// A received file, taken for a GIF and for a JPEG picture.
#include <cstdint>
#include <cstdlib>

#include "shared/files/image_size.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gorvan;
  static const test::TempDir dir(test::RamDisk());
  const Path picture = Path::Exact(dir.Write("picture", {reinterpret_cast<const char*>(data), size}));
  for (const auto addDimensions : {AddGifDimensions, AddJpegDimensions}) {
    if (!addDimensions(picture, "Sunset").ends_with("Sunset")) std::abort();
  }
  return 0;
}
