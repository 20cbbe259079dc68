#include "shared/files/own_flag.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

#include "shared/files/directory.h"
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

// A mailer may take away a flag it holds for dead and make its own in its place: that one is left alone, and the result
// is false. The name is looked at just before it goes.
Result<bool> EraseIfStill(const Path& flag, const FileIdentity& identity) {
  const std::optional<FileIdentity> there = IdentityOf(flag);
  if (!there) return true;
  if (*there != identity) return false;
  if (const IoResult erased = EraseFlag(flag); !erased) return erased;
  return true;
}

// Of an open flag: while it stands under its name, and only then.
Result<bool> EraseIfStill(const Path& flag, const File& file) {
  const std::optional<FileIdentity> identity = file.Identity();
  if (!identity) return false;
  return EraseIfStill(flag, *identity);
}

Path PreparingName(const Path& flag) {
  std::string name = flag.Text();
  name.back() = '$';
  return Path::Exact(std::move(name));
}

// A run that died while it made a flag leaves its text under the preparing name, which is ours whatever it holds.
bool ClearAway(const Path& preparing) {
  const std::optional<Unheld> left = LookAt(preparing, Whose::OursByName);
  if (!left || left->MakerRuns) return false;
  const Result<bool> erased = EraseIfStill(preparing, left->Locked);
  return erased && *erased;
}

// A run's original is named for its process, and for which of its makers in that process it is; what it holds does
// not matter, since no flag was linked to it before its text was whole.
Path OriginalName(std::string_view directory, std::int64_t process, int maker) {
  return Path::Exact(directory, Concat(".GVN", process, maker == 0 ? "" : Concat('-', maker), ".$$$"));
}

constexpr int kMakersInAProcess = 100;
constexpr int kLockWaits = 100;

std::optional<std::int64_t> MakerOfOriginal(std::string_view name) {
  constexpr std::string_view kPrefix = ".GVN";
  constexpr std::string_view kSuffix = ".$$$";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) || name.size() <= kPrefix.size() + kSuffix.size()) {
    return std::nullopt;
  }
  const std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  std::int64_t process = 0;
  const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), process);
  if (error != std::errc() || process <= 0) return std::nullopt;
  const std::string_view rest(end, middle.data() + middle.size());
  if (rest.empty()) return process;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const bool numbered = rest.size() <= 3 && rest[0] == '-' && rest.size() > 1 && rest[1] != '0' &&
                        std::all_of(rest.begin() + 1, rest.end(), isDigit);
  if (!numbered) return std::nullopt;
  return process;
}

// The originals that ended runs left in a directory, and those of this process's id that an earlier process left.
void ClearAwayOriginals(const std::string& directory) {
  const Result<std::vector<std::string>> names = ListNames(Path::Exact(directory));
  if (!names) return;
  for (const std::string& name : *names) {
    const std::optional<std::int64_t> maker = MakerOfOriginal(name);
    if (!maker) continue;
    const Path original = Path::Exact(directory, name);
    Result<File> file = File::Open(original, OpenMode::Read);
    if (!file || file->Lock(OpenMode::Exclusive).IsInUse()) continue;
    // Another process of that id may be making it just now; in this one, nobody makes one unlocked.
    if (*maker == ::getpid() || !IsRunning(*maker)) DiscardFile(original);
  }
}

}  // namespace

std::optional<OwnFlag::LeftBehind> OwnFlag::EraseLeftBehind(const Path& flag) {
  const std::optional<Unheld> left = LookAt(flag, Whose::OursByText);
  if (!left || !left->Maker || left->MakerRuns) return std::nullopt;
  // Another may have taken its place since it was looked at.
  const Result<bool> erased = EraseIfStill(flag, left->Locked);
  if (erased && !*erased) return std::nullopt;
  return LeftBehind{.Maker = *left->Maker, .Erased = erased.Error()};
}

bool OwnFlag::IsAtItsName() const { return IdentityOf(path_) == identity_; }

Result<bool> OwnFlag::Erase() const { return EraseIfStill(path_, identity_); }

FlagMaker::FlagMaker() : process_(::getpid()), text_(FlagText(process_)) {}

