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

// A TIC is written in place: nothing names it to the mailer before it is whole, and the upkeep clears away one that a
// killed run left unnamed.
NewTicFile TicNames::CreateTicFile(std::string_view directory, std::string_view contents) {
  for (;;) {
    Path location = Path::Exact(directory, NextName());
    Result<File> file = File::CreateExclusive(location);
    if (!file && file.Error().IsNameTaken()) continue;
    if (!file) return {std::move(location), file.Error()};
    IoResult status = file->WriteAt(0, contents);
    if (status) status = file->Close();
    if (!status) DiscardFile(location);
    return {std::move(location), status};
  }
}

std::string TicNames::NextName() {
  last_ = last_ ? *last_ + 1 : TimeOfDayNumber(clock_);
  return HexLong(*last_) + ".TIC";
}

}  // namespace gorvan
