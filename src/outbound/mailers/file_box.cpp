#include "outbound/mailers/file_box.h"

#include "shared/files/file_operations.h"
#include "shared/files/sibling.h"
#include "shared/log.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

Boxed Named(Log& log, const Path& path, const IoResult& result) {
  if (result) return Boxed::Placed;
  const std::string line = result.IsNameTaken()
                               ? Concat("Unable to create ", path.Text(), ": another file of that name waits there")
                               : UnableText("create", path, result);
  log.WriteLog(0, LogSet::Main, '?', "Msg  " + line);
  return Boxed::Refused;
}

// A copy is made beside the box and then moved in, for the mailer would send whatever it finds there, whole or not.
// Its name is one that nothing else has, for a file of any name beside the boxes may be another program's.
Boxed CopyIntoBox(std::string_view box, const Path& file, const Path& target, Log& log) {
  const Path beside = Path::Exact(std::string(TrimmedRightView(box, {'/'})));
  const Result<Path> staged =
      ClaimSiblingName(beside, ".TMP", [&](const Path& name) { return CopyFileTo(file, name, IfTaken::Fail); });
  if (!staged) return Named(log, beside, staged.Error());
  const IoResult moved = MoveFileTo(*staged, target, IfTaken::Fail);
  if (moved) return Boxed::Placed;
  DiscardFile(*staged);
  return moved.IsNameTaken() && HaveSameContents(file, target) ? Boxed::Waiting : Named(log, target, moved);
}

}  // namespace

std::string Base32Str3(std::uint16_t value) {
  const std::string digits = Base32Str(value);
  return digits.substr(digits.size() - 3);
}

std::string FileBoxName(const netaddress& address, bool hold) {
  return Concat(Base32Str3(address.Zone).substr(1), Base32Str3(address.Net), Base32Str3(address.Node), '.',
                Base32Str3(address.Point).substr(1), hold ? "H" : "");
}

Boxed PutInFileBox(std::string_view box, const Path& file, Transfer transfer, Log& log) {
  if (const IoResult made = EnsureDirectory(Path::Exact(std::string(box))); !made) {
    log.WriteLog(0, LogSet::Main, '?', Concat("Msg  Unable to create ", box, " (", made.Reason(), ')'));
    return Boxed::Refused;
  }
  const Path target = Path::Exact(box, file.Name());
  if (transfer == Transfer::Copy) return CopyIntoBox(box, file, target, log);
  return Named(log, target, MoveFileTo(file, target, IfTaken::Fail));
}

}  // namespace gorvan
