#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "filebase/text/list_text.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

// The text lists that a run has read or written, as far as they fit into a few megabytes.
class ListCache {
 public:
  struct Known {
    std::shared_ptr<ListText> List;
    // The file holds the list's text byte for byte, so what is appended to the one can be appended to the other.
    bool Verbatim = false;
  };

  // The list as remembered, when its file has kept its size and time; else no list. Does not read the file.
  Known Recall(const Path& path, const ListLayout& layout) const;
  // Reads the file, but parses it only when it is not as remembered.
  Result<Known> Read(const Path& path, const ListLayout& layout);

  // The file has just been given this list's text.
  void Remember(const Path& path, std::shared_ptr<ListText> list);
  void Forget(const Path& path);

 private:
  struct Entry {
    std::shared_ptr<ListText> List;
    FileTime Time = 0;
    std::size_t Weight = 0;
  };

  const Entry* Find(const Path& path, const ListLayout& layout) const;

  std::unordered_map<std::string, Entry> entries_;
  std::size_t weight_ = 0;
};

}  // namespace gorvan
