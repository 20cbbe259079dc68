/*
 * Commits a data file and its index as a pair, keeping the old index under the extension ".$ID"
 * until the new data is in place.
 */
#include "shared/files/pair_replacement.h"

#include "shared/files/file_operations.h"

namespace gorvan {

PairCommitted CommitPair(Replacement& data, Replacement& index, File& openData, OpenMode mode) {
  const Path oldIndex = Path::Exact(WithExtension(index.Target().Text(), ".$ID"));
  // Both are finished before the first rename, so a failed write leaves the old pair untouched.
  IoResult done = data.Finish().For(data.Target());
  if (done) done = index.Finish().For(index.Target());
  if (done) done = RenameReplacing(index.Target(), oldIndex).For(index.Target());
  if (!done) return {PairCommit::Unchanged, done};

  if (const IoResult replaced = data.ReplaceWithTemp(openData, mode); !replaced) {
    // The old data file still has its name here, so the old index fits it and is put back.
    const PairCommit outcome =
        RenameReplacing(oldIndex, index.Target()) ? PairCommit::Unchanged : PairCommit::IndexLost;
    return {outcome, replaced.For(data.Target())};
  }
  DiscardFile(oldIndex);
  if (const IoResult committed = index.Commit(); !committed)
    return {PairCommit::IndexLost, committed.For(index.Target())};
  return {};
}

}  // namespace gorvan
