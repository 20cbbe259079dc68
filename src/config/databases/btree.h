// The memory of what has been seen before (FILEDUPE.GVN, FILES.GVN, msgdupe.gvn): a B-tree of 32-bit keys on disk.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

#include "shared/files/file.h"

namespace gorvan {

// Keys are CRCs and sums of them. They are stored in signed order. Key 0 marks a free slot, so it is never stored and
// never found. The file is not locked, and only grows. A read or write that fails throws IoError.
class gvDataBase {
 public:
  // The file is a row of pages of this many bytes.
  static constexpr std::int64_t kPageSize = 2048;

  // Read: every page is read from the file each time it is needed. Kept: a page once read is kept in memory until
  // Close, for a caller that alone uses the file meanwhile.
  enum class Pages { Read, Kept };

  // Opens or makes the file. One without a usable header is started afresh; a failure to write it throws IoError.
  IoResult Open(const Path& path, Pages pages = Pages::Read);
  // A failure may have lost keys that were inserted.
  IoResult Close();
  bool IsOpen() const { return file_.IsOpen(); }

  bool Search(std::uint32_t key) const;
  // True when the key was stored, false when it was there already or the way to its place is damaged.
  bool Insert(std::uint32_t key);

 private:
  using PageBytes = std::array<char, kPageSize>;

  // False for a page past the end of the file.
  bool ReadPage(std::int32_t number, std::span<char> page) const;
  void WritePage(std::int32_t number, std::string_view page);
  std::int32_t AppendPage(std::string_view page);
  void Keep(std::int32_t number, std::span<const char> page) const;

  File file_;
  std::int32_t root_ = 0;
  bool keepsPages_ = false;
  mutable std::unordered_map<std::int32_t, PageBytes> kept_;
};

}  // namespace gorvan
