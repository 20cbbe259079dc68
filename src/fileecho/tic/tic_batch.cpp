#include "fileecho/tic/tic_batch.h"

#include <utility>

#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

// These bound the work that is done twice after a run is killed.
constexpr std::size_t kMostFiles = 32;
constexpr std::int64_t kMostSeconds = 1;

}  // namespace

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
    if (context_.EraseFile(each.TicFile) && each.Spent) context_.EraseFile(*each.Spent);
    context_.Dupes.RecordFileDupe(each.DupeKey);
  }
}

}  // namespace gorvan
