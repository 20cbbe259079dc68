// How file operations report. Both result types test true on success.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "shared/files/path.h"

namespace gorvan {

// The outcome of a file operation. Messages show its Code() with the reason the system gave.
class [[nodiscard]] IoResult {
 public:
  static constexpr int kFileNotFound = 2;
  static constexpr int kPathNotFound = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;
  static constexpr int kReadError = 100;  // also for a file that ends too early
  static constexpr int kWriteError = 101;
  static constexpr int kInUse = 162;

  // Success.
  IoResult() = default;
  explicit IoResult(int code, int systemError = 0) : code_(code), systemError_(systemError) {}
  // For an errno value. Those without a code above keep their number.
  static IoResult FromSystemError(int error);
  // The failure that IsNameTaken.
  static IoResult NameTaken();

  explicit operator bool() const { return code_ == 0; }
  int Code() const { return code_; }

  // The file or directory that the failure was met on, as the file layer named it; empty when it did not.
  const Path& Location() const { return location_; }
  // The same failure, met on this file or directory. Success, and a failure that names one already, stay as they are.
  IoResult In(const Path& location) const;
  // The same failure, named after the file it was met for, as a file replaced through a temporary one.
  IoResult For(const Path& location) const;

  // What the system said of the failure, as "Read-only file system"; empty when it said nothing.
  std::string SystemReason() const;
  // The system's reason, or else the text of the code.
  std::string Reason() const;
  // How a message shows a failure by its number: "5 (Permission denied)".
  std::string CodeText() const;
  // The words of a message followed by the system's reason in brackets, when it gave one.
  std::string WithSystemReason(std::string_view words) const;

  bool IsMissing() const { return code_ == kFileNotFound || code_ == kPathNotFound; }
  bool IsInUse() const { return code_ == kInUse; }
  // The name exists already. Its code is that of a denied access.
  bool IsNameTaken() const;
  bool IsDiskFull() const;
  bool IsOtherFileSystem() const;

  // For a failure that ends the run: throws IoError.
  void OrThrow() const;

 private:
  int code_ = 0;
  int systemError_ = 0;
  Path location_;
};

// A file operation failed where the run cannot go on. `main` reports it as a run-time error.
class IoError : public std::runtime_error {
 public:
  explicit IoError(const IoResult& result);
  int Code() const { return result_.Code(); }
  const IoResult& Result() const { return result_; }
  // The place in the program.
  const void* ThrownAt() const { return thrownAt_; }

 private:
  IoResult result_;
  const void* thrownAt_;
};

// A value, or the failure that kept a file operation from giving one. Using the value of a failure throws IoError.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(IoResult failure) : failure_(std::move(failure)) {}

  explicit operator bool() const { return value_.has_value(); }
  IoResult Error() const { return failure_; }

  T& operator*() & { return Checked(*this); }
  const T& operator*() const& { return Checked(*this); }
  T operator*() && { return std::move(Checked(*this)); }
  T* operator->() { return &Checked(*this); }
  const T* operator->() const { return &Checked(*this); }

  T ValueOr(T fallback) && { return std::move(value_).value_or(std::move(fallback)); }

 private:
  template <typename Self>
  static auto& Checked(Self& self) {
    if (!self.value_) throw IoError(self.failure_);
    return *self.value_;
  }

  std::optional<T> value_;
  IoResult failure_;
};

}  // namespace gorvan
