#pragma once

#include <optional>

#include "config/keyed/keyed_file.h"
#include "shared/records/file_echo.h"
#include "shared/records/msg_area.h"
#include "shared/records/node.h"

namespace gorvan {

// A caller's current record: a copy that knows where it came from, so that saving it can only write that record.
// No other look-up changes it. Nor does another copy's save, so whoever changes a record after calling code that may
// have saved the same one finds it anew first.
template <typename Record>
struct Stored : Record {
  // Nothing for a record that is in no file.
  std::optional<RecordNumber> RecNo;
};

using StoredEcho = Stored<FileMGRrec>;
using StoredMsgArea = Stored<EchoMGRrec>;

// A system's record, or the default one for a system that is not configured.
struct StoredNode : Stored<NodeMGRrec> {
  bool NodeFound() const { return RecNo.has_value(); }
};

}  // namespace gorvan
