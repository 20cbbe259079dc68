/*
 * Recognises archives that carry TICs by their names and unpacks them into the directory they lie
 * in. The names are read once before the loop, so an archive that comes out of another one waits
 * for the next call.
 */
#include "fileecho/tic/tic_archives.h"

#include <algorithm>
#include <array>

#include "archive/work_files.h"
#include "fileecho/tic/left_behind.h"
#include "shared/files/file_operations.h"
#include "shared/text/file_mask.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr auto kArchiveMasks = std::to_array<std::string_view>(
    {"*.C##", "*.##C", "*.PTF", "GORTICS.*", "*.ZIC", "*.JIC", "*.RIC", "*.AIC", "*.SIC", "*.LIC"});

bool Unpack(TicContext& context, const Path& archive) {
  const std::optional<WorkDirectory> work =
      context.Archivers.RunArchiver(context.Archivers.DetectArchiveType(archive), archive, {.Bundle = true});
  // When one member's name is taken, none is moved and the result is false, so the archive stays
  // whole for another try.
  return work && MoveWorkFiles(*work, archive.Directory(), OnClash::MoveNothing, context.Logger);
}

}  // namespace

bool IsTicArchive(const GORVANcfg& setup, std::string_view name) {
  const auto matches = [name](std::string_view mask) { return MatchFileMaskNoCase(TrimmedView(mask), name); };
  // The setup's masks come on top of the built-in ones. They are separated by commas or
  // semicolons, and spaces around them are trimmed before matching.
  const std::vector<std::string_view> ownMasks = SplitWords(setup.TicArchiveMasks, {',', ';'});
  return std::any_of(kArchiveMasks.begin(), kArchiveMasks.end(), matches) ||
         std::any_of(ownMasks.begin(), ownMasks.end(), matches);
}

void UnpackTicArchives(TicContext& context, const std::string& directory) {
  std::vector<std::string> names = ListNames(Path::Exact(directory)).ValueOr({});
  // A temporary file is none, whatever the setup's own masks match.
  std::erase_if(names,
                [&](const std::string& name) { return !IsTicArchive(context.Setup(), name) || IsOwnTemporary(name); });
  // Sorted, so that the order does not depend on how the directory lists its names.
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const Path archive = Path::Exact(directory, name);
    if (!FileExistsShort(archive)) continue;
    context.Say('#', "Unpacking TIC archive file: " + archive.Text());
    if (Unpack(context, archive)) {
      context.EraseFile(archive);
    } else {
      context.Say('?', "Msg  Unable to unpack TIC archive " + name);
      // The archive stays in the directory, and its name is noted as pending.
      context.Station.PendingFiles().AddPendingTicFile(name);
    }
  }
}

}  // namespace gorvan
