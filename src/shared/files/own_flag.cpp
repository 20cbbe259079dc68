#include "shared/files/own_flag.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// Longer than any text of ours.
constexpr std::int64_t kLongestText = 512;

std::string HostName() {
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) return "";
  return host.data();
}

std::string FlagText(std::int64_t process) { return Concat(process, " GORVAN ", HostName(), '\n'); }

// The process that made a flag whose text is exactly one of ours, written on this host.
std::optional<std::int64_t> MakerOf(std::string_view text) {
  std::int64_t process = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), process);
  if (error != std::errc() || process <= 0 || process > std::numeric_limits<pid_t>::max()) return std::nullopt;
  if (text != FlagText(process)) return std::nullopt;
  return process;
}

// A process of another user runs too.
bool IsRunning(std::int64_t process) { return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM; }

// A flag that no process holds, with its lock taken so that nobody else takes it over at the same time.
struct Unheld {
  File Locked;
  std::optional<std::int64_t> Maker;  // when it is plainly ours
  bool MakerRuns = false;
};

enum class Whose { OursByText, OursByName };

// Another program's flag is not even locked for a moment.
std::optional<Unheld> LookAt(const Path& flag, Whose whose) {
  Result<File> file = File::Open(flag, OpenMode::Read);
  if (!file) return std::nullopt;
  const Result<std::string> text = file->ReadUpTo(0, kLongestText);
  if (!text) return std::nullopt;
  const std::optional<std::int64_t> maker = MakerOf(*text);
  if (!maker && whose == Whose::OursByText) return std::nullopt;
  const IoResult locked = file->Lock(OpenMode::Exclusive);
  if (locked.IsInUse()) return std::nullopt;
  // This process holds the lock of every flag it stands by, but where files cannot be locked that does not show.
  const bool makerRuns = maker && IsRunning(*maker) && !(locked && *maker == ::getpid());
  return Unheld{.Locked = *std::move(file), .Maker = maker, .MakerRuns = makerRuns};
}

IoResult EraseFlag(const Path& flag) {
  const IoResult erased = EraseFileEx(flag);
  return erased.IsMissing() ? IoResult() : erased;
}

Path PreparingName(const Path& flag) {
  std::string name = flag.Text();
  name.back() = '$';
  return Path::Exact(std::move(name));
}

// A run that died while it made a flag leaves its text under the preparing name, which is ours whatever it holds.
bool ClearAway(const Path& preparing) {
  const std::optional<Unheld> left = LookAt(preparing, Whose::OursByName);
  return left && !left->MakerRuns && EraseFlag(preparing);
}

}  // namespace

Result<OwnFlag> OwnFlag::Make(const Path& flag) {
  const Path preparing = PreparingName(flag);
  Result<File> made = File::CreateExclusive(preparing);
  if (!made && made.Error().IsNameTaken() && ClearAway(preparing)) made = File::CreateExclusive(preparing);
  if (!made) return made.Error();
  // Where files cannot be locked, the process id has to do.
  std::ignore = made->Lock(OpenMode::Exclusive);
  IoResult done = made->WriteAt(0, FlagText(::getpid()));
  if (done) done = RenameFileIO(preparing, flag);
  if (!done) {
    DiscardFile(preparing);
    return done;
  }
  return OwnFlag(flag, *std::move(made));
}

std::optional<OwnFlag::LeftBehind> OwnFlag::EraseLeftBehind(const Path& flag) {
  const std::optional<Unheld> left = LookAt(flag, Whose::OursByText);
  if (!left || !left->Maker || left->MakerRuns) return std::nullopt;
  return LeftBehind{.Maker = *left->Maker, .Erased = EraseFlag(flag)};
}

IoResult OwnFlag::Erase() const { return EraseFlag(path_); }

}  // namespace gorvan
