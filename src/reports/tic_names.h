#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/time/clock.h"

namespace gorvan {

struct [[nodiscard]] NewTicFile {
  // After a failure, the name that was tried last.
  Path Location;
  IoResult Status;
};

// The names of a run's outgoing TIC files, such as "6DAF1900.TIC": the first from the time of day, the others counted
// on from it. Build one for the run; it never gives a name twice. Directories are taken as they are on disk.
class TicNames {
 public:
  explicit TicNames(const Clock& clock) : clock_(clock) {}

  // Writes a whole file under a name that it claims exclusively. After a failure nothing of it is left; a run killed
  // meanwhile may leave part of it, which nothing names.
  NewTicFile CreateTicFile(std::string_view directory, std::string_view contents);

 private:
  std::string NextName();

  const Clock& clock_;
  std::optional<std::uint32_t> last_;
};

}  // namespace gorvan
