#pragma once

#include "shared/files/replacement.h"

namespace gorvan {

enum class [[nodiscard]] PairCommit{
    Done, Unchanged,
    IndexLost,  // the data file is complete, old or new, but has no index
};

struct [[nodiscard]] PairCommitted {
  PairCommit Outcome = PairCommit::Done;
  // Why it is not Done, named after the file of the two that it was met for.
  IoResult Failure;
};

// Puts a new data file and its new index in place; `openData` becomes the new data file, opened in `mode`. Two renames
// cannot be one, so the old index is taken away first: a crash may leave the data without an index, but never with one
// that points at the wrong records.
PairCommitted CommitPair(Replacement& data, Replacement& index, File& openData, OpenMode mode);

}  // namespace gorvan
