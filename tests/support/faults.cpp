// The linker sends the program's calls of open, write and the others to the __wrap_ functions below.
#include "support/faults.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

namespace gorvan::test {
namespace {

// Tells a child that died at its planned fault from one that finished its work, so the work must
// not exit with this code itself.
constexpr int kKilledExitCode = 77;

// Holds the plan in force and what has happened under it. Each wrapper asks it before the real
// call; Admit also decides how much of a write goes through.
struct Injector {
  std::optional<FaultPlan> plan;
  bool kills = false;
  // Where a killed child tells what it died at.
  int deathReport = -1;
  // Counts the calls that fit the plan, whether they fail or not.
  int count = 0;
  bool fired = false;
  std::string failedPath;
  // Has a meaning once fired is true.
  Call failedCall = Call::AnyChange;
  // The files that are open for writing, and the one whose next write finds the disk full.
  std::map<int, std::string> written;
  std::map<int, std::string> readOnly;
  int halfWritten = -1;
  std::optional<std::int64_t> freeBytes;

  // Decides whether a call fails, and counts it. A second path is given for renames, where it is
  // enough that either path holds the plan's text.
  bool Fails(Call call, std::string_view path, std::string_view otherPath = {}) {
    if (!plan || path == "/dev/null") return false;
    const bool isChosen =
        plan->On == call || (plan->On == Call::AnyChange && call != Call::OpenForReading && call != Call::Read);
    const auto holds = [&](std::string_view text) { return text.find(plan->PathHolds) != std::string_view::npos; };
    if (!isChosen || !(holds(path) || holds(otherPath))) return false;
    ++count;
    // With Nth 2, the second fitting call fails and the third succeeds, unless AndAllLater is set.
    // Nth 0 fails nothing but still counts, which tells how many faults a piece of work can be
    // given.
    if (plan->Nth == 0 || count < plan->Nth || (count > plan->Nth && !plan->AndAllLater)) return false;
    // The child dies before the real call is made, so the change it died at has not happened.
    if (kills) Die(call, path);
    // With AndAllLater several calls fail; the first one is kept for the report.
    if (!fired) {
      failedPath = path;
      failedCall = call;
    }
    fired = true;
    errno = plan->Error;
    return true;
  }

  [[noreturn]] void Die(Call call, std::string_view path) const {
    const std::string report = std::string(CallName(call)).append(" ").append(path);
    // The pipe was not opened through __wrap_open, so it is not in written and the injector lets
    // this write through.
    if (deathReport >= 0) std::ignore = ::write(deathReport, report.data(), report.size());
    ::_exit(kKilledExitCode);
  }

  bool Fails(Call call, int descriptor) {
    // Descriptors that are not in the map, such as pipes and sockets, are left alone.
    const auto file = written.find(descriptor);
    return file != written.end() && Fails(call, file->second);
  }

  bool FailsRead(int descriptor) {
    const auto file = readOnly.find(descriptor);
    return file != readOnly.end() && Fails(Call::Read, file->second);
  }

