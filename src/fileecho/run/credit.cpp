#include "fileecho/run/credit.h"

#include <cmath>
#include <optional>

#include "shared/fatal_error.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {

bool CreditMaskMatch(const netaddressspec& mask, const netaddress& address) {
  const auto matches = [](int part, int value) { return part == netaddressspec::kAny || part == value; };
  return matches(mask.Zone, address.Zone) && matches(mask.Net, address.Net) && matches(mask.Node, address.Node) &&
         matches(mask.Point, address.Point);
}

namespace {

constexpr int kRobotLevel = 16;

// The first system whose credit the amount would make infinite.
std::optional<netaddress> FirstOverflow(const netaddressspec& mask, double amount, Config& config) {
  for (std::size_t index = 0; index < config.NodeCount(); ++index) {
    const StoredNode node = config.LoadNode(index);
    if (CreditMaskMatch(mask, node.Address) && !std::isfinite(node.Credit + amount)) return node.Address;
  }
  return std::nullopt;
}

}  // namespace

bool CreditsStayFinite(const netaddressspec& mask, double amount, Config& config) {
  return !FirstOverflow(mask, amount, config);
}

void UpdateCredits(const netaddressspec& mask, double amount, Config& config, Log& log, RunCounters& counters) {
  if (const std::optional<netaddress> overflow = FirstOverflow(mask, amount, config)) {
    return log.WriteLog(
        0, LogSet::AreaMgr, '?',
        Concat("Credit of ", AddressToStr(*overflow), " would not stay a finite number, no credit changed"));
  }
  for (std::size_t index = 0; index < config.NodeCount(); ++index) {
    StoredNode node = config.LoadNode(index);
    if (!CreditMaskMatch(mask, node.Address)) continue;

    ++counters.MgrRequests;
    const std::string address = AddressToStr(node.Address);
    const double old = node.Credit;
    node.Credit += amount;
    log.WriteLog(kRobotLevel, LogSet::AreaMgr, '#',
                 Concat("Updating credit for ", address, " from ", RealStr(old), " to ", RealStr(node.Credit)));
    if (!config.SaveCurrentNode(node)) {
      log.WriteLog(0, LogSet::AreaMgr, '!', "Unable to save the credit of " + address);
      throw FatalError();
    }
  }
}

}  // namespace gorvan
