#include "fileecho/tic/bad_tics.h"

#include <algorithm>

#include "fileecho/tic/file_names.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr int kReasonLevel = 8;
constexpr int kMoveLevel = 128;
constexpr std::size_t kReasonLimit = 80;

// Its file stays beside it, and the clean-up of the inbound must not take that as unclaimed.
void KeepFileBeside(TicContext& context, const TICrec& tic) {
  if (!tic.Hatch) context.Station.PendingFiles().AddPendingTicFile(tic.File);
}

// A TIC that cannot be renamed stays a TIC, for the next run to refuse again.
void RenameInPlace(TicContext& context, const Path& ticFile, const TICrec& tic) {
  KeepFileBeside(context, tic);
  const std::string name = CutAtChar(ticFile.Name(), '.') + ".BAD";
  if (const IoResult renamed = RenameFileIO(ticFile, Path::Exact(ticFile.Directory(), name)); !renamed) {
    context.Say('?', Concat("Msg  Error renaming '", ticFile.Text(), "' to ", name, ": ", MoveErrorText(renamed)),
                kMoveLevel);
  }
}

void AppendBadTicsLog(const TicContext& context, const Path& logFile, std::string_view ticName, const TICrec& tic,
                      std::string_view reason) {
  constexpr std::size_t kEchoWidth = 20;
  constexpr std::size_t kNameWidth = 12;
  constexpr int kRuleWidth = 95;

  const std::string line = Concat(FormatPackedDateStyle(context.Setup().DateFormat, context.Time().NowPacked()), ' ',
                                  PadRight(tic.Area, kEchoWidth), ' ', PadRight(ticName, kNameWidth), ' ',
                                  PadRight(tic.File, kNameWidth), ' ', reason);
  // The TIC has been set aside already, so the line must be kept somewhere: the log takes it, or standard error.
  const auto failed = [&](const IoResult& failure) {
    context.Say('?',
                Concat("Msg  Error writing '", logFile.Text(), "': ", MoveErrorText(failure), "; its line: ", line), 0);
  };
  Result<File> file = AppendFileEx(logFile);
  if (!file) return failed(file.Error());
  std::string text;
  if (file->Size() == 0) {
    text = Concat("Date     Fileecho             TIC file     File         Error\n", Replicate('-', kRuleWidth), '\n');
  }
  // The main log has the reason too.
  IoResult written = file->Append(Concat(text, ReplaceCharsInSet(line, kControlChars, ' '), '\n'));
  const IoResult closed = file->Close();
  if (written) written = closed;
  if (!written) failed(written);
}

// The nth free name to try for a TIC: the base ends in "~" and the number, within eight characters, and the extension
// stays, so that -TossBad still finds it.
std::string TicNameLike(std::string_view name, int nth) {
  constexpr std::size_t kBaseLength = 8;
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  const std::string suffix = Concat('~', nth);
  const std::string_view base = name.substr(0, std::min(dot, kBaseLength - std::min(kBaseLength, suffix.size())));
  return Concat(base, suffix, name.substr(dot));
}

// The nth free name to try for a file, the way a mailer names a file that finds its name taken (A.ZIP, A.ZI1, A.ZI2),
// which is also how a TIC finds its file again.
std::string FileNameLike(std::string_view name, int nth) {
  const std::string number = Concat(nth);
  const std::size_t dot = name.rfind('.');
  const std::size_t start = dot == std::string_view::npos ? 0 : dot + 1;
  const std::size_t kept = std::max(start, name.size() - std::min(name.size() - start, number.size()));
  return Concat(name.substr(0, kept), number);
}

// Moves a file into the directory under its name or, where that is taken in any case, under the first free one like it.
// Gives the name it has there.
Result<std::string> MoveUnderFreeName(TicContext& context, const Path& file, const std::string& target,
                                      std::string (*nameLike)(std::string_view, int)) {
  constexpr int kMostTries = 999;
  std::string name = file.Name();
  for (int nth = 1;; ++nth) {
    const Path place = context.Files.PlaceFor(target, name);
    const IoResult moved = MoveFileTo(file, place, IfTaken::Fail);
    if (moved) return place.Name();
    if (!moved.IsNameTaken() || nth > kMostTries) return moved;
    name = nameLike(file.Name(), nth);
  }
}

std::string Renamed(const std::string& name, const Path& file) {
  return name == file.Name() ? "" : Concat(" as ", name);
}

// A file that another TIC is waiting for stays.
void MoveOrphan(TicContext& context, const std::string& directory, const std::string& target, const TICrec& tic) {
  if (tic.Hatch || !IsEchoFileName(tic.File) || !context.Station.PendingFiles().NotInPendingList(tic.File)) return;
  const std::optional<DirEntry> file = context.Files.Find(directory, tic.File);
  if (!file) return;
  const Result<std::string> moved = MoveUnderFreeName(context, file->Location, target, FileNameLike);
  if (moved) {
    context.Say(
        '#', Concat("Msg  Moving orphaned file '", file->Name, "' to '", target, "'", Renamed(*moved, file->Location)),
        kMoveLevel);
  } else {
    KeepFileBeside(context, tic);
    context.Say('?',
                Concat("Msg  Error moving orphaned file '", file->Location.Text(), "' to '", target,
                       "': ", MoveErrorText(moved.Error())),
                kMoveLevel);
  }
}

}  // namespace

void MoveBadTic(TicContext& context, const Path& ticFile, const TICrec& tic, Refusal refusal,
                std::string_view errorText) {
  // The column of BADTICS.LOG is cut, the log's line with a directory in it is not.
  const std::string_view reason = errorText.substr(0, kReasonLimit);
  if (!errorText.empty()) context.Say('!', Concat("Msg  ", errorText), kReasonLevel);

  const TicDirectories& dirs = context.Dirs;
  const bool duplicate = refusal == Refusal::Duplicate;
  const std::string& target = duplicate && !dirs.DupeTics.empty() ? dirs.DupeTics : dirs.BadTics;
  if (target.empty()) return RenameInPlace(context, ticFile, tic);
  if (IsSameFile(Path::Exact(ticFile.Directory()), Path::Exact(target))) return;

  const Result<std::string> moved = MoveUnderFreeName(context, ticFile, target, TicNameLike);
  if (!moved) {
    // It stays a TIC where it is, with its file, and the next run sets it aside.
    KeepFileBeside(context, tic);
    context.Say('?',
                Concat("Msg  Error moving bad TIC file '", ticFile.Text(), "' to '", target,
                       "': ", MoveErrorText(moved.Error())),
                kMoveLevel);
    return;
  }
  context.Say('#', Concat("Msg  Moving bad TIC file to '", target, "'", Renamed(*moved, ticFile)), kMoveLevel);
  const std::string& logName = duplicate ? dirs.DupeTicsLog : dirs.BadTicsLog;
  AppendBadTicsLog(context, logName.empty() ? target + "BADTICS.LOG" : logName, *moved, tic, reason);
  MoveOrphan(context, ticFile.Directory(), target, tic);
}

}  // namespace gorvan