  // How much of a write goes through; nothing when it fails at once.
  std::optional<std::size_t> Admit(int descriptor, std::size_t size) {
    // The follow-up to a half write fails without asking Fails, so it is not counted as a new
    // call.
    if (plan && descriptor == halfWritten) {
      halfWritten = -1;
      errno = plan->Error;
      return std::nullopt;
    }
    if (!Fails(Call::Write, descriptor)) return size;
    // A single byte cannot be halved, so the write fails right away.
    if (size < 2) return std::nullopt;
    halfWritten = descriptor;
    // Of 10 bytes 5 are written, and the caller sees a short write; its next write to this
    // descriptor gets the error, as on a disk that fills up.
    return size / 2;
  }
};

// Never destroyed: files are still closed while the program ends. Like the calls it fails, it belongs to the process.
Injector& TheInjector() {
  static auto* const injector = new Injector;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
  return *injector;
}

// Starts a plan, or ends it with nullopt, and resets its results. The descriptor maps stay,
// because files opened earlier can still fail under the new plan. freeBytes stays too, as
// FreeSpace governs it separately.
void Arm(std::optional<FaultPlan> plan) {
  Injector& injector = TheInjector();
  injector.plan = std::move(plan);
  injector.count = 0;
  injector.fired = false;
  injector.failedPath.clear();
  injector.halfWritten = -1;
}

}  // namespace

Faults::Faults(FaultPlan plan) { Arm(std::move(plan)); }

// The results are reset as well, so they must be read while the object lives. There is one
// injector, so a second Faults replaces the plan of the first.
Faults::~Faults() { Arm(std::nullopt); }

bool Faults::Fired() const { return TheInjector().fired; }

std::string Faults::FailedPath() const { return TheInjector().failedPath; }

Call Faults::FailedCall() const { return TheInjector().failedCall; }

int Faults::Count() const { return TheInjector().count; }

FreeSpace::FreeSpace(std::int64_t bytes) { TheInjector().freeBytes = bytes; }

FreeSpace::~FreeSpace() { TheInjector().freeBytes.reset(); }

std::string_view CallName(Call call) {
  switch (call) {
    case Call::OpenForReading:
      return "OpenForReading";
    case Call::Read:
      return "Read";
    case Call::OpenForWriting:
      return "OpenForWriting";
    case Call::Write:
      return "Write";
    case Call::Close:
      return "Close";
    case Call::Sync:
      return "Sync";
    case Call::Truncate:
      return "Truncate";
    case Call::Rename:
      return "Rename";
    case Call::Erase:
      return "Erase";
    case Call::MakeDirectory:
      return "MakeDirectory";
    case Call::AnyChange:
      break;
  }
  return "AnyChange";
}

bool KilledAtChange(int nth, const std::function<void()>& work) { return DiedAtChange(nth, work).has_value(); }

std::optional<std::string> DiedAtChange(int nth, const std::function<void()>& work) {
  return DiedAtChange(FaultPlan{.Nth = nth}, work);
}

// Runs the work in a forked child that dies at the planned call, and gives the call's name and
// path, as in "Rename /a/b". Gives nullopt when the work ends before that call. What the work
// changes in memory is lost with the child; what it changes on disk stays for the parent to
// examine.
std::optional<std::string> DiedAtChange(FaultPlan plan, const std::function<void()>& work) {
  std::array<int, 2> report{};
  if (::pipe(report.data()) != 0) throw std::runtime_error("no pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    // The child has its own copy of the injector, so the parent's plan is not touched.
    Arm(std::move(plan));
    TheInjector().kills = true;
    TheInjector().deathReport = report[1];
    // An exception that leaves the work ends the child through std::terminate, which the parent
    // reports as a crash. Without noexcept it could unwind into the caller's code inside the
    // child.
    [&]() noexcept { work(); }();
    ::_exit(0);
  }
  ::close(report[1]);
  std::string where;
  std::array<char, 512> bytes{};
  // Reads until the pipe has no writer left. The parent must have closed its own writing end by
  // then, or this would wait forever.
  for (ssize_t got = 0; (got = ::read(report[0], bytes.data(), bytes.size())) > 0;) where.append(bytes.data(), got);
  ::close(report[0]);
  int status = 0;
  // A failed fork also ends up here, after the read has found an empty pipe.
  if (child < 0 || ::waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) throw std::runtime_error("the work crashed");
  if (WEXITSTATUS(status) != kKilledExitCode) return std::nullopt;
  return where;
}

// Runs the work in a child without a plan of its own, though one already in force is inherited.
// Any normal exit is accepted, whatever its code.
int RunInChild(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    [&]() noexcept { work(); }();
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) throw std::runtime_error("the work crashed");
  // The child has been waited for, so this is the number of a process that no longer runs.
  return child;
}

// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

// The linker's wrap option binds the __real_ names to the original functions.
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int descriptor, const void* bytes, std::size_t size);
ssize_t __real_pwrite(int descriptor, const void* bytes, std::size_t size, off_t offset);
ssize_t __real_pread(int descriptor, void* bytes, std::size_t size, off_t offset);
int __real_close(int descriptor);
int __real_ftruncate(int descriptor, off_t size);
int __real_rename(const char* from, const char* to);
int __real_linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
#ifdef RENAME_NOREPLACE
int __real_renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags);
#endif
int __real_unlink(const char* path);
int __real_mkdir(const char* path, mode_t mode);
int __real_rmdir(const char* path);
int __real_statvfs(const char* path, struct statvfs* system);

