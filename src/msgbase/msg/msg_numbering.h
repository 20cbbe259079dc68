// The numbers of a directory of *.MSG files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

// The number of a file named "<n>.MSG" in any case; nothing for any other name.
std::optional<std::uint16_t> MsgNumberOf(std::string_view fileName);

struct MsgFileEntry {
  std::uint16_t Number = 0;
  // As it is on disk.
  std::string Name;
};

// The numbered messages of a directory, lowest first.
Result<std::vector<MsgFileEntry>> ListMsgFiles(const Path& directory);

// Gives out the numbers for new messages. The directory is listed once; numbers that other programs take afterwards
// are noticed when they come up, and skipped.
class MsgNumbering {
 public:
  enum class AfterLast { Fail, StartOver };
  // Makes the file for a number, exclusively.
  using Claim = std::function<IoResult(std::uint16_t number)>;

  // The directory is taken as it is on disk.
  MsgNumbering(std::string_view directory, AfterLast afterLast)
      : directory_(AsDirectory(directory)), afterLast_(afterLast) {}

  const std::string& Directory() const { return directory_; }

  // Lists the directory anew. After a failure the numbers are not known.
  IoResult Scan();
  IoResult ScanOnce() { return scanned_ ? IoResult() : Scan(); }
  // The highest number found, or the last one given out.
  std::uint16_t Highest() const { return highest_; }

  // "<n>.msg", which is all that Unix tossers and editors look for; "<n>.MSG" where the highest message is named so, in
  // a folder that is shared with DOS programs.
  std::string NameOf(std::uint16_t number) const;
  Path PathOf(std::uint16_t number) const { return Path::Exact(directory_, NameOf(number)); }

  // Claims one number. When a message has it, in either case, the failure IsNameTaken.
  IoResult TryNumber(std::uint16_t number, const Claim& claim) const;
  // Claims the next number that is not taken. Any other failure ends the search. When no number is left, the failure
  // IsNameTaken: the directory is full, and FullText says so.
  Result<std::uint16_t> ClaimNext(const Claim& claim);
  // Names the directory, for the log.
  std::string FullText() const;

 private:
  Result<std::uint16_t> ClaimAboveHighest(const Claim& claim);

  std::string directory_;
  AfterLast afterLast_;
  bool scanned_ = false;
  bool upperCase_ = false;
  std::uint16_t highest_ = 0;
  // Ascending.
  std::vector<std::uint16_t> listed_;
};

}  // namespace gorvan
