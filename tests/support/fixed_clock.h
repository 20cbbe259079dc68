#pragma once

#include "shared/time/clock.h"

namespace gorvan::test {

// Tuesday 2024-03-05 14:07:09 UTC, which is also local time in tests.
inline constexpr FileTime kTestTime = 1709647629;

// A clock that stands still. Sleeping moves it on at once.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(FileTime now = kTestTime) { Set(now); }

  std::chrono::milliseconds SinceEpoch() const override { return now_; }
  std::chrono::milliseconds Steady() const override { return now_; }
  void Sleep(std::chrono::milliseconds duration) override { now_ += duration; }

  void Set(FileTime now) { now_ = std::chrono::seconds(now); }
  void AdvanceDays(int days) { now_ += std::chrono::hours(24 * days); }

 private:
  std::chrono::milliseconds now_{};
};

}  // namespace gorvan::test
