// Speed is shown as a ratio of two measurements of one run, which says the same on a fast and on a slow machine.
#pragma once

#include <functional>
#include <string>

namespace gorvan::bench {

// Times the part of a workload that counts; what the workload does around it is preparation.
class Stopwatch {
 public:
  void Time(const std::function<void()>& work);
  double Seconds() const { return seconds_; }
  // By how much the work raised the peak of the memory in use.
  double Megabytes() const { return megabytes_; }

 private:
  double seconds_ = 0;
  double megabytes_ = 0;
};

using Workload = std::function<void(Stopwatch&)>;

struct Ratio {
  std::string Name;
  Workload Subject;
  Workload Baseline;
  // The target: Subject takes at most this many times as long as Baseline.
  double AtMost = 0;
  // When not 0, also a target for the memory that Subject's timed part adds to the process, in megabytes.
  double MegabytesAtMost = 0;
};

// Registers a ratio. Both sides are run a few times in turn, each time in a process of its own, and the best time of
// each counts.
void Compare(const Ratio& ratio);

// Each benchmark program defines this and calls Compare from it.
void RegisterRatios();

}  // namespace gorvan::bench
