// When a system gets its bill, and what is kept of one.
#pragma once

#include <string_view>

#include "config/stored.h"
#include "shared/time/clock.h"

namespace gorvan {

class Config;
class Log;

class Billing {
 public:
  Billing(Config& config, Log& log) : config_(config), log_(log) {}

  // `onDemand` bills for files at once, whatever the day. A bill day that cannot be is corrected in the record.
  bool IsBillDue(StoredNode& node, bool onDemand);

  // Writes the copy of the bill, where the setup wants one, and goes on to the next invoice number.
  void CloseInvoice(std::string_view text);

  // For a bill that has been sent: saves the node, and either takes the membership fee or erases the bill file. True
  // when the fee was taken.
  bool Settle(StoredNode& node);

 private:
  bool Save(const StoredNode& node);

  Config& config_;
  Log& log_;
};

}  // namespace gorvan
