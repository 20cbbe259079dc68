/*
 * Matches the first 2048 bytes of a file against the signatures in the setup's table of archivers,
 * and works out the name of a repacked archive. Detection takes the first entry that fits, so the
 * table's order decides between overlapping signatures, and the file opened for it then goes on to
 * the check for an authenticity mark. Renaming rests on the extension alone: a known one is
 * swapped whole, a volume's is changed character by character, and the letter case is settled
 * last.
 */
#include "archive/archive_type.h"

#include <algorithm>

#include "archive/av_mark.h"
#include "config/gvn_setup.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kSignatureRange = 2048;

// The signature is text, three characters a byte: two hex digits and a separator. "50 4B" at
// offset 0 wants 50 hex in byte 0 and 4B hex in byte 1. A pair with a blank in it is passed over
// without a look at the file, but still moves the offset on. An empty signature fits no file.
bool BearsSignature(std::string_view start, const ArcRecord& archiver) {
  constexpr std::size_t kPairAndBlank = 3;
  std::string_view signature = TrimmedRightView(archiver.Signature);
  if (signature.empty()) return false;
  std::size_t offset = archiver.SignatureOffset > kSignatureRange ? 0 : archiver.SignatureOffset.Value();
  for (; !signature.empty(); ++offset) {
    const std::string_view pair = signature.substr(0, 2);
    signature.remove_prefix(std::min(kPairAndBlank, signature.size()));
    if (pair.size() < 2 || Contains(pair, ' ')) continue;
    if (offset >= start.size() || pair != HexByte(start[offset])) return false;
  }
  return true;
}

bool IsArchiveExtension(const GORVANcfg& setup, std::string_view extension) {
  for (int type = 1; type <= kSelfExtractingArchive; ++type) {
    if (EqualsNoCase(extension, ArchiveExtension(setup, type))) return true;
  }
  // A name that ends in a bare dot counts too, so README. can become README.ZIP.
  return extension.empty();
}

// Whether a character of an extension names the archiver, as the A of A01 does, and not the volume.
bool NamesArchiver(const GORVANcfg& setup, int archiver, std::size_t position, char c) {
  const auto has = [&](std::string_view extension) {
    return position < extension.size() && UpCase(extension[position]) == c;
  };
  return has(ArchiveExtension(setup, archiver)) || (archiver == kLhaArchiver && has(AlternateExtension(setup))) ||
         (archiver == kPakArchiver && has(ArchiveExtension(setup, kArcArchiver))) ||
         (archiver == kArjArchiver && has("J"));
}

// Takes and gives upper case.
std::string ConvertedExtension(const GORVANcfg& setup, std::string extension, int fromArchiver, int toArchiver) {
  std::string target = UpperStr(ArchiveExtension(setup, toArchiver));
  if (IsArchiveExtension(setup, extension)) return target;
  for (std::size_t position = 0; position < std::min(extension.size(), target.size()); ++position) {
    // From ARJ to ZIP, A01 agrees with ARJ only in its A and becomes Z01; the digits number the
    // volume and stay.
    if (NamesArchiver(setup, fromArchiver, position, extension[position])) extension[position] = target[position];
  }
  // A converted ARJ volume goes by J01, never A01.
  if (toArchiver == kArjArchiver && extension.starts_with('A') && extension != "ARJ") extension.front() = 'J';
  return extension;
}

}  // namespace

ArchiveType DetectArchiveType(const GORVANcfg& setup, const Path& file) {
  Result<File> archive = File::Open(file, OpenMode::Read);
  if (!archive) return {};
  const Result<std::string> start = archive->ReadUpTo(0, kSignatureRange);
  if (!start) return {};

  for (int number = 1; const ArcRecord* archiver = setup.Archiver(number); ++number) {
    if (BearsSignature(*start, *archiver)) return {number, HasAvMark(std::move(*archive), archiver->Extension)};
  }
  // Reached only when no signature fits. The name is searched as a whole, so a picture's extension
  // counts even in the middle of it.
  const bool isPicture = ContainsNoCase(file.Name(), ".JPG") || ContainsNoCase(file.Name(), ".GIF");
  if (isPicture || setup.ExternalPrograms.UnknownUnpacker.Program.empty()) return {};
  return {ArchiveType::kExtra};
}

std::string ConvertedArchiveName(const GORVANcfg& setup, std::string_view fileName, int fromArchiver, int toArchiver) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return Concat(fileName, '.', ArchiveExtension(setup, toArchiver));

  const std::string_view old = fileName.substr(dot + 1);
  const std::string extension = ConvertedExtension(setup, UpperStr(old), fromArchiver, toArchiver);
  if (EqualsNoCase(extension, old)) return std::string(fileName);
  // One lower-case letter is enough: file.Arj becomes file.zip.
  const bool isLowerCase = std::any_of(old.begin(), old.end(), IsLowerChar);
  return Concat(fileName.substr(0, dot + 1), isLowerCase ? LowerStr(extension) : extension);
}

}  // namespace gorvan
