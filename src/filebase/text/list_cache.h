#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "filebase/fdb_handler.h"
#include "filebase/text/list_text.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

class Log;

// The text lists that a run has read or written, as far as they fit into a few megabytes, and the one way to change
// them.
//
// While gathering, a list that has been read is changed in memory only, and written once, when the gathering ends or
// the list is read again. The file is then read first: where another program has changed it in the meantime, the
// changes are made again to its text as it is now, so that no line of the other program's is lost.
class ListCache {
 public:
  struct Known {
    std::shared_ptr<ListText> List;
    // The file holds the list's text byte for byte, so what is appended to the one can be appended to the other.
    bool Verbatim = false;
  };

  // Failed writes are logged there.
  explicit ListCache(Log& log) : log_(log) {}
  ListCache(const ListCache&) = delete;
  ListCache& operator=(const ListCache&) = delete;

  // Reads the file, but parses it only when it is not as remembered. Changes held back for it are written first.
  Result<Known> Read(const Path& path, const ListLayout& layout);

  // Drops the entries of the change and adds its lines, which are the new entry's. Only an append goes by what is
  // remembered; a list that is rewritten is read first. After a failure, which is logged, the file is as it was.
  [[nodiscard]] bool Change(const Path& path, const ListLayout& layout, const ListChange& change,
                            std::string_view newLines);

  void BeginGathering();
  // Writes every list that has changes held back. False when a list could not be written since BeginGathering, which
  // is logged.
  [[nodiscard]] bool EndGathering();
  // The lists changed while gathering, since the last call.
  std::vector<std::string> TakeChanged() { return std::exchange(changed_, {}); }
  // None of them failed to be written since BeginGathering.
  bool AllWritten(const std::vector<std::string>& paths) const;

 private:
  struct HeldChange {
    ListChange Change;
    std::string Lines;
  };
  // Changes that are in the list in memory but not yet in its file.
  struct Held {
    // The file's contents before the first of them.
    std::string Stored;
    std::vector<HeldChange> Changes;
    bool OnlyAppended = true;
  };
  struct Entry {
    std::shared_ptr<ListText> List;
    FileTime Time = 0;
    std::size_t Weight = 0;
    std::optional<Held> Pending;
  };

  const Entry* Find(const Path& path, const ListLayout& layout) const;
  // The list as remembered, when its file has kept its size and time; else no list. Does not read the file.
  Known Recall(const Path& path, const ListLayout& layout) const;
  // How a write went, and which of its steps failed.
  struct Outcome {
    IoResult Result;
    // Such as "rename FILES.$$0 to FILES.BBS".
    std::string Step;
  };

  // Writes what is held back for the file, if anything.
  bool Settle(const Path& path);
  Outcome Write(const Path& path, const ListText& list, std::size_t appendedFrom) const;
  bool Written(const Path& path, std::shared_ptr<ListText> list, const Outcome& written);

  // The file has just been given this list's text, or will be given it with the changes that are held back.
  void Remember(const Path& path, std::shared_ptr<ListText> list, std::optional<Held> pending = std::nullopt);
  void Forget(const Path& path);

  Log& log_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t weight_ = 0;
  bool gathering_ = false;
  bool allWritten_ = true;
  std::vector<std::string> changed_;
  std::unordered_set<std::string> unwritten_;
};

}  // namespace gorvan
