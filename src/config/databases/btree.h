// The memory of what has been seen before (FILEDUPE.GVN, FILES.GVN, msgdupe.gvn): a B-tree of 32-bit keys on disk.
#pragma once

#include <cstdint>

#include "shared/files/file.h"

namespace gorvan {

// Keys are CRCs and sums of them. They are stored in signed order. Key 0 marks a free slot, so it is never stored and
// never found. The file is not locked, and only grows. A read or write that fails throws IoError.
class gvDataBase {
 public:
  // Opens or makes the file. One without a usable header is started afresh.
  [[nodiscard]] bool Open(const Path& path);
  void Close() { file_ = File(); }
  bool IsOpen() const { return file_.IsOpen(); }

  bool Search(std::uint32_t key) const;
  // True when the key was stored, false when it was there already or the way to its place is damaged.
  bool Insert(std::uint32_t key);

 private:
  File file_;
  std::int32_t root_ = 0;
};

}  // namespace gorvan
