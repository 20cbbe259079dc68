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

void TicBatch::Add(const Path& ticFile, const TICrec& tic, std::optional<Path> spent) {
  handled_.push_back(
      {ticFile, tic.File, std::move(spent), context_.Dupes.KeyOf(tic), context_.Lists.TakeChangedLists()});
  context_.Dupes.Expect(handled_.back().DupeKey);
  if (handled_.size() < kMostFiles && age_.Elapsed() < kMostSeconds) return;
  Finish();
  age_.Start();
  Begin();
}

// The lists are written before a TIC goes, so that a run killed before then lists the files again; where one of its
// lists could not be written, a TIC stays for the next run to list its file. A list changed for no TIC of the batch
// holds back all of them. The dupe is recorded last, or a TIC that is still there would be refused.
void TicBatch::Finish() {
  context_.SaveAreaCounters();
  const bool listed = context_.Lists.EndBatch();
  const bool sent = context_.Links.EndBatch();
  const bool strayListed = listed || context_.Lists.AllWritten(context_.Lists.TakeChangedLists());
  for (const Handled& each : std::exchange(handled_, {})) {
    if (!strayListed || !context_.Lists.AllWritten(each.Lists) || !sent) {
      context_.Station.PendingFiles().AddPendingTicFile(each.FileName);
      continue;
    }
    if (each.Spent) {
      GiveUp(each.TicFile, *each.Spent, each.DupeKey);
    } else {
      std::ignore = context_.EraseFile(each.TicFile);
      context_.Dupes.RecordFileDupe(each.DupeKey);
    }
  }
}

// Where no note can be written, the file goes first: a TIC without its file is refused, which says so, where a file
// without its TIC would be taken for an orphan of the inbound.
void TicBatch::GiveUp(const Path& ticFile, const Path& spent, std::uint32_t dupeKey) {
  const Path note = NoteOf(ticFile);
  if (!WriteNote(note, Concat(spent.Text(), '\n', dupeKey, '\n'))) {
    if (context_.EraseFile(spent) && context_.EraseFile(ticFile)) context_.Dupes.RecordFileDupe(dupeKey);
    return;
  }
  if (!context_.EraseFile(ticFile)) {
    DiscardFile(note);
    return;
  }
  // A file that will not go is tried again by the next run, by its note.
  if (context_.EraseFile(spent)) {
    context_.Dupes.RecordFileDupe(dupeKey);
    context_.EraseFile(note);
  }
}

}  // namespace gorvan
