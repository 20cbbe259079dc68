/*
 * Reads the system's two clocks, rounded down to milliseconds, and sleeps on the calling thread.
 */
#include "shared/time/clock.h"

#include <thread>

#include "shared/console.h"

namespace gorvan {

using std::chrono::milliseconds;

milliseconds SystemClock::SinceEpoch() const {
  return std::chrono::floor<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
}

milliseconds SystemClock::Steady() const {
  // Counts from an arbitrary point, so only the difference between two readings means anything.
  return std::chrono::floor<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// The operator sees why the run waits.
void SystemClock::Sleep(milliseconds duration) {
  Console::FlushOutput();
  std::this_thread::sleep_for(duration);
}

}  // namespace gorvan
