// The files that a system has been charged for since its last bill: one ToBeRepRec for each.
#pragma once

#include <vector>

#include "reports/to_be_rep_rec.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

class Config;

Path BillFileOf(Config& config, const netaddress& system);

// Makes the file when it is missing. After a failure the entries are as they were.
IoResult AppendBillEntry(Config& config, const netaddress& system, const ToBeRepRec& entry);

// A missing file has no entries.
Result<std::vector<ToBeRepRec>> ReadBillEntries(Config& config, const netaddress& system);

}  // namespace gorvan
