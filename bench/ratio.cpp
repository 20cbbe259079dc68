/*
 * Runs each registered ratio as one benchmark and prints whether it met its targets. main lets
 * RegisterRatios call Compare, which registers Measure; Measure has RunApart fork a child for each
 * side in each round, and the child sends its Stopwatch back as raw bytes through a pipe. Measure
 * leaves the best times and the highest memory in the state's counters, where RatioReporter finds
 * them by name.
 */
#include "ratio.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <benchmark/benchmark.h>

namespace gorvan::bench {
namespace {

constexpr int kRounds = 5;

double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, so 2048 becomes 2. It is a high-water mark, which does not
  // fall when memory is freed.
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Each run has a process of its own, so that none inherits another's heap or peak of memory.
Stopwatch RunApart(const Workload& workload) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
  Stopwatch watch;
  const pid_t child = ::fork();
  if (child == 0) {
    // If the workload throws, noexcept ends the child here, before it can unwind into its copy of
    // the caller's stack. Nothing is written then, and the parent's read gets no bytes.
    [&]() noexcept { workload(watch); }();
    ::_exit(::write(channel[1], &watch, sizeof watch) == sizeof watch ? 0 : 1);
  }
  ::close(channel[1]);
  // The parent has closed its own write end by now; otherwise this read would wait forever for a
  // child that died without writing.
  const bool reported = ::read(channel[0], &watch, sizeof watch) == sizeof watch;
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  if (!reported) throw std::runtime_error("a workload failed");
  return watch;
}

void Measure(benchmark::State& state, const Ratio& ratio) {
  double subject = 1e9;
  double baseline = 1e9;
  double megabytes = 0;
  while (state.KeepRunning()) {
    baseline = std::min(baseline, RunApart(ratio.Baseline).Seconds());
    const Stopwatch watch = RunApart(ratio.Subject);
    subject = std::min(subject, watch.Seconds());
    megabytes = std::max(megabytes, watch.Megabytes());
  }
  state.counters = {{"subject", subject},
                    {"baseline", baseline},
                    {"target", ratio.AtMost},
                    {"megabytes", megabytes},
                    {"megabytesTarget", ratio.MegabytesAtMost}};
}

// One line for each ratio.
class RatioReporter final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto figure = [&](const char* name) { return run.counters.at(name).value; };
      const double ratio = figure("subject") / figure("baseline");
      std::printf("%-72s %6.2f (at most %g)  %.1f / %.1f ms", run.run_name.function_name.c_str(), ratio,
                  figure("target"), figure("subject") * 1000, figure("baseline") * 1000);
      // Judged on the unrounded ratio: 5.004 against a target of 5 prints as 5.00 and still
      // misses.
      bool met = ratio <= figure("target");
      if (figure("megabytesTarget") > 0) {
        std::printf("  %.1f MB (at most %g)", figure("megabytes"), figure("megabytesTarget"));
        met = met && figure("megabytes") <= figure("megabytesTarget");
      }
      std::puts(met ? "" : "  MISSED");
      std::fflush(stdout);
    }
  }
};

}  // namespace

void Stopwatch::Time(const std::function<void()>& work) {
  const double peakBefore = PeakMegabytes();
  const auto start = std::chrono::steady_clock::now();
  work();
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Counts only what exceeds the earlier peak: after preparation that reached 300 MB, work that
  // needs 200 MB adds 0.
  megabytes_ += PeakMegabytes() - peakBefore;
}

void Compare(const Ratio& ratio) {
  benchmark::RegisterBenchmark(ratio.Name.c_str(), Measure, ratio)->Iterations(kRounds);
}

}  // namespace gorvan::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  gorvan::bench::RegisterRatios();
  gorvan::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
}
