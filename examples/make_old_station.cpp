// Writes the sample station's record files as an older release would have left them, for gvnupdate to convert.
//
// usage: make-old-station DIRECTORY

#include <cmath>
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

Real48 ToReal48(double value) {
  if (value == 0) return {};
  int exponent = 0;
  const double fraction = 2 * std::frexp(std::abs(value), &exponent) - 1;
  const Le<std::uint64_t> bits = std::ldexp(fraction + (value < 0 ? 1 : 0), Real48::kFractionBits);
  return {static_cast<std::uint8_t>(exponent - 1 + Real48::kExponentBias), RecordFrom<Bytes<5>>(BytesOf(bits))};
}

// The conversion's map, read backwards.
std::string OldRecord(const RecordMap& map, std::string_view record) {
  std::string old(map.OldSize, '\0');
  for (const FieldMap& field : map.Fields) {
    const std::string_view bytes = record.substr(field.NewOffset, field.NewSize);
    if (field.How == Treatment::Real) {
      BytesOf(ToReal48(RecordFrom<Le<double>>(bytes))).copy(&old[field.OldOffset], field.OldSize);
    } else {
      bytes.copy(&old[field.OldOffset], field.OldSize);
    }
  }
  return old;
}

template <typename Record>
void WriteOldFile(std::string_view directory, const Conversion& conversion, const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes += OldRecord(conversion.Map, BytesOf(record));
  ReplaceFile(JoinPath(directory, UpperStr(conversion.FileName)), bytes, Durability::Cached).OrThrow();
}

}  // namespace
}  // namespace gorvan

int main(int argc, char** argv) {
  using namespace gorvan;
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
