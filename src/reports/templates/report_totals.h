#pragma once

#include <cstdint>
#include <optional>

#include "reports/templates/block_kind.h"
#include "shared/turbo_int.h"

namespace gorvan::apl {

struct FileTally {
  std::int64_t Files = 0;
  TurboInt Bytes;
  TurboInt Kilobytes;
};

// What a text's @FILENAME and @FILECOST macros have added up.
class ReportTotals {
 public:
  // Nothing is added while it is set.
  bool CountingSuspended = false;

  // The block tally and the bill sum stay, for a later text to show.
  void BeginMessage();
  void BeginBlock(BlockKind kind);
  void BeginPass() { costCounted_ = false; }
  // Lets the current file be counted again.
  void ClearFileCounted() { fileCounted_ = false; }

  void CountFile(std::int64_t size);
  // Once in a pass.
  void CountCost(double cost);
  // The part of the bill sum that this message has counted and that no earlier call has given.
  double TakeUndebitedSum();

  const FileTally& Total() const { return total_; }
  // Since the latest file, bill or request block began; nothing before the first.
  const std::optional<FileTally>& Block() const { return block_; }
  // Since the latest bill block began; nothing before the first.
  std::optional<double> BillSum() const { return billSum_; }

 private:
  FileTally total_;
  std::optional<FileTally> block_;
  std::optional<double> billSum_;
  // Nothing while the bill sum is that of an earlier message.
  std::optional<double> debitedSum_;
  bool fileCounted_ = false;
  bool costCounted_ = false;
};

}  // namespace gorvan::apl
