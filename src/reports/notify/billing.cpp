/*
 * Decides from the clock and the node's record whether a bill is due, and keeps the accounts of
 * one that has gone out. The due test comes before the bill is written; settling comes after,
 * since it may erase the very entries that the bill lists. LastBilled links the two: settling
 * stores a mark of the period, and the next due test compares it with the present one.
 */
#include "reports/notify/billing.h"

#include <algorithm>

#include "config/config.h"
#include "reports/notify/bill_file.h"
#include "reports/templates/template_writer.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

constexpr std::int32_t kInvoiceNumbers = 100'000'000;
constexpr std::uint8_t kDaysInWeek = 7;
constexpr std::uint8_t kMonthsInYear = 12;

// What LastBilled holds after a bill at that time.
int BillMark(const NodeMGRrec& node, FileTime time) {
  return node.BillPeriod == BillPeriodType::Yearly ? PackedMonth(time) : DayOfYear(time);
}

// Corrects BillDay in the caller's record without saving it. For a weekly bill, day 1 matches a
// DayOfWeekOf of 0 and day 7 matches 6; a stored 9 is first cut to 7.
bool IsBillDay(NodeMGRrec& node, const GVDateTime& today) {
  node.BillDay = std::max<std::uint8_t>(node.BillDay, 1);
  switch (node.BillPeriod) {
    case BillPeriodType::Monthly:
      return node.BillDay == today.Day;
    case BillPeriodType::Weekly:
      node.BillDay = std::min(node.BillDay, kDaysInWeek);
      return node.BillDay - 1 == DayOfWeekOf(today);
    case BillPeriodType::Yearly:
      node.BillDay = std::min(node.BillDay, kMonthsInYear);
      return node.BillDay == today.Month;
    case BillPeriodType::Direct:
      return true;
  }
  return false;
}

void LogFailure(Log& log, std::string_view text) { log.WriteLog(0, LogSet::Main, '?', text); }

}  // namespace

bool Billing::IsBillDue(StoredNode& node, bool onDemand) {
  if (node.Billing == BillingType::No) return false;
  const FileTime now = log_.GetClock().NowPacked();
  // A weekly or monthly node billed on day 45 of the year holds 45, so a second run that day finds
  // nothing due. Direct billing has no such limit.
  const bool justBilled = node.BillPeriod != BillPeriodType::Direct && node.LastBilled == BillMark(node, now);
  // No year is stored, so the month must be forgotten before it comes round again.
  if (node.BillPeriod == BillPeriodType::Yearly && !justBilled && node.LastBilled != 0) {
    node.LastBilled = 0;
    Save(node);
  }
  // Charges for files need a bill file with something in it, even on demand. A membership has
  // none, and waits for its day whatever `onDemand` says.
  if (node.Billing == BillingType::Yes) {
    const auto billFile = FindEntry(BillFileOf(config_, node.Address));
    if (!billFile || billFile->Size == 0) return false;
    if (onDemand) return true;
  }
  return !justBilled && IsBillDay(node, UnpackFileTime(now));
}

void Billing::CloseInvoice(std::string_view text) {
  GORVANcfg& setup = config_.Setup();
  if (!setup.BillTextPath.empty()) {
    const Path copy = Concat(config_.HostDirectory(setup.BillTextPath), setup.InvoiceNumber, ".TXT");
    auto file = RewriteFileEx(copy);
    IoResult written = file.Error();
    if (written) written = file->Append(CrToCrLf(text));
    if (written) written = file->Close();
    if (!written) LogFailure(log_, UnableText("write", copy, written));
  }
  // Moves on even when the copy could not be written. After 99,999,999 comes 0.
  setup.InvoiceNumber = setup.InvoiceNumber >= kInvoiceNumbers - 1 ? 0 : setup.InvoiceNumber + 1;
  if (const IoResult saved = config_.SaveSetupRecord(); !saved) {
    LogFailure(log_, UnableText("save the invoice number", saved));
  }
}

bool Billing::Settle(StoredNode& node) {
  node.LastBilled = BillMark(node, log_.GetClock().NowPacked());
  // With a credit of 50, a stop level of 10 and a fee of 20, the credit becomes 30. The result is
  // that of the save, so a fee that was not stored is not reported as taken.
  if (node.Billing == BillingType::Membership && node.Credit > node.StopLevel) {
    node.Credit -= node.MembershipFee;
    return Save(node);
  }
  // The bill file must outlive a failed save, or its charges would be gone with no record of the
  // new credit.
  if (!Save(node)) return false;
  const Path billFile = BillFileOf(config_, node.Address);
  if (const IoResult erased = EraseFileEx(billFile); !erased && !erased.IsMissing()) {
    LogFailure(log_, UnableText("erase", billFile, erased));
  }
  return false;
}

bool Billing::Save(const StoredNode& node) {
  const IoResult saved = config_.SaveCurrentNode(node);
  if (!saved) LogFailure(log_, UnableText("save the account of " + AddressToStr(node.Address), saved));
  return static_cast<bool>(saved);
}

}  // namespace gorvan
