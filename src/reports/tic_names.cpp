#include "reports/tic_names.h"

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/numbers.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

std::uint32_t TimeOfDayNumber(const Clock& clock) {
  const GVDateTime now = NowDateTime(clock);
  const auto hundredths = static_cast<std::uint32_t>(clock.SinceEpoch().count() % 1000 / 10);
  return std::uint32_t{now.Hour} << 27 | std::uint32_t{now.Min} << 21 | std::uint32_t{now.Sec} << 15 | hundredths << 8;
}

}  // namespace

NewTicFile TicNames::CreateTicFile(std::string_view directory, std::string_view contents) {
  for (;;) {
    Path location = Path::Exact(directory, NextName());
    const IoResult status = CreateFileWith(location, contents);
    if (!status.IsNameTaken()) return {std::move(location), status};
  }
}

std::string TicNames::NextName() {
  last_ = last_ ? *last_ + 1 : TimeOfDayNumber(clock_);
  return HexLong(*last_) + ".TIC";
}

}  // namespace gorvan
