#include "fileecho/tic/tic_batch.h"

#include <charconv>
#include <tuple>
#include <utility>

#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// These bound the work that is done twice after a run is killed.
constexpr std::size_t kMostFiles = 32;
constexpr std::int64_t kMostSeconds = 1;

Path NoteOf(const Path& ticFile) {
  std::string note = ticFile.Text();
  note.back() = '$';
  return Path::Exact(std::move(note));
}

// Under its own name from the start: one cut off is known by its missing end.
bool WriteNote(const Path& note, std::string_view text) {
  Result<File> file = File::CreateExclusive(note);
  if (!file) return false;
  const IoResult written = file->WriteAt(0, text);
  if (file->Close() && written) return true;
  DiscardFile(note);
  return false;
}

struct SpentNote {
  Path Spent;
  std::uint32_t DupeKey = 0;
};

std::optional<SpentNote> ReadNote(const Path& note) {
  const Result<std::string> text = ReadWholeFile(note);
  if (!text || !text->ends_with('\n')) return std::nullopt;
  const std::size_t end = text->find('\n');
  std::uint32_t key = 0;
  const char* const digits = text->data() + end + 1;
  const auto [last, error] = std::from_chars(digits, text->data() + text->size() - 1, key);
  if (end == 0 || error != std::errc() || last != text->data() + text->size() - 1) return std::nullopt;
  return SpentNote{.Spent = Path::Exact(text->substr(0, end)), .DupeKey = key};
}

}  // namespace

std::optional<Path> SpentFileOf(const Path& note) {
  std::optional<SpentNote> read = ReadNote(note);
  if (!read) return std::nullopt;
  return std::move(read->Spent);
}

std::vector<std::string> SettleCutShortTics(TicContext& context, const NameIndex& directory, const std::string& name) {
  std::vector<std::string> settled;
  for (const std::string& noteName : directory.Matching(kSpentNoteMask)) {
    const Path note = Path::Exact(name, noteName);
    const std::optional<SpentNote> read = ReadNote(note);
    // One cut off while it was written: nothing had been erased yet.
    if (!read) {
      context.EraseFile(note);
      continue;
    }
    std::string ticName = noteName;
    ticName.back() = 'C';
    if (const std::optional<std::string> tic = directory.Find(ticName)) {
      if (!context.EraseFile(Path::Exact(name, *tic))) continue;
      settled.push_back(*tic);
    }
    if (NameExists(read->Spent) && !context.EraseFile(read->Spent)) continue;
    context.Dupes.RecordFileDupe(read->DupeKey);
    context.EraseFile(note);
  }
  return settled;
}

TicBatch::TicBatch(TicContext& context) : context_(context), age_(context.Time()) { Begin(); }

void TicBatch::Begin() {
  context_.Lists.BeginBatch();
  context_.Links.BeginBatch();
}

void TicBatch::Add(const Path& ticFile, const TICrec& tic, const std::string& key, std::optional<DirEntry> spent) {
  handled_.push_back(
      {ticFile, tic.File, key, std::move(spent), context_.Dupes.KeyOf(tic), context_.Lists.TakeChangedLists()});
  context_.Dupes.Expect(handled_.back().DupeKey);
  if (handled_.size() < kMostFiles && age_.Elapsed() < kMostSeconds) return;
  Finish();
  age_.Start();
  Begin();
}

// The lists are written before a TIC goes, so that a run killed before then lists the files again; where one of its
// lists could not be written, a TIC stays for the next run to list its file. A list changed for no TIC of the batch
// holds back all of them. Before the first erase the record says that the TICs are done with, so that a run killed
// among the erases, or one that cannot erase, leaves them to be settled without sending their files again.
void TicBatch::Finish() {
  context_.SaveAreaCounters();
  const bool listed = context_.Lists.EndBatch();
  const bool heldWritten = context_.Record.WriteHeld();
  const bool sent = context_.Links.EndBatch() && heldWritten;
  const bool strayListed = listed || context_.Lists.AllWritten(context_.Lists.TakeChangedLists());
  std::vector<Handled> done;
  for (Handled& each : std::exchange(handled_, {})) {
    if (!strayListed || !context_.Lists.AllWritten(each.Lists) || !sent) {
      context_.Station.PendingFiles().AddPendingTicFile(each.FileName);
    } else {
      done.push_back(std::move(each));
    }
  }
  std::vector<DoneTic> recorded;
  for (const Handled& each : done) {
    if (!each.Key.empty()) recorded.push_back({.Key = each.Key, .DupeKey = each.DupeKey, .Spent = each.Spent});
  }
  context_.Record.RecordDone(recorded);
  for (const Handled& each : done) {
    const std::optional<Path> spent = each.Spent ? std::optional(each.Spent->Location) : std::nullopt;
    if (Settle(each.TicFile, spent, each.DupeKey)) {
      if (!each.Key.empty()) context_.Record.Settled(each.Key);
    } else {
      context_.Station.PendingFiles().AddPendingTicFile(each.FileName);
    }
  }
}

// Where no note can be written, the file goes first: a TIC without its file is refused, which says so, where a file
// without its TIC would be taken for an orphan of the inbound. The dupe is recorded last, or a TIC that is still there
// would be refused.
bool TicBatch::Settle(const Path& ticFile, const std::optional<Path>& spent, std::uint32_t dupeKey) {
  if (GiveUp(ticFile, spent, dupeKey)) return true;
  context_.Say('?', Concat("Msg  ", ticFile.Text(), " is done with, and stays for a later run to erase"));
  return false;
}

bool TicBatch::GiveUp(const Path& ticFile, const std::optional<Path>& spent, std::uint32_t dupeKey) {
  if (!spent) {
    if (!context_.EraseFile(ticFile)) return false;
    context_.Dupes.RecordFileDupe(dupeKey);
    return true;
  }
  const Path note = NoteOf(ticFile);
  if (!WriteNote(note, Concat(spent->Text(), '\n', dupeKey, '\n'))) {
    if (!context_.EraseFile(*spent) || !context_.EraseFile(ticFile)) return false;
    context_.Dupes.RecordFileDupe(dupeKey);
    return true;
  }
  if (!context_.EraseFile(ticFile)) {
    DiscardFile(note);
    return false;
  }
  // A file that will not go is tried again by the next run, by its note.
  if (context_.EraseFile(*spent)) {
    context_.Dupes.RecordFileDupe(dupeKey);
    context_.EraseFile(note);
  }
  return true;
}

}  // namespace gorvan
