#pragma once

#include <chrono>
#include <cstdint>

namespace gorvan {

// Seconds since 1970-01-01 00:00 UTC, as the file system keeps modification times.
using FileTime = std::int64_t;

// Where the time comes from and how it is waited for. Tests put a clock of their own in its place.
class Clock {
 public:
  virtual ~Clock() = default;

  // The time of day, counted from 1970-01-01 00:00 UTC.
  virtual std::chrono::milliseconds SinceEpoch() const = 0;
  // A time that never jumps, for measuring how long something takes.
  virtual std::chrono::milliseconds Steady() const = 0;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;

  FileTime NowPacked() const { return std::chrono::floor<std::chrono::seconds>(SinceEpoch()).count(); }
  void WaitSeconds(int seconds) { Sleep(std::chrono::seconds(seconds)); }
};

class SystemClock final : public Clock {
 public:
  std::chrono::milliseconds SinceEpoch() const override;
  std::chrono::milliseconds Steady() const override;
  void Sleep(std::chrono::milliseconds duration) override;
};

// A stopwatch that runs from its construction.
class Timer_Obj {
 public:
  explicit Timer_Obj(const Clock& clock) : clock_(clock), start_(clock.Steady()) {}

  void Start() { start_ = clock_.Steady(); }
  // Whole seconds since the start.
  std::int64_t Elapsed() const { return std::chrono::floor<std::chrono::seconds>(clock_.Steady() - start_).count(); }

 private:
  const Clock& clock_;
  std::chrono::milliseconds start_;
};

}  // namespace gorvan
