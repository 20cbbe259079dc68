/*
 * Chooses a file-echo group for a tag. FindBestMatch passes over groups of other uplinks and gives
 * the masks of the rest to PatternScore, which cuts the list with TakeMask and keeps the best
 * MaskScore.
 */
#include "config/keyed/gvn_groups.h"

#include <algorithm>

namespace gorvan {
namespace {

// "A;B,C" gives "A", "B" and "C", but "A,B;C" gives "A,B" first, because a ";" anywhere wins over
// a ",".
std::string_view TakeMask(std::string_view& masks) {
  std::size_t end = masks.find(';');
  if (end == std::string_view::npos) end = masks.find(',');
  const std::string_view mask = masks.substr(0, end);
  masks.remove_prefix(std::min(mask.size() + 1, masks.size()));
  return mask;
}

// "AB*" scores 2 on "ABCD", as characters taken by "*" do not count. "*X" fails on "AXBX": it
// stops at the first X, and "BX" is left over.
std::optional<int> MaskScore(std::string_view mask, std::string_view tag) {
  int score = 0;
  while (!mask.empty() && !tag.empty()) {
    if (mask.front() == tag.front() || mask.front() == '?') {
      mask.remove_prefix(1);
      tag.remove_prefix(1);
      ++score;
    } else if (mask.front() != '*') {
      return std::nullopt;
    } else if (mask.size() > 1 && mask[1] == tag.front()) {
      mask.remove_prefix(1);
    } else {
      tag.remove_prefix(1);
    }
  }
  if (tag.empty() && (mask.empty() || mask == "*")) return score;
  return std::nullopt;
}

}  // namespace

std::optional<int> PatternScore(std::string_view masks, std::string_view tag) {
  std::optional<int> best;
  while (!masks.empty()) best = std::max(best, MaskScore(TakeMask(masks), tag));
  return best;
}

std::optional<std::size_t> FindBestMatch(const TGroupFile& groups, std::string_view tag, std::uint8_t uplink) {
  std::optional<std::size_t> chosen;
  std::optional<int> best;
  for (std::size_t position = 0; position < groups.Count(); ++position) {
    const GrpFileMgrIdx& group = groups.Entries()[position];
    if (group.Uplink != 0 && group.Uplink != uplink) continue;
    // No score is less than 0, so a lone "*" can still win. The strict comparison keeps the first
    // of equals.
    if (const std::optional<int> score = PatternScore(group.AreaMasks, tag); score > best) {
      best = score;
      chosen = position;
    }
  }
  return chosen;
}

}  // namespace gorvan
