/*
 * Adds up files and costs for the message and its blocks, with flags that keep a record from being
 * counted again when several of its macros ask for it. Costs count only once a bill block has
 * begun.
 */
#include "reports/templates/report_totals.h"

#include <utility>

#include "shared/kilobytes.h"

namespace gorvan::apl {
namespace {

void Add(FileTally& tally, std::int64_t size) {
  ++tally.Files;
  tally.Bytes.TurboIntAdd(size);
  tally.Kilobytes.TurboIntAdd(WholeKilobytes(size));
}

}  // namespace

void ReportTotals::BeginMessage() {
  CountingSuspended = false;
  total_ = {};
  debitedSum_.reset();
  fileCounted_ = false;
}

void ReportTotals::BeginBlock(BlockKind kind) {
  if (kind != BlockKind::File && kind != BlockKind::Bill && kind != BlockKind::Request) return;
  block_ = FileTally{};
  fileCounted_ = false;
  if (kind != BlockKind::Bill) return;
  billSum_ = 0;
  debitedSum_ = debitedSum_.value_or(0);
  BeginPass();
}

void ReportTotals::CountFile(std::int64_t size) {
  // While counting is suspended the flag stays untouched, so a file met in a test can still be
  // counted later.
  if (CountingSuspended || std::exchange(fileCounted_, true)) return;
  Add(total_, size);
  if (block_) Add(*block_, size);
}

void ReportTotals::CountCost(double cost) {
  if (billSum_ && !CountingSuspended && !std::exchange(costCounted_, true)) *billSum_ += cost;
}

double ReportTotals::TakeUndebitedSum() {
  if (!billSum_ || !debitedSum_ || !(*billSum_ > *debitedSum_)) return 0;
  // With 10 debited and a sum of 15 this gives 5 and records 15, so the same costs are not taken
  // twice.
  return *billSum_ - std::exchange(*debitedSum_, *billSum_);
}

}  // namespace gorvan::apl
