// An old record file as the upgrade finds it: a byte that chooses which of the five, then the file. It is converted
// whole or not at all, the old file is kept byte for byte, and a converted file is not converted again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "support/temp_dir.h"
#include "update/conversions.h"
#include "update/convert_file.h"

namespace gorvan {
namespace {

constexpr std::array<const Conversion*, 5> kConversions = {&kConvertMagicFile, &kConvertHatchFile, &kConvertFileAreas,
                                                           &kConvertGroupFile, &kConvertNodeFile};

void Exercise(std::string_view input) {
  if (input.empty()) return;
  const Conversion& conversion = *kConversions[static_cast<unsigned char>(input.front()) % kConversions.size()];
  input.remove_prefix(1);

  const test::TempDir dir;
  const std::string file(conversion.FileName);
  dir.Write(file, input);
  const ConversionOutcome outcome = ConvertRecordFile(conversion, dir.Root());
  if (outcome != ConversionOutcome::Completed) {
    Require(dir.List() == std::vector<std::string>{file} && dir.Read(file) == input);
    return;
  }
  const RecordMap& map = conversion.Map;
  Require(input.size() % map.OldSize == 0);
  Require(dir.Read(file).size() == input.size() / map.OldSize * map.NewSize);
  Require(dir.Read(std::string(conversion.FirstBackup)) == input);
  Require(dir.List().size() == 2);

  const std::string converted = dir.Read(file);
  Require(ConvertRecordFile(conversion, dir.Root()) != ConversionOutcome::Completed);
  Require(dir.Read(file) == converted && dir.List().size() == 2);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
