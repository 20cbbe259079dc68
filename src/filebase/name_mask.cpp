/*
 * Tests upper-case file names against a mask or a literal name, comparing the fixed start first so
 * that the full match runs only for names that share it.
 */
#include "filebase/name_mask.h"

#include <algorithm>

#include "shared/text/file_mask.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

std::string_view WithoutFinalDot(std::string_view name) {
  if (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

}  // namespace

// Without a special character find_first_of gives npos, and the whole length counts. A dot ends
// the fixed part too, so "README." still finds "README".
NameMask::NameMask(std::string_view text, bool literal)
    : text_(UpperStr(text)), literal_(literal), fixedLength_(std::min(text.find_first_of("*?@#. "), text.size())) {}

NameMask NameMask::Pattern(std::string_view mask) { return {mask, !HasMaskWildcards(mask)}; }

NameMask NameMask::Literal(std::string_view name) { return {name, true}; }

bool NameMask::Matches(std::string_view upperCaseName) const {
  const std::string_view mask = text_;
  // An empty name matches nothing, not even "*.*".
  if (upperCaseName.empty() || !upperCaseName.starts_with(mask.substr(0, fixedLength_))) return false;
  if (literal_) return WithoutFinalDot(mask) == WithoutFinalDot(upperCaseName);
  return mask == "*.*" || MatchFileMask(mask, upperCaseName);
}

}  // namespace gorvan