int __wrap_open(const char* path, int flags, ...) {
  std::va_list rest;
  va_start(rest, flags);
  // The mode is passed just when a file may be created; reading it otherwise would be undefined.
  const int mode = (flags & O_CREAT) != 0 ? va_arg(rest, int) : 0;
  va_end(rest);

  // Opening for both reading and writing counts as writing, so later reads of such a file are not
  // failed.
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  if (TheInjector().Fails(writes ? Call::OpenForWriting : Call::OpenForReading, path)) return -1;
  const int descriptor = __real_open(path, flags, mode);
  // The path is remembered here because later calls name the file by its descriptor alone.
  if (descriptor >= 0) (writes ? TheInjector().written : TheInjector().readOnly)[descriptor] = path;
  return descriptor;
}

ssize_t __wrap_write(int descriptor, const void* bytes, std::size_t size) {
  const auto admitted = TheInjector().Admit(descriptor, size);
  return admitted ? __real_write(descriptor, bytes, *admitted) : -1;
}

ssize_t __wrap_pwrite(int descriptor, const void* bytes, std::size_t size, off_t offset) {
  const auto admitted = TheInjector().Admit(descriptor, size);
  return admitted ? __real_pwrite(descriptor, bytes, *admitted, offset) : -1;
}

ssize_t __wrap_pread(int descriptor, void* bytes, std::size_t size, off_t offset) {
  return TheInjector().FailsRead(descriptor) ? -1 : __real_pread(descriptor, bytes, size, offset);
}

int __wrap_close(int descriptor) {
  const bool fails = TheInjector().Fails(Call::Close, descriptor);
  // The number may be given to another file after the close, so its old path must be forgotten
  // first.
  TheInjector().written.erase(descriptor);
  TheInjector().readOnly.erase(descriptor);
  // The descriptor is closed even when a failure is to be reported, so a test does not leak it.
  const int result = __real_close(descriptor);
  // Set again because the real close may have changed errno since Fails.
  if (fails) errno = TheInjector().plan->Error;
  return fails ? -1 : result;
}

int __wrap_fsync(int descriptor) {
  // No test loses power, so none has to wait for the disk.
  return TheInjector().Fails(Call::Sync, descriptor) ? -1 : 0;
}

int __wrap_ftruncate(int descriptor, off_t size) {
  return TheInjector().Fails(Call::Truncate, descriptor) ? -1 : __real_ftruncate(descriptor, size);
}

int __wrap_rename(const char* from, const char* to) {
  // Either path can select the fault, but the one recorded is the source.
  return TheInjector().Fails(Call::Rename, from, to) ? -1 : __real_rename(from, to);
}

int __wrap_linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  // Linking a file to a new name counts as a rename, as does renameat2 below.
  return TheInjector().Fails(Call::Rename, from, to) ? -1 : __real_linkat(fromDirectory, from, toDirectory, to, flags);
}

#ifdef RENAME_NOREPLACE
int __wrap_renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags) {
  return TheInjector().Fails(Call::Rename, from, to) ? -1
                                                     : __real_renameat2(fromDirectory, from, toDirectory, to, flags);
}
#endif

int __wrap_unlink(const char* path) { return TheInjector().Fails(Call::Erase, path) ? -1 : __real_unlink(path); }

int __wrap_mkdir(const char* path, mode_t mode) {
  return TheInjector().Fails(Call::MakeDirectory, path) ? -1 : __real_mkdir(path, mode);
}

// Removing a directory counts as Erase, like unlink.
int __wrap_rmdir(const char* path) { return TheInjector().Fails(Call::Erase, path) ? -1 : __real_rmdir(path); }

// Counted in bytes, on a file system twice as large as what is free.
int __wrap_statvfs(const char* path, struct statvfs* system) {
  const int result = __real_statvfs(path, system);
  const std::optional<std::int64_t>& bytes = TheInjector().freeBytes;
  // A real failure is passed on unchanged, even when a free space is set.
  if (result == 0 && bytes) {
    // With a block size of 1, the block counts below are bytes.
    system->f_frsize = system->f_bsize = 1;
    system->f_bavail = system->f_bfree = static_cast<fsblkcnt_t>(*bytes);
    // The added 1 keeps the total above zero on a full disk: 0 free gives 1, and 1000 free gives
    // 2001.
    system->f_blocks = static_cast<fsblkcnt_t>(*bytes) * 2 + 1;
  }
  return result;
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier)

}  // namespace gorvan::test
