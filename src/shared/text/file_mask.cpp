/*
 * Matches file names against DOS masks and orders names for sorted lists. A mask with wildcards is
 * expanded to its 8.3 form, the name is padded with blanks to the same layout, and the two are
 * compared character by character. Masks without wildcards skip all this and are compared as plain
 * text.
 */
#include "shared/text/file_mask.h"

#include <algorithm>

#include "shared/files/path.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 4;  // with its dot

// The bool counts as 0 or 1, so at most one dot goes and an empty name stays as it is.
std::string_view WithoutFinalDot(std::string_view name) { return name.substr(0, name.size() - name.ends_with('.')); }

// "?" also accepts the blanks that PadToMask adds, which is how it stands for no character. A
// literal "@" or "#" in a name matches the same sign in the mask.
bool MaskCharMatches(char mask, char c) {
  return mask == '?' || UpCase(mask) == UpCase(c) || (mask == '@' && IsLetterChar(c)) ||
         (mask == '#' && IsDigitChar(c));
}

// The name with blanks where it is shorter than the parts of an expanded mask.
std::string PadToMask(std::string_view name, std::string_view expandedMask) {
  const std::size_t dot = expandedMask.find('.');
  const FileNameParts parts = SplitFileName(name);
  // A name without extension gets a lone dot to line up with that of the mask, so "*.*" also
  // matches "README".
  const std::string_view extension = parts.Extension.empty() ? std::string_view(".") : parts.Extension;
  return Concat(PadRightBlanks(parts.Name, dot), PadRightBlanks(extension, expandedMask.size() - dot));
}

}  // namespace

bool HasMaskWildcards(std::string_view mask) { return mask.find_first_of("*?@#") != npos; }

bool MatchFileMask(std::string_view mask, std::string_view name) {
  if (mask == name) return true;
  if (!HasMaskWildcards(mask)) return !mask.empty() && WithoutFinalDot(mask) == WithoutFinalDot(name);

  const FileNameParts parts = SplitFileName(mask);
  const std::string expanded = ExpandMaskPart(parts.Name, parts.Extension);
  const std::string padded = PadToMask(name, expanded);
  // With both ends given, std::equal also compares the lengths, so a name that outgrows its part
  // of the mask fails.
  return std::equal(expanded.begin(), expanded.end(), padded.begin(), padded.end(), MaskCharMatches);
}

bool MatchFileMaskNoCase(std::string_view mask, std::string_view name) {
  // The case matters only to a mask without wildcards; the other comparison ignores it anyway.
  return MatchFileMask(UpperStr(mask), UpperStr(name));
}

std::string ExpandMaskPart(std::string_view namePart, std::string_view extension) {
  std::string name = CutAtChar(namePart, '*');
  if (Contains(namePart, '*') && name.size() < kNameWidth) name.resize(kNameWidth, '?');

  std::string suffix(extension.empty() ? ".*" : extension);
  if (const std::size_t star = suffix.find('*'); star < kExtensionWidth - 1) {
    suffix = PadRight(suffix.substr(0, star), kExtensionWidth, '?');
  } else if (star != npos) {
    suffix[star] = '?';
  }
  while (suffix.size() > kExtensionWidth && suffix.ends_with('?')) suffix.pop_back();
  return name + suffix;
}

bool FileNameAfter(std::string_view a, std::string_view b) {
  const std::size_t dotA = a.find('.');
  const std::size_t dotB = b.find('.');
  if ((dotA == npos) == (dotB == npos)) return a > b;
  // The ">=" puts the name with the extension last among equals: "A.TXT" comes after "A", and "A"
  // not after "A.TXT".
  return dotA != npos ? a.substr(0, dotA) >= b : a > b.substr(0, dotB);
}

}  // namespace gorvan
