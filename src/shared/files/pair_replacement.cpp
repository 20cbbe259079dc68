#include "shared/files/pair_replacement.h"

#include "shared/files/file_operations.h"

namespace gorvan {

PairCommit CommitPair(Replacement& data, Replacement& index, File& openData, OpenMode mode) {
  const Path oldIndex = Path::Exact(WithExtension(index.Target().Text(), ".$ID"));
  if (!data.Finish() || !index.Finish() || !RenameReplacing(index.Target(), oldIndex)) return PairCommit::Unchanged;

  if (!data.ReplaceWithTemp(openData, mode)) {
    return RenameReplacing(oldIndex, index.Target()) ? PairCommit::Unchanged : PairCommit::IndexLost;
  }
  DiscardFile(oldIndex);
  return index.Commit() ? PairCommit::Done : PairCommit::IndexLost;
}

}  // namespace gorvan
