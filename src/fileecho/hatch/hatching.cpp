/*
 * Holds the steps that hatching by entry and hatching by magic name share: judging a name, reading
 * or dropping a list entry, and importing with the cleanup after it. Callers fetch the description
 * before the import and drop the entry only after it.
 */
#include "fileecho/hatch/hatching.h"

#include "filebase/file_lists.h"
#include "fileecho/tic/file_names.h"
#include "fileecho/tic/tic_log.h"

namespace gorvan {
namespace {

FileDescription LookUp(TicContext& context, const DirEntry& file, const FileMGRrec& echo, bool removeEntry) {
  return context.Lists.GetFileDescription(
      file.Location.Directory(), file.Name,
      {.RemoveEntry = removeEntry, .AlsoPlainList = echo.Has(EchoOption::UpdateFileBase)});
}

}  // namespace

bool CanBeHatched(const TicContext& context, const DirEntry& file) {
  // An area list is refused without a word, unlike a name that cannot stand in a TIC.
  if (IsEchoFileName(file.Name)) return !IsAreaListName(file.Name);
  context.Say('?', "Msg  Not hatching file with invalid name : " + file.Location.Text());
  return false;
}

std::string ListedDescription(TicContext& context, const DirEntry& file, const FileMGRrec& echo) {
  return LookUp(context, file, echo, false).Text;
}

void DropListEntry(TicContext& context, const DirEntry& file, const FileMGRrec& echo) {
  LookUp(context, file, echo, true);
}

ImportOutcome HatchFile(TicContext& context, Arrival& arrival, const ArrivalOptions& options, bool duplicate) {
  LogTicHeader(context, arrival, "", {}, duplicate);
  ImportOutcome outcome = ApplyMagicAndImport(context, arrival, options);
  if (outcome.Status == ImportStatus::Failed) context.Say('!', "Msg  " + outcome.ErrorText);
  // The source goes only after a completed import that no longer needs it. A failed one leaves it
  // in place.
  if (outcome.Status == ImportStatus::Done && outcome.SourceIsSpent) context.EraseFile(arrival.Found.Location);
  return outcome;
}

}  // namespace gorvan
