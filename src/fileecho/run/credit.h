// The Credit command.
#pragma once

#include <optional>
#include <string>

#include "config/config.h"
#include "shared/address_spec.h"
#include "shared/run_counters.h"

namespace gorvan {

// Each part of the mask is a wildcard or equals that of the address: unlike a route, it knows no prefixes.
bool CreditMaskMatch(const netaddressspec& mask, const netaddress& address);

// Why the amount may not be added: a credit that it would make infinite could never be brought back. Nothing when
// every credit that it changes stays a finite number.
std::optional<std::string> CreditRefusal(const netaddressspec& mask, double amount, Config& config);

// Adds the amount to the credit of every system that matches, unless one of them would not stay finite: then nothing
// changes. A record that cannot be saved ends the run.
void UpdateCredits(const netaddressspec& mask, double amount, Config& config, Log& log, RunCounters& counters);

}  // namespace gorvan
