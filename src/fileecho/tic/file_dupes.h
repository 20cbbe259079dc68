// FILEDUPE.GVN, in which every file that was handled leaves a key.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "config/databases/btree.h"
#include "shared/records/setup_choices.h"

namespace gorvan {

class Config;
class Log;
struct TICrec;

// Of the TIC's File, in upper case, its Area and its Crc, as far as the setup's kind of key takes them in.
std::uint32_t FileDupeKey(DupeKeyType kind, const TICrec& tic);

// The database stays open from its first use. While it cannot be opened, which is logged, every file is new.
class FileDupes {
 public:
  FileDupes(const Config& config, Log& log) : config_(config), log_(log) {}
  FileDupes(const FileDupes&) = delete;
  FileDupes& operator=(const FileDupes&) = delete;
  // A failure to close the database is logged: keys may be lost with it.
  ~FileDupes();

  // Take it before the import, which may change the file's name, echo and CRC.
  std::uint32_t KeyOf(const TICrec& tic) const;

  bool IsFileDupe(std::uint32_t key) { return expected_.contains(key) || (Open() && keys_.Search(key)); }
  // Makes it a dupe for this run only, while the file is not yet safely sent.
  void Expect(std::uint32_t key) { expected_.insert(key); }
  void RecordFileDupe(std::uint32_t key);

 private:
  bool Open();
  std::string Name() const;

  const Config& config_;
  Log& log_;
  gvDataBase keys_;
  std::unordered_set<std::uint32_t> expected_;
};

}  // namespace gorvan
