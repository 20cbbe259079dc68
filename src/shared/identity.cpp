#include "shared/identity.h"

#include <random>
#include <vector>

#include "shared/text/concat.h"

namespace gorvan {

std::string VersionText() { return Concat(kMajorVersion, '.', kMinorVersion, '.', kPatchVersion, "-" GORVAN_BUILD_ID); }

std::string_view BuildStamp() { return GORVAN_BUILD_STAMP; }

std::string OriginLine(std::span<const ShortString<60>> originLines, int number) {
  std::vector<std::string_view> candidates;
  for (int each = 1; each <= std::ssize(originLines); ++each) {
    const std::string_view line = originLines[each - 1];
    if (!line.empty() && (number == 0 || number == each)) candidates.push_back(line);
  }
  if (candidates.empty()) return Concat(ProgramName, ' ', VersionText());
  return std::string(candidates[candidates.size() == 1 ? 0 : std::random_device()() % candidates.size()]);
}

}  // namespace gorvan
