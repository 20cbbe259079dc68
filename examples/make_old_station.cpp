// Writes the sample station's record files as an older release would have left them, for gvnupdate to convert.
//
// usage: make-old-station DIRECTORY

#include <iostream>
#include <string>
#include <vector>

#include "sample_station.h"
#include "shared/files/directory.h"
#include "shared/files/replacement.h"
#include "shared/text/strings.h"
#include "update/conversions.h"

namespace gorvan {
namespace {

// Turns each present-day record back into its old form through the conversion's own map and writes
// the results end to end, with nothing between them. The file gets the conversion's name in
// capitals. Nothing here ties Record to the conversion, so each caller must pair the two
// correctly.
template <typename Record>
void WriteOldFile(std::string_view directory, const Conversion& conversion, const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes += OldRecordOf(conversion.Map, BytesOf(record));
  ReplaceFile(JoinPath(directory, UpperStr(conversion.FileName)), bytes, Durability::Cached).OrThrow();
}

}  // namespace
}  // namespace gorvan

int main(int argc, char** argv) {
  using namespace gorvan;
  // The count is tested first, because argv[1] may be used only if it is there. A directory that
  // cannot be made gives the usage text too.
  if (argc != 2 || !MakeDirPath(argv[1])) {
    std::cerr << "usage: make-old-station DIRECTORY\n";
    return 1;
  }
  try {
    WriteOldFile(argv[1], kConvertMagicFile, sample::MagicNames());
    WriteOldFile(argv[1], kConvertHatchFile, sample::HatchEntries());
    WriteOldFile(argv[1], kConvertFileAreas, sample::Echoes());
    WriteOldFile(argv[1], kConvertGroupFile, sample::Groups());
    WriteOldFile(argv[1], kConvertNodeFile, sample::Nodes());
    return 0;
  } catch (const IoError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
