/*
 * Settles what ended runs left in a directory. Parked files come first: one gets back the name it
 * was parked for, is erased when the same file has another name, or stays with a log line when its
 * name was taken by something else. Leftover temporaries are erased next. The context's view of
 * the files is forgotten last, because names have changed by then.
 */
#include "fileecho/tic/left_behind.h"

#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/own_temporary.h"

namespace gorvan {
namespace {

constexpr std::string_view kParkedExtension = ".OLD";

// The variant's name is taken again: the older file still has its own name as well, unless the variant's name was given
// to a file that arrived since.
bool HasAnotherName(const Path& parked, const NameIndex& names, const std::string& variant) {
  // A link count above 1 means that the contents stay reachable when the parked name is erased. A
  // file that can not be opened falls through to the comparison by contents.
  const Result<File> file = File::Open(parked, OpenMode::Read);
  if (file && file->NameCount() > 1) return true;
  // Where names cannot be linked, it was parked as a copy.
  std::string real = variant;
  // Only the last character is left open: "A.ZI1" becomes "A.ZI?", which finds "A.ZIP" as well as
  // "A.ZI2".
  real.back() = '?';
  for (const std::string& name : names.Matching(real)) {
    const Path other = Path::Exact(parked.Directory(), name);
    // The variant's own name is passed over, as it may hold a newer file. Another name counts only
    // when its contents are equal.
    if (!EqualsNoCase(name, variant) && HaveSameContents(parked, other)) return true;
  }
  return false;
}

void GiveBackParked(TicContext& context, const NameIndex& names, const std::string& directory) {
  for (const std::string& name : names.Matching(Concat("*", kParkedExtension))) {
    const std::optional<OwnTemporary> parked = ReadOwnTemporaryName(name, kParkedExtension);
    // A parked file whose run is not known to have ended is left alone, since that run may still
    // give the name back itself.
    if (!parked || !IsLeftBehind(*parked)) continue;
    const Path location = Path::Exact(directory, name);
    const Path variant = Path::Exact(directory, parked->Stem);
    if (!NameExists(variant)) {
      if (const IoResult renamed = RenameFileIO(location, variant); !renamed) {
        context.Say('?', Concat("Msg  Unable to rename '", location.Text(), "' to ", variant.Name(), ": ",
                                MoveErrorText(renamed)));
      } else {
        context.Say('!', Concat("Msg  ", location.Text(), ", left by a run that ended, is ", variant.Name(), " again"));
      }
    } else if (HasAnotherName(location, names, parked->Stem)) {
      if (context.EraseFile(location)) {
        context.Say('!', Concat("Msg  Erased ", location.Text(), ", a second name left by a run that ended"));
      }
    } else {
      context.Say('?', Concat("Msg  ", location.Text(), " was left by a run that ended, and ", variant.Name(),
                              " has been taken since: give it a free name"));
    }
  }
}

}  // namespace

Path ParkingNameFor(const Path& variant, int number) {
  return Path::Exact(variant.Directory(), OwnTemporaryName(variant.Name(), ThisProcess(), number, kParkedExtension));
}

bool IsOwnTemporary(std::string_view name) {
  return ReadOwnTemporaryName(name).has_value() || ReadOwnTemporaryName(name, kParkedExtension).has_value();
}

void SettleLeftBehind(TicContext& context, const std::string& directory) {
  GiveBackParked(context, NameIndex(Path::Exact(directory)), directory);
  for (const ClearedTemporary& cleared : ClearLeftTemporaries(Path::Exact(directory))) {
    if (cleared.Erased) {
      context.Say('!', Concat("Msg  Erased ", cleared.Location.Text(), ", left by a run that ended"));
    } else {
      context.Say('?', "Msg  " + UnableText("erase", cleared.Location, cleared.Erased));
    }
  }
  context.Files.Forget();
}

}  // namespace gorvan
