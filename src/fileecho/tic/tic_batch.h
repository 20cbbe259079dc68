// Gives up the TICs and files of the inbound, a few dozen at a time, once the mailer has been told of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Until a TIC is erased, the next run would handle it again. So nothing is lost with a batch that is never settled.
class TicBatch {
 public:
  explicit TicBatch(TicContext& context);

  // A TIC whose file has been imported and forwarded, as it was accepted. `spent` is the file that can go with it.
  void Add(const Path& ticFile, const TICrec& tic, std::optional<Path> spent);

  // After the last TIC.
  void Finish();

 private:
  void Begin();

  struct Handled {
    Path TicFile;
    std::string FileName;
    std::optional<Path> Spent;
    std::uint32_t DupeKey = 0;
    // The lists that were changed for it.
    std::vector<std::string> Lists;
  };

  TicContext& context_;
  Timer_Obj age_;
  std::vector<Handled> handled_;
};

}  // namespace gorvan