FlagMaker::~FlagMaker() { std::ignore = EraseOriginals(); }

std::vector<FlagMaker::NotErased> FlagMaker::EraseOriginals() {
  std::vector<NotErased> stayed;
  if (process_ != ::getpid()) return stayed;
  for (const Original& original : originals_) {
    if (!original.Linkable) continue;
    if (const IoResult erased = EraseFlag(original.Name); !erased) {
      stayed.push_back({.Original = original.Name, .Error = erased});
    }
  }
  originals_.clear();
  return stayed;
}

// Nothing when none can be made now, as when the directory is not there yet. Where names cannot be linked, the one that
// says so.
FlagMaker::Original* FlagMaker::FreeOriginalFor(const std::string& directory) {
  bool known = false;
  for (Original& original : originals_) {
    if (original.Directory != directory) continue;
    known = true;
    if (!original.Linkable || original.Locked.NameCount() == 1) return &original;
  }
  if (!known) ClearAwayOriginals(directory);
  Path name;
  Result<File> made = IoResult::NameTaken();
  for (int maker = 0; maker < kMakersInAProcess && !made && made.Error().IsNameTaken(); ++maker) {
    name = OriginalName(directory, ::getpid(), maker);
    made = File::CreateExclusive(name);
  }
  if (!made) return nullptr;
  // Another run that clears away what ended runs left may hold the lock for a moment. Where files cannot be locked, the
  // process id has to do.
  IoResult locked = made->Lock(OpenMode::Exclusive);
  for (int wait = 0; locked.IsInUse() && wait < kLockWaits; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    locked = made->Lock(OpenMode::Exclusive);
  }
  const std::optional<FileIdentity> identity = made->Identity();
  if (locked.IsInUse() || !identity || !made->WriteAt(0, text_)) {
    DiscardFile(name);
    return nullptr;
  }
  return &originals_.emplace_back(
      Original{.Directory = directory, .Name = name, .Locked = *std::move(made), .Identity = *identity});
}

Result<OwnFlag> FlagMaker::Make(const Path& flag) {
  if (process_ != ::getpid()) {
    originals_.clear();
    retired_.clear();
    process_ = ::getpid();
    text_ = FlagText(process_);
  }
  const std::string directory = flag.Directory();
  for (int attempt = 0; attempt < 2; ++attempt) {
    Original* original = FreeOriginalFor(directory);
    if (!original || !original->Linkable) break;
    // A flag with the time of an earlier one would look older than it is. One made apart has the time of its making.
    if (!original->Locked.SetTimesToNow()) break;
    const IoResult linked = LinkFileIO(original->Name, flag);
    if (linked) return OwnFlag(flag, File(), original->Identity);
    // The flags made of it keep their lock in either case.
    if (!NameExists(original->Name)) {
      // Somebody has cleared it away: the run makes another.
      retired_.push_back(std::move(original->Locked));
      originals_.erase(originals_.begin() + (original - originals_.data()));
      continue;
    }
    if (linked.IsNameTaken() || linked.IsMissing() || linked.IsDiskFull()) return linked;
    // This file system has no links: each flag of the directory is written, then.
    DiscardFile(original->Name);
    retired_.push_back(std::move(original->Locked));
    original->Linkable = false;
  }
  return MakeWritten(flag);
}

Result<OwnFlag> FlagMaker::MakeWritten(const Path& flag) const {
  const Path preparing = PreparingName(flag);
  Result<File> made = File::CreateExclusive(preparing);
  if (!made && made.Error().IsNameTaken() && ClearAway(preparing)) made = File::CreateExclusive(preparing);
  if (!made) return made.Error();
  std::ignore = made->Lock(OpenMode::Exclusive);
  const std::optional<FileIdentity> identity = made->Identity();
  IoResult done = identity ? made->WriteAt(0, text_) : IoResult::FromSystemError(EIO);
  if (done) done = RenameFileIO(preparing, flag);
  if (!done) {
    DiscardFile(preparing);
    return done;
  }
  return OwnFlag(flag, *std::move(made), *identity);
}

}  // namespace gorvan
