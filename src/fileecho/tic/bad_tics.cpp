#include "fileecho/tic/bad_tics.h"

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

void RenameInPlace(const TicContext& context, const Path& ticFile) {
  const std::string name = CutAtChar(ticFile.Name(), '.') + ".BAD";
  if (!RenameFileIO(ticFile, Path::Exact(ticFile.Directory(), name))) {
    context.Say('?', Concat("Msg  Error renaming '", ticFile.Name(), "' to ", name), kMoveLevel);
  }
}

void AppendBadTicsLog(const TicContext& context, const Path& logFile, std::string_view ticName, const TICrec& tic,
                      std::string_view reason) {
  constexpr std::size_t kEchoWidth = 20;
  constexpr std::size_t kNameWidth = 12;
  constexpr int kRuleWidth = 95;

  Result<File> file = AppendFileEx(logFile);
  if (!file) return;
  std::string text;
  if (file->Size() == 0) {
    text = Concat("Date     Fileecho             TIC file     File         Error\n", Replicate('-', kRuleWidth), '\n');
  }
  const std::string line = Concat(FormatPackedDateStyle(context.Setup().DateFormat, context.Time().NowPacked()), ' ',
                                  PadRight(tic.Area, kEchoWidth), ' ', PadRight(ticName, kNameWidth), ' ',
                                  PadRight(tic.File, kNameWidth), ' ', reason);
  // The main log has the reason too.
  (void)file->Append(Concat(text, ReplaceCharsInSet(line, kControlChars, ' '), '\n'));
}

// A file that another TIC is waiting for stays.
void MoveOrphan(TicContext& context, const std::string& directory, const std::string& target, const TICrec& tic) {
  if (tic.Hatch || !IsEchoFileName(tic.File) || !context.Station.PendingFiles().NotInPendingList(tic.File)) return;
  const std::optional<DirEntry> file = context.Files.Find(directory, tic.File);
  if (!file) return;
  if (const IoResult moved = MoveFileTo(file->Location, context.Files.PlaceFor(target, file->Name), IfTaken::Fail)) {
    context.Say('#', Concat("Msg  Moving orphaned file '", file->Name, "' to '", target, "'"), kMoveLevel);
  } else {
    context.Say('?', Concat("Msg  Error moving orphaned file '", file->Name, "': ", MoveErrorText(moved)), kMoveLevel);
  }
}

}  // namespace

void MoveBadTic(TicContext& context, const Path& ticFile, const TICrec& tic, Refusal refusal,
                std::string_view errorText) {
  const std::string_view reason = errorText.substr(0, kReasonLimit);
  if (!reason.empty()) context.Say('!', Concat("Msg  ", reason), kReasonLevel);

  const TicDirectories& dirs = context.Dirs;
  const bool duplicate = refusal == Refusal::Duplicate;
  const std::string& target = duplicate && !dirs.DupeTics.empty() ? dirs.DupeTics : dirs.BadTics;
  if (target.empty()) return RenameInPlace(context, ticFile);
  if (IsSameFile(Path::Exact(ticFile.Directory()), Path::Exact(target))) return;

  if (const IoResult moved = MoveFileTo(ticFile, Path::Exact(target, ticFile.Name()), IfTaken::Fail)) {
    context.Say('#', Concat("Msg  Moving bad TIC file to '", target, "'"), kMoveLevel);
    const std::string& logName = duplicate ? dirs.DupeTicsLog : dirs.BadTicsLog;
    AppendBadTicsLog(context, logName.empty() ? target + "BADTICS.LOG" : logName, ticFile.Name(), tic, reason);
  } else {
    context.Say('?', Concat("Msg  Error moving bad TIC file: ", MoveErrorText(moved)), kMoveLevel);
    RenameInPlace(context, ticFile);
  }
  MoveOrphan(context, ticFile.Directory(), target, tic);
}

}  // namespace gorvan
