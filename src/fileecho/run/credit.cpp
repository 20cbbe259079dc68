#include "fileecho/run/credit.h"

#include <optional>

#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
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

}  // namespace

std::optional<std::string> CreditRefusal(const netaddressspec& mask, double amount, Config& config) {
  for (std::size_t index = 0; index < config.NodeCount(); ++index) {
    const StoredNode node = config.LoadNode(index);
    if (CreditMaskMatch(mask, node.Address) && !IsShowableAmount(node.Credit + amount)) {
      return Concat("Credit of ", AddressToStr(node.Address), " would leave -", IntStr(kLargestAmount), " to ",
                    IntStr(kLargestAmount), ", no credit changed");
    }
  }
  return std::nullopt;
}

void UpdateCredits(const netaddressspec& mask, double amount, Config& config, Log& log, RunCounters& counters) {
  if (const std::optional<std::string> refusal = CreditRefusal(mask, amount, config)) {
    return log.WriteLog(0, LogSet::AreaMgr, '?', *refusal);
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
    if (const IoResult saved = config.SaveCurrentNode(node); !saved) {
      log.WriteLog(0, LogSet::AreaMgr, '!', UnableText("save the credit of " + address, saved));
      throw FatalError();
    }
  }
}

}  // namespace gorvan
