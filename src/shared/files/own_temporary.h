// The names under which this system writes a file beside the one it is for, made so that one which a killed run left
// can be told from one in use and from every other program's file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/files/temp_names.h"
#include "shared/text/concat.h"

namespace gorvan {

inline constexpr std::string_view kOwnTemporaryExtension = ".$$$";

// A temporary name carries the id of the process that made it: process 4711 writes "A.TIC" as "A-GVN4711.$$$", and as
// "A-GVN4711-1.$$$" while that name is taken, and so on.
std::string OwnTemporaryName(std::string_view stem, std::int64_t process, int number, std::string_view extension);
std::int64_t ThisProcess();

struct OwnTemporary {
  // The name it was made for, without its extension.
  std::string Stem;
  std::int64_t Maker = 0;
};
// What a name says when it is one of those; nothing for any other.
std::optional<OwnTemporary> ReadOwnTemporaryName(std::string_view name,
                                                 std::string_view extension = kOwnTemporaryExtension);

// Its maker no longer runs, or is this process, which has none in the making where it asks.
bool IsLeftBehind(const OwnTemporary& temporary);

// Offers `claim` the temporary names beside a file until it takes one or fails for another reason than a taken name.
template <typename Claim>
Result<Path> ClaimOwnTemporaryName(const Path& file, Claim claim, std::string_view extension = kOwnTemporaryExtension) {
  constexpr std::size_t kLongestStem = 200;
  const std::string name = file.Name();
  const std::string stem = name.substr(0, std::min(name.rfind('.'), kLongestStem));
  const std::int64_t process = ThisProcess();
  for (int number = 0;; ++number) {
    const Path temporary = Path::Exact(file.Directory(), OwnTemporaryName(stem, process, number, extension));
    const IoResult claimed = claim(temporary);
    if (claimed) return temporary;
    if (!claimed.IsNameTaken()) return claimed;
  }
}

// An empty directory, under a temporary name beside a file: for what is to take the file's place in one rename.
Result<WorkDirectory> MakeWorkDirectoryBeside(const Path& file);

struct ClearedTemporary {
  Path Location;
  IoResult Erased;
};
// Erases the temporary files and work directories that ended runs left in a directory, and says which. The caller has
// none in the making there.
std::vector<ClearedTemporary> ClearLeftTemporaries(const Path& directory);

}  // namespace gorvan
