/*
 * Writes and reads temporary names that carry their maker's process id, and clears away those that
 * ended runs left. ClearLeftTemporaries puts each listed name through ReadOwnTemporaryName and
 * IsLeftBehind before it erases anything. The reader is strict about the spelling that the writer
 * gives, so the two must change together.
 */
#include "shared/files/own_temporary.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>

#include "shared/files/directory.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

constexpr std::string_view kMark = "-GVN";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "4711" or "4711-12", without leading zeros: the one spelling that OwnTemporaryName gives.
std::optional<std::int64_t> ReadMaker(std::string_view text) {
  std::int64_t process = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), process);
  // An empty text already fails with an error, so text[0] is read only where there is one.
  // from_chars accepts a minus sign, which the test for a positive number turns away, and the
  // upper limit keeps the later cast to pid_t from changing the id.
  if (error != std::errc() || process <= 0 || process > std::numeric_limits<pid_t>::max() || text[0] == '0') {
    return std::nullopt;
  }
  const std::string_view number(end, text.data() + text.size());
  if (number.empty()) return process;
  // The writer leaves the number 0 out, so "4711-0" is refused, as are "4711-", "4711-01" and
  // "4711-1x".
  if (number.size() < 2 || number[0] != '-' || number[1] == '0' ||
      !std::all_of(number.begin() + 1, number.end(), IsDigit)) {
    return std::nullopt;
  }
  return process;
}

}  // namespace

std::string OwnTemporaryName(std::string_view stem, std::int64_t process, int number, std::string_view extension) {
  return Concat(stem, kMark, process, number == 0 ? "" : Concat('-', number), extension);
}

std::int64_t ThisProcess() { return ::getpid(); }

std::optional<OwnTemporary> ReadOwnTemporaryName(std::string_view name, std::string_view extension) {
  if (!name.ends_with(extension)) return std::nullopt;
  name.remove_suffix(extension.size());
  // The last mark counts, since a stem may hold one too: "A-GVN1-GVN4711.$$$" has the stem
  // "A-GVN1" and the maker 4711.
  const std::size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos) return std::nullopt;
  const std::optional<std::int64_t> maker = ReadMaker(name.substr(mark + kMark.size()));
  if (!maker) return std::nullopt;
  return OwnTemporary{.Stem = std::string(name.substr(0, mark)), .Maker = *maker};
}

// A process of another user runs too.
bool IsLeftBehind(const OwnTemporary& temporary) {
  if (temporary.Maker == ThisProcess()) return true;
  // Signal 0 delivers nothing and only asks whether the process exists. A refusal for lack of
  // rights gives EPERM, which counts as running.
  return ::kill(static_cast<pid_t>(temporary.Maker), 0) != 0 && errno == ESRCH;
}

Result<WorkDirectory> MakeWorkDirectoryBeside(const Path& file) {
  const Result<Path> made = ClaimOwnTemporaryName(file, MakePrivateDirectory);
  if (!made) return made.Error();
  return WorkDirectory(AbsolutePath(made->Text()) + '/');
}

std::vector<ClearedTemporary> ClearLeftTemporaries(const Path& directory) {
  std::vector<ClearedTemporary> cleared;
  for (const std::string& name : ListNames(directory).ValueOr({})) {
    const std::optional<OwnTemporary> temporary = ReadOwnTemporaryName(name);
    if (!temporary || !IsLeftBehind(*temporary)) continue;
    const Path location = Path::Exact(directory.Text(), name);
    const std::optional<DirEntry> entry = FindEntry(location);
    if (!entry) continue;
    // A link to a directory takes the other branch, so RemoveDirTree is not let loose on the tree
    // it leads to.
    if (entry->IsDirectory() && !entry->IsLink) {
      cleared.push_back({location, RemoveDirTree(location) ? IoResult() : IoResult::FromSystemError(EIO)});
    } else {
      cleared.push_back({location, EraseFileEx(location)});
    }
  }
  // The report does not depend on the order of the listing.
  std::sort(cleared.begin(), cleared.end(),
            [](const ClearedTemporary& a, const ClearedTemporary& b) { return a.Location.Text() < b.Location.Text(); });
  return cleared;
}

}  // namespace gorvan
