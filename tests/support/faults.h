// Makes the file layer's system calls fail. Tests run as root too, where permissions refuse nothing, so this is also
// the way to have an unwritable file or directory.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gorvan::test {

enum class Call {
  OpenForReading,
  Read,            // of a file opened only for reading, as an I/O error
  OpenForWriting,  // creating included
  Write,           // a failing one still writes the first half of its bytes, as on a disk that fills up
  Close,           // of a file opened for writing
  Sync,
  Truncate,
  Rename,  // linking included
  Erase,
  MakeDirectory,
  AnyChange,  // each of the above but OpenForReading and Read
};

std::string_view CallName(Call call);

struct FaultPlan {
  Call On = Call::AnyChange;
  // Which of the matching calls fails, from 1. With 0 they are only counted.
  int Nth = 1;
  // Every later one fails too.
  bool AndAllLater = false;
  // Only calls on a file whose path holds this text match.
  std::string PathHolds;
  int Error = ENOSPC;
};

// Carries out a plan for as long as it lives. One at a time.
//
//   for (int nth = 1;; ++nth) {
//     Faults faults({.On = Call::Write, .Nth = nth});
//     const bool saved = Save();
//     if (!faults.Fired()) break;
//     EXPECT_FALSE(saved);
//   }
class Faults {
 public:
  explicit Faults(FaultPlan plan);
  Faults(const Faults&) = delete;
  Faults& operator=(const Faults&) = delete;
  ~Faults();

  // Every change to a file whose path holds the text is denied.
  static Faults Unwritable(std::string pathHolds) {
    return Faults({.AndAllLater = true, .PathHolds = std::move(pathHolds), .Error = EACCES});
  }

  bool Fired() const;
  // The file of the first call that failed; empty before one has.
  std::string FailedPath() const;
  Call FailedCall() const;
  // The matching calls so far.
  int Count() const;
};

// While it lives, every file system says it has this many bytes free.
class FreeSpace {
 public:
  explicit FreeSpace(std::int64_t bytes);
  FreeSpace(const FreeSpace&) = delete;
  FreeSpace& operator=(const FreeSpace&) = delete;
  ~FreeSpace();
};

// Runs the work in a child process that dies, without any clean-up, just before its nth file-changing call.
// False when the work was finished before that. Give each try fresh files: what a killed one leaves behind costs the
// next one further calls, and a loop over nth might never end.
bool KilledAtChange(int nth, const std::function<void()>& work);
// The same, giving the call and the file that the work died at, as "Write /tmp/x/in/1.pkt".
std::optional<std::string> DiedAtChange(int nth, const std::function<void()>& work);
// The same, dying just before the call that the plan makes fail, as at the 500th write of one file.
std::optional<std::string> DiedAtChange(FaultPlan plan, const std::function<void()>& work);
// Runs the work in a child process, which it may end without any clean-up by std::_Exit, as SIGKILL would, and gives
// the id that the process had.
int RunInChild(const std::function<void()>& work);

}  // namespace gorvan::test
