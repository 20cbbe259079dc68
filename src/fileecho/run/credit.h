// The Credit command.
#pragma once

#include "config/config.h"
#include "shared/address_spec.h"
#include "shared/run_counters.h"

namespace gorvan {

// Each part of the mask is a wildcard or equals that of the address: unlike a route, it knows no prefixes.
bool CreditMaskMatch(const netaddressspec& mask, const netaddress& address);

// Whether every credit that the amount changes stays a finite number: an infinite one could never be brought back.
bool CreditsStayFinite(const netaddressspec& mask, double amount, Config& config);

// Adds the amount to the credit of every system that matches, unless one of them would not stay finite: then nothing
// changes. A record that cannot be saved ends the run.
void UpdateCredits(const netaddressspec& mask, double amount, Config& config, Log& log, RunCounters& counters);

}  // namespace gorvan
